// The music player over the music library, with the manual timer and the
// recording MIDI device.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/gameaudio.h"
#include "engine/audio/musicplayer.h"
#include "engine/map/gamemap.h"
#include "platform/null/manualtimer.h"
#include "platform/null/recordingmidi.h"
#include "platform/null/recordingpost.h"
#include "support/tempdir.h"

namespace {

// Drives the music player on simulated time: a manual timer moves the song forward and a recording
// MIDI device keeps what was sent, so notes can be compared exactly without sound or waiting. The
// first tests use the fixture's own player, the last one the program's shared player through
// StartMusic and StopMusic. Both reach the device through the music library, so its backends must
// be set before a player opens and removed after it closes. The three constants are note-ons on
// the first channel that differ in their note.
constexpr uint32_t A = 0x403C90, B = 0x404090, C = 0x404390;

class MusicPlayerTest : public ::testing::Test {
protected:
    TempDir dir;
    ManualTimer timer;
    // The device's clock reads the manual timer, which is declared before it and so already
    // exists.
    RecordingMidi midi{[this] { return timer.Now(); }};
    RecordingPostTarget window;
    MusicPlayer player;

    void SetUp() override {
        SorvelinSetBackends(&midi, &timer);
        player.SetOwner(&window);
        std::filesystem::create_directories(dir.path() / "music");
        ASSERT_TRUE(SaveMusFile(dir / "music/ab.mus", {{0, A}, {100, B}}));
        ASSERT_TRUE(SaveMusFile(dir / "music/c.mus", {{0, C}, {50, C}}));
    }
    void TearDown() override {
        player.Close();
        // Covers the shared player too, in case a failed assertion left StartMusic's song running.
        StopMusic();
        // The device and the timer die with the fixture, so the library must let go of them first.
        SorvelinSetBackends(nullptr, nullptr);
    }

