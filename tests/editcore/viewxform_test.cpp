/*
 * Checks the mapping between map units and window pixels and the features built on it: zoom
 * fitting, the dot grid, snapping to the grid and to wall ends, the fitted bounds, and the
 * switching of tools. One zoom step is a factor of two, so a map unit covers 2^zoom pixels. The
 * case tables carry names that SCOPED_TRACE adds to a failure message. Tests that need walls
 * create them through the EditWorld fixture; the others work on plain values. SnapToGrid reads the
 * shared GridLevel, so a test that changes it has to put it back.
 */
#include "editcore/viewxform.h"

#include "editcore/basetool.h"
#include "editcore/editworld.h"

namespace {

TEST(FitZoom, PowersOfTwoAndClamps) {
    struct Case {
        const char* name;
        int32_t a, b, zoom;
    };
    // The result counts the doublings of the smaller extent until it reaches the larger one,
    // positive when a is larger and negative when b is. 450 against 100 gives 3, since 100 * 4 =
    // 400 falls short and 100 * 8 = 800 does not. 400 against 200 is met exactly by one doubling,
    // while 401 needs a second.
    const Case cases[] = {
        {"small map in a wide window", 450, 100, 3},
        {"tall map in a short window", 300, 1400, -3},
        {"equal extents", 300, 300, 0},
        {"exactly twice", 400, 200, 1},
        {"just over twice", 401, 200, 2},
        {"tiny map clamps to 10", 1000, 1, 10},
        {"huge map clamps to -10", 1, 1000, -10},
        {"empty window", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitZoom(c.a, c.b), c.zoom);
    }
}

TEST(ViewTransform, SetZoomIsRelativeOrAbsoluteAndClamped) {
    ViewTransform v;
    v.SetZoom(3, false);
    v.SetZoom(2, false);
    EXPECT_EQ(v.Zoom(), 5);
    // 5 + 9 would be 14, so the sum is held at 10; at the lower limit a further -1 likewise
    // changes nothing.
    v.SetZoom(9, false);
    EXPECT_EQ(v.Zoom(), 10);
    v.SetZoom(-40, true);
    EXPECT_EQ(v.Zoom(), -10);
    v.SetZoom(-1, false);
    EXPECT_EQ(v.Zoom(), -10);
}

TEST(ViewTransform, CentreAndRoundingOfTheIsotropicMapping) {
    ViewTransform v;  // 450 x 300, scrolled to the origin
    EXPECT_EQ(v.Centre(), (MapPoint{0, 0}));
    EXPECT_EQ(v.ToMap(225, 150), (MapPoint{0, 0}));
    EXPECT_EQ(v.ToMap(235, 140), (MapPoint{10, 10}));  // z grows upward
    // The vertical scroll runs against z: 50 less than ScrollOffset puts the centre at z = +50.
    v.ScrollTo(ScrollOffset + 100, ScrollOffset - 50);
    EXPECT_EQ(v.Centre(), (MapPoint{100, 50}));
    EXPECT_EQ(v.ToMap(225, 150), (MapPoint{100, 50}));

    struct Case {
        const char* name;
        int zoom, x, z;     // map point
        int dx, dy;         // its pixel
    };
    // Halfway values round upward on both axes (pixel y grows downward).
    const Case toDevice[] = {
        {"zoom -1, +half", -1, 1, 0, 226, 150},
        {"zoom -1, -half", -1, -1, 0, 225, 150},
        {"zoom -1, z +half", -1, 0, 1, 225, 150},
        {"zoom -1, z -half", -1, 0, -1, 225, 151},
        {"zoom -3, 3/8 down", -3, 3, 0, 225, 150},
        {"zoom -3, 5/8 up", -3, 5, 0, 226, 150},
        {"zoom 2", 2, 3, -2, 237, 158},
    };
    v.ScrollTo(ScrollOffset, ScrollOffset);
    for (const Case& c : toDevice) {
        SCOPED_TRACE(c.name);
        v.SetZoom(c.zoom, true);
        int dx = 0, dy = 0;
        // At zoom -1 a unit is half a pixel: x = 1 falls on 225.5 and gives 226, x = -1 falls on
        // 224.5 and gives 225. z is subtracted from the middle row, so z = -1 falls on 150.5 and
        // gives 151.
        v.ToDevice(c.x, c.z, dx, dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    v.SetZoom(1, true);
    // A pixel is half a unit here, and halves go to the larger map coordinate: row 149 is z = +1/2
    // and gives 1, row 151 is z = -1/2 and gives 0.
    EXPECT_EQ(v.ToMap(226, 150), (MapPoint{1, 0}));   // +1/2 up
    EXPECT_EQ(v.ToMap(224, 150), (MapPoint{0, 0}));   // -1/2 up
    EXPECT_EQ(v.ToMap(225, 149), (MapPoint{0, 1}));
    EXPECT_EQ(v.ToMap(225, 151), (MapPoint{0, 0}));
}

TEST(ViewTransform, RoundTripAtEveryZoom) {
    ViewTransform v;
    v.SetClientSize(451, 300);
    v.ScrollTo(ScrollOffset + 1234, ScrollOffset + 777);
    for (int zoom = MinZoom; zoom <= MaxZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        v.SetZoom(zoom, true);
        for (int dx : {0, 1, 225, 226, 450})
            for (int dy : {0, 1, 149, 150, 299}) {
                const MapPoint m = v.ToMap(dx, dy);
                int bx = 0, by = 0;
                v.ToDevice(m.x, m.z, bx, by);
                if (zoom <= 0) {  // every pixel is a whole number of units
                    EXPECT_EQ(bx, dx);
                    EXPECT_EQ(by, dy);
                } else {  // every unit is whole pixels: the pixel's unit maps back to it
                    const MapPoint again = v.ToMap(bx, by);
                    EXPECT_EQ(again, m);
                    // Rounding to the nearest unit moves a point by at most half a unit, which is
                    // 2^(zoom - 1) pixels: 1 at zoom 1, 512 at zoom 10.
                    EXPECT_LE(std::abs(bx - dx), 1 << (zoom - 1));
                    EXPECT_LE(std::abs(by - dy), 1 << (zoom - 1));
                }
            }
    }
}

TEST(GridFor, SpacingColourAndExtentByZoom) {
    struct Case {
        const char* name;
        int zoom;
        bool shown;
        int spacing;
        MapColour colour;
        int hx, hz;
    };
    // 450 x 300 centred on the origin: the top-left pixel is (-225, 150) * 2^-zoom.
    const Case cases[] = {
        {"zoom 0: blue every 64", 0, true, 64, MapBlue, 192, 128},
        {"zoom -2: blue every 64", -2, true, 64, MapBlue, 896, 576},
        {"zoom -3: magenta every 256", -3, true, 256, MapMagenta, 1792, 1024},
        {"zoom -5: magenta every 256", -5, true, 256, MapMagenta, 7168, 4608},
        {"zoom -6: no grid", -6, false, 0, MapColour{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewTransform v;
        v.SetZoom(c.zoom, true);
        const GridDots g = GridFor(v);
        EXPECT_EQ(g.shown, c.shown);
        EXPECT_EQ(g.spacing, c.spacing);
        EXPECT_EQ(g.colour, c.colour);
        // hx and hz are the half extents of the view in map units, cut down to whole spacings. At
        // zoom -2 they start as 225 * 4 = 900 and 150 * 4 = 600, which leaves 14 * 64 = 896 and 9
        // * 64 = 576.
        EXPECT_EQ(g.hx, c.hx);
        EXPECT_EQ(g.hz, c.hz);
    }
    ViewTransform off;  // the centre is rounded down to the spacing
    off.CentreOn(100, -100);
    const GridDots g = GridFor(off);
    EXPECT_EQ(g.cx, 64);
    // Rounding down means toward minus infinity: -100 becomes -128, where cutting toward zero
    // would give -64.
    EXPECT_EQ(g.cz, -128);
}

TEST(SnapToGrid, NearestMultipleHalfwayUpward) {
    struct Case {
        const char* name;
        int level, x, z;
        MapPoint snapped;
    };
    const Case cases[] = {
        {"level 5 rounds away", 5, 17, -17, {32, -32}},
        {"level 5 rounds back; -16 is halfway and goes up", 5, 15, -16, {0, 0}},
        {"level 5 halfway up", 5, 16, 48, {32, 64}},
        {"level 0 keeps the point", 0, 17, -17, {17, -17}},
        {"level 8", 8, 130, -129, {256, -256}},
    };
    // GridLevel is shared by all users of the grid, so the old value is kept and put back after
    // the loop.
    const int32_t old = GridLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLevel = c.level;
        // The spacing is 2^level. Half of it is added before rounding down: at level 5, -17 + 16 =
        // -1 goes down to -32, while -16 + 16 = 0 stays at 0.
        EXPECT_EQ(SnapToGrid(c.x, c.z), c.snapped);
    }
    GridLevel = old;
}

using WallEndTest = EditWorld;

TEST_F(WallEndTest, NearestEndWithinTheBoxOfTheZoom) {
    NewWall(0, 0, 1000, 0);
    NewWall(1000, 0, 1000, 1000);
    struct Case {
        const char* name;
        int x, z, zoom;
        MapPoint found;
    };
    // The box reaches 64 units at zoom 0 and doubles with each step out, up to 512. The last case
    // pins that limit: (0, 0) is 520 away in z and must not be found even at zoom -8. NoWallEnd in
    // both coordinates means that no end was near enough.
    const Case cases[] = {
        {"near the first end", 40, -30, 0, {0, 0}},
        {"outside the 64 box at zoom 0", 70, 0, 0, {NoWallEnd, NoWallEnd}},
        {"inside the 128 box at zoom -1", 100, 0, -1, {0, 0}},
        {"shared end, nearest wins", 990, 20, 0, {1000, 0}},
        {"box stops at 512", 600, 0, -8, {1000, 0}},
        {"beyond 512", 0, 520, -8, {NoWallEnd, NoWallEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestWallEnd(c.x, c.z, c.zoom), c.found);
    }
    EXPECT_EQ(SnapPoint(40, -30, true, 0), (MapPoint{0, 0}));
    // With no end in reach the point falls back to the grid. Comparing with SnapToGrid keeps this
    // independent of the current GridLevel.
    EXPECT_EQ(SnapPoint(70, 0, true, 0), SnapToGrid(70, 0));
    EXPECT_EQ(SnapPoint(40, -30, false, 0), SnapToGrid(40, -30));
}

TEST_F(WallEndTest, FitBoundsCoversBothEndsAndTheSquare) {
    MapRect empty = FitBounds();
    EXPECT_EQ(empty.left, -200);
    EXPECT_EQ(empty.bottom, 200);
    // The first end has the larger z, so the bounds must take the minimum and maximum over both
    // ends. In x the wall spans only 0 to 100, and the square of 200 around the origin still sets
    // left and right.
    NewWall(0, 5000, 100, -5000);  // z falls along x
    const MapRect r = FitBounds();
    EXPECT_EQ(r.left, -200);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.top, -5000);
    EXPECT_EQ(r.bottom, 5000);
    ViewTransform v;
    v.FitRect(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(v.Zoom(), -6);  // 300 * 2^6 >= 10000
    EXPECT_EQ(v.Centre(), (MapPoint{0, 0}));
}

TEST(WallViewCode, ByToolKindAndViewMode) {
    struct Case {
        const char* name;
        int kind, mode, code;
    };
    const Case cases[] = {
        {"no kind", 0, 3, 0}, {"wall", 1, 2, 1}, {"thing", 3, 0, 1}, {"event", 4, 1, 1},
        {"room mode 0", 2, 0, 2}, {"room mode 3", 2, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only kind 2 is shown to depend on the mode: mode 0 gives 2 and mode 3 gives 5.
        EXPECT_EQ(WallViewCode(c.kind, c.mode), c.code);
    }
}

TEST(ToolSet, PreviousToolSkipsTheInspectorTools) {
    struct Case {
        const char* name;
        std::vector<ToolSet::Index> steps;
        ToolSet::Index afterRestore;
    };
    using T = ToolSet;
    // The first case never selects Wall, so it also pins Wall as the tool a new ToolSet starts
    // with.
    const Case cases[] = {
        {"wall, wall inspector", {T::WallEdit}, T::Wall},
        {"wall, select, wall inspector", {T::Select, T::WallEdit}, T::Select},
        {"two inspectors in a row", {T::Thing, T::WallEdit, T::RoomEdit}, T::Thing},
        {"same tool twice", {T::Room, T::Room, T::ThingEdit}, T::Room},
        {"no inspector: back one step", {T::Room, T::Select}, T::Room},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolSet tools;
        for (T::Index i : c.steps) tools.SetTool(tools.Tool(i));
        // Tools are compared by address, so Current must return the set's own object and not an
        // equal one.
        EXPECT_EQ(&tools.Current(), &tools.Tool(c.steps.back()));
        tools.RestoreTool();
        EXPECT_EQ(&tools.Current(), &tools.Tool(c.afterRestore));
    }
    ToolSet tools;
    EXPECT_EQ(tools.ByCommand(136), &tools.Tool(T::Select));
    EXPECT_EQ(tools.ByCommand(0), nullptr);
    EXPECT_EQ(tools.Tool(T::Select).flags, 3u);
}

}  // namespace
