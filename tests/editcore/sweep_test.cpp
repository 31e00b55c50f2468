// A camera swept over generated maps whose walls share their ends three to
// six at a time (jittered lattices of polygonal rooms, pillars and steps):
// every pose sees a closed world, so every pixel of the view window must be
// drawn. A column left undrawn at a shared end shows in the sentinel-filled
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editcore/bspbuild.h"
#include "editcore/mapgen.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "engine/render/fixture.h"

namespace {

class CameraSweep : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        InstallRenderer();
        ResetGameState();
    }
    void TearDown() override {
        map.reset();
        ResetGameState();
        RenderTest::TearDown();
    }

    // Sub-map 0 of a fresh map: lattice `seed`, compiled, every wall part
    // and every floor and ceiling with a picture.
    void Build(uint32_t seed) {
        map.reset();
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        cells = mapgen::Jittered(8, 256, seed);
        BuildBSPTree(*CurrentBSPTree, *CurrentWalls);
        for (Wall* wall : *CurrentWalls) {
            auto* w = static_cast<StdWall*>(wall);
            Poly* pic = &wallPics[CurrentWalls->Find(wall) % 4];
            w->lower = w->upper = pic;
            w->middle = (!w->front || !w->back) ? pic : nullptr;
            if (w->middle)
                w->flags |= Wall::DrawMiddle;
            else
                w->flags &= ~uint32_t(Wall::DrawMiddle);
        }
        for (Room* r : *CurrentRooms) {
            r->floorTexture = &floorPic;
            r->ceilingTexture = &ceilingPic;
        }
    }

    std::unique_ptr<GameMap> map;
    std::vector<mapgen::Cell> cells;
    Poly floorPic{50}, ceilingPic{60};
    Poly wallPics[4] = {Poly(10), Poly(20), Poly(30), Poly(40)};
};

// A camera pose: position and eye height in 16.16, view angle, pitch.
struct Pose {
    int32_t x, z, y, angle, pitch;
};

// Whether (x, z) lies inside the cell at least `margin` units from each of
// its edges, so that no wall comes nearer than the near plane.
bool InsideBy(const mapgen::Cell& c, double x, double z, double margin) {
    const size_t n = c.corners.size();
    double cx = 0, cz = 0;
    for (auto [px, pz] : c.corners) cx += px, cz += pz;
    cx /= double(n), cz /= double(n);
    for (size_t i = 0; i < n; ++i) {
        auto [ax, az] = c.corners[i];
        auto [bx, bz] = c.corners[(i + 1) % n];
        const double ex = bx - ax, ez = bz - az, len = std::sqrt(ex * ex + ez * ez);
        const double side = (ex * (z - az) - ez * (x - ax)) / len;
        const double centre = (ex * (cz - az) - ez * (cx - ax)) / len;
        if (side * centre <= 0 || std::abs(side) < margin) return false;
    }
    return true;
}

// The columns of the view window with a pixel left undrawn at pose p.
std::vector<int32_t> GapColumns(const Pose& p) {
    SetCamera(TheCamera, p.x, p.z, p.y, p.angle, p.pitch);
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    TheFrameRenderer.Draw();
    std::vector<int32_t> columns;
    for (int32_t col = ViewWindow.left; col <= ViewWindow.right; ++col)
        for (int32_t r = ViewWindow.bottom; r <= ViewWindow.top; ++r)
            if (FrameBuffer[size_t(r) * FrameWidth + size_t(col)] == Sentinel) {
                columns.push_back(col);
                break;
            }
    return columns;
}

std::string Describe(uint32_t seed, const Pose& p, const std::vector<int32_t>& columns) {
    std::string s = "map " + std::to_string(seed) + " eye " + std::to_string(p.x) + "," + std::to_string(p.z) + "," +
                    std::to_string(p.y) + " angle " + std::to_string(p.angle) + " pitch " + std::to_string(p.pitch) +
                    ": column";
    for (int32_t col : columns) s += " " + std::to_string(col);
    return s;
}

