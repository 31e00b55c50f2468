// WAV slots: loading files of the sound directory, and refusing every file the
// game cannot play without reading past it or allocating what it claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/wavdata.h"
#include "support/tempdir.h"
#include "wavbuild.h"
#include "support/files.h"

namespace fs = std::filesystem;
using wavtest::Image;
using wavtest::Ramp;
using wavtest::Wave;

namespace {

// Every test gets its own temporary directory with a "sound" folder inside, and the global
// SoundDirectory points there while the test runs. The global is shared by the whole process, so
// TearDown puts the saved value back; otherwise later tests would look in a directory that
// belonged to this one.
class WavTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = SoundDirectory;
        fs::create_directories(dir.path() / "sound");
        SoundDirectory = dir / "sound";
    }
    void TearDown() override { SoundDirectory = saved_; }
    void Put(const std::string& name, const std::vector<uint8_t>& b) { WriteBytes(dir / ("sound/" + name), b); }

    // A slot holding something, to see what a load leaves of it.
    static WavData Filled() {
        // The name, the 1024 bytes of 9 and the flags let a test tell three outcomes apart.
        // NotOpened keeps all of them, BadFile keeps only the name, and Loaded replaces name and
        // data but keeps the flags. The extra bit 0x40 shows that the whole flag word is kept or
        // cleared, not just the enabled bit.
        WavData w;
        w.SetName("old.wav");
        w.SetData(std::vector<uint8_t>(1024, 9));
        w.SetFlags(WavData::EnabledFlag | 0x40);
        return w;
    }

    TempDir dir;
    std::string saved_;
};

}  // namespace

TEST_F(WavTest, SamplesAreKeptAsReadAndPaddedWithSilenceToWholeKilobytes) {
    // Sizes round up to the next multiple of 1024: 1000 samples get 24 bytes of padding, 1024 get
    // none, and 1025 spill into a second kilobyte. No samples give size 0, not one silent block.
    struct Case {
        size_t samples;
        uint32_t size;
    } cases[] = {{1000, 1024}, {1024, 1024}, {1025, 2048}, {1, 1024}, {0, 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> pcm = Ramp(c.samples);
        Put("a.wav", Image(Wave().Samples(pcm)));
        WavData w = Filled();
        ASSERT_EQ(w.Load("a.wav"), WavData::Loaded) << c.samples;
        EXPECT_EQ(w.Size(), c.size) << c.samples;
        // This has to stop the test on a mismatch, because the comparison and the loop below index
        // Data() up to c.size.
        ASSERT_EQ(w.Data().size(), c.size);
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), w.Data().begin())) << c.samples;
        for (size_t i = c.samples; i < c.size; ++i) ASSERT_EQ(w.Data()[i], 128) << c.samples << " at " << i;
        EXPECT_EQ(w.Name(), "a.wav");
        EXPECT_EQ(w.Flags(), WavData::EnabledFlag | 0x40) << "a load keeps the flags";
    }
}

TEST_F(WavTest, HeadersTheGameAcceptsAreNotConverted) {
    // Stereo, 16-bit, a longer format chunk and chunks before the samples all
    // load; the bytes are kept as they are.
    std::vector<uint8_t> list;
    // The chunk declares 5 bytes but occupies 6, since RIFF chunks start at even offsets. A parser
    // that steps by the declared length alone lands on the pad byte and misses the "data" tag
    // behind it.
    wavtest::Tag(list, "LIST");
    wavtest::Le32(list, 5);
    list.insert(list.end(), {'I', 'N', 'F', 'O', 'x', 0});  // odd length, padded
    Wave waves[] = {
        Wave().Channels(2).Samples(Ramp(300)),
        Wave().Bits(16).Samples(Ramp(300)),
        Wave().FmtLength(18).Samples(Ramp(300)),
        Wave().FmtLength(8).Samples(Ramp(300)),
        Wave().Samples(Ramp(300)).Before(list),
    };
    for (const Wave& wave : waves) {
        Put("b.wav", Image(wave));
        WavData w;
        ASSERT_EQ(w.Load("b.wav"), WavData::Loaded) << wave.channels << " " << wave.bits << " " << wave.fmtLength;
        EXPECT_EQ(w.Size(), 1024u);
        // Byte 299 is the last sample, 299 * 7 + 3 = 2096, which is 48 as a byte and so differs
        // from the padding value 128. It would be missing if stereo or 16-bit data were folded
        // down.
        EXPECT_EQ(w.Data()[299], Ramp(300)[299]);
    }
    const std::vector<uint8_t> img = Image(Wave().Channels(2).Bits(16).Samples(Ramp(40)));
    std::optional<WaveFormat> f = ParseWave(img.data(), img.size());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->channels, 2);
    EXPECT_EQ(f->bitsPerSample, 16);
    EXPECT_EQ(f->sampleRate, 11025u);
    // The samples start after 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk
    // header. The length below counts bytes, not frames: 40 bytes are 10 frames of 16-bit stereo.
    EXPECT_EQ(f->dataOffset, 44u);
    EXPECT_EQ(f->dataLength, 40u);
}

