// The MIDI-to-.mus converter on small hand-built files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/midiconv.h"
#include "midibuild.h"
#include "platform/null/scripted_prompter.h"
#include "support/tempdir.h"

namespace {

// Checks the conversion of MIDI images to songs at two levels: from bytes in memory, and from file
// to file with the answer codes, error text and message box that go with it. The in-memory tests
// build an image, convert it and compare the whole song, or expect an error and the right SMPTE
// flag. This helper serves the images that must convert; it reports a failure without ending the
// test, and the caller's comparison then runs on whatever song came back. The file tests write
// their images into a temporary directory and record the prompts shown.
MusicSong Convert(const Bytes& b) {
    MidiConversion r = ConvertMidiImage(b.data(), b.size());
    EXPECT_TRUE(r.ok) << r.error;
    return r.song;
}

struct Good {
    const char* name;
    Bytes file;
    MusicSong song;
};

TEST(MidiToMus, ConvertsSmallFiles) {
    // A song event is a delay in milliseconds since the event before it and a message with the
    // status in its lowest byte, so 90 3C 40 becomes 0x403C90. Without a tempo event a quarter
    // note lasts 500 ms: at division 120, 12 ticks are 50 ms. In the division 7 case, ticks 1, 2
    // and 3 fall at 71.4, 142.9 and 214.3 ms; cut to 71, 142 and 214 they give delays of 71, 71
    // and 72. Rounding each delay by itself would give 71 three times and drift.
    const Good cases[] = {
        {"running status, note-off by running status",
         Smf(0, 120, {TrackData().At(0, {0x90, 0x3C, 0x40}).At(0, {0x3E, 0x40}).At(120, {0x80, 0x3C, 0x00}).At(0, {0x3E, 0x00}).End()}),
         {{0, 0x403C90}, {0, 0x403E90}, {500, 0x3C80}, {0, 0x3E80}}},
        {"note-on of velocity 0 is a note-off of velocity 0",
         Smf(0, 120, {TrackData().At(0, {0x93, 0x3C, 0x40}).At(96, {0x93, 0x3C, 0x00}).End()}),
         {{0, 0x403C93}, {400, 0x3C83}}},
        {"running status starts as note-on",
         Smf(0, 120, {TrackData().At(0, {0x3C, 0x40}).At(12, {0x3C, 0x00}).End()}),
         {{0, 0x403C90}, {50, 0x3C80}}},
        {"same tick across tracks in track order",
         Smf(1, 120,
             {TrackData().At(0, {0x90, 0x3C, 0x40}).At(120, {0x80, 0x3C, 0x00}).End(),
              TrackData().At(0, {0x91, 0x40, 0x50}).At(60, {0x92, 0x43, 0x50}).At(60, {0x81, 0x40, 0x00}).End()}),
         {{0, 0x403C90}, {0, 0x504091}, {250, 0x504392}, {250, 0x3C80}, {0, 0x4081}}},
        {"tempo 500000, division 120: 240 ticks are 1000 ms",
         Smf(0, 120, {TrackData().Tempo(0, 500000).At(0, {0x90, 60, 1}).At(240, {0x90, 60, 0}).End()}),
         {{0, 0x013C90}, {1000, 0x3C80}}},
        {"division 480 with the starting tempo: a quarter note is 500 ms",
         Smf(0, 480, {TrackData().At(0, {0x90, 60, 1}).At(480, {0x90, 60, 0}).At(240, {0x90, 62, 1}).End()}),
         {{0, 0x013C90}, {500, 0x3C80}, {250, 0x013E90}}},
        {"a tempo change holds from its tick on",
         Smf(1, 120,
             {TrackData().Tempo(0, 250000).Tempo(120, 1000000).End(),
              TrackData().At(0, {0x90, 60, 1}).At(120, {0x90, 62, 1}).At(120, {0x90, 64, 1}).End()}),
         {{0, 0x013C90}, {250, 0x013E90}, {1000, 0x014090}}},
        {"tempo 0 counts as 600000",
         Smf(0, 120, {TrackData().Tempo(0, 0).At(0, {0x90, 60, 1}).At(120, {0x80, 60, 0}).End()}),
         {{0, 0x013C90}, {600, 0x3C80}}},
        {"delays add up to the truncated times",
         Smf(0, 7, {TrackData().At(1, {0x90, 60, 1}).At(1, {0x80, 60, 0}).At(1, {0x90, 60, 1}).End()}),
         {{71, 0x013C90}, {71, 0x3C80}, {72, 0x013C90}}},
        {"controllers and programs kept; pressure, bend, sysex and meta dropped",
         Smf(0, 120,
             {TrackData()
                  .At(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'})
                  .At(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
                  .At(0, {0xC2, 0x05})
                  .At(0, {0xB2, 0x07, 0x64})
                  .At(0, {0xA2, 0x3C, 0x10})
                  .At(0, {0xD2, 0x20})
                  .At(0, {0xE2, 0x00, 0x40})
                  .At(0, {0x92, 0x3C, 0x7F})
                  .End()}),
         {{0, 0x05C2}, {0, 0x6407B2}, {0, 0x7F3C92}}},
        {"drums keep their note numbers",
         Smf(0, 120, {TrackData().At(0, {0x99, 0x24, 0x64}).At(0, {0x99, 0x00, 0x64}).At(0, {0x90, 0x00, 0x64}).End()}),
         {{0, 0x642499}, {0, 0x640099}, {0, 0x640090}}},
        {"a track without its end event ends with its data",
         Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).At(120, {0x80, 60, 0})}),
         {{0, 0x013C90}, {500, 0x3C80}}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.file), c.song);
    }
}

