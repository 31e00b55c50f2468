// The walking and ship panels drawn into the frame, with panel pictures of
// one colour each in a private textures directory and the test font, whose
// bottom glyph row spells the character code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/classes.h"
#include "engine/game/controlpanel.h"
#include "engine/game/input.h"
#include "engine/game/robotpanel.h"
#include "engine/game/shippanel.h"
#include "engine/objects/playerlinks.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/txload.h"
#include "foundation/except.h"
#include "foundation/screenfixture.h"
#include "foundation/stream.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// SetUp fills the frame with this value, so a pixel that still holds it was not drawn on. None of
// the colours expected from drawing equals it.
constexpr uint8_t Untouched = 0xEE;

struct PictureFile {
    const char* name;
    int32_t w, h;
    uint8_t colour;
};
// The six colours all differ, so one pixel is enough to tell which picture was drawn there. The
// background heights of 40 and 60 rows also tell the walking panel from the ship panel.
constexpr PictureFile PanelPictures[] = {
    {"bgrupper.pmp", 320, 11, 21}, {"bgrwalk.pmp", 320, 40, 22}, {"bgrship.pmp", 320, 60, 23},
    {"redkey.pmp", 6, 6, 31},      {"greenkey.pmp", 6, 6, 32},   {"bluekey.pmp", 6, 6, 33},
};

// The character whose glyph of the test font sits in the cell at (x, y).
int CellChar(int x, int y) {
    // Reads eight pixels from left to right, highest bit first: 'A' is 0x41, binary 01000001, so
    // columns 1 and 7 have the text colour. A pixel in neither text colour gives -1, which keeps
    // an undrawn cell from passing as a character.
    int code = 0;
    for (int i = 0; i < 8; ++i) {
        const uint8_t p = Px(x + i, y);
        if (p != PanelTextColour && p != PanelTextBackground) return -1;
        if (p == PanelTextColour) code |= 0x80 >> i;
    }
    return code;
}
// Cells are 8 pixels wide. A cell that holds no glyph becomes '?', so the string keeps one
// character per cell and a mismatch shows where the text broke off.
std::string CellText(int x, int y, int cells) {
    std::string s;
    for (int c = 0; c < cells; ++c) {
        const int ch = CellChar(x + 8 * c, y);
        s += ch < 0 ? '?' : char(ch);
    }
    return s;
}

class PanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RegisterAllClasses();
        oldDir_ = TexturesDirectory;
        TexturesDirectory = dir.str() + "/";
        // Called on both sides of a test because the panel pictures are held outside the panel
        // objects. Without it a test could draw pictures that came from another test's directory.
        FreePanelPictures();
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
        TheGameInputHooks = {};
    }
    void TearDown() override {
        FreePanelPictures();
        UsePlainPanel();
        TheGameInputHooks = {};
        // The hooks and the current panel are globals, and one test installs the real ones, so
        // they are emptied here before the next test runs.
        ThePlayerPanel = {};
        TexturesDirectory = oldDir_;
        ScreenTest::TearDown();
    }
    // Writes the panel pictures except those named in skip. It does not delete files of an earlier
    // call, so a test that wants a picture gone must remove the directory first.
    void PutPictures(std::vector<std::string> skip = {}) {
        std::filesystem::create_directories(dir.path() / "system" / "ctrlpan");
        for (const PictureFile& f : PanelPictures) {
            if (std::find(skip.begin(), skip.end(), f.name) != skip.end()) continue;
            PixMap p(f.w, f.h);
            for (int32_t x = 0; x < f.w; ++x)
                for (int32_t y = 0; y < f.h; ++y) p.At(x, y) = f.colour;
            // The picture is written to memory as a serialised object and the bytes then go to the
            // file, which gives the form the panels read back.
            obstream os;
            WriteObject(os, p);
            WriteBytes((dir.path() / "system" / "ctrlpan" / f.name).string(), os.Bytes());
        }
    }

    TempDir dir;
    RobotPanel robot;
    ShipPanel ship;

