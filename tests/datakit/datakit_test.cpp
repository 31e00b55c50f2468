// The data set: written twice the same, every file read back by the program's
// own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "datakit/colours.h"
#include "datakit/datakit.h"
#include "datakit/sounds.h"
#include "engine/audio/midiconv.h"
#include "engine/audio/musicfile.h"
#include "engine/audio/soundconfig.h"
#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "foundation/font.h"
#include "foundation/ini.h"
#include "foundation/palette.h"
#include "datakit/look.h"
#include "datakit/maps.h"
#include "datakit/psf.h"
#include "editcore/checkerrors.h"
#include "editcore/mapcheck.h"
#include "editcore/selection.h"
#include "engine/game/gamestate.h"
#include "engine/map/gamefile.h"
#include "engine/map/gamemap.h"
#include "engine/combat/ai.h"
#include "engine/objects/aianim.h"
#include "engine/objects/elevator.h"
#include "engine/objects/player.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/walleffect.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txfile.h"
#include "foundation/frame.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Keys are paths relative to dir, so snapshots of two different directories can be compared name
// by name. Files are read in binary, and directories themselves leave no entry.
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

// Each test gets its own temporary directory with a complete data set written into it, so a test
// may not rely on anything another one wrote. Only the class registration is shared.
class DataSet : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first SetUp.
    static void SetUpTestSuite() { RegisterAllClasses(); }
    void SetUp() override { datakit::WriteDataSet(datakit::Output(dir.str())); }
    std::string Path(const std::string& rel) const { return dir / rel; }
    TempDir dir;
};

// Points the sound directory at the data set's for the life of the guard, and
// frees the configuration loaded from it.
class SoundDirectoryIn {
public:
    // The exchange saves the old directory and sets the new one in a single step, so saved_ can't
    // pick up the new value.
    explicit SoundDirectoryIn(std::string dir) : saved_(std::exchange(SoundDirectory, std::move(dir))) {}
    ~SoundDirectoryIn() {
        // Deleting null does nothing, so the guard also serves tests that never load a
        // configuration. The pointer is cleared afterwards so that no later test finds the freed
        // object.
        delete TheSoundConfig;
        TheSoundConfig = nullptr;
        SoundDirectory = saved_;
    }

private:
    std::string saved_;
};

// Brightness of colour i in a table of three-byte colours, weighted 3, 6 and 1 without dividing by
// 10. Results run from 0 to 2550, so ten units make one grey level: a grey of 20 gives 60 + 120 +
// 20 = 200.
int Luma(const uint8_t* c, int i) { return 3 * c[i * 3] + 6 * c[i * 3 + 1] + c[i * 3 + 2]; }

}  // namespace

TEST_F(DataSet, SecondRunWritesTheSameBytes) {
    TempDir other;
    datakit::WriteDataSet(datakit::Output(other.str()));
    auto a = Snapshot(dir.path()), b = Snapshot(other.path());
    ASSERT_FALSE(a.empty());
    // Equal counts, together with the check that each name of a is in b, prove that the two sets
    // of names are the same.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        // Must stop the test here, because b[name] on the next line would insert an empty entry
        // for a missing name.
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
        // The default "missing" is none of the wanted values, so an absent key can't pass.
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
    // -77 plays the same part for numbers: it lies inside the allowed range but is wanted by no
    // row, so it shows that the key was not found.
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
    // Guards the row accesses below, which run up to the last row.
    ASSERT_EQ(pal.ShadeRows(), datakit::ShadeRows);
    const uint8_t* c = pal.Colours();
    // Larger than any possible sum, so the first row passes: 236 colours of at most 2550 each give
    // 601800, and 1 << 30 is over a thousand million.
    long lastSum = 1L << 30;
    // Starts at 1 because row 0 leaves the colours unshaded; it is checked on its own at the end.
    for (int k = 1; k < int(datakit::ShadeRows); ++k) {
        const uint8_t* row = pal.ShadeRow(k);
        EXPECT_EQ(row[0], 0) << "transparent stays transparent";
        long sum = 0;
        for (int i = 10; i <= 245; ++i) {
            // Shading has to keep the game colours 10 to 245 within that same range, so no shade
            // lands on one of the ten entries at either end of the palette.
            ASSERT_GE(row[i], 10);
            ASSERT_LE(row[i], 245);
            // A single colour may come out up to 30 units, or three grey levels, brighter than its
            // source. The strict demand is on the sum over the row, which must fall from each row
            // to the next.
            EXPECT_LE(Luma(c, row[i]), Luma(c, i) + 30) << "colour " << i << " row " << k;
            sum += Luma(c, row[i]);
        }
        EXPECT_LT(sum, lastSum) << "row " << k << " is not darker than the row before";
        lastSum = sum;
    }
    // The darkest row is close to black for every game colour.
    for (int i = 10; i <= 245; ++i) EXPECT_LT(Luma(c, pal.ShadeRow(31)[i]), 200) << i;
    // Row 0 maps all 256 indices to themselves, including those outside the game colours.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(pal.ShadeRow(0)[i], i);
}

