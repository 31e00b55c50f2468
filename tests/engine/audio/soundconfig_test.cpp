// The sound configuration: the "sound.cfg" record, its defaults, and loading
// and saving the program's configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/soundconfig.h"
#include "engine/classes.h"
#include "engine/objects/sndmap.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "wavbuild.h"

namespace fs = std::filesystem;

namespace {

// Checks the sound configuration as a stream record and as the program's global object. Records
// are built by hand from name and flag pairs, read into the eighteen slots and compared, or
// written back and compared byte for byte. The later tests go through LoadSoundConfig and
// SaveSoundConfig, which work on the sound directory and on TheSoundConfig; a save releases that
// object, so it must be loaded again before further use. The fixture points the directory at a
// temporary one filled with small waves and restores both globals afterwards.
struct CfgEntry {
    std::string name;
    uint16_t flags;
};

// A "sound.cfg" image with the given count and entries.
std::vector<uint8_t> CfgImage(int16_t count, const std::vector<CfgEntry>& entries) {
    obstream os;
    // The record opens with the class id that SoundConfig is registered under. The count is
    // written as given, whatever the number of entries, so that a test can make the two disagree.
    os.WriteU16(0x8BA9);
    os.WriteU8(0);
    os.WriteS16(count);
    for (const CfgEntry& e : entries) {
        os.WriteName(e.name);
        os.WriteU16(e.flags);
    }
    return os.Bytes();
}

class SoundConfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllClasses(); }
    void SetUp() override {
        // SoundDirectory is global and is saved here for TearDown to restore.
        saved_ = SoundDirectory;
        fs::create_directories(dir.path() / "sound");
        SoundDirectory = dir / "sound";
        // Every default file, each with its own length so slots can be told apart.
        for (int i = 0; i < SoundSlotCount; ++i)
            PutWave(DefaultSoundFiles[i], size_t(100 + 1100 * i));
        PutWave("extra.wav", 3000);
    }
    void TearDown() override {
        // A test may end with a configuration still held. Deleting it and clearing the pointer
        // lets the next one start with none; after a save the pointer is already null, and
        // deleting null does nothing.
        delete TheSoundConfig;
        TheSoundConfig = nullptr;
        SoundDirectory = saved_;
    }
    void PutWave(const std::string& name, size_t samples) {
        PutFile("sound/" + name, wavtest::Image(wavtest::Wave().Samples(wavtest::Ramp(samples))));
    }
    void PutFile(const std::string& rel, const std::vector<uint8_t>& b) { WriteBytes(dir / rel, b); }
    static std::unique_ptr<SoundConfig> Read(const std::vector<uint8_t>& image) {
        ibstream is(image, "sound.cfg");
        std::unique_ptr<SoundConfig> c = ReadTyped<SoundConfig>(is);
        // Bytes left over would mean that the reader and the record disagree about its length.
        EXPECT_TRUE(is.AtEnd());
        return c;
    }
    // The size a slot of a default file gets (slots 8 and 9 share "rocket.wav", written last for 9).
    static uint32_t DefaultSize(int i) {
        // Slot 9's longer wave overwrote the one written for slot 8, so both report the size of
        // slot 9.
        if (i == 8) i = 9;
        // Sizes are rounded up to a multiple of 1024: slot 0 has 100 samples and gets 1024, slot 1
        // has 1200 and gets 2048.
        return uint32_t((100 + 1100 * i + 1023) / 1024 * 1024);
    }

    TempDir dir;
    std::string saved_;
};

// Eighteen entries of files that exist, with flag words beyond bit 0.
std::vector<CfgEntry> FullEntries() {
    std::vector<CfgEntry> e;
    // Entry 3 names "extra.wav" in capitals, so reading it needs a search that ignores case, while
    // the name must be kept as the record spells it. The flags alternate between enabled with a
    // high bit and disabled with another bit, which shows whether unknown bits survive.
    for (int i = 0; i < SoundSlotCount; ++i)
        e.push_back({i == 3 ? "EXTRA.WAV" : DefaultSoundFiles[i], uint16_t(i % 2 ? 0x8001 : 0x0040)});
    return e;
}

}  // namespace

TEST_F(SoundConfigTest, RegisteredUnderItsIdWithAFactory) {
    const StreamableClass* c = ClassRegistry::FindByName("SoundConfig");
    ASSERT_EQ(c, &SoundConfig::Class);
    EXPECT_EQ(c->id, 0x8BA9u);
    EXPECT_EQ(c->version, 0);
    EXPECT_NE(c->factory, nullptr);
    RegisterAllClasses();  // a second registration is harmless
    EXPECT_EQ(ClassRegistry::FindById(0x8BA9), &SoundConfig::Class);
}