private:
    std::string oldDir_;
};

TEST_F(PanelTest, NumbersShowTheLastThreeCharactersWithTwoBlanksInFront) {
    const struct {
        int32_t value;
        const char* shown;
    } cases[] = {{5, "  5"}, {42, " 42"}, {1234, "234"}, {1000, "000"}, {-7, " -7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        robot.ShowHealth(c.value);
        // 143 is the x of the last character and the two cells before it start at 127 and 135. The
        // value 1234 loses its leading digit and shows "234", while -7 is padded to " -7".
        EXPECT_EQ(CellText(143 - 16, 9, 3), c.shown);
        // The field covers x 127 to 150, so 126 and 151 are its nearest neighbours and must stay
        // as they were.
        EXPECT_EQ(Px(143 - 17, 9), Untouched);
        EXPECT_EQ(Px(143 + 8, 9), Untouched);
    }
    // The other places numbers go.
    robot.ShowArmor(77);
    robot.ShowAmmo(999);
    robot.ShowThrowAmmo(2);
    ship.ShowThrowAmmo(13);
    // The four fields do not overlap, which is why all of them can be drawn into one frame before
    // the first is checked.
    EXPECT_EQ(CellText(187 - 16, 9, 3), " 77");
    EXPECT_EQ(CellText(39 - 16, 6, 3), "999");
    EXPECT_EQ(CellText(85 - 16, 6, 3), "  2");
    EXPECT_EQ(CellText(224 - 16, 12, 3), " 13");
}

TEST_F(PanelTest, TheSpeedArchLightsEveryColumnAtTopSpeedAndStaysInItsColumns) {
    ship.ResetSpeed(0);
    const int32_t x = ship.speed.x, y = ship.speed.y;
    const int32_t heights[23] = {0, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 5, 4, 3, 2, 0};
    // The expected heights are compared first, with ASSERT, because the pixel checks below use the
    // table to find each column's rows.
    for (int32_t i = 0; i < 23; ++i) ASSERT_EQ(ShipPanel::ArchHeight(i), heights[i]) << i;
    ship.ShowSpeed(200);  // 200 / 6 = 33, capped at the last column
    // lit is the index of the last lit column and not a count: 22 means that all 23 columns, 0 to
    // 22, are lit.
    EXPECT_EQ(ship.speed.lit, 22);
    for (int32_t i = 0; i < 23; ++i) {
        SCOPED_TRACE(i);
        const int32_t top = y + heights[i];
        // Rows count upward from the bottom of the frame. A column is one pixel wide and four
        // high, ending at its arch height, with an empty pixel column before the next one.
        for (int32_t r = top - 3; r <= top; ++r) EXPECT_EQ(Px(x + 2 * i, r), 0xB8);
        EXPECT_EQ(Px(x + 2 * i, top + 1), Untouched);
        EXPECT_EQ(Px(x + 2 * i, top - 4), Untouched);
        EXPECT_EQ(Px(x + 2 * i + 1, top), Untouched);
    }
    EXPECT_EQ(Px(x + 46, y), Untouched);  // no 24th column
    // A negative speed is held at 0. Column 0 then has the dark colour as well, so lit 0 means
    // that no column is lit, and nothing is drawn left of the arch.
    ship.ShowSpeed(-40);
    EXPECT_EQ(ship.speed.lit, 0);
    for (int32_t i = 0; i < 23; ++i) EXPECT_EQ(Px(x + 2 * i, y + heights[i]), 0x2C) << i;
    EXPECT_EQ(Px(x - 2, y), Untouched);
}

TEST_F(PanelTest, AMeterGoingToFullAndBackDrawsOnlyItsOwnCells) {
    Meter& m = ship.energy;  // 13 cells at (12, 43)
    // Cells start 3 pixels apart and are 2 wide, which leaves one undrawn pixel between
    // neighbours. They reach from m.y down to m.y - 5.
    const auto cellColour = [&](int32_t i) { return Px(m.x + 3 * i, m.y); };
    // The first five cells run from 0x4B down to 0x47, the rest from 0x8A down: cell 12 is 0x8A -
    // 7 = 0x83.
    const auto litColour = [](int32_t i) { return uint8_t(i < 5 ? 0x4B - i : 0x8A - (i - 5)); };
    m.Reset(0);
    for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(cellColour(i), 0x2F) << i;
    m.Set(100);  // min(105, 104) / 8 = 13
    // Here lit is a count, so a full meter holds 13 although its last cell is number 12. Drawing
    // the cell with index lit would go past the end, and cell 13 is checked for that below.
    EXPECT_EQ(m.lit, 13);
    for (int32_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        for (int32_t dx = 0; dx < 2; ++dx)
            for (int32_t dy = 0; dy < 6; ++dy) EXPECT_EQ(Px(m.x + 3 * i + dx, m.y - dy), litColour(i));
        EXPECT_EQ(Px(m.x + 3 * i + 2, m.y), Untouched);
        EXPECT_EQ(Px(m.x + 3 * i, m.y + 1), Untouched);
        EXPECT_EQ(Px(m.x + 3 * i, m.y - 6), Untouched);
    }
    EXPECT_EQ(cellColour(13), Untouched);  // a full meter draws nothing past its end
    m.Set(2);                              // (2 + 5) / 8 = 0
    EXPECT_EQ(m.lit, 0);
    for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(cellColour(i), 0x2F) << i;
    EXPECT_EQ(cellColour(13), Untouched);
    // Without a lower bound the value would give a negative cell count and drawing left of the
    // meter, so the three pixels before it are checked.
    m.Set(-1000);
    EXPECT_EQ(m.lit, 0);
    for (int32_t dx = 1; dx <= 3; ++dx) EXPECT_EQ(Px(m.x - dx, m.y), Untouched);
    m.Set(20);  // 25 / 8 = 3: cells 0..3 redrawn lit
    EXPECT_EQ(cellColour(2), litColour(2));
    EXPECT_EQ(cellColour(4), 0x2F);
}

// A map offset is divided by 64 to get a radar pixel: 35 * 64 + 63 = 2303 still falls in column
// 35, while 3000 gives column 46 and is refused. The cases accept columns -35 and 35 and row 22,
// and refuse column -36 and rows 23 and -23.
TEST_F(PanelTest, RadarPointsShowOnlyWithinItsRange) {
    const int32_t cx = ship.radar.x, cy = ship.radar.y;
    const struct {
        const char* what;
        int32_t x, y, kind;
        bool shown;
        int32_t col, row;
        uint8_t colour;
    } cases[] = {
        {"centre, kind 2", 0, 0, 2, true, 0, 0, 0xB0},
        {"left edge", -35 * 64, 0, 1, true, -35, 0, 0x82},
        {"right edge", 35 * 64 + 63, 5 * 64, 3, true, 35, 5, 0x82},
        {"top row", 0, 22 * 64, 2, true, 0, 22, 0xB0},
        {"3000 to the right", 3000, 0, 2, false, 46, 0, 0},
        {"just past the left", -36 * 64, 0, 2, false, -36, 0, 0},
        {"row 23", 0, 23 * 64, 2, false, 0, 23, 0},
        {"row -23", 0, -23 * 64, 2, false, 0, -23, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame is filled anew for each case, because a refused point is proved by counting
        // that no pixel of the whole frame has changed.
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
        ship.ShowRadarBlip(c.x, c.y, c.kind);
        if (!c.shown) {
            EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched), FrameSize);
            continue;
        }
        for (int32_t dc = 0; dc <= 1; ++dc) {
            // A point is two by two pixels and extends to the right and downward from its own
            // column and row.
            for (int32_t dr = 0; dr <= 1; ++dr) EXPECT_EQ(Px(cx + c.col + dc, cy + c.row - dr), c.colour);
        }
        EXPECT_EQ(Px(cx + c.col, cy + c.row + 1), Untouched);
    }
    // The grid: offsets that are multiples of 16 in a darker colour.
    ship.ShowRadarBlip(15 * 64, 5 * 64, 0);
    // With kind 0 the colour is chosen pixel by pixel. The point at (15, 5) also covers column 16,
    // a multiple of 16, so its right half is darker than its left half.
    EXPECT_EQ(Px(cx + 15, cy + 5), 0x8A);
    EXPECT_EQ(Px(cx + 16, cy + 5), 0x89);
    EXPECT_EQ(Px(cx + 15, cy + 4), 0x8A);
    ship.ShowRadarBlip(-17 * 64, -16 * 64, 0);
    // Multiples are found on the negative side too: row -16 darkens the pixel at column -17,
    // column -16 darkens the one at row -17, and (-17, -17) keeps the lighter colour.
    EXPECT_EQ(Px(cx - 17, cy - 16), 0x89);
    EXPECT_EQ(Px(cx - 16, cy - 17), 0x89);
    EXPECT_EQ(Px(cx - 17, cy - 17), 0x8A);
    // Clearing stays inside the plotting area.
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
    ship.ClearRadar();
    // The cleared area is columns -35 to 35 and rows -23 to 22. The next pixel beyond each of the
    // four sides must keep its value.
    EXPECT_NE(Px(cx - 35, cy - 23), Untouched);
    EXPECT_NE(Px(cx + 35, cy + 22), Untouched);
    EXPECT_EQ(Px(cx - 36, cy), Untouched);
    EXPECT_EQ(Px(cx + 36, cy), Untouched);
    EXPECT_EQ(Px(cx, cy + 23), Untouched);
    EXPECT_EQ(Px(cx, cy - 24), Untouched);
}

