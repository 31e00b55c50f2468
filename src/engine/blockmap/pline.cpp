/*
 * Keeps the one work record that the steps of a move share, and does the path arithmetic on it.
 * Start or Restart lays a path, after which ResetPath empties the results of the previous one; the
 * wall and thing tests then ask CrossesX and CrossesZ where the path meets a face and pass a
 * blocking point to RecordHit. An accepted hit shortens the path through SetTarget, so later tests
 * see only what remains of it. The start point stays fixed meanwhile, which keeps distances
 * comparable.
 */
#include "engine/blockmap/pline.h"

#include <algorithm>
#include <cmath>

#include "engine/game/gamestate.h"
#include "engine/objects/decoration.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "foundation/except.h"
#include "foundation/fixed.h"

MoveOutcome LastMove;
MovableDecor* ShipInReach = nullptr;
uint32_t MoveListOverflows = 0;

namespace movement {

PLine Line;

namespace {
int Sign(float v) { return (v > 0) - (v < 0); }
}  // namespace

int32_t ToFixed(float v) {
    const double f = static_cast<double>(v) * 65536.0;
    if (f >= 2147483647.0) return INT32_MAX;
    if (f <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(f);
}

void WallLine::Set(Wall* w) {
    wall = w;
    x1 = static_cast<float>(w->x1);
    z1 = static_cast<float>(w->z1);
    x2 = static_cast<float>(w->x2);
    z2 = static_cast<float>(w->z2);
    dx = x2 - x1;
    dz = z2 - z1;
    angle = w->angle & AngleMask;
    // Testing dx first makes a wall of zero length AlongZ. For diagonals the sign of dz is enough
    // because x1 <= x2 as stored.
    kind = dx == 0 ? AlongZ : dz == 0 ? AlongX : dz > 0 ? Rising : Falling;
}

// Leaves signX and signZ alone, so after a cut they still tell the direction the path began with.
void PLine::SetTarget(float x, float z, float y) {
    x1 = x;
    z1 = z;
    y1 = y;
    dx = x1 - x0;
    dz = z1 - z0;
    dy = y1 - y0;
    minX = std::min(x0, x1);
    maxX = std::max(x0, x1);
    minZ = std::min(z0, z1);
    maxZ = std::max(z0, z1);
}

void PLine::Start(MovableDecor* m, int32_t tx, int32_t tz, int32_t ty) {
    mover = m;
    x0 = static_cast<float>(m->x) / 65536.0f;
    z0 = static_cast<float>(m->z) / 65536.0f;
    y0 = static_cast<float>(m->y) / 65536.0f;
    SetTarget(static_cast<float>(tx) / 65536.0f, static_cast<float>(tz) / 65536.0f, static_cast<float>(ty) / 65536.0f);
    heading = m->heading & AngleMask;
    width = m->sprite ? m->sprite->MaxWidth() : 0;
    height = m->sprite ? m->sprite->MaxHeight() : 0;
    h = width / 2;
    hh = height / 2;
    // Kept apart because a hit overwrites x1 and z1, while SlideProjection still needs the point
    // first asked for.
    requestedX = x1;
    requestedZ = z1;
    onGround = false;
    ResetPath();
    ownSubMap = m->subMap;
    mirrorHeading = heading;
}

void PLine::Restart() {
    x0 = restartX;
    z0 = restartZ;
    // The second move is level: it starts at the height the first one reached, and SetTarget gets
    // that same height, so dy is 0.
    y0 = y1;
    SetTarget(slideX, slideZ, y0);
    heading = slideHeading & AngleMask;
    ResetPath();
    ownSubMap = mover->subMap;
    mirrorHeading = mover->heading & AngleMask;
}

void PLine::ResetPath() {
    signX = Sign(dx);
    signZ = Sign(dz);
    best = NoHit;
    hitWall = nullptr;
    hitThing = nullptr;
    crossings.Clear();
    crossed.Clear();
    overlapped.Clear();
    touched.Clear();
    wallPortalTarget = 0;
    rememberedPortal = 0;
    floorPortalTarget = 0;
    secondPass = false;
    destination = nullptr;
    faceAngle = 0;
    side = 0;
}

float PLine::Fz(float x) const {
    if (dx == 0) Panic("PLine Fz", "BMAP\\BMLINE", 135);
    return z0 + (x - x0) * dz / dx;
}

float PLine::Fx(float z) const {
    if (dz == 0) Panic("PLine Fx", "BMAP\\BMLINE", 141);
    return x0 + (z - z0) * dx / dz;
}

bool PLine::InExtent(float x, float z) const {
    if (std::fabs(dx) > std::fabs(dz)) return x >= minX && x <= maxX;
    return z >= minZ && z <= maxZ;
}

bool PLine::CrossesX(float c, float lo, float hi, float& z) const {
    if (dx == 0) return false;
    z = Fz(c);
    return z >= lo && z <= hi && InExtent(c, z);
}

bool PLine::CrossesZ(float c, float lo, float hi, float& x) const {
    if (dz == 0) return false;
    x = Fx(c);
    return x >= lo && x <= hi && InExtent(x, c);
}

float PLine::Distance(float x, float z) const { return std::fabs(dx) > std::fabs(dz) ? std::fabs(x - x0) : std::fabs(z - z0); }

int32_t PLine::HeightAt(float x, float z) const {
    // Interpolates along the longer offset: with y0 10, dy -4 and a point halfway, the result is
    // 8. The clamp keeps the cast defined.
    float y = y0;
    if (dy != 0) {
        const float ax = std::fabs(x - x0), az = std::fabs(z - z0);
        if (ax > az && dx != 0)
            y = y0 + (x - x0) / dx * dy;
        else if (dz != 0)
            y = y0 + (z - z0) / dz * dy;
    }
    return static_cast<int32_t>(std::clamp(y, -2147483520.0f, 2147483520.0f));
}

bool PLine::MoverIsProjectile() const { return mover->role & Thing::Projectile; }
bool PLine::MoverIsPlayer() const { return (mover->role & Thing::PlayerSide) && !(mover->role & Thing::Projectile); }

bool PLine::RecordHit(float x, float z, float y, int hitSide, int32_t angle) {
    if (WalkThrough && MoverIsPlayer()) return false;
    const float d = Distance(x, z);
    // Strictly nearer, so of two hits at equal distance the first stays; on false the callers
    // leave hitWall and hitThing as they are.
    if (!(d < best)) return false;
    best = d;
    SetTarget(x, z, y);
    side = hitSide;
    faceAngle = angle & AngleMask;
    return true;
}

}  // namespace movement
