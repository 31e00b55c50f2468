// The sound-effect mixer against a recording wave device whose play position
// the test sets: where sounds land in the ring, how they add up, the
// per-frame request filter, the ring going round through the device, and
// the audio of a game starting and stopping.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "engine/audio/gameaudio.h"
#include "engine/audio/musicplayer.h"
#include "engine/audio/soundconfig.h"
#include "engine/classes.h"
#include "engine/game/gamestate.h"
#include "engine/render/framerenderer.h"
#include "musiclib/sorvelin.h"
#include "platform/null/manualtimer.h"
#include "platform/null/recordingmidi.h"
#include "platform/null/recordingpost.h"
#include "platform/null/recordingwave.h"
#include "platform/null/scripted_prompter.h"
#include "support/tempdir.h"

namespace {

constexpr uint32_t Ring = WaveMixer::RingSize;
constexpr uint8_t Quiet = WaveMixer::Silence;

// A sound whose samples never equal the ring's silence: 128..227 repeating.
std::vector<uint8_t> Tone(uint32_t n) {
    std::vector<uint8_t> s(n);
    for (uint32_t i = 0; i < n; ++i) s[i] = uint8_t(128 + i % 100);
    return s;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.SetDevice(&device);
        mixer.SetWindow(&window);
    }

    // The ring as it stands, copied.
    std::vector<uint8_t> RingBytes() const {
        const uint8_t* r = mixer.Ring();
        return r ? std::vector<uint8_t>(r, r + Ring) : std::vector<uint8_t>();
    }
    // Hands every done message posted so far back to the mixer, as the game
    // window does; returns how many the mixer took.
    int DeliverDone() {
        int taken = 0;
        const auto all = window.Messages();
        for (size_t i = delivered_; i < all.size(); ++i)
            if (all[i].message == MM_WOM_DONE) taken += mixer.RefillBuffer(all[i].wParam, all[i].lParam);
        delivered_ = all.size();
        return taken;
    }

    ScriptedPrompter prompter;
    PrompterScope prompts{&prompter};
    RecordingWave device;
    RecordingPostTarget window;
    WaveMixer mixer;
    size_t delivered_ = 0;
};

TEST_F(MixerTest, OpenQueuesTheSilentRingAsThreeBuffers) {
    ASSERT_TRUE(mixer.Open());
    EXPECT_TRUE(device.IsOpen());
    const uintptr_t h = mixer.DeviceHandle();
    EXPECT_EQ(device.Writes(), (std::vector<RecordingWave::Queued>{{h, 0, 16384}, {h, 1, 16384}, {h, 2, 16384}}));
    EXPECT_EQ(RingBytes(), std::vector<uint8_t>(Ring, Quiet));
    EXPECT_TRUE(mixer.Open());  // already open: nothing more
    EXPECT_EQ(device.OpenCount(), 1);
    EXPECT_EQ(device.Writes().size(), 3u);
    EXPECT_TRUE(prompter.Asked().empty());
}