TEST(MidiToMus, HostileAndUnsupportedFilesFail) {
    Bytes shortFile = Smf(0, 120, {TrackData().At(0, {0x90, 60, 1})});
    // 14 bytes of file header and 8 of track header remain, with no event data after them.
    shortFile.resize(22);
    Bytes badTag = Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).End()});
    badTag[3] = 'x';
    Bytes longNumber = Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).End()});
    // The first event takes four bytes (delta, status, note, velocity), so the five-byte number
    // lands where the second event's delta time begins.
    longNumber.insert(longNumber.begin() + 22 + 4, {0x80, 0x80, 0x80, 0x80, 0x01});
    // The track length grows by the inserted bytes, 8 to 13, so that the overlong number is the
    // one thing wrong with the file.
    longNumber[21] += 5;
    Bytes thirtyThree = Smf(1, 120, {TrackData().End()});
    // This is the low byte of the declared track count; the file still holds a single track.
    thirtyThree[11] = 33;
    Bytes missingTrack = Smf(1, 120, {TrackData().At(0, {0x90, 60, 1}).End()});
    missingTrack[11] = 2;
    Bytes hugeLength = Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).At(0, {0x80, 60, 0})});
    // All four length bytes are set, which declares a track of 0xFFFFFFFF bytes. This image is
    // kept out of the table below because it must convert.
    hugeLength[18] = hugeLength[19] = hugeLength[20] = hugeLength[21] = 0xFF;

    struct Bad {
        const char* name;
        Bytes file;
        // The expected SMPTE flag, which tells this refusal from the others. It is set for
        // division 0xE728, whose top bit marks SMPTE time in the MIDI file format.
        bool smpte;
    } cases[] = {
        {"22 bytes", shortFile, false},
        {"no header tag", badTag, false},
        {"format 2", Smf(2, 120, {TrackData().At(0, {0x90, 60, 1}).End()}), false},
        {"SMPTE division", Smf(0, 0xE728, {TrackData().At(0, {0x90, 60, 1}).End()}), true},
        {"division 0", Smf(0, 0, {TrackData().At(0, {0x90, 60, 1}).End()}), false},
        {"33 tracks", thirtyThree, false},
        {"a declared track is missing", missingTrack, false},
        {"a number longer than four bytes", longNumber, false},
        {"no events", Smf(0, 120, {TrackData().Tempo(0, 400000).End()}), false},
        {"a stray system byte", Smf(0, 120, {TrackData().At(0, {0xF4}).End()}), false},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // The converter is called directly because Convert would count the expected refusal as a
        // test failure.
        MidiConversion r = ConvertMidiImage(c.file.data(), c.file.size());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.smpte, c.smpte);
    }
    // A track length past the file's end reads only what is there.
    EXPECT_EQ(Convert(hugeLength), (MusicSong{{0, 0x013C90}, {0, 0x3C80}}));
}