TEST_F(DataSet, FixedColoursReadOnTheirBackgrounds) {
    // Takes the colours straight from the generator, not from the written palette file.
    const auto c = datakit::GameColours();
    // foreground, background: panel numbers and texts, meters, gauges, the
    // dial, radar, crosshair and the console texts on black.
    const std::pair<int, int> pairs[] = {
        {0x48, 0x2F}, {0x47, 0}, {0x2F, 0x20}, {0x4B, 0x2F}, {0x47, 0x2F}, {0x8A, 0x2F}, {0x82, 0x2F},
        {0xB8, 0x2C}, {0x40, 0x22}, {0x82, 0x8A}, {0xB0, 0x8A}, {132, 0}, {68, 0}, {132, 0x10},
        {0x88, 0}, {0x4A, 0}, {0xBA, 0}, {0x8A, 0}, {0xB0, 0}, {4, 0},
    };
    // 400 units are 40 grey levels of 255. The difference is taken as an absolute value, so dark
    // on light passes as well as light on dark, as with the pair 0x82 on 0x8A or its like.
    for (auto [fg, bg] : pairs) EXPECT_GE(std::abs(Luma(c.data(), fg) - Luma(c.data(), bg)), 400) << fg << " on " << bg;
}

TEST_F(DataSet, OldFormPaletteTakesTheShadeMapFile) {
    ibstream cur;
    ASSERT_TRUE(cur.Open(Path("game.pal")));
    Palette ref;
    cur >> ref;
    // A version-0 record: the colours only.
    obstream os;
    // The record starts with the 16-bit class id and a version byte. With version 0 the colours
    // follow and the record ends, so the shade rows have to come from elsewhere.
    os.WriteU16(uint16_t(Palette::Class.id));
    os.WriteU8(0);
    os.Write(ref.Colours(), Palette::ColourBytes);
    ibstream in(os.Bytes(), "old palette");
    // The shade map name is a global that the palette reader uses, so it is pointed at the data
    // set before the read and put back right after it.
    const std::string saved = ShadeMapFileName;
    ShadeMapFileName = Path("shade.map");
    Palette old;
    in >> old;
    ShadeMapFileName = saved;
    // Checked before the comparison, whose length is computed from OldFormRows.
    ASSERT_EQ(old.ShadeRows(), Palette::OldFormRows);
    // One shade row is 256 bytes. Only the rows the old form has are compared, since the current
    // palette may hold more of them.
    EXPECT_EQ(0, std::memcmp(old.ShadeTable(), ref.ShadeTable(), Palette::OldFormRows * 256));
}