// Where a sound lands: 1024 samples after the position the device reports,
// counted from the position at open, around the ring; at most 32768 samples.
TEST_F(MixerTest, SoundLandsAheadOfThePlayPositionAndIsCut) {
    struct Case {
        const char* name;
        uint32_t openedAt, mixedAt, size;
        uint32_t start, mixed;
    };
    const Case cases[] = {
        {"at the start", 0, 0, 2048, 1024, 2048},
        {"later in the first buffer", 0, 5000, 2048, 6024, 2048},
        {"relative to the position at open", 700, 5700, 2048, 6024, 2048},
        {"wraps at the ring's end", 0, Ring - 1124, 1024, Ring - 100, 1024},
        {"position beyond several laps", 0, 3 * Ring + 10, 1024, 1034, 1024},
        {"cut after 32768 samples", 0, 0, 40960, 1024, 32768},
        {"cut sound wrapping", 0, 40000, 40960, 41024, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetPosition(c.openedAt);
        ASSERT_TRUE(mixer.Open());
        device.SetPosition(c.mixedAt);
        const std::vector<uint8_t> tone = Tone(c.size);
        EXPECT_EQ(mixer.Mix(tone.data(), c.size), int32_t(c.start));

        std::vector<uint8_t> want(Ring, Quiet);
        for (uint32_t i = 0; i < c.mixed; ++i) want[(c.start + i) % Ring] = tone[i];
        EXPECT_EQ(RingBytes(), want);
        EXPECT_EQ(device.LockViolations(), 0);
        mixer.Close();
    }
}

TEST_F(MixerTest, SumsAroundSilenceSaturate) {
    struct Case {
        const char* name;
        uint8_t first, second, result;
    };
    const Case cases[] = {
        {"two loud highs stop at 255", 250, 250, 255},
        {"exactly the top", 191, 191, 255},
        {"two loud lows stop at 0", 10, 10, 0},
        {"exactly the bottom", 63, 64, 0},
        {"opposites cancel", 200, 54, 127},
        {"in range adds around 127", 150, 140, 163},
        {"silence adds nothing", 127, 90, 90},
    };
    ASSERT_TRUE(mixer.Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> a(1024, c.first), b(1024, c.second);
        const int32_t start = mixer.Mix(a.data(), 1024);
        EXPECT_EQ(mixer.Mix(b.data(), 1024), start);
        EXPECT_EQ(mixer.Ring()[start], c.result);
        EXPECT_EQ(mixer.Ring()[start + 1023], c.result);
        mixer.Close();
        ASSERT_TRUE(mixer.Open());
    }
}

// The ring goes round through the device: what is mixed is played where it
// was placed, each finished buffer comes back through the window, is
// silenced and queued again; messages that name no buffer of the open
// mixer change nothing.
TEST_F(MixerTest, RingPlaysRoundAndRefillsFinishedBuffers) {
    ASSERT_TRUE(mixer.Open());
    const uintptr_t h = mixer.DeviceHandle();
    EXPECT_EQ(device.Play(16000), 16000u);
    const std::vector<uint8_t> tone = Tone(3000);
    ASSERT_EQ(mixer.Mix(tone.data(), 3000), 17024);

    EXPECT_EQ(device.Play(Ring), Ring - 16000);  // to the end of what is queued
    EXPECT_EQ(window.Count(MM_WOM_DONE), 3u);
    EXPECT_EQ(DeliverDone(), 3);
    EXPECT_EQ(device.QueuedCount(), 3u);
    EXPECT_EQ(RingBytes(), std::vector<uint8_t>(Ring, Quiet));  // every played buffer silenced again

    const std::vector<uint8_t> played = device.Played();
    ASSERT_EQ(played.size(), Ring);
    EXPECT_EQ(std::vector<uint8_t>(played.begin() + 17024, played.begin() + 20024), tone);
    EXPECT_EQ(played[17023], Quiet);
    EXPECT_EQ(played[20024], Quiet);

    // Requeued in the order they finished.
    const auto writes = device.Writes();
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[3], (RecordingWave::Queued{h, 0, 16384}));
    EXPECT_EQ(writes[5], (RecordingWave::Queued{h, 2, 16384}));

    // A buffer the mixer does not have, another device: refused.
    EXPECT_EQ(mixer.RefillBuffer(h, 3), 0);
    EXPECT_EQ(mixer.RefillBuffer(h, -1), 0);
    EXPECT_EQ(mixer.RefillBuffer(h + 1000, 1), 0);
    EXPECT_EQ(device.Writes().size(), 6u);

    // A late message from a closed output is refused by the next one too.
    device.Play(16384);
    mixer.Close();
    ASSERT_TRUE(mixer.Open());
    EXPECT_NE(mixer.DeviceHandle(), h);
    EXPECT_EQ(DeliverDone(), 0);
    EXPECT_EQ(device.Writes().size(), 6u + 3u);
    EXPECT_EQ(device.LockViolations(), 0);
}

