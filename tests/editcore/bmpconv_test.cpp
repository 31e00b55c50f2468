// The BMP-to-picture converters on bitmaps built in code and a game palette
// with a few colours that are easy to tell apart.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "editcore/bmpconv.h"
#include "engine/game/gameini.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// Red, blue and green have exact matches in the test palette. The key has none, so a converter
// that ignores it still maps it to some game colour.
constexpr BmpRGB Red{255, 0, 0}, Blue{0, 0, 255}, Green{0, 255, 0}, Black{0, 0, 0};
constexpr BmpRGB Key{138, 69, 138};

// Every game colour grey except 20 red, 30 blue, 40 green, 50 a darker red
// and 60 purple; black only outside the game's range.
class BmpConv : public ::testing::Test {
protected:
    // The palette and the key settings are globals that the converters read, so they must be in
    // place before a test converts anything.
    void SetUp() override {
        std::copy(GamePalette.Colours(), GamePalette.Colours() + 768, saved_.begin());
        // Only indices 10 to 245 may be matched. Black at 0 to 9 and 246 to 255 is bait: a search
        // that strays outside the range would return one of those for a black pixel.
        for (int i = 0; i < 256; ++i) Set(i, i >= 10 && i <= 245 ? BmpRGB{128, 128, 128} : Black);
        Set(20, Red);
        Set(30, Blue);
        Set(40, Green);
        Set(50, {250, 0, 0});
        Set(60, {127, 0, 127});
        BitmapKeyColor = Key;
        BitmapKeyTolerance = 0;
    }
    void TearDown() override {
        // The palette is shared by the whole test program, so later tests must find it as it was.
        std::copy(saved_.begin(), saved_.end(), GamePalette.Colours());
        BitmapKeyTolerance = 0;
    }
    // The palette is packed as red, green, blue, three bytes a colour, so colour i starts at byte
    // 3 x i; i must lie in 0 to 255.
    static void Set(int i, BmpRGB c) {
        uint8_t* rgb = GamePalette.Colours();
        rgb[i * 3] = c.red;
        rgb[i * 3 + 1] = c.green;
        rgb[i * 3 + 2] = c.blue;
    }
    // A 24-bit bitmap file of w x h whose pixel (x, y) is colour(x, y).
    std::string Write(int32_t w, int32_t h, const std::function<BmpRGB(int32_t, int32_t)>& colour) {
        // Row 0 is the bottom row of the picture, both here and in the converted pictures the
        // tests look at.
        BitMap bm(w, h, 24);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) bm.SetRGB(x, y, colour(x, y));
        obstream os;
        os << bm;
        // The counter gives each file of a test its own name, so a path returned earlier keeps its
        // contents.
        const std::string path = dir_ / ("p" + std::to_string(files_++) + ".bmp");
        WriteBytes(path, os.Bytes());
        return path;
    }

    TempDir dir_;
    int files_ = 0;
    // 256 colours of three bytes, held from SetUp to TearDown.
    std::array<uint8_t, 768> saved_{};
};

TEST_F(BmpConv, MatchesTheNearestGameColour) {
    struct Case {
        const char* name;
        BmpRGB colour;
        uint8_t index;
    };
    // The black case shows that distances are squared. Purple is 127² + 127² = 32258 away, grey 3
    // x 128² = 49152 and the darker red 250² = 62500. With plain sums of differences the darker
    // red would win, 250 against 254.
    const Case cases[] = {
        {"exact", Red, 20},
        {"nearer the darker red", {240, 10, 0}, 50},
        {"exact blue", Blue, 30},
        {"black: purple, not the black outside the game colours", Black, 60},
        {"white: the first of the equal greys", {255, 255, 255}, 10},
        {"purple", {120, 5, 130}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameColourMatch(c.colour), c.index);
    }
}

