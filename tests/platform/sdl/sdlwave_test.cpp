// The SDL2 wave output for real, with no sound card: a shot mixed into the
// ring is rendered through SDL's "disk" driver and found in the file where
// the mixer placed it; the mixer is started, stopped and started again on
// the "dummy" driver with SDL's audio thread running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/wavemixer.h"
#include "platform/null/scripted_prompter.h"
#include "platform/post.h"
#include "platform/sdl/sdlwave.h"
#include "support/tempdir.h"

namespace {

using namespace std::chrono_literals;

// A shot: a loud burst decaying towards silence, never exactly silent.
std::vector<uint8_t> Shot(uint32_t n) {
    std::vector<uint8_t> s(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int amp = 120 * int(n - i) / int(n) + 1;
        s[i] = uint8_t(127 + ((i / 8) % 2 ? amp : -amp));
    }
    return s;
}

std::vector<int16_t> ReadFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return s;
}

TEST(SdlWave, ConvertsSamplesWithTheChannelVolume) {
    struct Case {
        const char* name;
        uint8_t sample;
        uint16_t volume;
        int16_t out;
    };
    const Case cases[] = {
        {"centre is zero", 128, 0xFFFF, 0},
        {"top at full volume", 255, 0xFFFF, 32512},
        {"bottom at full volume", 0, 0xFFFF, -32768},
        {"the ring's silence", 127, 0xFFFF, -256},
        {"half volume", 0, 0x8000, -16384},
        {"volume zero is silent", 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SdlWave::Convert(c.sample, c.volume), c.out);
    }
}

TEST(SdlWave, DiskDriverPlaysTheShotWhereTheMixerPutIt) {
    if (!SdlWave::HasDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    TempDir dir;
    const std::string file = dir / "out.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    const std::vector<uint8_t> shot = Shot(3000);
    int32_t start = -1;
    {
        SdlWave device("disk");  // wins over SDL_AUDIODRIVER=dummy of the test environment
        PostQueue window;
        WaveMixer mixer;
        mixer.SetDevice(&device);
        mixer.SetWindow(&window);
        ASSERT_TRUE(mixer.Open()) << device.LastError();
        mixer.SetVolume(0xFFFF);
        start = mixer.Mix(shot.data(), uint32_t(shot.size()));
        ASSERT_GE(start, int32_t(WaveMixer::Lead));
        // The disk driver plays in real time; wait until the shot and a little
        // silence after it are in the file (a stereo frame is 4 bytes).
        const auto enough = uintmax_t(start + shot.size() + 2048) * 4;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while ((!std::filesystem::exists(file) || std::filesystem::file_size(file) < enough) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        mixer.Close();
    }
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::vector<int16_t> s = ReadFrames(file);
    // SDL may write a block of true silence (0) before the first buffer is
    // queued; the ring's own silence is -256, so what plays starts after it.
    size_t lead = 0;
    while (lead < s.size() && s[lead] == 0) ++lead;
    ASSERT_EQ(lead % 2, 0u);
    s.erase(s.begin(), s.begin() + lead);
    ASSERT_GE(s.size(), 2 * (start + shot.size() + 2048));

    const int16_t quiet = SdlWave::Convert(WaveMixer::Silence, 0xFFFF);
    for (size_t f = 0; f < size_t(start) + shot.size() + 2048; ++f) {
        const bool inShot = f >= size_t(start) && f < size_t(start) + shot.size();
        const int16_t want = inShot ? SdlWave::Convert(shot[f - start], 0xFFFF) : quiet;
        ASSERT_EQ(s[2 * f], want) << "left, frame " << f;
        ASSERT_EQ(s[2 * f + 1], want) << "right, frame " << f;
    }
}

// Opening, playing through a whole buffer (its done message comes back to
// the window's thread and is refilled there), mixing while SDL's thread
// plays, closing, and opening again.
TEST(SdlWave, StartStopAndRestartWhilePlaying) {
    SdlWave device("dummy");
    PostQueue window;
    WaveMixer mixer;
    mixer.SetDevice(&device);
    mixer.SetWindow(&window);
    const std::vector<uint8_t> shot = Shot(4000);

    ASSERT_TRUE(mixer.Open()) << device.LastError();
    int refilled = 0;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (refilled == 0 && std::chrono::steady_clock::now() < until) {
        EXPECT_GE(mixer.Mix(shot.data(), uint32_t(shot.size())), 0);
        window.Deliver([&](const PostedMessage& m) {
            if (m.message == Wave::DoneMessage) refilled += mixer.RefillBuffer(m.wParam, m.lParam);
        });
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(refilled, 1);
    mixer.Close();
    mixer.Close();  // closing a closed mixer does nothing

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(mixer.Open());
        for (int i = 0; i < 5; ++i) {
            EXPECT_GE(mixer.Mix(shot.data(), uint32_t(shot.size())), 0);
            std::this_thread::sleep_for(10ms);
        }
        mixer.SetVolume(uint16_t(0x4000 * round));
        mixer.Close();
    }
    // Messages of the closed outputs are refused.
    window.Deliver([&](const PostedMessage& m) { EXPECT_EQ(mixer.RefillBuffer(m.wParam, m.lParam), 0); });
}

// The disk driver without its delay plays as fast as it can: mixing,
// refilling and SDL's thread meet all the time (the case for a thread
// sanitizer build).
TEST(SdlWave, MixingWhileTheDevicePlaysFlatOut) {
    if (!SdlWave::HasDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        SdlWave device("disk");
        PostQueue window;
        WaveMixer mixer;
        mixer.SetDevice(&device);
        mixer.SetWindow(&window);
        const std::vector<uint8_t> shot = Shot(WaveMixer::MaxSound);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(mixer.Open()) << device.LastError();
            int refilled = 0;
            // At least 300 ms, and until a few buffers have come round (at
            // most 10 s on a loaded machine).
            const auto begin = std::chrono::steady_clock::now();
            auto elapsed = [&] { return std::chrono::steady_clock::now() - begin; };
            while ((elapsed() < 300ms || refilled <= 3) && elapsed() < 10s) {
                mixer.Mix(shot.data(), uint32_t(shot.size()));
                window.Deliver([&](const PostedMessage& m) { refilled += mixer.RefillBuffer(m.wParam, m.lParam); });
                std::this_thread::sleep_for(1ms);  // a game mixes a few times a tick, not without end
            }
            EXPECT_GT(refilled, 3);
            mixer.Close();
        }
    }
    ::unsetenv("SDL_DISKAUDIODELAY");
    ::unsetenv("SDL_DISKAUDIOFILE");
}

TEST(SdlWave, WithoutAudioTheGameIsSilentWithOneMessage) {
    SdlWave device("no-such-driver");
    EXPECT_EQ(device.Count(), 0u);
    std::unique_ptr<Wave::Output> out;
    EXPECT_EQ(device.Open(out, nullptr), uint32_t(Wave::NoDevice));
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(device.LastError().find("no-such-driver"), std::string::npos) << device.LastError();

    ScriptedPrompter prompter;
    PrompterScope scope(&prompter);
    WaveMixer mixer;
    mixer.SetDevice(&device);
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.Open());
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].text, "No wave device !");
}

}  // namespace
