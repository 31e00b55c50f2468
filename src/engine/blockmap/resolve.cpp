// The end of a path: what the nearest hit means for the mover (stop, slide,
// turn), the second pass over the walls it crossed, the room it ends in,
// and keeping it between floor and ceiling.
#include <algorithm>

#include "engine/blockmap/pline.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "foundation/fixed.h"

namespace movement {

namespace {

PLine& L = Line;

int Sign(float v) { return (v > 0) - (v < 0); }

// The shorter way round a circle of 1024 steps: 10 and 1000 are 34 apart, not 990.
int32_t AngleBetween(int32_t a, int32_t b) {
    return std::min((a - b) & AngleMask, (b - a) & AngleMask);
}

// Compares signs, so a point stepped back onto the start or beyond it fails, as a sign turns to 0
// or flips.
bool DirectionKept(float x, float z) { return Sign(x - L.x0) == L.signX && Sign(z - L.z0) == L.signZ; }

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Targets are sub-map + 1: with 3 sub-maps, 3 passes and 4 becomes 0, no portal.
int ExistingTarget(int t) { return t > 0 && CurrentMap && t - 1 < CurrentMap->Count() ? t : 0; }

// Keeps the mover's centre within a room's floor and ceiling lines (whole
// units plus or minus half its height); true when it moved.
bool KeepWithin(const Room& r, bool floorOpen, bool ceilingOpen, int64_t reference) {
    MovableDecor& m = *L.mover;
    bool moved = false;
    const int64_t floorLine = (int64_t(r.floorHeight) + L.hh) * 65536;
    if (!floorOpen) {
        if (m.y == floorLine) {
            L.onGround = true;
        } else if (m.y < floorLine) {
            m.y = Saturate(floorLine);
            L.onGround = true;
            moved = true;
        }
    } else if (reference < int64_t(r.floorHeight) * 65536) {
        // An open floor does not hold the mover; the portal counts once the reference point is
        // below the floor itself, without the half height.
        L.floorPortalTarget = ExistingTarget(r.FloorPortal());
    }
    const int64_t ceilingLine = (int64_t(r.ceilingHeight) - L.hh) * 65536;
    if (!ceilingOpen) {
        if (m.y > ceilingLine) {
            m.y = Saturate(ceilingLine);
            moved = true;
        }
    } else if (reference > int64_t(r.ceilingHeight) * 65536) {
        L.floorPortalTarget = ExistingTarget(r.CeilingPortal());
    }
    return moved;
}

}  // namespace

// Turns the heading along the face, 10 steps away from it on the side the mover is on: face 0,
// side -1 and heading 100 give 10, while heading 400, which runs more against the face's
// direction, gives 502. The result is 3 when stepping back from the hit leaves no path.
int SlideHeading() {
    const int32_t old = L.heading;
    const int32_t face = L.faceAngle;
    const int32_t diff = AngleBetween(face, old);
    L.mirrorHeading = (2 * face - old) & AngleMask;
    int32_t turned;
    if (diff <= 256)
        turned = L.side == -1 ? face + 10 : face - 10;
    else
        turned = L.side == -1 ? face + 502 : face + 522;
    L.heading = turned & AngleMask;
    // One unit back along the old heading, so the mover does not end on the face itself.
    const float x = L.x1 - static_cast<float>(CosTable[old]) / 65536.0f;
    const float z = L.z1 - static_cast<float>(SinTable[old]) / 65536.0f;
    if (!DirectionKept(x, z)) {
        L.SetTarget(L.x0, L.z0, L.y0);
        return 3;
    }
    L.SetTarget(x, z, L.y1);
    return 1;
}

int SlideProjection() {
    const int32_t old = L.heading;
    const int32_t face = L.faceAngle;
    const int32_t diff = AngleBetween(face, old);
    int32_t slide;
    if (diff <= 256)
        slide = L.side == -1 ? face + 1 : face - 1;
    else
        slide = L.side == -1 ? face + 511 : face + 513;
    slide &= AngleMask;
    // Where the line through the hit point along the slide meets the line
    // through the requested target across it.
    const float a = static_cast<float>(TanTable[slide]) / 65536.0f;
    // a and b are the slopes of two perpendicular lines, so they differ in sign and a - b is not
    // 0. With a = 1, b = -1, the hit at (0, 0) and the request at (10, 0), the slide target is (5,
    // 5).
    const float b = static_cast<float>(TanTable[(slide + 256) & AngleMask]) / 65536.0f;
    float hx = L.x1, hz = L.z1;
    float sx = (a * hx + (L.requestedZ - hz) - b * L.requestedX) / (a - b);
    float sz = (sx - hx) * a + hz;
    const float c = static_cast<float>(CosTable[old]) / 65536.0f;
    const float s = static_cast<float>(SinTable[old]) / 65536.0f;
    hx -= c;
    hz -= s;
    sx -= c;
    sz -= s;
    L.restartX = hx;
    L.restartZ = hz;
    L.slideX = sx;
    L.slideZ = sz;
    L.slideHeading = slide;
    if (!DirectionKept(hx, hz)) {
        L.SetTarget(L.x0, L.z0, L.y0);
        return 3;
    }
    L.SetTarget(hx, hz, L.y1);
    return 1;
}

void RecheckCrossings() {
    L.secondPass = true;
    // These walls were passed while the path may have been longer; a nearer hit can since have cut
    // it, so each is tested again against the final path.
    const int n = L.crossed.Count();
    for (int i = 0; i < n; ++i) {
        const WallLine wl = L.crossed.items[static_cast<size_t>(i)];
        if (Overlaps(wl, L.x1, L.z1)) L.overlapped.Add(wl);
        SweptWallTest(wl);
    }
    L.secondPass = false;
}

Room* ChooseRoom() {
    // Only a portal actually crossed on the final path counts.
    L.wallPortalTarget = 0;
    const Crossing* far = nullptr;
    for (const Crossing& c : L.crossings) {
        if (c.wall->flags & Wall::PortalParts) L.wallPortalTarget = PortalTarget(*c.wall, c.y);
        // The farthest crossing is the last face passed, so the room behind it is where the path
        // ends.
        if (!far || c.distance > far->distance) far = &c;
    }
    if (!far) return nullptr;
    return far->wall->GetRoom(far->side == 1 ? Wall::FrontSide : Wall::BackSide);
}

int ResolveMove() {
    int r = 0;
    if (L.hitWall)
        r = SlideHeading();
    else if (L.hitThing)
        r = L.MoverIsPlayer() ? SlideHeading() : 2;
    // The mover stays at its start, so the crossed walls are taken over as overlapped without a
    // retest, and destination stays null.
    if (r == 3) {
        L.overlapped.Clear();
        for (const WallLine& wl : L.crossed) L.overlapped.Add(wl);
        return L.MoverIsPlayer() ? 0 : 1;
    }
    RecheckCrossings();
    L.destination = ChooseRoom();
    return r;
}

int ResolvePlayerMove() { return L.hitWall || L.hitThing ? SlideProjection() : 0; }

int FloorCeilingCheck() {
    L.floorPortalTarget = 0;
    MovableDecor& m = *L.mover;
    if (L.overlapped.Count() == 0) {
        if (!m.room) return 0;
        // A body height of 80 raises the point by 80 * 0x4000, which is 20 units in 16.16.
        int64_t reference = m.y;
        // The player's eye: a quarter of the body height above the centre.
        if (const auto* p = dynamic_cast<const Player*>(&m); p && L.MoverIsPlayer())
            reference = int64_t(m.y) + int64_t(p->BodyHeightNow()) * 0x4000;
        return KeepWithin(*m.room, m.room->FloorPortal() != 0, m.room->CeilingPortal() != 0, reference) ? 1 : 0;
    }
    bool moved = false;
    for (const WallLine& wl : L.overlapped) {
        if (wl.wall->flags & (Wall::PortalUpper | Wall::PortalLower)) continue;
        for (Wall::Side s : {Wall::FrontSide, Wall::BackSide}) {
            Room* r = wl.wall->GetRoom(s);
            if (!r) continue;
            // Both rooms hold the mover: floors 0 and 24 with half height 20 lift it to 44. The |=
            // still calls KeepWithin after an earlier room has moved it.
            moved |= KeepWithin(*r, false, false, m.y);
            r->flags |= Room::Entered;
        }
    }
    return moved ? 1 : 0;
}

}  // namespace movement