TEST_F(BmpConv, CutsSidesDownToPowersOfTwoWhenAsked) {
    // Being asked and getting a picture are separate: Cancel asks and gives null, while sides that
    // are already powers of two give a picture without a question.
    struct Case {
        const char* name;
        int32_t w, h;
        PromptAnswer answer;
        bool asked, made;
        int32_t outW, outH;
    };
    const Case cases[] = {
        {"100 x 64, OK", 100, 64, PromptAnswer::Ok, true, true, 64, 64},
        {"100 x 64, Cancel", 100, 64, PromptAnswer::Cancel, true, false, 0, 0},
        {"70 x 100, OK: both sides cut", 70, 100, PromptAnswer::Ok, true, true, 64, 64},
        {"3 x 128, OK", 3, 128, PromptAnswer::Ok, true, true, 2, 128},
        {"64 x 32: nothing asked", 64, 32, PromptAnswer::Cancel, false, true, 64, 32},
    };
    using Make = std::function<Image*(const std::string&)>;
    // Owns the latest picture, so the plain pointer a maker returns is valid until the next maker
    // runs. It also lets one loop check all three kinds as an Image.
    std::unique_ptr<Image> keep;
    const std::pair<const char*, Make> kinds[] = {
        {"Image", [&](const std::string& p) { keep = BmpToImage(p); return keep.get(); }},
        {"SkyImage", [&](const std::string& p) { keep = BmpToSkyImage(p); return keep.get(); }},
        {"WallSprite", [&](const std::string& p) { keep = BmpToWallSprite(p); return keep.get(); }},
    };
    for (const auto& [kind, make] : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            // The bottom-left part is red, the rest blue.
            const std::string path = Write(c.w, c.h, [&](int32_t x, int32_t y) {
                // Only the part that must survive is red, so scaling the picture down, or cutting
                // from another corner, would bring blue into the result.
                return x < c.outW && y < c.outH ? Red : Blue;
            });
            // The prompter and its scope are made anew for each case, so the count of questions
            // below belongs to this conversion alone.
            ScriptedPrompter prompter({c.answer});
            PrompterScope scope(&prompter);
            Image* img = make(path);
            // This has to stop the test on a mismatch, because the next block reads the first
            // question.
            ASSERT_EQ(prompter.Asked().size(), c.asked ? 1u : 0u);
            if (c.asked) {
                const PromptRequest& r = prompter.Asked()[0];
                EXPECT_EQ(r.text, path + "\nIs not even binary sized !\nConvert to closest smaller size ?");
                EXPECT_EQ(r.caption, "WARNING");
                EXPECT_EQ(r.buttons, PromptButtons::OkCancel);
                EXPECT_EQ(r.icon, PromptIcon::Question);
                EXPECT_TRUE(r.noOwner);
            }
            ASSERT_EQ(img != nullptr, c.made);
            if (!img) continue;
            ASSERT_EQ(img->Width(), c.outW);
            ASSERT_EQ(img->Height(), c.outH);
            int wrong = 0;
            for (int32_t x = 0; x < c.outW; ++x)
                for (int32_t y = 0; y < c.outH; ++y) wrong += img->At(x, y) != 20;
            EXPECT_EQ(wrong, 0);
            // The colour is averaged after the cut. Over the whole 100 x 64 source, 64 red and 36
            // blue columns would average to about (163, 0, 91), which is nearest to purple, 60.
            EXPECT_EQ(img->repColour, 20);
        }
}

