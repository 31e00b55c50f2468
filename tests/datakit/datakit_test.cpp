// The data set: written twice the same, every file read back by the program's
// own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstring>
#include <map>

#include "datakit/colours.h"
#include "datakit/datakit.h"
#include "datakit/sounds.h"
#include "engine/audio/midiconv.h"
#include "engine/audio/musicfile.h"
#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "foundation/font.h"
#include "foundation/ini.h"
#include "foundation/palette.h"
#include "datakit/psf.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        files[fs::relative(e.path(), dir).string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return files;
}

class DataSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllClasses(); }
    void SetUp() override { datakit::WriteDataSet(datakit::Output(dir.str())); }
    std::string Path(const std::string& rel) const { return dir / rel; }
    TempDir dir;
};

int Luma(const uint8_t* c, int i) { return 3 * c[i * 3] + 6 * c[i * 3 + 1] + c[i * 3 + 2]; }

}  // namespace

TEST_F(DataSet, SecondRunWritesTheSameBytes) {
    TempDir other;
    datakit::WriteDataSet(datakit::Output(other.str()));
    auto a = Snapshot(dir.path()), b = Snapshot(other.path());
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs between runs";
    }
}

TEST_F(DataSet, IniNamesTheFilesAndDefaults) {
    const std::string ini = Path("WRovik.ini");
    char buf[256];
    struct S {
        const char *section, *key, *want;
    } strings[] = {
        {"FILES", "FONT", "game.fon"},           {"FILES", "PALETTE", "game.pal"},
        {"FILES", "SHADEMAP", "shade.map"},      {"FILES", "BMPLOGO", "WRovik.bmp"},
        {"FILES", "GAMEFILE", "game.gfi"},       {"FILES", "LOGO", "game.lgo"},
        {"MAPS", "DIRECTORY", "maps\\"},         {"TEXTURES", "DIRECTORY", "textures\\"},
        {"TEXTURES", "DEFAULT", "default.img"}, {"SPRITES", "DEFAULT", "default.spt"},
    };
    for (const S& s : strings) {
        ProfileGetString(ini.c_str(), s.section, s.key, "missing", buf, sizeof buf);
        EXPECT_STREQ(buf, s.want) << s.section << " " << s.key;
    }
    struct I {
        const char *section, *key;
        int want;
    } ints[] = {
        {"MAPS", "DEPTHSHIFT", 22},   {"SCREEN", "DETAIL", 0},         {"SCREEN", "RESOLUTION", 0},
        {"SCREEN", "INTERLACE", 0},   {"CONTROLS", "JOYSTICK", 1},     {"JOYSTICK", "MAXPOS", 8},
        {"JOYSTICK", "CENTERSIZE", 100}, {"JOYSTICK", "PROGRESSIVE", 1}, {"JOYSTICK", "XDIR", 1},
        {"JOYSTICK", "TFILTER", 1},   {"JOYSTICK", "BTHRES", 0},
    };
    for (const I& i : ints)
        EXPECT_EQ(ProfileGetInt(ini.c_str(), i.section, i.key, -77, -1000, 1000), i.want) << i.section << " " << i.key;
    // Every one of the eighteen joystick keys is present.
    for (const char* k : {"MAXPOS", "CENTERSIZE", "PROGRESSIVE", "XFILTER", "YFILTER", "TFILTER", "XDIR", "YDIR",
                          "XSCALE", "YSCALE", "LSCALE", "RSCALE", "FSCALE", "BSCALE", "LTHRES", "RTHRES", "FTHRES",
                          "BTHRES"})
        EXPECT_NE(ProfileGetInt(ini.c_str(), "JOYSTICK", k, -77, -1000, 1000), -77) << k;
}

TEST_F(DataSet, PaletteReadsBackWithShadesThatDarken) {
    ibstream in;
    ASSERT_TRUE(in.Open(Path("game.pal")));
    Palette pal;
    in >> pal;
    ASSERT_EQ(pal.ShadeRows(), datakit::ShadeRows);
    const uint8_t* c = pal.Colours();
    long lastSum = 1L << 30;
    for (int k = 1; k < int(datakit::ShadeRows); ++k) {
        const uint8_t* row = pal.ShadeRow(k);
        EXPECT_EQ(row[0], 0) << "transparent stays transparent";
        long sum = 0;
        for (int i = 10; i <= 245; ++i) {
            ASSERT_GE(row[i], 10);
            ASSERT_LE(row[i], 245);
            EXPECT_LE(Luma(c, row[i]), Luma(c, i) + 30) << "colour " << i << " row " << k;
            sum += Luma(c, row[i]);
        }
        EXPECT_LT(sum, lastSum) << "row " << k << " is not darker than the row before";
        lastSum = sum;
    }
    // The darkest row is close to black for every game colour.
    for (int i = 10; i <= 245; ++i) EXPECT_LT(Luma(c, pal.ShadeRow(31)[i]), 200) << i;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(pal.ShadeRow(0)[i], i);
}