TEST_F(PanelTest, TheDialRunsClockwiseFromStraightUp) {
    const struct {
        int32_t p, dx, dy;
    } spots[] = {{0, 0, 12},  {1, 5, 12},   {2, 9, 9},    {3, 12, 5},  {4, 12, 0},  {5, 12, -5},
                 {7, 5, -12}, {8, 0, -12},  {10, -9, -9}, {12, -12, 0}, {14, -9, 9}, {15, -5, 12}};
    for (const auto& s : spots) {
        SCOPED_TRACE(s.p);
        // 99 is no valid offset, so an output that DialOffset failed to set would not match by
        // chance.
        int32_t dx = 99, dy = 99;
        ShipPanel::DialOffset(s.p, dx, dy);
        EXPECT_EQ(dx, s.dx);
        EXPECT_EQ(dy, s.dy);
    }
    const int32_t cx = ship.dial.x, cy = ship.dial.y;
    ship.ResetDial();
    EXPECT_EQ(Px(cx, cy + 12), 0x40);
    EXPECT_EQ(Px(cx + 12, cy), 0x22);
    const struct {
        // A full turn is 1024 units and a dial step is 64: 256 / 64 = 4. Whole turns drop out, so
        // 1088 gives 1, -64 wraps to 15, and 0x7FFFFFFF leaves 1023, which is also 15.
        int32_t angle, p, dx, dy;
    } headings[] = {{256, 4, 12, 0}, {1024 + 64, 1, 5, 12}, {-64, 15, -5, 12}, {0x7FFFFFFF, 15, -5, 12}};
    int32_t before = 0;
    for (const auto& h : headings) {
        SCOPED_TRACE(h.angle);
        int32_t bx, by;
        ShipPanel::DialOffset(before, bx, by);
        ship.ShowHeading(h.angle);
        EXPECT_EQ(ship.dial.lit, h.p);
        // The last two headings share position 15. The spot then stays lit, so the old place is
        // expected to be dark only if the position has changed.
        if (h.p != before) {
            EXPECT_EQ(Px(cx + bx, cy + by), 0x22);
        }
        EXPECT_EQ(Px(cx + h.dx, cy + h.dy), 0x40);
        // A lit spot is shaded: its centre is 0x40, the pixels to the right and below are 0x45,
        // and the one at the upper left is 0x4A.
        EXPECT_EQ(Px(cx + h.dx + 1, cy + h.dy), 0x45);
        EXPECT_EQ(Px(cx + h.dx, cy + h.dy - 1), 0x45);
        EXPECT_EQ(Px(cx + h.dx - 1, cy + h.dy + 1), 0x4A);
        before = h.p;
    }
}