TEST_F(SoundConfigTest, ARecordReadsIntoItsSlotsAndWritesBackByteForByte) {
    const std::vector<uint8_t> image = CfgImage(18, FullEntries());
    std::unique_ptr<SoundConfig> c = Read(image);
    for (int i = 0; i < SoundSlotCount; ++i) {
        const WavData& s = c->Slot(i);
        EXPECT_EQ(s.Name(), FullEntries()[size_t(i)].name) << i;
        EXPECT_EQ(s.Flags(), FullEntries()[size_t(i)].flags) << i;
        // Slot 3 holds the 3000 samples of "extra.wav", rounded up to 3072.
        EXPECT_EQ(s.Size(), i == 3 ? 3072u : DefaultSize(i)) << i;
    }
    obstream os;
    os << *c;
    EXPECT_EQ(os.Bytes(), image);
}

TEST_F(SoundConfigTest, WritingKeepsTheLowSixteenBitsOfTheFlagsAndNoNameAsEmpty) {
    SoundConfig c;
    c.Slot(0).SetName("pistol.wav");
    // Bit 16 does not fit the record's 16-bit flags, so 0x12345 is written as 0x2345.
    c.Slot(0).SetFlags(0x12345 | WavData::EnabledFlag);
    obstream os;
    os << c;
    // The seventeen untouched slots are still written, with an empty name and flags of 0, so the
    // record keeps its count of 18.
    std::vector<CfgEntry> want(SoundSlotCount, CfgEntry{"", 0});
    want[0] = {"pistol.wav", 0x2345};
    EXPECT_EQ(os.Bytes(), CfgImage(18, want));
}

TEST_F(SoundConfigTest, AShortCountFillsTheRemainingSlotsWithTheDefaultsDisabled) {
    // The counts take in both ends, no entries and one too few. With 5, slots 0 to 4 come from the
    // record and 5 to 17 from the defaults.
    for (int16_t count : {int16_t(0), int16_t(5), int16_t(17)}) {
        std::vector<CfgEntry> entries = FullEntries();
        entries.resize(size_t(count));
        std::unique_ptr<SoundConfig> c = Read(CfgImage(count, entries));
        for (int i = 0; i < SoundSlotCount; ++i) {
            const WavData& s = c->Slot(i);
            if (i < count) {
                EXPECT_EQ(s.Name(), entries[size_t(i)].name) << count << " " << i;
                EXPECT_EQ(s.Flags(), entries[size_t(i)].flags) << count << " " << i;
            } else {
                EXPECT_EQ(s.Name(), DefaultSoundFiles[i]) << count << " " << i;
                EXPECT_EQ(s.Size(), DefaultSize(i)) << count << " " << i;
                EXPECT_FALSE(s.Enabled()) << count << " " << i;
            }
        }
    }
}

TEST_F(SoundConfigTest, EntriesPastTheEighteenthAreReadAndPassedOver) {
    std::vector<CfgEntry> entries = FullEntries();
    entries.push_back({"extra.wav", 1});
    // The long name checks that an ignored entry is still read to its full length; stopping early
    // would leave bytes behind and fail the check in Read.
    entries.push_back({std::string(255, 'x'), 1});
    std::unique_ptr<SoundConfig> c = Read(CfgImage(20, entries));  // Read checks it ends at the end
    EXPECT_EQ(c->Slot(17).Name(), DefaultSoundFiles[17]);
}

TEST_F(SoundConfigTest, EntriesNamingFilesItCannotPlay) {
    // A missing file or a name leaving the sound directory leaves the slot
    // without a name or samples; a bad file empties it. The flags are the
    // file's in every case.
    WriteText(dir / "outside.wav", ReadText(dir / "sound/pistol.wav"));
    // A RIFF file of another form: it opens, but it is not a wave.
    PutFile("sound/bad.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    std::vector<CfgEntry> entries = FullEntries();
    entries[0] = {"missing.wav", 1};
    // A good wave was copied to that place, so the slot stays empty because of the path and not
    // because the file is missing.
    entries[1] = {"..\\outside.wav", 1};
    entries[2] = {"bad.wav", 1};
    std::unique_ptr<SoundConfig> c = Read(CfgImage(18, entries));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->Slot(i).Name(), "") << i;
        EXPECT_FALSE(c->Slot(i).HasData()) << i;
        EXPECT_TRUE(c->Slot(i).Enabled()) << i;
    }
    // The entry after the three bad ones still loads, so one bad sound does not stop the rest.
    EXPECT_TRUE(c->Slot(3).HasData());
}

TEST_F(SoundConfigTest, BadRecordsAreRefusedWithTheStreamError) {
    const std::vector<uint8_t> full = CfgImage(18, FullEntries());
    // Two negative counts, and one far beyond the eighteen entries that follow.
    std::vector<std::vector<uint8_t>> bad = {CfgImage(-1, {}), CfgImage(-32768, {}), CfgImage(32767, FullEntries())};
    // Adds every shorter beginning of a good record, from no bytes to one byte missing, so a cut
    // inside the header, a name or a flag word must be refused alike.
    for (size_t n = 0; n < full.size(); ++n) bad.emplace_back(full.begin(), full.begin() + long(n));
    for (const std::vector<uint8_t>& image : bad) {
        ibstream is(image, "sound.cfg");
        EXPECT_THROW(ReadTyped<SoundConfig>(is), XStrmObj) << image.size();
    }
}