TEST_F(DataSet, FixedColoursReadOnTheirBackgrounds) {
    const auto c = datakit::GameColours();
    // foreground, background: panel numbers and texts, meters, gauges, the
    // dial, radar, crosshair and the console texts on black.
    const std::pair<int, int> pairs[] = {
        {0x48, 0x2F}, {0x47, 0}, {0x2F, 0x20}, {0x4B, 0x2F}, {0x47, 0x2F}, {0x8A, 0x2F}, {0x82, 0x2F},
        {0xB8, 0x2C}, {0x40, 0x22}, {0x82, 0x8A}, {0xB0, 0x8A}, {132, 0}, {68, 0}, {132, 0x10},
        {0x88, 0}, {0x4A, 0}, {0xBA, 0}, {0x8A, 0}, {0xB0, 0}, {4, 0},
    };
    for (auto [fg, bg] : pairs) EXPECT_GE(std::abs(Luma(c.data(), fg) - Luma(c.data(), bg)), 400) << fg << " on " << bg;
}

TEST_F(DataSet, OldFormPaletteTakesTheShadeMapFile) {
    ibstream cur;
    ASSERT_TRUE(cur.Open(Path("game.pal")));
    Palette ref;
    cur >> ref;
    // A version-0 record: the colours only.
    obstream os;
    os.WriteU16(uint16_t(Palette::Class.id));
    os.WriteU8(0);
    os.Write(ref.Colours(), Palette::ColourBytes);
    ibstream in(os.Bytes(), "old palette");
    const std::string saved = ShadeMapFileName;
    ShadeMapFileName = Path("shade.map");
    Palette old;
    in >> old;
    ShadeMapFileName = saved;
    ASSERT_EQ(old.ShadeRows(), Palette::OldFormRows);
    EXPECT_EQ(0, std::memcmp(old.ShadeTable(), ref.ShadeTable(), Palette::OldFormRows * 256));
}

TEST_F(DataSet, FontIsTheConsoleFontByCharacterCode) {
    ibstream in;
    ASSERT_TRUE(in.Open(Path("game.fon")));
    Font font;
    ReadFont(in, font);
    ASSERT_NE(font.Glyphs(), nullptr);
    const uint8_t* g = font.Glyphs();
    auto ink = [&](int ch) {
        int n = 0;
        for (int r = 0; r < 8; ++r) n += __builtin_popcount(g[ch * 8 + r]);
        return n;
    };
    EXPECT_EQ(ink(' '), 0);
    for (int ch = '!'; ch <= '~'; ++ch) EXPECT_GT(ink(ch), 0) << char(ch);
    for (int ch : {0xE9, 0xFC, 0xC4}) EXPECT_GT(ink(ch), 0) << ch;
    // '_' sits on the bottom rows, not the top; 'T' has its bar on top.
    EXPECT_EQ(g['_' * 8 + 7], 0);
    EXPECT_NE(g['T' * 8 + 6] | g['T' * 8 + 7], 0);
    EXPECT_NE(g['_' * 8 + 0] | g['_' * 8 + 1], 0);
}

TEST(ConsoleFont, RefusesWhatIsNotAnEightByEightFont) {
    std::vector<uint8_t> psf(ConsoleFontData, ConsoleFontData + ConsoleFontSize);
    struct Case {
        size_t size;
        int patch, value;
    } cases[] = {
        {0, -1, 0}, {3, -1, 0}, {100, -1, 0},              // cut short
        {ConsoleFontSize, 0, 0x12}, {ConsoleFontSize, 3, 16},  // not PSF, 8 x 16
        {4 + 256 * 8 + 1, -1, 0},                          // table cut short
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> d(psf.begin(), psf.begin() + std::min(k.size, psf.size()));
        if (k.patch >= 0) d[size_t(k.patch)] = uint8_t(k.value);
        EXPECT_THROW(datakit::GameGlyphsFromPsf(d.data(), d.size()), XStrmObj) << k.size << " " << k.patch;
    }
}