TEST_F(DataSet, FontIsTheConsoleFontByCharacterCode) {
    ibstream in;
    ASSERT_TRUE(in.Open(Path("game.fon")));
    Font font;
    ReadFont(in, font);
    // The checks below index the glyph table directly, so the test stops here if there is none.
    ASSERT_NE(font.Glyphs(), nullptr);
    const uint8_t* g = font.Glyphs();
    // Counts the set pixels of a glyph. Each character takes eight bytes, one per row, so 'A' (65)
    // starts at byte 520.
    auto ink = [&](int ch) {
        int n = 0;
        for (int r = 0; r < 8; ++r) n += __builtin_popcount(g[ch * 8 + r]);
        return n;
    };
    EXPECT_EQ(ink(' '), 0);
    // Covers the printable ASCII characters except the space, which was just required to be blank.
    for (int ch = '!'; ch <= '~'; ++ch) EXPECT_GT(ink(ch), 0) << char(ch);
    for (int ch : {0xE9, 0xFC, 0xC4}) EXPECT_GT(ink(ch), 0) << ch;
    // '_' sits on the bottom rows, not the top; 'T' has its bar on top.
    EXPECT_EQ(g['_' * 8 + 7], 0);
    // Glyph rows are stored from the bottom up: byte 0 is the lowest row and byte 7 the highest.
    // The bar of 'T' therefore shows in bytes 6 or 7, and the line of '_' in bytes 0 or 1. A font
    // stored the other way round fails here.
    EXPECT_NE(g['T' * 8 + 6] | g['T' * 8 + 7], 0);
    EXPECT_NE(g['_' * 8 + 0] | g['_' * 8 + 1], 0);
}

// Needs no data set, so it doesn't use the fixture. Each case damages a copy of the built-in font
// in one way, by length or by one byte, and expects an exception.
TEST(ConsoleFont, RefusesWhatIsNotAnEightByEightFont) {
    std::vector<uint8_t> psf(ConsoleFontData, ConsoleFontData + ConsoleFontSize);
    struct Case {
        size_t size;
        // patch is the index of the byte to overwrite with value; -1 leaves the bytes alone, so
        // that only the length is wrong.
        int patch, value;
    } cases[] = {
        {0, -1, 0}, {3, -1, 0}, {100, -1, 0},              // cut short
        {ConsoleFontSize, 0, 0x12}, {ConsoleFontSize, 3, 16},  // not PSF, 8 x 16
        {4 + 256 * 8 + 1, -1, 0},                          // table cut short
    };
    for (const Case& k : cases) {
        // The min keeps the copy inside the font should a case ask for more bytes than it has. The
        // case of 4 + 256 * 8 + 1 = 2053 bytes keeps the header, all glyphs and a single byte of
        // the table behind them.
        std::vector<uint8_t> d(psf.begin(), psf.begin() + std::min(k.size, psf.size()));
        if (k.patch >= 0) d[size_t(k.patch)] = uint8_t(k.value);
        EXPECT_THROW(datakit::GameGlyphsFromPsf(d.data(), d.size()), XStrmObj) << k.size << " " << k.patch;
    }
}

TEST_F(DataSet, SoundsAreEightBitMonoWavesThatAreHeard) {
    // WavData::Load is given bare file names, so the sound directory has to be set before the
    // loop.
    SoundDirectoryIn sounds(Path("sound"));
    for (const char* name : datakit::SoundFiles) {
        WavData w;
        ASSERT_EQ(w.Load(name), WavData::Loaded) << name;
        // Reads the file a second time as raw bytes, because the header fields are checked here
        // independently of what WavData keeps.
        const std::string bytes = ReadText(Path(std::string("sound/") + name));
        const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
        std::optional<WaveFormat> f = ParseWave(image, bytes.size());
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->channels, 1) << name;
        EXPECT_EQ(f->bitsPerSample, 8) << name;
        EXPECT_EQ(f->sampleRate, 11025u) << name;
        // The RIFF size field is little-endian in bytes 4 to 7 and leaves out the first eight
        // bytes of the file, hence the 8 taken off the file size.
        const uint32_t riffSize = uint32_t(image[4] | image[5] << 8 | image[6] << 16 | image[7] << 24);
        EXPECT_EQ(riffSize, bytes.size() - 8) << name;
        const uint32_t n = f->dataLength;
        // More than 500 samples is at least about 45 ms at 11025 Hz. It also makes the index n - 1
        // below valid.
        ASSERT_GT(n, 500u) << name;
        // The loaded data may be longer than the samples in the file, so only the first n bytes
        // are measured.
        ASSERT_GE(w.Size(), n);
        auto [lo, hi] = std::minmax_element(w.Data().begin(), w.Data().begin() + n);
        // The gap between the lowest and highest sample must exceed 80 of the 255 possible steps.
        EXPECT_GT(*hi - *lo, 80) << name << " is too quiet";
        // Silence is 128 in unsigned 8-bit samples, not 0. The last sample has to lie between 116
        // and 140, because a larger jump back to silence would be heard.
        EXPECT_NEAR(w.Data()[n - 1], 128, 12) << name << " ends with a click";
    }
}