TEST_F(MixerTest, CloseStopsTheDeviceBeforeTheRingGoes) {
    ASSERT_TRUE(mixer.Open());
    const uintptr_t h = mixer.DeviceHandle();
    mixer.Close();
    EXPECT_EQ(device.Resets(), 1);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.QueuedCount(), 0u);
    EXPECT_EQ(mixer.Ring(), nullptr);
    EXPECT_EQ(mixer.RefillBuffer(h, 0), 0);
    const std::vector<uint8_t> tone = Tone(100);
    EXPECT_EQ(mixer.Mix(tone.data(), 100), -1);
    mixer.Close();  // closing a closed mixer does nothing
    EXPECT_EQ(device.Resets(), 1);

    // A new window closes the open mixer: the old window may be gone.
    ASSERT_TRUE(mixer.Open());
    RecordingPostTarget other;
    mixer.SetWindow(&other);
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(MixerTest, DeviceProblemsLeaveTheMixerClosedWithAMessage) {
    struct Case {
        const char* name;
        uint32_t count, failOpen;
        std::vector<std::string> boxes;  // after two tries
    };
    const Case cases[] = {
        {"no device: said once a run", 0, 0, {"No wave device !"}},
        {"the output says it has none", 1, Wave::NoDevice, {"No wave device !"}},
        {"the device is busy: said each time", 1, Wave::Allocated,
         {"Can't open wave device !", "Can't open wave device !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveMixer fresh;
        fresh.SetDevice(&device);
        device.SetCount(c.count);
        device.FailOpen(c.failOpen);
        prompter.Clear();
        EXPECT_FALSE(fresh.Open());
        EXPECT_FALSE(fresh.Open());
        EXPECT_FALSE(fresh.IsOpen());
        EXPECT_EQ(fresh.Ring(), nullptr);
        std::vector<std::string> shown;
        for (const PromptRequest& r : prompter.Asked()) {
            shown.push_back(r.text);
            EXPECT_EQ(r.caption, "ERROR");
            EXPECT_EQ(r.icon, PromptIcon::Stop);
        }
        EXPECT_EQ(shown, c.boxes);
    }
    WaveMixer none;  // no device installed at all
    prompter.Clear();
    EXPECT_FALSE(none.Open());
    EXPECT_EQ(prompter.Asked().size(), 1u);
}

TEST_F(MixerTest, VolumeIsEqualizedAndKeptAcrossOpens) {
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(device.Volume(), 0xFFFFFFFFu);
    device.SetVolumeWord(0x80004000);  // right 0x8000, left 0x4000
    EXPECT_EQ(mixer.EqualizeVolume(), 0x6000);
    EXPECT_EQ(device.Volume(), 0x60006000u);
    mixer.SetVolume(0x1234);
    EXPECT_EQ(device.Volume(), 0x12341234u);
    mixer.Close();
    mixer.SetVolume(0x2000);  // while closed: kept for the next open
    EXPECT_EQ(mixer.EqualizeVolume(), 0x2000);
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(device.Volume(), 0x20002000u);
}

// The sound player: the per-frame filter and the slots of the configuration.
class GameSoundsTest : public MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        // Every slot adds exactly 1 to the ring where it lands, so the ring
        // counts the sounds mixed there.
        for (int id = 0; id < SoundSlotCount; ++id) {
            config.Slot(id).SetData(std::vector<uint8_t>(1024, Quiet + 1));
            config.Slot(id).Enable(true);
        }
        TheSoundConfig = &config;
        ASSERT_TRUE(mixer.Open());
    }
    void TearDown() override { TheSoundConfig = nullptr; }
    int MixedAtLead() const { return mixer.Ring()[WaveMixer::Lead] - Quiet; }

    SoundConfig config;
    GameSounds sounds{mixer};
};