TEST_F(BmpConv, KeyColourWithinTheToleranceIsTransparent) {
    // The tolerance holds for each channel by itself. The second colour is off by 2 in all three
    // channels and passes at tolerance 2, while the third is off by 3 in red alone and fails.
    const BmpRGB row[] = {Key, {140, 67, 136}, {141, 69, 138}, {136, 71, 140}, {138, 66, 138}};
    struct Case {
        const char* name;
        int32_t tolerance;
        bool clear[5];
    };
    const Case cases[] = {
        {"tolerance 0", 0, {true, false, false, false, false}},
        {"tolerance 2", 2, {true, true, false, true, false}},
        {"tolerance 3", 3, {true, true, true, true, true}},
    };
    // Eight by one are both powers of two, so the size question doesn't come up. The last three
    // columns are red to fill the width.
    const std::string path = Write(8, 1, [&](int32_t x, int32_t) { return x < 5 ? row[x] : Red; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapKeyTolerance = c.tolerance;
        ScriptedPrompter prompter;
        PrompterScope scope(&prompter);
        std::unique_ptr<WallSprite> ws = BmpToWallSprite(path);
        ASSERT_TRUE(ws);
        std::unique_ptr<Image> img = BmpToImage(path);
        for (int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(x);
            // Index 0 marks a transparent pixel. Matched colours start at 10, so a visible pixel
            // can't be mistaken for one.
            EXPECT_EQ(ws->At(x, 0) == 0, c.clear[x]);
            EXPECT_NE(img->At(x, 0), 0) << "an Image has no key colour";
        }
        // Red is far from the key and must stay visible at every tolerance tried.
        EXPECT_EQ(ws->At(5, 0), 20);
    }
}

TEST_F(BmpConv, RepresentativeColourIsTheMeanOfAllPixelsKeyIncluded) {
    // Two red and two blue pixels average to (127, 0, 127), purple.
    const std::string path = Write(2, 2, [](int32_t x, int32_t) { return x ? Blue : Red; });
    // The mean of 255 and 0 is 127.5, cut down to 127, which gives purple exactly.
    EXPECT_EQ(BmpToImage(path)->repColour, 60);
    EXPECT_EQ(BmpToSkyImage(path)->repColour, 60);
    // Key pixels count with their own colour.
    const std::string keyed = Write(2, 1, [](int32_t, int32_t) { return Key; });
    std::unique_ptr<WallSprite> ws = BmpToWallSprite(keyed);
    EXPECT_EQ(ws->At(0, 0), 0);
    // The pixel itself became 0, but the average is taken from the source colours, so the result
    // is the match for the key's own colour.
    EXPECT_EQ(ws->repColour, GameColourMatch(Key));
}

TEST_F(BmpConv, CropsSpritesToTheirVisiblePart) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> visible;
        int32_t left, bottom, w, h;
    };
    // The box runs from the first to the last visible column and row: 3 to 10 is 8 wide, 4 to 20
    // is 17 high, with no rounding to powers of two. A side of one pixel is widened to 2, except
    // at column or row 31, where the source has nothing further to take.
    const Case cases[] = {
        {"one pixel gives 2 x 2", {{5, 7}}, 5, 7, 2, 2},
        {"wholly transparent gives 1 x 1", {}, 31, 31, 1, 1},
        {"two pixels span the box", {{3, 4}, {10, 20}}, 3, 4, 8, 17},
        {"only in the last column and row", {{31, 31}}, 31, 31, 1, 1},
        {"the first column, all rows", {{0, 0}, {0, 31}}, 0, 0, 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same test draws the source and predicts the sprite, so both follow from one list of
        // pixels.
        auto shown = [&](int32_t x, int32_t y) {
            for (const auto& [vx, vy] : c.visible)
                if (vx == x && vy == y) return true;
            return false;
        };
        const std::string path = Write(32, 32, [&](int32_t x, int32_t y) { return shown(x, y) ? Green : Key; });
        std::unique_ptr<Sprite> s = BmpToSprite(path);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->width, c.w);
        ASSERT_EQ(s->height, c.h);
        // Sprite pixel (0, 0) is source pixel (left, bottom). The column or row added by widening
        // comes from the source too, so it holds key pixels and must read 0.
        for (int32_t x = 0; x < c.w; ++x)
            for (int32_t y = 0; y < c.h; ++y)
                EXPECT_EQ(s->At(x, y), shown(c.left + x, c.bottom + y) ? 40 : 0) << x << "," << y;
    }
}

TEST_F(BmpConv, PixMapKeepsAnySize) {
    // An 8-bit source: the table gives the colours.
    BitMap bm(100, 37);
    bm.table[1] = {255, 0, 0, 0};  // blue
    // The one blue pixel sits in the last column and the top row, so a picture cut to 64 x 32
    // would lose it.
    bm.SetIndex(99, 36, 1);
    obstream os;
    os << bm;
    const std::string path = dir_ / "pix.bmp";
    WriteBytes(path, os.Bytes());
    ScriptedPrompter prompter;
    PrompterScope scope(&prompter);
    std::unique_ptr<PixMap> p = BmpToPixMap(path);
    // Neither 100 nor 37 is a power of two, yet this kind of picture must not raise the size
    // question.
    EXPECT_TRUE(prompter.Asked().empty());
    ASSERT_EQ(p->width, 100);
    ASSERT_EQ(p->height, 37);
    EXPECT_EQ(p->At(99, 36), 30);
    // Index 0 keeps the entry the bitmap was built with; 60 is where black lands in the test
    // palette.
    EXPECT_EQ(p->At(0, 0), 60);
}

