// The FluidSynth MIDI backend for real: a generated song is played into
// FluidSynth's file audio driver, which needs no sound card, and the samples
// must show that sound came out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/fluid/fluidmidi.h"
#include "support/tempdir.h"

namespace {

using namespace std::chrono_literals;

// FluidSynth dithers its 16-bit output: silence is within a step or two of 0.
constexpr int DitherNoise = 4;

// The raw type has no header, so Peak can treat the file as samples from its first byte.
FluidOptions FileOptions(const std::string& path) {
    FluidOptions o;
    o.soundFont = FluidMidi::DebianSoundFont;
    o.audioDriver = "file";
    o.fileName = path;
    o.fileType = "raw";
    return o;
}

// The loudest 16-bit sample in a raw file, and how many samples there were.
std::pair<int, size_t> Peak(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    // Stops before a lone last byte, so a sample is never read past the end.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first. Going through uint8_t keeps a negative char from setting the high bits:
        // 0xFF 0x00 is 255, not -1.
        int16_t s = int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int(s)));
    }
    return {peak, bytes.size() / 2};
}

// A short generated song: program, then a rising arpeggio.
void PlaySong(Midi::Output& out) {
    // Messages are packed as status, then data bytes shifted by 8 and 16: note 60 at velocity 110
    // becomes 0x6E3C90.
    out.ShortMsg(0xC0 | (0 << 8));                  // piano
    out.ShortMsg(0xB0 | (7 << 8) | (127 << 16));    // channel volume
    for (int note : {60, 64, 67, 72}) {
        out.ShortMsg(0x90 | (note << 8) | (110 << 16));
        // Leaves time for samples to be rendered between note on and note off; sent back to back
        // they could give next to no sound.
        std::this_thread::sleep_for(60ms);
        out.ShortMsg(0x80 | (note << 8));
    }
    out.ShortMsg(0x99 | (38 << 8) | (120 << 16));   // a snare on the drum channel
    std::this_thread::sleep_for(150ms);
}

class FluidBackend : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FluidMidi::DebianSoundFont)) GTEST_SKIP() << "no timgm6mb sound font";
    }
    TempDir dir;
};

TEST_F(FluidBackend, SongComesOutOfTheFileDriver) {
    FluidMidi fluid(FileOptions(dir / "song.raw"));
    {
        // The inner block destroys the output, which closes the file before Peak reads it.
        std::unique_ptr<Midi::Output> out;
        ASSERT_EQ(fluid.Open(out), 0u) << fluid.LastError();
        ASSERT_TRUE(out);
        PlaySong(*out);
    }
    auto [peak, samples] = Peak(dir / "song.raw");
    // The song takes at least 4 * 60 + 150 = 390 ms. The bound of 11025 samples is a quarter of a
    // second of one channel at 44100 Hz, so it leaves room for a slow start.
    EXPECT_GT(samples, 44100u / 4);
    EXPECT_GT(peak, 1000);
}

TEST_F(FluidBackend, NothingSentIsSilenceAndVolumeZeroIsSilence) {
    FluidMidi fluid(FileOptions(dir / "quiet.raw"));
    {
        std::unique_ptr<Midi::Output> out;
        ASSERT_EQ(fluid.Open(out), 0u) << fluid.LastError();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LE(Peak(dir / "quiet.raw").first, DitherNoise);

    FluidMidi muted(FileOptions(dir / "muted.raw"));
    {
        std::unique_ptr<Midi::Output> out;
        ASSERT_EQ(muted.Open(out), 0u);
        // PlaySong sets the channel volume to full itself, so the silence has to come from the
        // device volume, which the channel message must not undo.
        ASSERT_EQ(out->SetVolume(0), 0u);
        PlaySong(*out);
    }
    EXPECT_LE(Peak(dir / "muted.raw").first, DitherNoise);
}

TEST_F(FluidBackend, VolumeWordIsKeptAcrossOpensAndMapsToGain) {
    EXPECT_FLOAT_EQ(FluidMidi::GainOf(0xFFFFFFFF), FluidMidi::FullGain);
    // One side full and the other at zero gives half the gain, since a single gain serves both
    // sides.
    EXPECT_FLOAT_EQ(FluidMidi::GainOf(0x0000FFFF), FluidMidi::FullGain / 2);
    EXPECT_FLOAT_EQ(FluidMidi::GainOf(0), 0.0f);

    FluidMidi fluid(FileOptions(dir / "v.raw"));
    std::unique_ptr<Midi::Output> out;
    ASSERT_EQ(fluid.Open(out), 0u);
    uint32_t v = 0;
    ASSERT_EQ(out->GetVolume(v), 0u);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    out->SetVolume(0x40008000);
    // Closes the first output before the second open. The volume word must therefore live in the
    // FluidMidi object, not in the output.
    out.reset();
    ASSERT_EQ(fluid.Open(out), 0u);
    ASSERT_EQ(out->GetVolume(v), 0u);
    EXPECT_EQ(v, 0x40008000u);
}

TEST_F(FluidBackend, OpeningFailsClearlyWithoutSoundFontOrDriver) {
    FluidOptions noFont = FileOptions(dir / "x.raw");
    noFont.soundFont = dir / "missing.sf2";
    FluidMidi a(noFont);
    std::unique_ptr<Midi::Output> out;
    EXPECT_EQ(a.Open(out), uint32_t(Midi::NoDevice));
    EXPECT_FALSE(out);
    // The message has to name the font, so that a user can tell which file was looked for.
    EXPECT_NE(a.LastError().find("missing.sf2"), std::string::npos);

    FluidOptions noDriver = FileOptions(dir / "x.raw");
    noDriver.audioDriver = "no-such-driver";
    FluidMidi b(noDriver);
    EXPECT_NE(b.Open(out), 0u);
    EXPECT_FALSE(out);
    EXPECT_NE(b.LastError().find("no-such-driver"), std::string::npos);
}

TEST(FluidDefaults, EnvironmentNamesTheSoundFont) {
    ::setenv("WR_SOUNDFONT", "/somewhere/else.sf2", 1);
    EXPECT_EQ(FluidMidi::DefaultOptions().soundFont, "/somewhere/else.sf2");
    ::unsetenv("WR_SOUNDFONT");
    // The environment is read on each call: the same process now gets the built-in font again.
    EXPECT_EQ(FluidMidi::DefaultOptions().soundFont, FluidMidi::DebianSoundFont);
}

}  // namespace
