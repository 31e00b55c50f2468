// The music library on a real timer thread: many start/stop cycles, and not
// one message may reach the device once MusicStop or MusicEnd has returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "musiclib/sorvelin.h"
#include "platform/midiout.h"
#include "platform/null/recordingmidi.h"
#include "platform/null/recordingpost.h"
#include "platform/timer.h"

namespace {

// A device that counts what it is sent while its gate is closed.
class GatedMidi final : public Midi::Device {
public:
    std::atomic<bool> closed{false};
    std::atomic<int> sent{0};
    std::atomic<int> late{0};

    uint32_t Open(std::unique_ptr<Midi::Output>& out) override {
        out = std::make_unique<Out>(*this);
        return 0;
    }
    std::string LastError() const override { return {}; }

private:
    class Out final : public Midi::Output {
    public:
        explicit Out(GatedMidi& d) : d_(d) {}
        uint32_t ShortMsg(uint32_t) override {
            ++d_.sent;
            if (d_.closed) ++d_.late;
            return 0;
        }
        uint32_t GetVolume(uint32_t& v) override {
            v = 0xFFFFFFFF;
            return 0;
        }
        uint32_t SetVolume(uint32_t) override { return 0; }

    private:
        GatedMidi& d_;
    };
};

TEST(SorvelinThreads, NothingIsSentAfterStopReturns) {
    Timer::ThreadTimer timer;
    GatedMidi midi;
    RecordingPostTarget window;
    SorvelinSetBackends(&midi, &timer);
    ASSERT_EQ(MusicBegin(&window), 10005u);

    // Dense: groups of events every 5 or 6 ms, with delays below the period between.
    MusicEvent song[64];
    for (int i = 0; i < 64; ++i) song[i] = {uint32_t(i % 4 == 0 ? 5 + i % 2 : 1), 0x407F90u + (uint32_t(i) << 8)};
    MusicSetSong(song, 64, 1);

    for (int cycle = 0; cycle < 300; ++cycle) {
        midi.closed = false;
        if (cycle % 3 == 0 && cycle > 0) {
            ASSERT_EQ(MusicBegin(&window), 10005u);
        }
        ASSERT_EQ(MusicPlay(), 0u);
        std::this_thread::sleep_for(std::chrono::microseconds(1000 * (cycle % 9) + 137 * (cycle % 7)));
        if (cycle % 3 == 2) {
            // Silencing is part of the stop; it must be done when the call returns.
            MusicEnd(1);
            midi.closed = true;
        } else {
            MusicStop();
            midi.closed = true;
        }
        ASSERT_FALSE(SorvelinIsPlaying());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(midi.late.load(), 0);
    EXPECT_GT(midi.sent.load(), 300 * 32 + 100 * 2);  // the stops' silencing at least, and notes
    MusicEnd(1);
    SorvelinSetBackends(nullptr, nullptr);
    EXPECT_TRUE(window.Messages().empty());
}

TEST(SorvelinThreads, EndAtWrapPostsFromTheTimerThread) {
    Timer::ThreadTimer timer;
    GatedMidi midi;
    RecordingPostTarget window;
    SorvelinSetBackends(&midi, &timer);
    ASSERT_EQ(MusicBegin(&window), 10005u);
    const MusicEvent song[] = {{0, 0x403C90}, {10, 0x003C80}, {10, 0x403E90}};
    MusicSetSong(song, 3, 1);
    // Asked before playing, so that the song plays exactly once however late
    // this thread runs.
    MusicEnd(0);
    ASSERT_EQ(MusicPlay(), 0u);
    ASSERT_TRUE(window.WaitFor(MusicWrapped, 1, std::chrono::seconds(5)));
    EXPECT_FALSE(SorvelinIsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(window.Count(MusicWrapped), 1u);
    EXPECT_EQ(midi.sent.load(), 2 + 3 + 32);  // program changes, the song once, silence
    MusicEnd(1);
    SorvelinSetBackends(nullptr, nullptr);
}

TEST(SorvelinThreads, LatenessDoesNotAddUpOverASong) {
    // 400 notes 5 ms apart on the real timer thread, each event fired a
    // little late. Measured from the first note, the song's last notes are
    // no later than its first ones: the lateness of one event is not carried
    // into the next. (Measuring each delay from the wake-up instead falls
    // behind by the wake-up latency per note, tens of ms over this song.)
    Timer::ThreadTimer timer;
    const auto t0 = std::chrono::steady_clock::now();
    RecordingMidi midi([t0] {
        return uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    });
    RecordingPostTarget window;
    SorvelinSetBackends(&midi, &timer);
    ASSERT_EQ(MusicBegin(&window), 10005u);
    constexpr int N = 400;
    std::vector<MusicEvent> song(N);
    for (int i = 0; i < N; ++i) song[size_t(i)] = {5, 0x407F90u | uint32_t(i % 100) << 8};
    MusicSetSong(song.data(), N, 1);
    MusicEnd(0);  // once through
    midi.Clear();
    ASSERT_EQ(MusicPlay(), 0u);
    for (int i = 0; i < 400 && SorvelinIsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(SorvelinIsPlaying());
    MusicEnd(1);
    SorvelinSetBackends(nullptr, nullptr);

    std::vector<double> late;  // ms behind the song, from the first note
    for (const RecordingMidi::Sent& s : midi.Messages())
        if ((s.message & 0xF0) == 0x90) late.push_back(double(s.time) / 1000.0 - 5.0 * double(late.size()));
    ASSERT_EQ(late.size(), size_t(N));
    for (double& l : late) l -= late.front();
    // Medians of the first and last 50 notes, so that one slow wake-up on a
    // busy machine does not decide; the bound leaves room for a loaded test
    // run and still sits well below the 45 ms that accumulating lateness
    // gave over this song.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double first = median({late.begin(), late.begin() + 50});
    const double last = median({late.end() - 50, late.end()});
    EXPECT_NEAR(last, first, 15.0) << "the last notes are " << last - first << " ms later than the first";
}

}  // namespace