TEST_F(PanelTest, AMissingPictureIsThePanicOfItsPanel) {
    // A missing key fails in DrawBackground already, not when the key is first shown. The line
    // number separates the two pictures of the ship panel.
    const struct {
        const char* what;
        std::vector<std::string> missing;
        bool shipPanel;
        const char* source;
        int line;
    } cases[] = {
        {"walking background", {"bgrwalk.pmp"}, false, "GAMESRC\\ROBOPAN", 61},
        {"a key", {"greenkey.pmp"}, false, "GAMESRC\\ROBOPAN", 61},
        {"upper strip of the ship", {"bgrupper.pmp"}, true, "GAMESRC\\SHIPPAN", 358},
        {"ship background", {"bgrship.pmp"}, true, "GAMESRC\\SHIPPAN", 366},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path() / "system");
        PutPictures(c.missing);
        // New panels are made for each case, so none of them carries state over from a draw that
        // ended in a panic.
        RobotPanel r;
        ShipPanel s;
        try {
            if (c.shipPanel)
                s.DrawBackground();
            else
                r.DrawBackground();
            ADD_FAILURE() << "no panic";
        } catch (const panic& p) {
            EXPECT_EQ(p.Condition(), "!in");
            EXPECT_EQ(p.Source(), c.source);
            EXPECT_EQ(p.Line(), c.line);
        }
    }
    // A file that is no panel picture is a reading error, not a crash.
    std::filesystem::remove_all(dir.path() / "system");
    PutPictures();
    WriteText((dir.path() / "system" / "ctrlpan" / "bgrwalk.pmp").string(), "junk");
    EXPECT_THROW(robot.DrawBackground(), xmsg);
}

