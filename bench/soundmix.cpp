// The densest sound frame: eight different sounds of the longest length that
// is mixed (32768 samples each) requested through the per-frame filter into
// an open mixer, the position moving on between frames so the sounds wrap
// around the ring. "tick_percent" is the cost per frame in per cent of the
// 20 ms game tick (printed with a seconds unit by the library; read it as %).
#include <benchmark/benchmark.h>

#include "engine/audio/gameaudio.h"
#include "engine/audio/soundconfig.h"
#include "platform/null/recordingwave.h"

static void BM_MixDensestFrame(benchmark::State& state) {
    RecordingWave device;
    WaveMixer mixer;
    mixer.SetDevice(&device);
    if (!mixer.Open()) {
        state.SkipWithError("the mixer did not open");
        return;
    }
    SoundConfig config;
    for (int id = 0; id < SoundSlotCount; ++id) {
        std::vector<uint8_t> s(WaveMixer::MaxSound);
        for (size_t i = 0; i < s.size(); ++i) s[i] = uint8_t(i * (id + 7));
        config.Slot(id).SetData(std::move(s));
        config.Slot(id).Enable(true);
    }
    TheSoundConfig = &config;
    GameSounds sounds(mixer);
    uint32_t position = 0;
    for (auto _ : state) {
        device.SetPosition(position);
        for (int id = 0; id < 8; ++id) sounds.PlaySoundEffect(id);
        sounds.ResetSoundRequests();
        benchmark::DoNotOptimize(mixer.Ring()[position % WaveMixer::RingSize]);
        position += 11025 / 50;  // one tick of playing
    }
    TheSoundConfig = nullptr;
    // Inverted rate: elapsed seconds / (iterations x 0.2 ms) = per cent of a 20 ms tick.
    state.counters["tick_percent"] = benchmark::Counter(double(state.iterations()) * 0.0002,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixDensestFrame);

BENCHMARK_MAIN();