TEST_F(SoundConfigTest, AMissingFileGivesEveryDefaultLoadedAndDisabled) {
    // SetUp writes waves but no "sound.cfg", so this takes the path for a missing file.
    LoadSoundConfig();
    ASSERT_NE(TheSoundConfig, nullptr);
    for (int i = 0; i < SoundSlotCount; ++i) {
        EXPECT_EQ(TheSoundConfig->Slot(i).Name(), DefaultSoundFiles[i]) << i;
        EXPECT_EQ(TheSoundConfig->Slot(i).Size(), DefaultSize(i)) << i;
        EXPECT_EQ(TheSoundConfig->Slot(i).Flags(), 0u) << i;
    }
}

TEST_F(SoundConfigTest, SavedConfigurationLoadsBackAndSavesTheSameBytes) {
    LoadSoundConfig();
    // Enabling every other slot gives a pattern that would show flags lost or moved to a
    // neighbouring slot.
    for (int i = 0; i < SoundSlotCount; i += 2) TheSoundConfig->Slot(i).Enable(true);
    EXPECT_EQ(TheSoundConfig->SetSound(5, "extra.wav"), WavData::Loaded);
    // Slots run from 0 to 17, so 18 and -1 are the nearest numbers outside and must be turned
    // away.
    EXPECT_EQ(TheSoundConfig->SetSound(18, "extra.wav"), WavData::NotOpened);
    EXPECT_EQ(TheSoundConfig->SetSound(-1, "extra.wav"), WavData::NotOpened);
    ASSERT_TRUE(SaveSoundConfig());
    // Saving also deletes the configuration, so the load further down really reads the file.
    EXPECT_EQ(TheSoundConfig, nullptr);
    const std::string first = ReadText(dir / "sound/sound.cfg");
    // Nothing left behind but the file itself.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "sound")) ++files;
    // 17 default waves, "extra.wav" and "sound.cfg" make 19; a temporary file left by the save
    // would raise the count.
    EXPECT_EQ(files, size_t(SoundSlotCount) - 1 + 2);  // "rocket.wav" serves two slots; extra.wav, sound.cfg

    LoadSoundConfig();
    ASSERT_NE(TheSoundConfig, nullptr);
    for (int i = 0; i < SoundSlotCount; ++i) {
        EXPECT_EQ(TheSoundConfig->Slot(i).Enabled(), i % 2 == 0) << i;
        EXPECT_EQ(TheSoundConfig->Slot(i).Name(), i == 5 ? "extra.wav" : DefaultSoundFiles[i]) << i;
    }
    ASSERT_TRUE(SaveSoundConfig());
    EXPECT_EQ(ReadText(dir / "sound/sound.cfg"), first);
}

TEST_F(SoundConfigTest, LoadingIsAllOrNothing) {
    LoadSoundConfig();
    SoundConfig* before = TheSoundConfig;
    // Marks the held configuration, since a freshly loaded default would have this slot disabled.
    TheSoundConfig->Slot(0).Enable(true);
    // A cut file and a file holding another class both leave the configuration held before.
    std::vector<uint8_t> cut = CfgImage(18, FullEntries());
    // One byte short, so the record fails at its very last flag word, after everything else has
    // been read.
    cut.resize(cut.size() - 1);
    SndMaps other;
    obstream os;
    os << other;
    for (const std::vector<uint8_t>& image : {cut, os.Bytes()}) {
        PutFile("sound/sound.cfg", image);
        try {
            LoadSoundConfig();
            ADD_FAILURE() << "no error";
        } catch (const XStrmObj& e) {
            // The images are told apart by size, because the reason is checked just for the record
            // of the other class.
            if (image.size() == os.Bytes().size()) {
                EXPECT_EQ(e.Reason(), XStrmObj::WrongId) << e.why();
                EXPECT_NE(e.why().find("SoundConfig"), std::string::npos) << e.why();
            }
        }
        // Comparing pointers shows that the same object is still held, not a new one with equal
        // contents.
        EXPECT_EQ(TheSoundConfig, before);
        EXPECT_TRUE(TheSoundConfig->Slot(0).Enabled());
    }
}

TEST_F(SoundConfigTest, SavingWhereTheFileCannotBeCreatedIsSkippedSilently) {
    LoadSoundConfig();
    SoundDirectory = dir / "no/such/dir";
    EXPECT_FALSE(SaveSoundConfig());
    // The configuration is released even though nothing was written.
    EXPECT_EQ(TheSoundConfig, nullptr);
    // A second save finds no configuration and answers false as well.
    EXPECT_FALSE(SaveSoundConfig());
}