TEST_F(PanelTest, BackgroundsKeysAndPicturesLandWhereTheyBelong) {
    PutPictures();
    robot.DrawBackground();
    EXPECT_EQ(Px(0, 0), 22);
    EXPECT_EQ(Px(319, 39), 22);
    // The upper strip is 11 pixels high and ends at the top row, so it starts at 240 - 11 = 229.
    EXPECT_EQ(Px(0, 229), 21);
    EXPECT_EQ(Px(319, 239), 21);
    EXPECT_EQ(Px(100, 120), Untouched);
    EXPECT_EQ(TextColor(), 0x47);
    EXPECT_EQ(TextBackground(), 0);
    // The keys are bits: 1 is red and 4 is blue. Bit 2, for green, is left out.
    robot.ShowKeys(1 | 4);
    EXPECT_EQ(Px(218, 24), 31);
    EXPECT_EQ(Px(218, 16), 22);  // green not held: the background stays
    EXPECT_EQ(Px(218, 8), 33);
    PixMap weapon(4, 3);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 3; ++y) weapon.At(x, y) = 77;
    robot.ShowWeapon(&weapon);
    robot.ShowThrowWeapon(&weapon);
    // A null weapon draws nothing, so the picture from the call before is still there in the
    // checks below.
    robot.ShowWeapon(nullptr);
    EXPECT_EQ(Px(15, 16), 77);
    EXPECT_EQ(Px(18, 18), 77);
    EXPECT_EQ(Px(67, 16), 77);
    ship.DrawBackground();
    EXPECT_EQ(Px(0, 59), 23);
    ship.ShowThrowWeapon(&weapon);
    EXPECT_EQ(Px(216, 30), 77);
}