TEST_F(DataSet, SoundConfigPlaysEveryDefaultFile) {
    // The files written are exactly the default files of the events.
    EXPECT_EQ(std::set<std::string>(std::begin(DefaultSoundFiles), std::end(DefaultSoundFiles)),
              std::set<std::string>(std::begin(datakit::SoundFiles), std::end(datakit::SoundFiles)));
    // Besides setting the directory, the guard deletes the configuration that LoadSoundConfig
    // leaves in TheSoundConfig, even when an assertion ends the test early.
    SoundDirectoryIn sounds(Path("sound"));
    LoadSoundConfig();
    ASSERT_NE(TheSoundConfig, nullptr);
    for (int i = 0; i < SoundSlotCount; ++i) {
        const WavData& slot = TheSoundConfig->Slot(i);
        EXPECT_EQ(slot.Name(), DefaultSoundFiles[i]) << SoundEventNames[i];
        // Compares the whole flag word, so a slot with any further flag set fails as well.
        EXPECT_EQ(slot.Flags(), WavData::EnabledFlag) << SoundEventNames[i];
        EXPECT_TRUE(slot.HasData()) << SoundEventNames[i];
    }
}

TEST_F(DataSet, SongConvertsAndReadsBack) {
    MusicSong song = LoadMusFile(Path("music/default.mus"));
    // Converts the generator's MIDI bytes in memory to get the expected length. The file must load
    // to the same number of entries; their contents are not compared.
    MidiConversion direct = ConvertMidiImage(datakit::DefaultSongMidi().data(), datakit::DefaultSongMidi().size());
    ASSERT_TRUE(direct.ok) << direct.error;
    ASSERT_EQ(song.size(), direct.song.size());
    EXPECT_GT(song.size(), 200u);
}

// Checks one or more pictures of three kinds through ReadTextureFrom, which is given the full path
// and so needs no change of the textures directory.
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
            // A size of 0 skips the check for that dimension alone.
            if (p.w) {
                EXPECT_EQ(pm->width, p.w) << p.name;
            }
            if (p.h) {
                EXPECT_EQ(pm->height, p.h) << p.name;
            }
        }
    }
}

// ---------------------------------------------------------------- pictures

namespace {

// Points the textures directory at the data set for the life of a test.
struct TexturesAt {
    // The old directory is saved in the initialiser, before the body overwrites it.
    explicit TexturesAt(const std::string& dir) : saved(TexturesDirectory) { TexturesDirectory = dir + "/textures/"; }
    ~TexturesAt() { TexturesDirectory = saved; }
    std::string saved;
};

}  // namespace