// Draws `poses` random poses well inside the cells of the built map, from
// the generator `state`; calls gap(pose, columns) for each frame with a gap.
// Answers the number of frames drawn.
template <typename Gap>
uint32_t SweepPoses(const std::vector<mapgen::Cell>& cells, uint32_t& state, uint32_t poses, Gap gap) {
    auto next = [&state](uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    uint32_t frames = 0;
    for (uint32_t i = 0; i < poses;) {
        const mapgen::Cell& c = cells[next(uint32_t(cells.size()))];
        // A random point of the cell's box; kept when well inside.
        int32_t lx = INT32_MAX, hx = INT32_MIN, lz = INT32_MAX, hz = INT32_MIN;
        for (auto [px, pz] : c.corners) lx = std::min(lx, px), hx = std::max(hx, px), lz = std::min(lz, pz), hz = std::max(hz, pz);
        const int32_t x = lx * 16 + int32_t(next(uint32_t(hx - lx) * 16 + 1));
        const int32_t z = lz * 16 + int32_t(next(uint32_t(hz - lz) * 16 + 1));
        if (!InsideBy(c, x / 16.0, z / 16.0, 24)) continue;
        ++i;
        // Between floor and ceiling, looking anywhere, a little up or down.
        const int32_t lo = c.room->floorHeight + 8, hi = c.room->ceilingHeight - 8;
        const Pose p{x << 12, z << 12, (lo << 16) + int32_t(next(uint32_t(hi - lo) << 16)), int32_t(next(1024)),
                     int32_t(next(61)) - 30};
        const std::vector<int32_t> columns = GapColumns(p);
        ++frames;
        if (!columns.empty()) gap(p, columns);
    }
    return frames;
}

TEST_F(CameraSweep, EveryColumnIsDrawnWhereWallsShareTheirEnds) {
    uint32_t state = 12345;
    constexpr uint32_t Maps = 12, PosesPerMap = 800;
    uint32_t frames = 0, gapFrames = 0;
    std::string firstGaps;
    for (uint32_t seed = 1; seed <= Maps; ++seed) {
        Build(seed);
        frames += SweepPoses(cells, state, PosesPerMap, [&](const Pose& p, const std::vector<int32_t>& columns) {
            if (++gapFrames <= 5) firstGaps += "\n  " + Describe(seed, p, columns);
        });
    }
    EXPECT_EQ(gapFrames, 0u) << "frames with undrawn pixels of " << frames << ":" << firstGaps;
}

// Frames a wide sweep found with a gap, each with what left it.
TEST_F(CameraSweep, FramesThatLeftAColumnOpen) {
    struct Case {
        const char* name;
        uint32_t seed;
        Pose pose;
    };
    const Case cases[] = {
        // A cut piece whose truncated end lies beyond the splitter that cut
        // its wall: nearer there than a solid wall the walk gave before it.
        {"late overhang, nearer than a solid wall", 1045, {80650240, 119578624, 1569465, 906, -14}},
        {"late overhang of a step", 1595, {63131648, 51908608, 10389988, 323, -24}},
        // A one-unit cut piece given first, its end beyond a splitter: it
        // closed a column the walls behind it share with it.
        {"early overhang closing a shared column", 1058, {111325184, 107585536, 7086297, 985, 11}},
        {"overhangs on both sides of one splitter", 1784, {40542208, 109174784, 568192, 91, -27}},
        // A wall's end put on the front of a splitter by the 16.16 slope,
        // though it lies behind the exact line.
        {"end sided by the rounded slope", 1786, {27668480, 74944512, 1851666, 874, 13}},
        {"overhang over four columns", 1187, {92295168, 28323840, 1191325, 210, -11}},
        {"late overhang across a far splitter", 1389, {5795840, 87621632, 11850369, 70, -9}},
        // The first column's ray passes a hair left of three walls' shared
        // end, where their lines' order is the reverse of theirs.
        {"ray beside a shared end", 1402, {63266816, 65806336, 1225228, 522, -29}},
        // A wall of no length the lattice made where two corners met: the
        // walk took every eye to be in front of it.
        {"splitter of no length", 2410, {125603840, 60948480, 2993329, 750, -17}},
        {"splitter of no length, wide", 2410, {126283776, 11317248, 1537592, 530, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.seed);
        const std::vector<int32_t> columns = GapColumns(c.pose);
        EXPECT_TRUE(columns.empty()) << Describe(c.seed, c.pose, columns);
    }
}

// The same over many more maps, for a search by hand:
// WR_SWEEP="first last poses" sweeps maps first..last with that many poses
// each, every map from its own generator state, and lists every gap.
TEST_F(CameraSweep, DISABLED_Wide) {
    const char* spec = std::getenv("WR_SWEEP");
    uint32_t first = 100, last = 109, poses = 1000;
    if (spec) std::sscanf(spec, "%u %u %u", &first, &last, &poses);
    uint32_t frames = 0, gapFrames = 0;
    for (uint32_t seed = first; seed <= last; ++seed) {
        Build(seed);
        uint32_t state = seed * 2654435761u;
        frames += SweepPoses(cells, state, poses, [&](const Pose& p, const std::vector<int32_t>& columns) {
            ++gapFrames;
            std::printf("GAP %s\n", Describe(seed, p, columns).c_str());
            std::fflush(stdout);
        });
    }
    std::printf("SWEPT %u frames, %u with gaps\n", frames, gapFrames);
    EXPECT_EQ(gapFrames, 0u);
}

}  // namespace