TEST_F(PanelTest, TheMessageLineErasesTheWholePreviousMessageAndClearsAfter30Ticks) {
    robot.ShowMessage("Needs Green key, go back");
    EXPECT_EQ(CellText(30, 231, 24), "Needs Green key, go back");
    robot.ShowMessage("Pistol");
    EXPECT_EQ(CellText(30, 231, 24), "Pistol                  ");
    // The erasing covers the 24 cells of the old message and no more; x 222 is where a 25th cell
    // would begin.
    EXPECT_EQ(Px(30 + 8 * 24, 231), Untouched);
    // Text is drawn as it stands, and no further than the frame's edge.
    robot.ShowMessage("%s%n 100% ");
    EXPECT_EQ(CellText(30, 231, 9), "%s%n 100%");
    robot.ShowMessage(std::string(80, 'x').c_str());
    // From x 30 there are 290 pixels to the right edge, room for 36 whole cells of 8. The rest of
    // the 80 characters is dropped.
    EXPECT_EQ(CellText(30, 231, 36), std::string(36, 'x'));
    robot.ShowMessage("Key red");
    for (int i = 0; i < 29; ++i) robot.Tick();
    EXPECT_EQ(CellText(30, 231, 7), "Key red");
    robot.Tick();
    EXPECT_EQ(CellText(30, 231, 36), std::string(36, ' '));
    EXPECT_EQ(robot.messageTimer, 0);
}

TEST_F(PanelTest, TheViewSizeCyclesAndRedrawsPanelAndValues) {
    PutPictures();
    // Being static, the counter can be used by the hook without a capture. It also outlives the
    // test, so it is set to zero separately.
    static int updates;
    updates = 0;
    TheGameInputHooks.PlayerUpdatePanel = [] { ++updates; };
    const struct {
        // An n of -1 steps to the next size and wraps from 4 to 0, while the other values of n are
        // taken as the size itself. Size 0 draws no background, but the player's values are still
        // updated once.
        int32_t from, n, to;
        bool background;
    } cases[] = {{0, -1, 1, true}, {3, -1, 4, true}, {4, -1, 0, false}, {2, 3, 3, true}, {1, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.n);
        ::SetViewSize(c.from);
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
        const int before = updates;
        robot.SetViewSize(c.n);
        EXPECT_EQ(CurrentViewSize(), c.to);
        EXPECT_EQ(updates, before + 1);
        EXPECT_EQ(Px(5, 5), c.background ? 22 : Untouched);
        EXPECT_EQ(Px(160, 120), c.background ? 0 : Untouched);
    }
}

TEST_F(PanelTest, ThePlayersHooksReachTheCurrentPanel) {
    PutPictures();
    InstallPanelHooks();
    ThePlayerPanel.UseShipPanel(true);
    EXPECT_EQ(CurrentPanel, &TheShipPanel());
    // Switching panels also sets the view size, 2 for the ship and 1 for walking, and draws the
    // background of the new panel at once.
    EXPECT_EQ(CurrentViewSize(), 2);
    EXPECT_EQ(Px(0, 0), 23);
    ThePlayerPanel.ShowFuel(100);
    EXPECT_EQ(TheShipPanel().fuel.lit, 13);  // 105 / 8
    ThePlayerPanel.UseShipPanel(false);
    EXPECT_EQ(CurrentPanel, &TheRobotPanel());
    EXPECT_EQ(CurrentViewSize(), 1);
    ThePlayerPanel.ShowHealth(64);
    EXPECT_EQ(CellText(143 - 16, 9, 3), " 64");
    TheGameInputHooks.PanelSetViewSize(-1);
    EXPECT_EQ(CurrentViewSize(), 2);
    // The plain panel shows nothing.
    UsePlainPanel();
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
    ThePlayerPanel.ShowHealth(64);
    ThePlayerPanel.ShowMessage("x");
    TheGameInputHooks.PanelDrawBackground();
    EXPECT_EQ(std::count(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched), FrameSize);
}

}  // namespace