TEST(MidiToMus, LongSongsConvertWhole) {
    // Real songs of a few minutes merge to 11,000..16,000 events and more.
    // Notes: 8,000 pairs one tick apart, the second of each a note-off.
    TrackData notes, densest;
    // Odd events come one tick after the even ones and have velocity 0, so the track ends at tick
    // 8000. The last event, i = 15999, is on channel 0 with note 40 + 49 = 89, which gives the
    // expected 0x5980.
    for (int i = 0; i < 16000; ++i) notes.At(i % 2, {0x90 | i % 3, 40 + i % 50, i % 2 ? 0 : 90});
    notes.End();
    // Program changes under running status, two bytes an event: about as
    // many events as the file can hold.
    densest.At(0, {0xC2, 0});
    // The single data byte relies on the program change status set just before the loop. The last
    // value is 19999 % 128 = 31, hence 0x1FC2.
    for (int i = 1; i < 20000; ++i) densest.At(0, {i % 128});
    densest.End();
    struct Case {
        const char* name;
        Bytes file;
        size_t events;
        uint32_t last;
        // The sum of the delays, cut to whole milliseconds: 8000 ticks at division 120 are 8000 *
        // 500 / 120 = 33333, and at division 480 they are 8333. The programs all sit at tick 0 and
        // add nothing.
        uint64_t totalMs;
    } cases[] = {
        {"16,000 notes in one track", Smf(0, 120, {notes}), 16000, 0x5980, 33333},
        {"two tracks of notes and one of programs", Smf(1, 480, {notes, notes, densest}), 52000, 0x5980, 8333},
        {"20,000 programs of two bytes each", Smf(0, 120, {densest}), 20000, 0x1FC2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicSong song = Convert(c.file);
        // A wrong size has to end the test here, since back() on an empty song is undefined.
        ASSERT_EQ(song.size(), c.events);
        EXPECT_EQ(song.back().message, c.last);
        uint64_t total = 0;
        for (const MusicEvent& e : song) total += e.delay;
        EXPECT_EQ(total, c.totalMs);
    }
}

class MidiToMusFiles : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompter prompter;
    // Declared after the prompter, so it is destroyed first, while the prompter it points to still
    // exists.
    PrompterScope scope{&prompter};

    std::string Put(const std::string& name, const Bytes& b) {
        std::string path = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return path;
    }
};

// The order matters: the file with a tempo of 250000 is converted first, and the second has no
// tempo event. If the tempo carried over, the second song's note-off would come after 250 ms
// instead of 500.
TEST_F(MidiToMusFiles, WritesTheSongAndStartsEachConversionAtTheDefaultTempo) {
    std::string fast = Put("fast.mid", Smf(0, 120, {TrackData().Tempo(0, 250000).At(0, {0x90, 60, 1}).At(120, {0x80, 60, 0}).End()}));
    std::string plain = Put("plain.mid", Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).At(120, {0x80, 60, 0}).End()}));
    ASSERT_EQ(ConvertMidiToMus(fast, dir / "fast.mus"), 1);
    ASSERT_EQ(ConvertMidiToMus(plain, dir / "plain.mus"), 1);
    EXPECT_EQ(LoadMusFile(dir / "fast.mus"), (MusicSong{{0, 0x013C90}, {250, 0x3C80}}));
    EXPECT_EQ(LoadMusFile(dir / "plain.mus"), (MusicSong{{0, 0x013C90}, {500, 0x3C80}}));
    EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(MidiToMusFiles, FailuresAnswerZeroAndOnlySmpteShowsAMessage) {
    std::string good = Put("good.mid", Smf(0, 120, {TrackData().At(0, {0x90, 60, 1}).End()}));
    // The input is good here, so the failure comes from the output path alone.
    EXPECT_EQ(ConvertMidiToMus(good, dir / "no such dir/out.mus"), 0);
    EXPECT_NE(MidiToMusError().find("Can't create"), std::string::npos);
    EXPECT_EQ(ConvertMidiToMus(dir / "missing.mid", dir / "out.mus"), 0);
    Bytes twentyTwo(22, 0);
    EXPECT_EQ(ConvertMidiToMus(Put("short.mid", twentyTwo), dir / "out.mus"), 0);
    EXPECT_TRUE(prompter.Asked().empty());
    // The missing and the too short input both named this output, and neither may leave a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.mus"));

    std::string smpte = Put("smpte.mid", Smf(0, 0xE728, {TrackData().At(0, {0x90, 60, 1}).End()}));
    EXPECT_EQ(ConvertMidiToMus(smpte, dir / "out.mus"), 0);
    // The count is asserted before the prompt is indexed. It also shows that the earlier failures
    // added no prompt.
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, "MidiToMus");
    EXPECT_EQ(prompter.Asked()[0].text, "** Slack programmer error -- SMPTE frames not supported **\n");
    EXPECT_EQ(prompter.Asked()[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.Asked()[0].buttons, PromptButtons::Ok);
}

}  // namespace
