// The music library against the manual timer and the recording MIDI device:
// exact schedules, the two posted messages, stopping, volume.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "musiclib/sorvelin.h"
#include "platform/null/manualtimer.h"
#include "platform/null/recordingmidi.h"
#include "platform/null/recordingpost.h"

namespace {

using Sent = RecordingMidi::Sent;

// Note-on messages packed with the status in the low byte, then key and velocity: 0x403C90 is
// status 0x90, key 0x3C, velocity 0x40. IsSilence matches none of them, so Notes() keeps them.
constexpr uint32_t A = 0x403C90, B = 0x404090, C = 0x404390;

class SorvelinTest : public ::testing::Test {
protected:
    ManualTimer timer;
    // Stamps each message with the manual clock, so the times in the expectations are exact
    // milliseconds. The lambda reads timer, which is declared first and therefore outlives midi.
    RecordingMidi midi{[this] { return timer.Now(); }};
    RecordingPostTarget window;

    void SetUp() override { SorvelinSetBackends(&midi, &timer); }
    void TearDown() override {
        // The library must be closed while the fixture's timer and device still exist. Only then
        // are its pointers to them taken away, before the members are destroyed.
        MusicEnd(1);
        SorvelinSetBackends(nullptr, nullptr);
    }

    // Opens the library and forgets the two program changes it sends.
    void Begin() {
        // 10005 is 10000 plus the 5 ms period. The later schedules rest on that period: the first
        // event of a song goes out at 5.
        ASSERT_EQ(MusicBegin(&window), 10005u);
        midi.Clear();
    }

    // Every message of the form All Sound Off / All Notes Off.
    static bool IsSilence(uint32_t m) { return (m & 0xF0) == 0xB0 && (((m >> 8) & 0xFF) == 120 || ((m >> 8) & 0xFF) == 123); }

    // Drops the silencing messages, so a schedule can be compared whether or not the song was
    // stopped meanwhile. Program changes are not dropped, which is why Begin() clears them.
    std::vector<Sent> Notes() const {
        std::vector<Sent> out;
        for (const Sent& s : midi.Messages())
            if (!IsSilence(s.message)) out.push_back(s);
        return out;
    }