// Works in two passes: the first loads each file by itself and checks its class, the second
// fetches the sequences through the texture list, so that they are linked to their frames.
TEST_F(DataSet, EveryPictureLoadsAndEverySequenceLinks) {
    TexturesAt at(dir.str());
    TextureFile list;
    // Makes the list current for the rest of the test. It is declared after the list, so the scope
    // ends before the list is destroyed.
    CurrentTexturesScope scope(&list);
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir / "textures"))
        if (e.is_regular_file()) {
            std::string rel = fs::relative(e.path(), dir / "textures").string();
            // Texture names use backslashes whatever the platform, so the path walls/brick.img
            // becomes walls\brick.img.
            std::replace(rel.begin(), rel.end(), '/', '\\');
            names.push_back(rel);
        }
    // Directory iteration has no fixed order; sorting makes the loading order and any failure
    // output repeatable.
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 100u);
    for (const std::string& n : names) {
        const TextureKind kind = TextureKindFromName(n);
        // A kind of 0 means that the extension is not known, so a stray file in the textures
        // directory fails the test.
        ASSERT_NE(kind, 0u) << n;
        std::unique_ptr<Texture> t = LoadTextureFile(n);
        ASSERT_TRUE(t) << n;
        // The class matches the extension, as the editor's file dialogs expect.
        const std::map<TextureKind, std::string> classOf = {
            {TxKind::Image, "Image"},       {TxKind::WallSprite, "WallSprite"}, {TxKind::SkyImage, "SkyImage"},
            {TxKind::ImageSeq, "ImageSeq"}, {TxKind::Sprite, "Sprite"},         {TxKind::SpriteSeq, "SpriteSeq"},
            {TxKind::Sprite3D, "Sprite3D"}, {TxKind::PixMap, "PixMap"},
        };
        EXPECT_EQ(t->ClassName(), classOf.at(kind)) << n;
    }
    // Sequences link against the list, loading their frames by name.
    for (const std::string& n : names) {
        const TextureKind kind = TextureKindFromName(n);
        // The kinds are distinct bits, so one mask picks out the three sequence kinds.
        if (!(kind & (TxKind::ImageSeq | TxKind::SpriteSeq | TxKind::Sprite3D))) continue;
        Texture* seq = list.Get(n);
        ASSERT_NE(seq, nullptr) << n;
        if (kind == TxKind::ImageSeq) {
            EXPECT_GE(seq->NumFrames(), 2u) << n;
            EXPECT_NE(static_cast<ImageSeq*>(seq)->FirstFrame(), nullptr) << n;
        } else {
            auto* s = static_cast<SpriteSeq*>(seq);
            // A Sprite3D holds five pictures for each frame and a plain sequence holds one: with 4
            // frames that is 20 pictures against 4.
            EXPECT_EQ(s->frames.size(), kind == TxKind::Sprite3D ? s->FrameCount() * 5 : s->FrameCount()) << n;
            EXPECT_GT(s->MaxWidth(), 0) << n;
        }
    }
}

// The names are written with backslashes and loaded by the same function as in the test above, so
// a file that is missing or of another class shows up here by name.
TEST_F(DataSet, PicturesTheGameOpensByNameExist) {
    TexturesAt at(dir.str());
    struct P {
        const char* name;
        const char* cls;
    } pictures[] = {
        {"system\\weapons\\laser.spt", "Sprite"},   {"system\\weapons\\fball.spt", "Sprite"},
        {"system\\weapons\\robot.anm", "Sprite3D"}, {"system\\weapons\\rocket.anm", "Sprite3D"},
        {"system\\weapons\\mine.spt", "Sprite"},    {"system\\weapons\\granade.spt", "Sprite"},
        {"system\\weapons\\shiplas.spt", "Sprite"}, {"system\\weapons\\bomb.spt", "Sprite"},
        {"system\\weapons\\deto.and", "SpriteSeq"}, {"system\\explos\\gunexpl.and", "SpriteSeq"},
        {"system\\explos\\exp1.and", "SpriteSeq"},  {"system\\explos\\smoke.and", "SpriteSeq"},
        {"system\\explos\\mexp.and", "SpriteSeq"},  {"trash.spt", "Sprite"},
        {"objects\\machgun.spt", "Sprite"},         {"objects\\shotgun.spt", "Sprite"},
        {"objects\\lasergun.spt", "Sprite"},        {"objects\\rocketl.spt", "Sprite"},
        {"objects\\chaingun.spt", "Sprite"},        {"sky\\dusk.smg", "SkyImage"},
        {"walls\\grate.wsp", "WallSprite"},         {"walls\\switch.ims", "ImageSeq"},
        {"objects\\cannon.anm", "Sprite3D"},        {"objects\\walker.anm", "Sprite3D"},
        {"objects\\ship.anm", "Sprite3D"},          {"objects\\hover.anm", "Sprite3D"},
        {"objects\\mine.anm", "Sprite3D"},          {"objects\\target.anm", "Sprite3D"},
        {"objects\\pship.anm", "Sprite3D"},
    };
    for (const P& p : pictures) {
        std::unique_ptr<Texture> t = LoadTextureFile(p.name);
        // Compares the text of the class names; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(t->ClassName(), p.cls) << p.name;
    }
    // The sky wraps round: 512 texels, with rows to spare for looking up.
    auto sky = LoadTextureFile("sky\\dusk.smg");
    EXPECT_EQ(static_cast<Image*>(sky.get())->Width(), 512);
}