TEST_F(GameSoundsTest, FrameFilterTakesEachSoundOnceAndEightAtMost) {
    struct Case {
        const char* name;
        std::vector<int> requests;
        int mixed;
    };
    const Case cases[] = {
        {"one sound", {SndPistol}, 1},
        {"the same sound twice", {SndBigExplosion, SndBigExplosion}, 1},
        {"eight different", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {"a ninth is dropped", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {"repeats take no place", {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {"ids outside the table are ignored", {-1, 18, 1000, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.Close();
        ASSERT_TRUE(mixer.Open());
        for (int id : c.requests) sounds.PlaySoundEffect(id);
        EXPECT_EQ(MixedAtLead(), c.mixed);
        EXPECT_EQ(sounds.Requests().Count(), c.mixed);
        sounds.ResetSoundRequests();
    }
    // After the frame the same sound plays again.
    mixer.Close();
    ASSERT_TRUE(mixer.Open());
    sounds.PlaySoundEffect(SndPistol);
    sounds.ResetSoundRequests();
    sounds.PlaySoundEffect(SndPistol);
    EXPECT_EQ(MixedAtLead(), 2);
}

TEST_F(GameSoundsTest, OnlyEnabledSlotsWithSamplesAreMixed) {
    config.Slot(SndShotgun).Enable(false);
    config.Slot(SndRocketLauncher).Clear();
    sounds.MixSound(SndShotgun);
    sounds.MixSound(SndRocketLauncher);
    EXPECT_EQ(MixedAtLead(), 0);
    sounds.MixSound(SndPistol);
    sounds.MixSound(SndPistol);  // past the filter: every call mixes
    EXPECT_EQ(MixedAtLead(), 2);
    TheSoundConfig = nullptr;
    sounds.MixSound(SndPistol);
    EXPECT_EQ(MixedAtLead(), 2);
}

// The audio of a game through the program-wide calls, with the music
// library on recording backends.
class GameAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        saved_ = SoundDirectory;
        std::filesystem::create_directories(dir.path() / "sound");
        SoundDirectory = dir / "sound";
        SorvelinSetBackends(&midi, &timer);
        SetAudioWindow(&window);
        InitGameAudio(&device);
    }
    void TearDown() override {
        FreeGameAudio();
        SetAudioWindow(nullptr);
        SorvelinSetBackends(nullptr, nullptr);
        SoundDirectory = saved_;
        ResetGameState();
    }

    TempDir dir;
    std::string saved_;
    ScriptedPrompter prompter;
    PrompterScope prompts{&prompter};
    ManualTimer timer;
    RecordingMidi midi{[this] { return timer.Now(); }};
    RecordingPostTarget window;
    RecordingWave device;
};

TEST_F(GameAudioTest, StartedAudioStopsAtGameEndWhateverTheModeBecame) {
    ASSERT_NE(TheSoundConfig, nullptr);
    EXPECT_NE(InstalledSoundEffects(), nullptr);
    GameMode = 1;
    StartGameAudio();
    EXPECT_TRUE(TheWaveMixer().IsOpen());
    EXPECT_NE(TheMusicPlayer().GetState(), MusicPlayer::Closed);
    GameMode = 2;  // switched to editing during the game
    StopGameAudio();
    EXPECT_FALSE(TheWaveMixer().IsOpen());
    EXPECT_EQ(TheMusicPlayer().GetState(), MusicPlayer::Closed);
    EXPECT_FALSE(GameAudioStarted());

    // Stopping again, or a stop with no start before it, touches nothing:
    // a mixer the sound settings opened stays open.
    StopGameAudio();
    OpenWaveMixer();
    StopGameAudio();
    EXPECT_TRUE(TheWaveMixer().IsOpen());
    EXPECT_EQ(device.Resets(), 1);

    // The game window's message reaches the mixer.
    device.Play(WaveMixer::BufferSize);
    ASSERT_EQ(window.Count(MM_WOM_DONE), 1u);
    const PostedMessage m = window.Messages().back();
    EXPECT_EQ(RefillWaveBuffer(m.wParam, m.lParam), 1);
}

// The requests of a frame are forgotten when the renderer finishes it.
TEST_F(GameAudioTest, FinishedFramesForgetTheirRequests) {
    for (int id = 0; id < SoundSlotCount; ++id) {
        TheSoundConfig->Slot(id).SetData(std::vector<uint8_t>(1024, WaveMixer::Silence + 1));
        TheSoundConfig->Slot(id).Enable(true);
    }
    StartGameAudio();
    ASSERT_NE(TheFrameSteps.ResetSoundRequests, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        for (int id = 0; id < SoundSlotCount; ++id) PlaySoundEffect(id);
        TheFrameSteps.ResetSoundRequests();
    }
    EXPECT_EQ(TheWaveMixer().Ring()[WaveMixer::Lead], WaveMixer::Silence + 3 * 8);
    StopGameAudio();
    FreeGameAudio();
    EXPECT_EQ(TheFrameSteps.ResetSoundRequests, nullptr);
}

TEST_F(GameAudioTest, ExitClosesTheMixerAndWritesTheConfiguration) {
    OpenWaveMixer();
    TheSoundConfig->Slot(SndOpenDoor).Enable(true);
    ASSERT_TRUE(FreeGameAudio());
    EXPECT_FALSE(TheWaveMixer().IsOpen());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(TheSoundConfig, nullptr);
    EXPECT_EQ(InstalledSoundEffects(), nullptr);
    PlaySoundEffect(SndPistol);  // nothing installed: dropped
    EXPECT_FALSE(FreeGameAudio());  // written once only

    InitGameAudio(&device);
    ASSERT_NE(TheSoundConfig, nullptr);
    EXPECT_TRUE(TheSoundConfig->Slot(SndOpenDoor).Enabled());
    EXPECT_FALSE(TheSoundConfig->Slot(SndCloseDoor).Enabled());
}

}  // namespace