TEST_F(WavTest, AFileThatIsNotThereLeavesTheSlotAsItWas) {
    // Missing files, names that leave the sound directory (even when the file
    // exists there), a directory, and names too long for the configuration.
    const std::vector<uint8_t> good = Image(Wave().Samples(Ramp(100)));
    // This is a valid file one level above the sound directory, so the climbing names below would
    // load if they were followed. Without it they would fail merely as missing files.
    WriteBytes(dir / "outside.wav", good);
    fs::create_directories(dir.path() / "sound" / "sub");
    Put("sub/in.wav", good);
    const std::string names[] = {
        "missing.wav", "..\\outside.wav", "../outside.wav", "sub\\..\\..\\outside.wav", dir / "outside.wav",
        "C:\\outside.wav", "sub", "", std::string(256, 'a'),
    };
    for (const std::string& name : names) {
        WavData w = Filled();
        EXPECT_EQ(w.Load(name), WavData::NotOpened) << name;
        EXPECT_EQ(w.Name(), "old.wav") << name;
        EXPECT_EQ(w.Data(), std::vector<uint8_t>(1024, 9)) << name;
        EXPECT_EQ(w.Flags(), WavData::EnabledFlag | 0x40) << name;
    }
    // Names from the configuration are Windows names: any case, backslashes.
    WavData w;
    // The file on disk is sub/in.wav, so the lookup has to ignore case and accept the backslash,
    // while the slot keeps the name exactly as it was given.
    EXPECT_EQ(w.Load("SUB\\IN.WAV"), WavData::Loaded);
    EXPECT_EQ(w.Name(), "SUB\\IN.WAV");
}

TEST_F(WavTest, EveryCutOfAFileIsRefusedAndEmptiesTheSlot) {
    const std::vector<uint8_t> full = Image(Wave().Samples(Ramp(200)));
    // The image is 44 + 200 = 244 bytes, so the cuts run from an empty file to one lacking only
    // its last sample. The sample count is even on purpose: an odd one would end in a pad byte,
    // and cutting that loses no sample.
    for (size_t n = 0; n < full.size(); ++n) {
        Put("cut.wav", std::vector<uint8_t>(full.begin(), full.begin() + long(n)));
        WavData w = Filled();
        ASSERT_EQ(w.Load("cut.wav"), WavData::BadFile) << "cut at " << n;
        EXPECT_EQ(w.Name(), "old.wav");
        EXPECT_FALSE(w.HasData());
        EXPECT_EQ(w.Flags(), 0u);
    }
}

TEST_F(WavTest, BadHeadersAreRefusedAndEmptyTheSlot) {
    // Takes the image by value, so each case changes its own copy of the good file. The bytes are
    // overwritten in place and must fit inside the image.
    auto patched = [](std::vector<uint8_t> b, size_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    const std::vector<uint8_t> good = Image(Wave().Samples(Ramp(64)));
    std::vector<uint8_t> hugeList;
    wavtest::Tag(hugeList, "LIST");
    // With the chunk's contents starting at offset 44, a 32-bit sum 44 + 0xFFFFFFF0 wraps to 28,
    // back inside the file. The bounds check must not be fooled by that.
    wavtest::Le32(hugeList, 0xFFFFFFF0u);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"not RIFF", patched(good, 0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", patched(good, 8, {'A', 'V', 'I', ' '})},
        {"no fmt chunk first", patched(good, 12, {'d', 'a', 't', 'a'})},
        {"format tag 3", Image(Wave().Format(3).Samples(Ramp(64)))},
        {"format tag 0", Image(Wave().Format(0).Samples(Ramp(64)))},
        {"no channels", Image(Wave().Channels(0).Samples(Ramp(64)))},
        {"three channels", Image(Wave().Channels(3).Samples(Ramp(64)))},
        {"format chunk too short", Image(Wave().FmtLength(4).Samples(Ramp(64)))},
        {"format chunk past the end", patched(good, 16, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"data past the end", patched(good, 40, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"data one byte past the end", patched(good, 40, {65, 0, 0, 0})},
        {"a chunk past the end", Image(Wave().Samples(Ramp(64)).Before(hugeList))},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        Put("bad.wav", c.image);
        WavData w = Filled();
        EXPECT_EQ(w.Load("bad.wav"), WavData::BadFile) << c.what;
        EXPECT_FALSE(w.HasData()) << c.what;
        EXPECT_EQ(w.Flags(), 0u) << c.what;
        EXPECT_EQ(w.Name(), "old.wav") << c.what;
        // The parser must refuse the same images by itself. For the empty case data() may be null
        // with size 0, so the size has to be checked before any byte is read.
        EXPECT_FALSE(ParseWave(c.image.data(), c.image.size())) << c.what;
    }
}

TEST_F(WavTest, AFileLargerThanTheLimitIsRefusedUnread) {
    Put("big.wav", Image(Wave().Samples(Ramp(64))));
    // Growing the file on disk leaves the valid 64-sample header in front, and no image of that
    // size has to be built in memory. One byte over the limit tests the exact boundary.
    fs::resize_file(dir.path() / "sound" / "big.wav", MaxWaveFileSize + 1);
    WavData w = Filled();
    EXPECT_EQ(w.Load("big.wav"), WavData::BadFile);
    EXPECT_FALSE(w.HasData());
}