TEST_F(DataSet, LogoIsAnEightBitBmpOfTheIniName) {
    char name[256];
    // The file name is taken from the ini file, so the test also fails if the entry and the
    // written file disagree.
    ProfileGetString(Path("WRovik.ini").c_str(), "FILES", "BMPLOGO", "", name, sizeof name);
    ibstream in;
    ASSERT_TRUE(in.Open(Path(name)));
    char tag[2];
    in.Read(tag, 2);
    ASSERT_EQ(std::string(tag, 2), "BM");
    const uint32_t fileSize = in.ReadU32();
    // Skips the four reserved bytes between the file size and the pixel offset.
    in.ReadU32();
    const uint32_t offset = in.ReadU32();
    // 40 is the size of the plain Windows info header. The fields that follow are read in file
    // order: width, height, planes, bits per pixel and compression, where 0 means uncompressed.
    EXPECT_EQ(in.ReadU32(), 40u);
    const uint32_t w = in.ReadU32(), h = in.ReadU32();
    EXPECT_EQ(in.ReadU16(), 1);
    EXPECT_EQ(in.ReadU16(), 8);
    EXPECT_EQ(in.ReadU32(), 0u);
    EXPECT_EQ(w, 480u);
    EXPECT_EQ(h, 320u);
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of four bytes, at byte 1078.
    EXPECT_EQ(offset, 14u + 40u + 1024u);
    // BMP rows are padded to a multiple of four bytes. A width of 480 needs no padding, so the
    // pixels take exactly 480 * 320 = 153600 bytes and the file 154678.
    EXPECT_EQ(fileSize, offset + w * h);
    EXPECT_EQ(fs::file_size(Path(name)), fileSize);
}

// ---------------------------------------------------------------- maps

namespace {

// The order of the members matters: the textures directory is set before the map loads, and since
// members are destroyed in reverse, the map goes before the directory is restored.
struct LoadedMap {
    LoadedMap(const std::string& dir, const std::string& name) : at(dir) { map.LoadFile(dir + "/maps/" + name); }
    TexturesAt at;
    GameMap map;
};

// Counts the rooms that are a T, including those of classes derived from T. Each comparison adds 0
// or 1.
template <class T>
int CountOf(SubMap& s) {
    int n = 0;
    for (Room* r : s.rooms) n += dynamic_cast<T*>(r) != nullptr;
    return n;
}

}  // namespace

TEST_F(DataSet, DemoMapsAreCompiledAndPassTheMapCheck) {
    for (const char* name : datakit::DemoMaps) {
        LoadedMap m(dir.str(), name);
        EXPECT_TRUE(m.map.IsReady()) << name;
        EXPECT_EQ(Check(m.map), "No Errors") << name;
        for (int32_t i = 0; i < m.map.Count(); ++i) {
            // CheckMap is not told which map to check, so the sub-map has to be selected before
            // each call.
            m.map.SelectSubMap(i);
            EXPECT_GT(m.map.SubMapAt(i).walls.Count(), 0u) << name;
            EXPECT_EQ(CheckMap(1), 0) << name << " sub-map " << i;
            // The error list must be empty too, not just the returned result zero.
            EXPECT_EQ(MapCheckErrors.Count(), 0u);
        }
        m.map.SelectSubMap(0);
        EXPECT_EQ(MusicFileName, "music\\default.mus");
    }
}

// The program ends, or the next map opens, in the middle of a game: the map
// goes with its things in rooms and cells and its lifts on the move.
TEST_F(DataSet, DemoMapsGoMidGame) {
    for (const char* name : datakit::DemoMaps) {
        // Held by pointer so that the map can be destroyed at a chosen moment, while the game is
        // still running.
        auto m = std::make_unique<LoadedMap>(dir.str(), name);
        m->map.MakeCurrent(0);
        GameMode = 1;
        m->map.StartGame();
        // Sends the start event after StartGame, so that whatever responds to it is already under
        // way when the map goes.
        m->map.Broadcast(MapStart, 0, 0);
        // There is no StopGame before this on purpose of the test: the map's destructor alone has
        // to cope with a running game.
        m.reset();
        // The elevator list is global and outlives the map, so an entry left in it would point to
        // a destroyed room.
        EXPECT_EQ(Elevators.Count(), 0u) << name;
    }
    ResetGameState();
}

