// The cost of music: the timer thread playing a dense song (2000 events a
// second) against the recording MIDI device, as CPU time per second of
// playback; how far behind the song its last note is after 30 s; and the
// MIDI-to-.mus conversion of a full-size song.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/midiconv.h"
#include "musiclib/sorvelin.h"
#include "platform/null/recordingmidi.h"
#include "platform/null/recordingpost.h"

namespace {

double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// One second of song: 200 groups of 10 notes, a group every 5 ms.
std::vector<MusicEvent> DenseSong() {
    std::vector<MusicEvent> song;
    for (int g = 0; g < 200; ++g)
        for (int i = 0; i < 10; ++i)
            song.push_back({i == 0 ? 5u : 0u, 0x90u | uint32_t(40 + i) << 8 | uint32_t(g % 2 ? 0 : 100) << 16});
    return song;
}

// The library open on the device and the real timer thread with the dense
// song set, for the life of the object.
class DenseSongOpen {
public:
    DenseSongOpen(RecordingMidi& midi, benchmark::State& state) : song(DenseSong()) {
        SorvelinSetBackends(&midi, nullptr);
        ok = MusicBegin(&window) >= MusicBeginOk;
        if (!ok) state.SkipWithError("MusicBegin failed");
        MusicSetSong(song.data(), int32_t(song.size()), 1);
    }
    ~DenseSongOpen() {
        MusicEnd(1);
        SorvelinSetBackends(nullptr, nullptr);
    }
    DenseSongOpen(const DenseSongOpen&) = delete;
    DenseSongOpen& operator=(const DenseSongOpen&) = delete;

    const std::vector<MusicEvent> song;
    RecordingPostTarget window;
    bool ok;
};

void BM_DenseSongPlayback(benchmark::State& state) {
    const auto seconds = std::chrono::milliseconds(state.range(0));
    RecordingMidi midi;
    DenseSongOpen open(midi, state);
    if (!open.ok) return;
    double cpu = 0, wall = 0;
    size_t sent = 0;
    for (auto _ : state) {
        midi.Clear();
        const double c0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        MusicPlay();
        std::this_thread::sleep_for(seconds);
        MusicStop();
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ProcessCpuSeconds() - c0;
        wall += w;
        sent += midi.Count();
        state.SetIterationTime(w);
    }
    state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
    state.counters["cpu_ms_per_s"] = 1000.0 * cpu / wall;
    state.counters["events_per_s"] = double(sent) / wall;
}
BENCHMARK(BM_DenseSongPlayback)->Arg(2000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Plays the dense song for 30 s on the real timer thread and compares when
// each note was sent with when the song says it is due, counted from the
// first note: lateness_ms is how late the last note is, late_max_ms the
// worst note. A timer chain that measured each delay from the moment its
// procedure ran would fall further behind with every event.
void BM_DenseSongLateness(benchmark::State& state) {
    const auto seconds = std::chrono::milliseconds(state.range(0));
    const auto t0 = std::chrono::steady_clock::now();
    RecordingMidi midi([t0] {
        return uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    });
    DenseSongOpen open(midi, state);
    if (!open.ok) return;
    const std::vector<MusicEvent>& song = open.song;
    double last = 0, worst = 0;
    size_t notes = 0;
    for (auto _ : state) {
        midi.Clear();
        MusicPlay();
        std::this_thread::sleep_for(seconds);
        MusicStop();
        std::vector<RecordingMidi::Sent> sent = midi.Messages();
        uint64_t due = 0;  // microseconds after the first note
        uint32_t first = 0;
        notes = 0;
        for (const RecordingMidi::Sent& s : sent) {
            if ((s.message & 0xF0) != 0x90) continue;  // the stop's silencing
            if (notes == 0)
                first = s.time;
            else
                due += uint64_t(song[notes % song.size()].delay) * 1000;
            ++notes;
            last = (double(s.time - first) - double(due)) / 1000.0;
            worst = std::max(worst, last);
        }
        state.SetIterationTime(std::chrono::duration<double>(seconds).count());
    }
    state.counters["lateness_ms"] = last;
    state.counters["late_max_ms"] = worst;
    state.counters["notes"] = double(notes);
}
BENCHMARK(BM_DenseSongLateness)->Arg(30000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: a bare thread that only wakes every 5 ms, as often as the timer
// thread must for the song above. What playback costs beyond this is ours.
void BM_BareWakeupsEvery5ms(benchmark::State& state) {
    const auto seconds = std::chrono::milliseconds(state.range(0));
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        std::thread t([&] {
            auto due = w0;
            while (std::chrono::steady_clock::now() - w0 < seconds) {
                due += std::chrono::milliseconds(5);
                std::this_thread::sleep_until(due);
            }
        });
        t.join();
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ProcessCpuSeconds() - c0;
        wall += w;
        state.SetIterationTime(w);
    }
    state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_BareWakeupsEvery5ms)->Arg(2000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// A format-1 file of four tracks and 10000 events in all.
std::vector<uint8_t> LargeMidi() {
    std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 4, 0, 120};
    for (int t = 0; t < 4; ++t) {
        std::vector<uint8_t> d;
        for (int i = 0; i < 1250; ++i) {
            d.insert(d.end(), {0x00, uint8_t(0x90 | t), uint8_t(40 + i % 40), 100});
            d.insert(d.end(), {0x0C, uint8_t(0x80 | t), uint8_t(40 + i % 40), 0});
        }
        d.insert(d.end(), {0x00, 0xFF, 0x2F, 0x00});
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(d.size() >> s));
        b.insert(b.end(), d.begin(), d.end());
    }
    return b;
}

void BM_ConvertMidi(benchmark::State& state) {
    const std::vector<uint8_t> file = LargeMidi();
    for (auto _ : state) {
        MidiConversion r = ConvertMidiImage(file.data(), file.size());
        benchmark::DoNotOptimize(r.song.data());
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ConvertMidi)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