    // Keeps note-ons of all channels, in sending order, and leaves out whatever else was sent.
    std::vector<uint32_t> Notes() const {
        std::vector<uint32_t> out;
        for (const auto& s : midi.Messages())
            if ((s.message & 0xF0) == 0x90) out.push_back(s.message);
        return out;
    }
};

TEST_F(MusicPlayerTest, OpenLoadPlayClose) {
    EXPECT_EQ(player.LoadSong(dir / "music/ab.mus"), 0);  // not open yet
    EXPECT_EQ(player.Open(), MusicPlayer::Opened);
    ASSERT_EQ(player.LoadSong(dir / "music/ab.mus"), 1);
    EXPECT_EQ(player.GetState(), MusicPlayer::Loaded);
    EXPECT_EQ(player.Song().size(), 2u);
    player.Play();
    player.Play();  // the sound dialog's switch: still one chain
    // The song repeats without a pause. Its first delay is 0, so one round takes 100 ms and the
    // last note of a round and the first of the next share a moment.
    timer.Advance(210);
    // A at 5; B at 105 and A right after it (delay 0); B and A at 205.
    EXPECT_EQ(Notes(), (std::vector<uint32_t>{A, B, A, B, A}));
    player.Stop();
    timer.Advance(500);
    EXPECT_EQ(Notes().size(), 5u);
    player.Close();
    EXPECT_EQ(player.GetState(), MusicPlayer::Closed);
    EXPECT_TRUE(player.Song().empty());
    EXPECT_FALSE(midi.IsOpen());
}

TEST_F(MusicPlayerTest, LoadingWhilePlayingSwitchesSongsAndAFailedLoadKeepsTheOld) {
    player.Open();
    ASSERT_EQ(player.LoadSong(dir / "music/ab.mus"), 1);
    player.Play();
    timer.Advance(50);
    // Play is not called again: a load during playback carries on with the new song.
    ASSERT_EQ(player.LoadSong(dir / "music/c.mus"), 1);
    timer.Advance(100);
    EXPECT_EQ(Notes(), (std::vector<uint32_t>{A, C, C}));

    // A missing or bad file: answer 0, with the old song, still playing.
    std::vector<uint8_t> bad = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    {
        obstream os;
        os.Write(bad.data(), bad.size());
        ASSERT_TRUE(os.SaveTo(dir / "music/bad.mus"));
    }
    // The bytes declare 0x7FFFFFFF events with three bytes behind them, so the load fails on the
    // count.
    EXPECT_EQ(player.LoadSong(dir / "music/bad.mus"), 0);
    EXPECT_FALSE(player.LastError().empty());
    EXPECT_EQ(player.LoadSong(dir / "music/none.mus"), 0);
    EXPECT_EQ(player.GetState(), MusicPlayer::Loaded);
    EXPECT_EQ(player.Song().size(), 2u);
    EXPECT_EQ(player.Song()[0].message, C);
    timer.Advance(100);
    // One round of the old song is two notes in 50 ms, so 100 ms add four to the three already
    // heard.
    EXPECT_EQ(Notes().size(), 7u);
}

TEST_F(MusicPlayerTest, WithoutTheLibraryEverythingIsSkipped) {
    midi.FailOpen(68);
    EXPECT_EQ(player.Open(), MusicPlayer::Closed);
    EXPECT_FALSE(player.LastError().empty());
    EXPECT_EQ(player.LoadSong(dir / "music/ab.mus"), 0);
    player.Play();
    player.SetVolume(0x1234);
    EXPECT_EQ(player.GetVolume(), 0x1234u);  // the kept volume
    timer.Advance(100);
    // With the library closed, Play must neither send a message nor leave a timer waiting.
    EXPECT_EQ(midi.Count(), 0u);
    EXPECT_EQ(timer.Pending(), 0u);
}

TEST_F(MusicPlayerTest, VolumeGoesThroughTheLibrary) {
    player.Open();
    midi.SetVolumeWord(0x20004000);
    // The two 16-bit halves of the device's volume are averaged: (0x2000 + 0x4000) / 2 = 0x3000.
    EXPECT_EQ(player.GetVolume(), 0x3000u);
    EXPECT_EQ(player.LastVolume(), 0x3000);
    player.SetVolume(0xABCD1234);
    // Setting takes the low 16 bits, 0x1234, and writes them to both halves; the upper 0xABCD is
    // dropped.
    EXPECT_EQ(midi.Volume(), 0x12341234u);
    EXPECT_EQ(player.LastVolume(), 0x1234);
}

TEST_F(MusicPlayerTest, StartMusicPlaysTheMapsSongAndStopMusicEndsIt) {
    // The song name is a global, put back at the end for the tests that follow.
    const std::string saved = MusicFileName;
    // The map's name is Windows-style: backslashes, any case.
    MusicFileName = dir.str() + "/MUSIC\\AB.Mus";
    SetAudioWindow(&window);
    midi.SetVolumeWord(0x80008000);
    StartMusic();
    EXPECT_EQ(TheMusicPlayer().GetState(), MusicPlayer::Loaded);
    EXPECT_EQ(TheMusicPlayer().LastVolume(), 0x8000);
    timer.Advance(110);
    EXPECT_EQ(Notes(), (std::vector<uint32_t>{A, B, A}));
    SetMusicVolume(0x100);
    EXPECT_EQ(GetMusicVolume(), 0x100);
    StopMusic();
    EXPECT_EQ(TheMusicPlayer().GetState(), MusicPlayer::Closed);
    EXPECT_FALSE(midi.IsOpen());

    // A song that does not open: the game runs without music.
    MusicFileName = dir / "music/none.mus";
    StartMusic();
    // The player stays open without a song, and no timer is started for it.
    EXPECT_EQ(TheMusicPlayer().GetState(), MusicPlayer::Opened);
    EXPECT_EQ(timer.Pending(), 0u);
    StopMusic();
    MusicFileName = saved;
}

}  // namespace