TEST_F(DataSet, FirstDemoShowsEveryFeature) {
    LoadedMap m(dir.str(), "demo1.map");
    SubMap& s = m.map.SubMapAt(0);
    m.map.SelectSubMap(0);
    EXPECT_EQ(CountOf<MCElevator>(s), 1) << "a door that opens";
    EXPECT_EQ(CountOf<BCElevator>(s), 1) << "a door the switch works";
    EXPECT_EQ(CountOf<MFElevator>(s), 1) << "a lift";
    bool flashing = false, sky = false, exit = false;
    for (Room* r : s.rooms) {
        // Looks at the first effect of the room only, whereas the wall effects below are followed
        // to the end of their list.
        flashing |= dynamic_cast<REFlashLight*>(r->effects) != nullptr;
        sky |= r->ceilingTexture && std::string(r->ceilingTexture->ClassName()) == "SkyImage";
        exit |= (r->flags & Room::ExitMission) != 0;
    }
    EXPECT_TRUE(flashing);
    EXPECT_TRUE(sky);
    EXPECT_TRUE(exit);
    StdWall* switchWall = nullptr;
    bool seeThrough = false, animated = false, exploding = false;
    for (Wall* w : s.walls) {
        auto* sw = static_cast<StdWall*>(w);
        // A see-through wall needs a WallSprite in the middle and a room on both sides.
        seeThrough |= sw->middle && std::string(sw->middle->ClassName()) == "WallSprite" && sw->front && sw->back;
        for (WallEffect* e = sw->effects; e; e = e->next) {
            if (dynamic_cast<WESwitch*>(e)) switchWall = sw;
            // One effect class serves both features: the type Explode counts as exploding, every
            // other type as animated.
            if (auto* a = dynamic_cast<WEAnimateTex*>(e)) (a->type == WEAnimateTex::Explode ? exploding : animated) = true;
        }
    }
    EXPECT_TRUE(seeThrough);
    EXPECT_TRUE(animated);
    EXPECT_TRUE(exploding);
    // Stops here when no switch was found; otherwise the wall is compared with the source of the
    // hook below.
    ASSERT_NE(switchWall, nullptr);
    // The switch's hook toggles the switch door.
    ASSERT_EQ(m.map.hooks.Count(), 1u);
    const EventHook& h = m.map.hooks[0];
    EXPECT_EQ(h.source, switchWall);
    EXPECT_NE(dynamic_cast<BCElevator*>(h.target), nullptr);
    // The event word packs the command into the high 16 bits and Open into the low 16.
    EXPECT_EQ(h.event, uint32_t(CmdToggle) << 16 | Open);
    // A pick-up of every kind, each on foot, each in a room.
    std::set<int> kinds;
    for (Thing* t : s.things)
        if (t->role == 1) kinds.insert(t->attr);
    // Kinds run from 0 to 17, so 18 different pick-ups are needed. Several of the same kind do no
    // harm, since they are collected in a set.
    for (int k = 0; k <= 17; ++k) EXPECT_TRUE(kinds.count(k)) << "pick-up kind " << k;
    // The start stands in a room.
    EXPECT_NE(RoomAt(m.map.StartPlayer().x >> 16, m.map.StartPlayer().z >> 16), nullptr);
}

