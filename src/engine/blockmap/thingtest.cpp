// Thing tests of a move: which things of a cell a mover can meet, by its
// role, and whether its path meets their boxes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/blockmap/blockmap.h"
#include "engine/blockmap/pline.h"
#include "engine/map/current.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/pictures/sprite.h"
#include "foundation/vline.h"

namespace movement {

namespace {

PLine& L = Line;

constexpr int32_t KindMine = 5;
constexpr int32_t KindPlayerShip = 7;
// A mine's reach for movers that are not projectiles: it is stepped on, not
// hit by its sprite.
constexpr float MineReach = 64.0f;
constexpr int32_t MineHeightReach = 90;

int32_t Trunc(float v) { return static_cast<int32_t>(std::clamp(v, -2147483520.0f, 2147483520.0f)); }

bool IsMineForMover(const Decoration& t) { return t.GetKind() == KindMine && !L.MoverIsProjectile(); }

void RecordThingHit(Decoration& t, float x, float z, int side, int32_t angle) {
    const int32_t y = L.HeightAt(x, z);
    // Vertical reach from centre to centre: the half heights of both, so a sprite 60 high and a
    // mover with hh 20 meet up to 50 units apart; a stepped-on mine uses 90 whatever its sprite.
    const int32_t e = IsMineForMover(t) ? MineHeightReach : (t.sprite ? t.sprite->MaxHeight() / 2 : 0) + L.hh;
    if (std::abs(int64_t(y) - (t.y >> 16)) > e) return;
    if (L.RecordHit(x, z, static_cast<float>(y), side, angle)) {
        L.hitThing = &t;
        // Only one of the two may be set, because ResolveMove looks at hitWall first.
        L.hitWall = nullptr;
    }
}

// Notes the thing without shortening the path, and once per path, so repeats do not use up the 10
// places.
void Touch(Decoration& t) {
    for (Decoration* d : L.touched)
        if (d == &t) return;
    L.touched.Add(&t);
}

// The mover's path against the thing's box.
void TestThing(Decoration& t, bool blocking) {
    if (&t == L.mover) return;
    if (blocking && t.role == 0) return;
    const float cx = static_cast<float>(t.x >> 16), cz = static_cast<float>(t.z >> 16);
    const float s =
        IsMineForMover(t) ? MineReach : static_cast<float>((t.sprite ? t.sprite->MaxWidth() / 2 : 0) + L.width);
    const float left = cx - s, right = cx + s, bottom = cz - s, top = cz + s;
    if (!BoxesOverlap(Trunc(L.minX), Trunc(L.minZ), Trunc(L.maxX), Trunc(L.maxZ), Trunc(left), Trunc(bottom),
                      Trunc(right), Trunc(top)))
        return;
    const int code = Outcode(L.x0, L.z0, left, bottom, right, top);
    // The start is already within the box. The player, or a mover inside a thing of kind 7, is let
    // go rather than held; otherwise a blocking hit lies at distance 0, which no later hit can
    // beat.
    if (code == 0) {
        if (t.GetKind() == KindPlayerShip || L.MoverIsPlayer()) return;
        if (blocking)
            RecordThingHit(t, L.x0, L.z0, 0, 0);
        else
            Touch(t);
        return;
    }
    auto met = [&](float x, float z, int side, int32_t angle) {
        if (blocking)
            RecordThingHit(t, x, z, side, angle);
        else
            Touch(t);
    };
    auto acrossZ = [&](float c, int side) {
        float x;
        if (!L.CrossesZ(c, left, right, x)) return false;
        met(x, c, side, 0);
        // True even when the heights kept the hit from counting: the path enters through one face,
        // so the others need no test.
        return true;
    };
    auto acrossX = [&](float c, int side) {
        float z;
        if (!L.CrossesX(c, bottom, top, z)) return false;
        met(c, z, side, 256);
        return true;
    };
    // Only faces on the start's side can be entered first; a start below and to the right has code
    // 3 and tries bottom, then right.
    if ((code & 1) && acrossZ(bottom, +1)) return;
    if ((code & 2) && acrossX(right, +1)) return;
    if ((code & 4) && acrossZ(top, -1)) return;
    if (code & 8) acrossX(left, -1);
}

// The current player, when it stands in the sub-map being gathered.
void TestPlayer(int subMapIndex) {
    Player* p = CurrentPlayer;
    // Reached for each cell gathered; the repeats do no harm since RecordHit takes only nearer
    // hits.
    if (!p || p == L.mover || p->subMap != subMapIndex) return;
    TestThing(*p, true);
}

}  // namespace

void TestThings(BlockMap& bm, int32_t cx, int32_t cz, int subMapIndex) {
    const uint8_t role = L.mover->role;
    const bool playerSide = role & Thing::PlayerSide;
    const bool projectile = role & Thing::Projectile;
    auto* first = static_cast<Decoration*>(bm.GetThings(cx, cz));
    // Movers off the player's side are not tested against one another, only against the player
    // and, unless they are projectiles, mines.
    if (!playerSide) {
        if (!projectile)
            for (Decoration* t = first; t; t = t->nextInCell)
                if ((t->role & Thing::Actor) && t->GetKind() == KindMine) TestThing(*t, true);
        TestPlayer(subMapIndex);
        return;
    }
    if (!projectile) {
        for (Decoration* t = first; t; t = t->nextInCell) {
            const int kind = t->role & 3;
            // Role 3 and roles whose low two bits are 0 block, though TestThing drops role 0;
            // others, such as 1 or 2, are only touched.
            TestThing(*t, kind == 0 || t->role == 3);
        }
        return;
    }
    for (Decoration* t = first; t; t = t->nextInCell)
        if (t->role & Thing::Actor) TestThing(*t, true);
    if (role & Thing::PlayersShot) TestPlayer(subMapIndex);
}

}  // namespace movement