TEST_F(DataSet, SoundsAreEightBitMonoWavesThatAreHeard) {
    for (const char* name : datakit::SoundFiles) {
        ibstream in;
        ASSERT_TRUE(in.Open(Path(std::string("sound/") + name))) << name;
        char tag[4];
        in.Read(tag, 4);
        ASSERT_EQ(std::string(tag, 4), "RIFF") << name;
        const uint32_t riffSize = in.ReadU32();
        in.Read(tag, 4);
        ASSERT_EQ(std::string(tag, 4), "WAVE");
        in.Read(tag, 4);
        ASSERT_EQ(std::string(tag, 4), "fmt ");
        ASSERT_EQ(in.ReadU32(), 16u);
        EXPECT_EQ(in.ReadU16(), 1) << "PCM";
        EXPECT_EQ(in.ReadU16(), 1) << "mono";
        EXPECT_EQ(in.ReadU32(), 11025u);
        EXPECT_EQ(in.ReadU32(), 11025u);
        EXPECT_EQ(in.ReadU16(), 1);
        EXPECT_EQ(in.ReadU16(), 8);
        in.Read(tag, 4);
        ASSERT_EQ(std::string(tag, 4), "data");
        const uint32_t n = in.ReadU32();
        EXPECT_EQ(riffSize, 36 + n + (n & 1)) << name;
        ASSERT_GT(n, 500u) << name;
        std::vector<uint8_t> pcm(n);
        in.Read(pcm.data(), n);
        auto [lo, hi] = std::minmax_element(pcm.begin(), pcm.end());
        EXPECT_GT(*hi - *lo, 80) << name << " is too quiet";
        EXPECT_NEAR(pcm.back(), 128, 12) << name << " ends with a click";
    }
}

TEST_F(DataSet, SongConvertsAndReadsBack) {
    MusicSong song = LoadMusFile(Path("music/default.mus"));
    MidiConversion direct = ConvertMidiImage(datakit::DefaultSongMidi().data(), datakit::DefaultSongMidi().size());
    ASSERT_TRUE(direct.ok) << direct.error;
    ASSERT_EQ(song.size(), direct.song.size());
    EXPECT_GT(song.size(), 200u);
}

TEST_F(DataSet, PicturesReadBackAsTheirKinds) {
    const std::string t = Path("textures/");
    struct P {
        const char* name;
        TextureKind kind;
        int w, h;  // 0: any size
    } pictures[] = {
        {"default.img", TxKind::Image, 64, 64},
        {"default.spt", TxKind::Sprite, 0, 0},
        {"walls/brick.img", TxKind::Image, 64, 64},
        {"walls/wood.img", TxKind::Image, 64, 64},
        {"system/ctrlpan/bgrupper.pmp", TxKind::PixMap, 320, 11},
        {"system/ctrlpan/bgrwalk.pmp", TxKind::PixMap, 320, 40},
        {"system/ctrlpan/bgrship.pmp", TxKind::PixMap, 320, 60},
        {"system/ctrlpan/redkey.pmp", TxKind::PixMap, 0, 0},
        {"system/ctrlpan/pistol.pmp", TxKind::PixMap, 48, 20},
        {"system/ctrlpan/bomb.pmp", TxKind::PixMap, 48, 20},
    };
    for (const P& p : pictures) {
        std::unique_ptr<Texture> pic = ReadTextureFrom(t + p.name);
        ASSERT_TRUE(pic) << p.name;
        if (p.kind == TxKind::Image) {
            auto* img = dynamic_cast<Image*>(pic.get());
            ASSERT_TRUE(img) << p.name;
            EXPECT_EQ(img->Width(), p.w);
            EXPECT_EQ(img->Height(), p.h);
        } else if (p.kind == TxKind::Sprite) {
            EXPECT_TRUE(dynamic_cast<Sprite*>(pic.get())) << p.name;
        } else {
            auto* pm = dynamic_cast<PixMap*>(pic.get());
            ASSERT_TRUE(pm) << p.name;
            if (p.w) {
                EXPECT_EQ(pm->width, p.w) << p.name;
            }
            if (p.h) {
                EXPECT_EQ(pm->height, p.h) << p.name;
            }
        }
    }
}
