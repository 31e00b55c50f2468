// Wall tests of a move: the swept test of the mover's square along the path
// against a wall grown by half the mover's width (a rectangle for walls
// along an axis, a hexagon for diagonal ones), the overlap test of the
// square at the end point, and what a face crossing means.
#include <algorithm>
#include <cmath>

#include "engine/blockmap/pline.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "foundation/vline.h"

namespace movement {

namespace {

PLine& L = Line;

int32_t Trunc(float v) { return static_cast<int32_t>(std::clamp(v, -2147483520.0f, 2147483520.0f)); }

// The grown shape's bounding box.
struct Box {
    float left, bottom, right, top;
};

Box Grown(const WallLine& wl, float h) {
    return {wl.x1 - h, std::min(wl.z1, wl.z2) - h, wl.x2 + h, std::max(wl.z1, wl.z2) + h};
}

bool PathMeets(const Box& b) {
    return BoxesOverlap(Trunc(L.minX), Trunc(L.minZ), Trunc(L.maxX), Trunc(L.maxZ), Trunc(b.left), Trunc(b.bottom),
                        Trunc(b.right), Trunc(b.top));
}

// A sub-map + 1 that the map has, else 0 (no portal).
int ExistingTarget(int t) {
    if (t <= 0) return 0;
    return CurrentMap && t - 1 < CurrentMap->Count() ? t : 0;
}

// What a face crossing at (x, z) means: passing a portal or an opening, or
// a blocking hit.
void RecordWallHit(const WallLine& wl, float x, float z, int side, int32_t angle) {
    if (L.secondPass) {
        const float d = L.Distance(x, z);
        if (d < L.best) L.crossings.Add({wl.wall, d, side, L.HeightAt(x, z)});
        return;
    }
    const int32_t y = L.HeightAt(x, z);
    const Wall& w = *wl.wall;
    if (w.flags & Wall::PortalParts) {
        const int t = PortalTarget(w, y);
        L.wallPortalTarget = t;
        if (t != 0) {
            // Into another sub-map the face is passed; a portal back into
            // this one is an ordinary crossing.
            if (t - 1 == L.ownSubMap) L.crossed.Add(wl);
            return;
        }
    }
    Room* front = w.GetRoom(Wall::FrontSide);
    Room* back = w.GetRoom(Wall::BackSide);
    if (front && back) {
        Room* far = side == -1 ? back : front;
        const bool actorStopped =
            (L.mover->role & Thing::Actor) && ((w.flags & Wall::NoMonsters) || (far->flags & Room::NoMonsters));
        if (!actorStopped && OpeningPassable(w, y)) {
            L.crossed.Add(wl);
            return;
        }
    }
    if (L.RecordHit(x, z, static_cast<float>(y), side, angle)) {
        L.hitWall = wl.wall;
        L.hitThing = nullptr;
    }
}

// The start lies inside the wall's grown shape: the mover is already in it
// and may walk out, so the wall is taken as crossed.
void StartInside(const WallLine& wl) {
    if (L.secondPass) return;
    if (!(wl.wall->flags & Wall::PortalParts)) {
        L.crossed.Add(wl);
        return;
    }
    const int t = PortalTarget(*wl.wall, Trunc(L.y0));
    L.wallPortalTarget = t;
    if (t == L.ownSubMap + 1) L.crossed.Add(wl);
}

// Faces x = c (angle 256) and z = c (angle 0) between lo and hi.
bool CrossAtX(const WallLine& wl, float c, float lo, float hi, int side) {
    float z;
    if (!L.CrossesX(c, lo, hi, z)) return false;
    RecordWallHit(wl, c, z, side, 256);
    return true;
}

bool CrossAtZ(const WallLine& wl, float c, float lo, float hi, int side) {
    float x;
    if (!L.CrossesZ(c, lo, hi, x)) return false;
    RecordWallHit(wl, x, c, side, 0);
    return true;
}

// A long face of a diagonal wall from (ax, az) to (bx, bz). A path parallel
// to it never crosses it; the face is skipped.
bool CrossLong(const WallLine& wl, float ax, float az, float bx, float bz, int side) {
    const float sf = (bz - az) / (bx - ax);
    float x, z;
    if (L.dx == 0) {
        x = L.x0;
        z = az + (x - ax) * sf;
    } else {
        const float sp = L.dz / L.dx;
        if (std::fabs(sp - sf) < 1e-7f) return false;
        x = (az - L.z0 + sp * L.x0 - sf * ax) / (sp - sf);
        z = L.z0 + (x - L.x0) * sp;
    }
    if (!InSegmentRange(ax, az, bx, bz, x, z) || !L.InExtent(x, z)) return false;
    RecordWallHit(wl, x, z, side, wl.angle);
    return true;
}

void SweptAxis(const WallLine& wl) {
    const float h = static_cast<float>(L.h);
    const Box b = Grown(wl, h);
    if (!PathMeets(b)) return;
    const int code = Outcode(L.x0, L.z0, b.left, b.bottom, b.right, b.top);
    if (code == 0) {
        StartInside(wl);
        return;
    }
    if ((code & 1) && CrossAtZ(wl, b.bottom, b.left, b.right, +1)) return;
    if ((code & 2) && CrossAtX(wl, b.right, b.bottom, b.top, +1)) return;
    if ((code & 4) && CrossAtZ(wl, b.top, b.left, b.right, -1)) return;
    if ((code & 8)) CrossAtX(wl, b.left, b.bottom, b.top, -1);
}

// The six faces of a grown diagonal wall.
enum Face : uint8_t { B, R, T, Lf, P, Q, End };
struct FaceStep {
    Face face;
    int8_t side;  // 0: the cap's own side, or the start's side of a long face
};
using FaceOrder = std::array<FaceStep, 4>;

// Face orders by the start's outcode (1, 3, 2, 6, 4, 12, 8, 9).
const FaceOrder* OrderFor(int code, bool rising) {
    static const FaceOrder risingOrders[8] = {
        {{{B, 0}, {P, 0}, {End, 0}, {End, 0}}},    // 1
        {{{P, 1}, {B, 0}, {R, 0}, {End, 0}}},      // 3
        {{{R, 0}, {P, 0}, {End, 0}, {End, 0}}},    // 2
        {{{R, 0}, {T, 0}, {P, 0}, {Q, 0}}},        // 6
        {{{T, 0}, {Q, 0}, {End, 0}, {End, 0}}},    // 4
        {{{Q, -1}, {T, 0}, {Lf, 0}, {End, 0}}},    // 12
        {{{Lf, 0}, {Q, 0}, {End, 0}, {End, 0}}},   // 8
        {{{B, 0}, {Lf, 0}, {P, 0}, {Q, 0}}},       // 9
    };
    static const FaceOrder fallingOrders[8] = {
        {{{B, 0}, {Q, 0}, {End, 0}, {End, 0}}},    // 1
        {{{B, 0}, {R, 0}, {P, 0}, {Q, 0}}},        // 3
        {{{R, 0}, {P, 0}, {End, 0}, {End, 0}}},    // 2
        {{{P, -1}, {R, 0}, {T, 0}, {End, 0}}},     // 6
        {{{T, 0}, {P, 0}, {End, 0}, {End, 0}}},    // 4
        {{{T, 0}, {Lf, 0}, {P, 0}, {Q, 0}}},       // 12
        {{{Lf, 0}, {Q, 0}, {End, 0}, {End, 0}}},   // 8
        {{{Q, 1}, {B, 0}, {Lf, 0}, {End, 0}}},     // 9
    };
    int i;
    switch (code) {
        case 1: i = 0; break;
        case 3: i = 1; break;
        case 2: i = 2; break;
        case 6: i = 3; break;
        case 4: i = 4; break;
        case 12: i = 5; break;
        case 8: i = 6; break;
        case 9: i = 7; break;
        default: return nullptr;
    }
    return rising ? &risingOrders[i] : &fallingOrders[i];
}

struct Hexagon {
    // Long faces P and Q.
    float px1, pz1, px2, pz2, qx1, qz1, qx2, qz2;
    // The low-z and high-z ends.
    float lowX, lowZ, highX, highZ;
};

Hexagon HexagonOf(const WallLine& wl, float h) {
    Hexagon g{};
    if (wl.kind == WallLine::Rising) {
        g = {wl.x1 + h, wl.z1 - h, wl.x2 + h, wl.z2 - h, wl.x1 - h, wl.z1 + h, wl.x2 - h, wl.z2 + h,
             wl.x1,     wl.z1,     wl.x2,     wl.z2};
    } else {
        g = {wl.x1 + h, wl.z1 + h, wl.x2 + h, wl.z2 + h, wl.x1 - h, wl.z1 - h, wl.x2 - h, wl.z2 - h,
             wl.x2,     wl.z2,     wl.x1,     wl.z1};
    }
    return g;
}

bool TryFace(const WallLine& wl, const Hexagon& g, Face f, int side, float h) {
    switch (f) {
        case B: return CrossAtZ(wl, g.lowZ - h, g.lowX - h, g.lowX + h, side ? side : +1);
        case R: return CrossAtX(wl, wl.x2 + h, wl.z2 - h, wl.z2 + h, side ? side : +1);
        case T: return CrossAtZ(wl, g.highZ + h, g.highX - h, g.highX + h, side ? side : -1);
        case Lf: return CrossAtX(wl, wl.x1 - h, wl.z1 - h, wl.z1 + h, side ? side : -1);
        case P:
            return CrossLong(wl, g.px1, g.pz1, g.px2, g.pz2,
                             side ? side : PointSide(g.px1, g.pz1, g.px2, g.pz2, L.x0, L.z0));
        case Q:
            return CrossLong(wl, g.qx1, g.qz1, g.qx2, g.qz2,
                             side ? side : PointSide(g.qx1, g.qz1, g.qx2, g.qz2, L.x0, L.z0));
        case End: break;
    }
    return false;
}

void SweptDiagonal(const WallLine& wl) {
    const float h = static_cast<float>(L.h);
    const Box b = Grown(wl, h);
    if (!PathMeets(b)) return;
    const Hexagon g = HexagonOf(wl, h);
    const int code = Outcode(L.x0, L.z0, b.left, b.bottom, b.right, b.top);
    if (code == 0) {
        const int sp = PointSide(g.px1, g.pz1, g.px2, g.pz2, L.x0, L.z0);
        const int sq = PointSide(g.qx1, g.qz1, g.qx2, g.qz2, L.x0, L.z0);
        if (sp != sq) {
            StartInside(wl);
            return;
        }
        TryFace(wl, g, P, sp, h);
        TryFace(wl, g, Q, sq, h);
        return;
    }
    const FaceOrder* order = OrderFor(code, wl.kind == WallLine::Rising);
    if (!order) return;
    for (const FaceStep& s : *order) {
        if (s.face == End) break;
        if (TryFace(wl, g, s.face, s.side, h)) return;
    }
}

}  // namespace

int PortalTarget(const Wall& w, int32_t y) {
    Room* front = w.GetRoom(Wall::FrontSide);
    Room* back = w.GetRoom(Wall::BackSide);
    bool open = false;
    if (w.flags & Wall::PortalMiddle) {
        const Room* r = front ? front : back;
        open = r && r->floorHeight < y && y < r->ceilingHeight;
    } else if (w.flags & (Wall::PortalUpper | Wall::PortalLower)) {
        // Both rooms are needed to tell the gap; without them it is closed.
        if (front && back) {
            const bool upper = w.flags & Wall::PortalUpper;
            const int32_t a = upper ? front->ceilingHeight : front->floorHeight;
            const int32_t b = upper ? back->ceilingHeight : back->floorHeight;
            const int32_t lo = std::min(a, b), hi = std::max(a, b);
            open = y >= lo && y <= hi && int64_t(hi) - lo >= L.height;
        }
    }
    return open ? ExistingTarget(w.PortalTarget() + 1) : 0;
}

bool OpeningPassable(const Wall& w, int32_t y) {
    const Room* front = w.GetRoom(Wall::FrontSide);
    const Room* back = w.GetRoom(Wall::BackSide);
    if (!front || !back) return false;
    const int32_t floor = std::max(front->floorHeight, back->floorHeight);
    const int32_t ceiling = std::min(front->ceilingHeight, back->ceilingHeight);
    return y >= floor && y <= ceiling && int64_t(ceiling) - floor >= L.height;
}

void SweptWallTest(const WallLine& wl) {
    if (wl.kind == WallLine::AlongZ || wl.kind == WallLine::AlongX)
        SweptAxis(wl);
    else
        SweptDiagonal(wl);
}

bool Overlaps(const WallLine& wl, float x, float z) {
    const float h = static_cast<float>(L.h);
    const Box b = Grown(wl, h);
    if (Outcode(x, z, b.left, b.bottom, b.right, b.top) != 0) return false;
    if (wl.kind == WallLine::AlongZ || wl.kind == WallLine::AlongX) return true;
    const Hexagon g = HexagonOf(wl, h);
    return PointSide(g.px1, g.pz1, g.px2, g.pz2, x, z) != PointSide(g.qx1, g.qz1, g.qx2, g.qz2, x, z);
}

void OverlapWallTest(const WallLine& wl) {
    if (Overlaps(wl, L.x1, L.z1)) L.overlapped.Add(wl);
}

}  // namespace movement