    // One stop adds 32: two messages on each of the 16 channels.
    size_t SilenceCount() const {
        size_t n = 0;
        for (const Sent& s : midi.Messages()) n += IsSilence(s.message);
        return n;
    }
};

// The library wants 5 ms and fits it into the range the timer offers: a minimum of 10 gives 10010,
// a maximum of 3 gives 10003.
TEST_F(SorvelinTest, BeginChoosesThePeriodFromTheTimerCaps) {
    struct Case {
        Timer::Caps caps;
        uint32_t result;
    } cases[] = {
        {{1, 1000000}, 10005}, {{10, 1000000}, 10010}, {{5, 5}, 10005}, {{1, 3}, 10003},
    };
    for (const Case& c : cases) {
        timer.SetCaps(c.caps);
        // Clears the messages but not the count of opens, which has to reach 4 after the loop.
        midi.Clear();
        EXPECT_EQ(MusicBegin(&window), c.result) << c.caps.periodMin << ".." << c.caps.periodMax;
        // Program 0 on channels 10 and 16 before anything else.
        ASSERT_EQ(midi.Count(), 2u);
        EXPECT_EQ(midi.Messages()[0].message, 0xC9u);
        EXPECT_EQ(midi.Messages()[1].message, 0xCFu);
    }
    EXPECT_EQ(midi.OpenCount(), 4);  // each MusicBegin ended the one before
    EXPECT_TRUE(midi.IsOpen());
}

TEST_F(SorvelinTest, BeginFailuresReturnTheirCodesAndLeaveNothingOpen) {
    // A device error comes back unchanged, while a timer caps error below has 990 added: 97
    // becomes 1087. Both stay under the 10000 that marks success.
    midi.FailOpen(4);
    EXPECT_EQ(MusicBegin(&window), 4u);
    EXPECT_FALSE(midi.IsOpen());
    midi.FailOpen(0);

    timer.FailCaps(97);
    EXPECT_EQ(MusicBegin(&window), 97u + 990u);
    EXPECT_FALSE(midi.IsOpen());

    // Without a device nothing plays and nothing is armed.
    const MusicEvent song[] = {{0, A}};
    MusicSetSong(song, 1, 1);
    EXPECT_EQ(MusicPlay(), MusicNoSong);
    EXPECT_EQ(timer.Pending(), 0u);
    EXPECT_EQ(MusicGetVolume(), 0u);
    EXPECT_NE(MusicSetVolume(0x1234), 0u);
}

TEST_F(SorvelinTest, SongPlaysOnScheduleAcrossTheWrap) {
    Begin();
    // A delay is the wait before its own event. A and B share time 5, and on the wrap A and B have
    // delay 0 and so go out together with C at 105.
    const MusicEvent song[] = {{0, A}, {0, B}, {100, C}};
    EXPECT_EQ(MusicSetSong(song, 3, 1), song);
    ASSERT_EQ(MusicPlay(), 0u);
    EXPECT_TRUE(SorvelinIsPlaying());
    timer.Advance(310);
    const std::vector<Sent> expected = {
        {5, A}, {5, B}, {105, C}, {105, A}, {105, B}, {205, C}, {205, A}, {205, B}, {305, C}, {305, A}, {305, B},
    };
    EXPECT_EQ(Notes(), expected);
    // One period for the first event, then each scaled delay, resolution one period.
    std::vector<ManualTimer::Set> sets = timer.Sets();
    // Messages due at the same time share one timer event, so the eleven notes need far fewer sets
    // than notes.
    ASSERT_GE(sets.size(), 4u);
    EXPECT_EQ(sets[0].delay, 5u);
    EXPECT_EQ(sets[0].resolution, 5u);
    for (size_t i = 1; i < sets.size(); ++i) EXPECT_EQ(sets[i].delay, 100u);
    // A playing song holds one timer period open, however often it re-arms.
    EXPECT_EQ(timer.OpenPeriods(), 1);
}

TEST_F(SorvelinTest, MultiplierScalesEveryDelay) {
    Begin();
    // The first pass ignores A's own delay and sends it one period after MusicPlay. On a wrap the
    // delay counts: 10 * 3 = 30 after B at 95 gives 125.
    const MusicEvent song[] = {{10, A}, {30, B}};
    MusicSetSong(song, 2, 3);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(250);
    // A at 5; B 90 ms later; A 30 ms after that; B 90 later...
    const std::vector<Sent> expected = {{5, A}, {95, B}, {125, A}, {215, B}, {245, A}};
    EXPECT_EQ(Notes(), expected);
}

TEST_F(SorvelinTest, LateTimerEventsDoNotDelayTheRestOfTheSong) {
    // Every timer event fires late by the same amount; each note is then late
    // by that amount, never by the sum of all lateness before it. A note that
    // is already due when its predecessor's event fires goes out at once.
    const MusicEvent song[] = {{10, A}, {10, B}, {10, C}};
    // Times are counted from when a note was due, not from when the event fired. With 12 ms
    // lateness A is due at 5 and fires at 17; B, due at 15, goes with it. C is due at 25, so the
    // timer is set for 8 ms and fires at 25 + 12 = 37, when A, due at 35, is also sent.
    struct Case {
        const char* name;
        uint32_t lateness;
        std::vector<Sent> notes;
    } cases[] = {
        {"on time", 0, {{5, A}, {15, B}, {25, C}, {35, A}, {45, B}, {55, C}}},
        {"3 ms late", 3, {{8, A}, {18, B}, {28, C}, {38, A}, {48, B}, {58, C}}},
        {"12 ms late: a note that is due goes with the one before it", 12,
         {{17, A}, {17, B}, {37, C}, {37, A}, {57, B}, {57, C}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        timer.SetLateness(c.lateness);
        MusicSetSong(song, 3, 1);
        // The manual clock runs on from case to case, so the times are made relative to the moment
        // of this play.
        const uint32_t start = timer.Now();
        ASSERT_EQ(MusicPlay(), 0u);
        timer.Advance(60);
        MusicStop();
        std::vector<Sent> notes = Notes();
        for (Sent& n : notes) n.time -= start;
        EXPECT_EQ(notes, c.notes);
    }
}

TEST_F(SorvelinTest, ASongOfAnyLengthPlaysWholeAndWraps) {
    Begin();
    // 70000 events are more than a 16-bit count or index can hold.
    std::vector<MusicEvent> song(70000);
    // The two data bytes carry the index, so a skipped or repeated event shows up as a wrong
    // message. The pattern repeats only after 128 * 128 = 16384 events.
    for (size_t i = 0; i < song.size(); ++i) song[i] = {i ? 5u : 0u, 0x90u | uint32_t(i % 128) << 8 | uint32_t(i / 128 % 128) << 16};
    MusicSetSong(song.data(), int32_t(song.size()), 1);
    ASSERT_EQ(MusicPlay(), 0u);
    // Event 69999 falls at 5 * 70000 = 350000. Event 0 has delay 0 and goes with it, and event 1
    // follows at 350005, the last moment covered here.
    timer.Advance(5 * 70000 + 5);
    std::vector<Sent> notes = Notes();
    ASSERT_EQ(notes.size(), song.size() + 2);  // the whole song, then events 0 and 1 again
    for (size_t i = 0; i < notes.size(); ++i) {
        ASSERT_EQ(notes[i].message, song[i % song.size()].message) << i;
        // One pass is 5 * 69999 = 349995 ms long, because event 0 adds no delay. Entry 70000 is
        // thus expected at 5 + 349995 = 350000.
        ASSERT_EQ(notes[i].time, 5 * (i % song.size() + 1) + (i >= song.size() ? 5 * (song.size() - 1) : 0)) << i;
    }
}

TEST_F(SorvelinTest, EndAtWrapStopsAfterTheLastEventAndPostsOnce) {
    Begin();
    const MusicEvent song[] = {{0, A}, {0, B}, {100, C}};
    MusicSetSong(song, 3, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(50);
    // An argument of 0 only asks for the end: the song plays on to C at 105. The A and B that
    // would wrap at that same moment must not be sent.
    MusicEnd(0);
    EXPECT_TRUE(SorvelinIsPlaying());
    timer.Advance(1000);
    const std::vector<Sent> expected = {{5, A}, {5, B}, {105, C}};
    EXPECT_EQ(Notes(), expected);
    EXPECT_FALSE(SorvelinIsPlaying());
    EXPECT_EQ(window.Count(MusicWrapped), 1u);
    EXPECT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0], (PostedMessage{MusicWrapped, 0, 0}));
    // The stop made from within the timer event cleans up as MusicStop does: nothing armed, the
    // period returned, all channels silenced.
    EXPECT_EQ(timer.Pending(), 0u);
    EXPECT_EQ(timer.OpenPeriods(), 0);
    EXPECT_EQ(SilenceCount(), 32u);
    EXPECT_TRUE(midi.IsOpen());  // the device stays open
}

TEST_F(SorvelinTest, FailedRearmPostsAndReportsNotPlaying) {
    Begin();
    const MusicEvent song[] = {{0, A}, {0, B}, {100, C}};
    MusicSetSong(song, 3, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    // Makes the next set fail. The event for time 5 is already armed, so A and B still go out, and
    // it is the re-arm for C that fails.
    timer.FailSetEventAfter(0);
    timer.Advance(500);
    const std::vector<Sent> expected = {{5, A}, {5, B}};
    EXPECT_EQ(Notes(), expected);
    EXPECT_EQ(window.Count(MusicTimerFailed), 1u);
    EXPECT_FALSE(SorvelinIsPlaying());
    EXPECT_EQ(timer.OpenPeriods(), 0);
    EXPECT_EQ(SilenceCount(), 32u);

    // Playing again works once the timer does.
    timer.FailSetEventAfter(-1);
    // The failed run has returned its period and left nothing armed, so a new play needs no
    // MusicStop or MusicBegin first.
    EXPECT_EQ(MusicPlay(), 0u);
    EXPECT_TRUE(SorvelinIsPlaying());
}

TEST_F(SorvelinTest, PlayFailuresReturnTheirCodes) {
    Begin();
    const MusicEvent song[] = {{0, A}};
    MusicSetSong(song, 1, 1);
    timer.FailBeginPeriod(97);
    // The code of the period call is returned as it is, without the 990 that MusicBegin adds to a
    // caps error.
    EXPECT_EQ(MusicPlay(), 97u);
    timer.FailBeginPeriod(0);
    timer.FailSetEventAfter(0);
    EXPECT_EQ(MusicPlay(), MusicNoTimerEvent);
    // The period was opened before the timer event was refused, so the failing MusicPlay has to
    // give it back.
    EXPECT_EQ(timer.OpenPeriods(), 0);
    EXPECT_FALSE(SorvelinIsPlaying());
}

TEST_F(SorvelinTest, ASongOfNoEventsIsNotPlayed) {
    // The device is open here, so MusicNoSong comes from the song alone, and it is returned before
    // the timer is touched.
    Begin();
    const MusicEvent song[] = {{0, A}};
    for (int32_t count : {0, -1}) {
        MusicSetSong(song, count, 1);
        EXPECT_EQ(MusicPlay(), MusicNoSong);
    }
    MusicSetSong(nullptr, 1, 1);
    EXPECT_EQ(MusicPlay(), MusicNoSong);
    EXPECT_EQ(timer.Pending(), 0u);
    EXPECT_EQ(timer.OpenPeriods(), 0);
}

TEST_F(SorvelinTest, SongShorterThanOnePeriodIsSentOncePerTimerEvent) {
    Begin();
    // Each delay is below the 5 ms period and is not waited for. No event of the song would end a
    // group, so a timer event must stop after one full pass instead of looping for good: ten timer
    // events give 10 * 3 = 30 notes.
    const MusicEvent song[] = {{1, A}, {2, B}, {3, C}};
    MusicSetSong(song, 3, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(52);  // events at 5, 10, ... 50
    std::vector<Sent> notes = Notes();
    ASSERT_EQ(notes.size(), 30u);
    const uint32_t order[] = {A, B, C};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].time, 5 * (i / 3 + 1));
        EXPECT_EQ(notes[i].message, order[i % 3]);
    }
    EXPECT_EQ(timer.Pending(), 1u);
}

TEST_F(SorvelinTest, SecondPlayWhilePlayingKeepsOneChain) {
    Begin();
    const MusicEvent song[] = {{0, A}, {50, B}};
    MusicSetSong(song, 2, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(20);
    // Returns success but changes nothing: B still comes at 55. A restart would have sent A again
    // at 25, and a second chain would double the later notes.
    EXPECT_EQ(MusicPlay(), 0u);
    EXPECT_EQ(timer.Pending(), 1u);
    EXPECT_EQ(timer.OpenPeriods(), 1);
    timer.Advance(90);
    const std::vector<Sent> expected = {{5, A}, {55, B}, {55, A}, {105, B}, {105, A}};
    EXPECT_EQ(Notes(), expected);
}

TEST_F(SorvelinTest, StopSilencesEveryChannelAndSendsNothingMore) {
    Begin();
    const MusicEvent song[] = {{0, A}, {20, B}};
    MusicSetSong(song, 2, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(30);
    const size_t before = midi.Count();
    EXPECT_EQ(MusicStop(), 0u);
    std::vector<Sent> all = midi.Messages();
    ASSERT_EQ(all.size(), before + 32);
    std::vector<bool> notesOff(16), soundOff(16);
    for (size_t i = before; i < all.size(); ++i) {
        uint32_t m = all[i].message;
        ASSERT_EQ(m & 0xF0, 0xB0u);
        // The value byte is zero, which also lets the next line compare m >> 8 directly with the
        // controller number.
        ASSERT_EQ(m >> 16, 0u);
        ((m >> 8) == 123 ? notesOff : soundOff)[m & 15] = true;
    }
    // With 32 messages in all, 16 channels marked in both lists leave no room for a duplicate.
    EXPECT_EQ(std::count(notesOff.begin(), notesOff.end(), true), 16);
    EXPECT_EQ(std::count(soundOff.begin(), soundOff.end(), true), 16);
    EXPECT_EQ(timer.Pending(), 0u);
    EXPECT_EQ(timer.OpenPeriods(), 0);
    timer.Advance(500);
    EXPECT_EQ(midi.Count(), before + 32);

    // A stop while stopped sends nothing.
    MusicStop();
    EXPECT_EQ(midi.Count(), before + 32);
    EXPECT_TRUE(midi.IsOpen());
}

TEST_F(SorvelinTest, EndClosesAndBeginOpensAgain) {
    Begin();
    const MusicEvent song[] = {{0, A}, {20, B}};
    MusicSetSong(song, 2, 1);
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(10);
    MusicStop();
    MusicEnd(1);
    EXPECT_FALSE(midi.IsOpen());
    // The song set earlier survives the close: the MusicPlay below succeeds without a new
    // MusicSetSong.
    EXPECT_EQ(MusicBegin(&window), 10005u);
    EXPECT_TRUE(midi.IsOpen());
    EXPECT_EQ(midi.OpenCount(), 2);

    // MusicEnd (1) while playing stops first.
    ASSERT_EQ(MusicPlay(), 0u);
    timer.Advance(10);
    MusicEnd(1);
    EXPECT_FALSE(SorvelinIsPlaying());
    EXPECT_FALSE(midi.IsOpen());
    EXPECT_EQ(timer.Pending(), 0u);
    EXPECT_EQ(timer.OpenPeriods(), 0);
    // Neither MusicStop nor MusicEnd(1) posts anything; the caller already knows that the music
    // ended.
    EXPECT_TRUE(window.Messages().empty());
}

TEST_F(SorvelinTest, GetVolumeAveragesUnequalSides) {
    Begin();
    midi.SetVolumeWord(0x40008000);  // right 0x4000, left 0x8000
    // Reading can write: the mean of 0x4000 and 0x8000 is 0x6000, and it is stored in both halves
    // of the device's volume word.
    EXPECT_EQ(MusicGetVolume(), 0x6000u);
    EXPECT_EQ(midi.Volume(), 0x60006000u);
    EXPECT_EQ(midi.SetVolumeCalls(), 1);
    EXPECT_EQ(MusicGetVolume(), 0x6000u);
    EXPECT_EQ(midi.SetVolumeCalls(), 1);  // equal sides are left alone

    // Only the low word counts. 0x5678 goes to both sides and 0x1234 is ignored.
    EXPECT_EQ(MusicSetVolume(0x12345678), 0u);
    EXPECT_EQ(midi.Volume(), 0x56785678u);
    EXPECT_EQ(MusicGetVolume(), 0x5678u);
}

}  // namespace

namespace {

// The default device (FluidSynth when built with it) without a sound font:
// MusicBegin fails with a code below 10000 and the game goes on without music.
TEST(SorvelinDefaults, NoSoundFontMeansNoMusicNotACrash) {
    ::setenv("WR_SOUNDFONT", "/nonexistent/none.sf2", 1);
    // Null backends select the library's defaults, so this test runs without the recording device.
    SorvelinSetBackends(nullptr, nullptr);
    RecordingPostTarget window;
    const uint32_t r = MusicBegin(&window);
    EXPECT_NE(r, 0u);
    EXPECT_LT(r, MusicBeginOk);
    const MusicEvent song[] = {{0, A}};
    MusicSetSong(song, 1, 1);
    EXPECT_EQ(MusicPlay(), MusicNoSong);
    EXPECT_FALSE(SorvelinIsPlaying());
    // Ending is allowed after a failed begin and reports success.
    EXPECT_EQ(MusicEnd(1), 0u);
    ::unsetenv("WR_SOUNDFONT");
}

}  // namespace