// Every kind of actor a player can meet stands in a demo map, drawn with a
// 3-D sequence of its own, and the thinking ones join the AI list when the
// game starts.
TEST_F(DataSet, DemoMapsHoldEveryActorKind) {
    // Filled across all demo maps: together they must show every kind, but a single map need not.
    std::set<int32_t> kinds;
    for (const char* name : datakit::DemoMaps) {
        LoadedMap m(dir.str(), name);
        m.map.MakeCurrent(0);
        GameMode = 1;
        // The expected length of the AI list, counted from the things in the map before StartGame
        // builds the list.
        uint32_t thinking = 0;
        for (int32_t i = 0; i < m.map.Count(); ++i)
            for (Thing* t : m.map.SubMapAt(i).things) {
                auto* a = dynamic_cast<AiAnim*>(t);
                if (!a) continue;
                // Adds the map and class name to any failure in the rest of the loop body.
                SCOPED_TRACE(std::string(name) + " " + a->ClassName());
                kinds.insert(a->GetKind());
                EXPECT_EQ(a->role, Thing::Actor);
                auto* seq = dynamic_cast<Sprite3D*>(a->sprite);
                ASSERT_NE(seq, nullptr);
                EXPECT_EQ(seq->frames.size(), seq->FrameCount() * 5);
                // Kinds 1 to 4 think and add 1; kinds 5 to 7 add 0, and so must not appear in the
                // AI list.
                thinking += a->GetKind() >= 1 && a->GetKind() <= 4;
            }
        m.map.StartGame();
        EXPECT_EQ(AI::List().Count(), thinking) << name;
        for (AiAnim* a : AI::List()) EXPECT_NE(a->room, nullptr) << name << " " << a->ClassName();
        m.map.StopGame();
        // The AI list is shared by all maps. It is emptied while this map still exists, so the
        // next map's count starts from nothing and no entry outlives its actor.
        AI::Flush();
    }
    ResetGameState();
    // The sets must be equal, so an actor of a kind outside 1 to 7 fails the test just as a
    // missing one does.
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(DataSet, SecondDemoJoinsTwoSubMapsByPortals) {
    LoadedMap m(dir.str(), "demo2.map");
    ASSERT_EQ(m.map.Count(), 2);
    int portals[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        for (Wall* w : m.map.SubMapAt(i).walls)
            if (w->flags & Wall::PortalMiddle) {
                // With two sub-maps, 1 - i is the other one: portals in 0 lead to 1 and portals in
                // 1 lead back to 0.
                EXPECT_EQ(w->PortalTarget(), 1 - i);
                ++portals[i];
            }
    // Both sides have the same number of portal walls, so the passage can be used in either
    // direction.
    EXPECT_EQ(portals[0], 3);
    EXPECT_EQ(portals[1], 3);
}

TEST_F(DataSet, BriefingsFitTheStartScreenAndTheGameListNamesTheMaps) {
    for (const char* name : datakit::DemoMaps) {
        std::string path = Path(std::string("maps/") + name);
        // Swaps the last three letters of the path, so that demo1.map gives demo1.txt beside it.
        path.replace(path.size() - 3, 3, "txt");
        const std::string text = ReadText(path);
        ASSERT_FALSE(text.empty()) << path;
        int lines = 0;
        size_t at = 0;
        // at is the start of the current line and end its line feed. The loop stops when no line
        // feed is left.
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            ASSERT_GT(end, at) << "a line without its carriage return";
            EXPECT_EQ(text[end - 1], '\r');
            // Leaves the carriage return out of the width: in a first line of 36 characters the
            // line feed is at 37, and 37 - 1 - 0 = 36 still fits.
            EXPECT_LE(end - 1 - at, 36u) << "wider than the screen from column 4";
            ++lines;
        }
        // Any text after the last line feed would leave at short of the end.
        EXPECT_EQ(at, text.size()) << "the last line ends with CR LF";
        EXPECT_LE(lines, 18);
    }
    GameFile list;
    list.Load(Path("maps/demo.gam"));
    std::vector<std::string> got;
    // Walks the list until a null pointer marks its end.
    for (const std::string* n = list.Current(); n; n = list.Next()) got.push_back(*n);
    // Must hold before the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), std::size(datakit::DemoMaps));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], std::string("maps\\") + datakit::DemoMaps[i]);
}

TEST_F(DataSet, DemoMapsRenderFromTheirStartWithShading) {
    for (const char* name : datakit::DemoMaps) {
        // Leaves its picture in the global FrameBuffer, which the loop below reads before the next
        // map overwrites it.
        datakit::RenderStartFrame(dir.str(), name);
        // Largest view: the whole frame, every pixel drawn, many colours.
        std::set<uint8_t> colours;
        size_t undrawn = 0;
        for (size_t i = 0; i < FrameSize; ++i) {
            // Index 255 stands for a pixel that nothing was drawn on, so a picture that used this
            // colour would fail as well.
            undrawn += FrameBuffer[i] == 255;
            colours.insert(FrameBuffer[i]);
        }
        EXPECT_EQ(undrawn, 0u) << name;
        // Few colours would mean flat, unshaded surfaces or an almost empty view.
        EXPECT_GT(colours.size(), 30u) << name;
    }
}