TEST_F(BmpConv, GameBitMapHoldsGameIndicesAndTheLogicalPalette) {
    // The single green pixel at the top right shows both the order of the rows and that of the
    // columns in the bytes below.
    const std::string path = Write(3, 2, [](int32_t x, int32_t y) { return x == 2 && y == 1 ? Green : Red; });
    std::unique_ptr<BitMap> bm = BmpToGameBitMap(path);
    ASSERT_EQ(bm->bitCount, 8);
    EXPECT_EQ(bm->width, 3);
    EXPECT_EQ(bm->height, 2);
    obstream os;
    os << *bm;
    const std::vector<uint8_t>& b = os.Bytes();
    ASSERT_EQ(b.size(), 1078u + 8u) << "rows of 4 bytes";
    // The bottom row comes first, and each row of three indices ends in one padding byte.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1078, b.end()), (std::vector<uint8_t>{20, 20, 20, 0, 20, 20, 40, 0}));
    EXPECT_EQ(bm->table[20], (BmpQuad{0, 0, 255, 0}));
    EXPECT_EQ(bm->table[60], (BmpQuad{127, 0, 127, 0}));
    // SetUp made 255 and 1 black in the game palette, so these two values can't have come from
    // there: outside the game's range the table holds system colours.
    EXPECT_EQ(bm->table[255], (BmpQuad{255, 255, 255, 0})) << "the system's white";
    EXPECT_EQ(bm->table[1], (BmpQuad{0, 0, 0x80, 0})) << "the system's dark red";
}

// ImageMagick writes the 124-byte header by default.
TEST_F(BmpConv, ReadsWhatImageMagickWrites) {
    // A non-zero status means the shell found no such command; the test is then skipped, not
    // failed.
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is missing";
    // 5 x 3, top row first: red, green, blue, the key, grey; then two rows of
    // blue.
    WriteText(dir_ / "in.ppm",
              "P3\n5 3\n255\n255 0 0  0 255 0  0 0 255  138 69 138  128 128 128\n"
              "0 0 255  0 0 255  0 0 255  0 0 255  0 0 255\n0 0 255  0 0 255  0 0 255  0 0 255  0 0 255\n");
    const std::string path = dir_ / "out.bmp";
    // The quotes keep a path with spaces in one argument.
    ASSERT_EQ(std::system(("convert '" + (dir_ / "in.ppm") + "' '" + path + "'").c_str()), 0);
    const std::vector<uint8_t> bytes = [&] {
        ibstream is;
        // The lambda returns a value, and the ASSERT macros work only in functions returning void.
        EXPECT_TRUE(is.Open(path));
        std::vector<uint8_t> b(is.Size());
        is.Read(b.data(), b.size());
        return b;
    }();
    ASSERT_GE(bytes.size(), 18u);
    // The header size follows the 14-byte file header as a 32-bit number, low byte first, so 124
    // shows in byte 14 alone.
    EXPECT_EQ(bytes[14], 124) << "the header version this test is about";

    std::unique_ptr<BitMap> bm = LoadBitMap(path);
    ASSERT_EQ(bm->width, 5);
    ASSERT_EQ(bm->height, 3);
    // The text picture lists its top row first while y counts from the bottom, so its first row is
    // y = 2.
    EXPECT_EQ(bm->GetRGB(0, 2), Red);
    EXPECT_EQ(bm->GetRGB(1, 2), Green);
    EXPECT_EQ(bm->GetRGB(3, 2), Key);
    EXPECT_EQ(bm->GetRGB(4, 0), Blue);

    std::unique_ptr<Sprite> s = BmpToSprite(path);
    // The key pixel doesn't shrink the sprite: the blue rows below it make every column visible.
    ASSERT_EQ(s->width, 5);
    ASSERT_EQ(s->height, 3);
    // Red, green, blue, the transparent key, and grey, which goes to the first of the equal greys,
    // 10.
    const uint8_t top[] = {20, 40, 30, 0, 10};
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(s->At(x, 2), top[x]) << x;
    EXPECT_EQ(s->At(2, 0), 30);
}

}  // namespace
