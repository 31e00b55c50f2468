// The entry points of movement: the generic move, the actors' move, the
// player's move with its slide, and the vertical move.
#include "engine/blockmap/move.h"

#include <algorithm>
#include <optional>

#include "engine/blockmap/blockmap.h"
#include "engine/blockmap/pline.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "foundation/except.h"
#include "foundation/fixed.h"

using namespace movement;

namespace {

PLine& L = Line;

constexpr int32_t KindMine = 5;
constexpr int32_t KindPlayerShip = 7;

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The mover's sub-map, when the map has it; else the current one.
int OwnSubMap(const MovableDecor& m) {
    return m.subMap < CurrentMap->Count() ? m.subMap : CurrentMap->CurrentIndex();
}

void BeginMove(MovableDecor& m, int32_t x, int32_t z, int32_t y) {
    L.Start(&m, x, z, y);
    L.ownSubMap = OwnSubMap(m);
}

// The published outcome of the move, then the messages it held back. A
// handler may move things itself; the caller still reads this move's
// outcome afterwards.
void Finish() {
    const MoveOutcome outcome{L.hitWall, L.hitThing, L.mirrorHeading, L.onGround};
    LastMove = outcome;
    if (L.queue.Count() == 0) return;
    // Copied and emptied before the first send: a handler that moves something ends in this
    // function again and would otherwise send the same messages once more.
    decltype(L.queue) pending = L.queue;
    L.queue.Clear();
    for (const QueuedMessage& q : pending) GameObj::SendMessage(q.target, q.message, q.p1, 0);
    LastMove = outcome;
}

void SetPlayerSubMap(Player& p, int t) {
    p.subMap = static_cast<uint8_t>(t);
    CurrentMap->SetCurrentIndex(t);
}

// A thing moves to sub-map t: out of its room and cell, into the room and
// cell at its position there.
void MoveToSubMap(MovableDecor& m, int t) {
    if (auto* p = dynamic_cast<Player*>(&m)) {
        SetPlayerSubMap(*p, t);
        p->FindRoom();
        return;
    }
    const bool projectile = m.role & Thing::Projectile;
    m.UnlinkFromRoom();
    // The thing leaves its old cell before subMap changes and joins the new one afterwards;
    // projectiles are kept out of the cell chains.
    if (!projectile) m.UnlinkFromBlockMap();
    m.subMap = static_cast<uint8_t>(t);
    m.FindRoom();
    if (!projectile) m.LinkToBlockMap();
}

int64_t Step(int32_t table, int32_t shift) {
    const int64_t v = int64_t(table) * FrameTime;
    // The caps keep both shift counts below the 64-bit width. The multiplication stands in for a
    // left shift, which was undefined for negative values before C++20.
    return shift >= 0 ? v >> std::min(shift, 62) : v * (int64_t(1) << std::min(-shift, 16));
}

// Computes the target, gathers the walls around the start and lets ResolveMove decide. Result 2
// stops the mover, 1 gives it the heading found in L without moving it, and otherwise it goes to
// the target and its cell, room and height follow. A floor or ceiling hit can still turn that last
// case into 1.
int GenericMove(MovableDecor& m, int32_t speed, bool actor) {
    // Each step of speed doubles the distance: 7 takes the table value times FrameTime as it is, 5
    // shifts right by 2 for a quarter of it, 9 multiplies by 4.
    const int32_t shift = 7 - speed;
    const int32_t heading = m.heading & AngleMask;
    const int32_t tx = Saturate(m.x + Step(CosTable[heading], shift));
    const int32_t tz = Saturate(m.z + Step(SinTable[heading], shift));
    const int32_t ty = actor ? m.y : Saturate(m.y + Step(SinTable[m.pitch & AngleMask], shift));
    BeginMove(m, tx, tz, ty);
    GatherWalls(L.ownSubMap);
    int r = ResolveMove();
    Room* destination = L.destination;
    const bool projectile = L.MoverIsProjectile();
    // Done ahead of the result tests, so a projectile ends at the resolved point even when the
    // move returns early with 1 or 2.
    if (projectile) {
        m.x = ToFixed(L.x1);
        m.z = ToFixed(L.z1);
        m.y = ToFixed(L.y1);
    }
    if (r == 2) {
        if (actor && !projectile && L.hitThing && L.hitThing->GetKind() == KindMine) L.Queue(L.hitThing, Hit, 100);
        return 2;
    }
    if (r == 1) {
        m.heading = L.heading;
        return 1;
    }
    if (!projectile) {
        m.x = ToFixed(L.x1);
        m.z = ToFixed(L.z1);
        if (!actor) m.y = ToFixed(L.y1);
    }
    // Portal targets are stored plus one, with 0 for none: a rememberedPortal of 3 means sub-map
    // 2.
    if (!L.wallPortalTarget || !L.rememberedPortal || !destination) {
        if (!projectile) m.UpdateBlockMap();
    } else {
        if (!projectile) m.UnlinkFromBlockMap();
        m.subMap = static_cast<uint8_t>(L.rememberedPortal - 1);
        if (!projectile) m.LinkToBlockMap();
    }
    if (destination && destination != m.room) m.ChangeRoom(destination);
    if (m.room) {
        if (actor) {
            // 655360 is 10 * 65536, the drop PlayerVertical makes for a fall of 10. Actors sink by
            // it on each completed move before the floor is checked.
            m.y = Saturate(int64_t(m.y) - 655360);
            FloorCeilingCheck();
        } else if (FloorCeilingCheck()) {
            // Touching floor or ceiling levels the flight and gives result 1, unless the attr bit
            // of value 2 is set. With hitWall cleared, Finish publishes no wall for a projectile.
            m.pitch = 0;
            if (!(m.attr & 2)) r = 1;
            if (projectile) L.hitWall = nullptr;
        }
    }
    if (L.floorPortalTarget) MoveToSubMap(m, L.floorPortalTarget - 1);
    return r;
}

// Pick-ups the player touched, and what it ran into.
void PlayerContacts(Player& p, int32_t fall) {
    for (Decoration* t : L.touched) {
        bool already = false;
        // taken lasts over both passes of a player move, so an item touched twice is picked up
        // once; a refused one may be tried again in the second pass.
        for (Decoration* d : L.taken) already |= d == t;
        if (already || !p.PickUp(*t)) continue;
        L.taken.Add(t);
        L.Queue(t, Hit, 10);
    }
    Thing* t = L.hitThing;
    if (!t) return;
    const int32_t kind = t->GetKind();
    if (kind == KindMine) {
        L.Queue(t, Hit, 100);
    } else if (kind == KindPlayerShip) {
        ShipInReach = dynamic_cast<MovableDecor*>(t);
    } else if (fall == 0 && (t->role & Thing::Actor)) {
        L.Queue(&p, Hit, 30);
        L.Queue(t, Hit, 30);
    }
}

void EnterRoom(Player& p, Room* destination) {
    if (!destination || destination == p.room) return;
    if (GameMode != 2) {
        // Leave is queued ahead of Enter, and Finish sends both when p.room already names the new
        // room.
        if (p.room) L.Queue(p.room, Leave, 0);
        L.Queue(destination, Enter, 0);
    }
    p.room = destination;
}

// The vertical part of the player's move: from the requested height down by
// the fall, kept between floor and ceiling.
int PlayerVertical(Player& p, int32_t fall) {
    p.y = L.rememberedY;
    if (!p.room) return 0;
    p.y = Saturate(int64_t(p.y) - int64_t(fall) * 65536);
    const int r = FloorCeilingCheck();
    if (L.floorPortalTarget) {
        SetPlayerSubMap(p, L.floorPortalTarget - 1);
        p.FindRoom();
    }
    return r;
}

void PlacePlayerAtTarget(Player& p) {
    p.x = ToFixed(L.x1);
    p.z = ToFixed(L.z1);
    p.y = ToFixed(L.y1);
    if (L.wallPortalTarget && L.rememberedPortal) SetPlayerSubMap(p, L.rememberedPortal - 1);
}

// The second pass of a slide. The room passed in is a fallback: a destination found by this pass
// replaces it, and with neither, EnterRoom leaves p.room alone. ResolveMove's result is dropped,
// so no third pass follows and the answer is 1.
int SecondMove(Player& p, Room* room, int32_t fall) {
    Room* destination = room;
    L.moving = true;
    L.Restart();
    L.ownSubMap = OwnSubMap(p);
    GatherWalls(L.ownSubMap);
    ResolveMove();
    if (L.destination) destination = L.destination;
    PlayerContacts(p, fall);
    PlacePlayerAtTarget(p);
    EnterRoom(p, destination);
    PlayerVertical(p, fall);
    return 1;
}

// With x and z unchanged, only the walls around the player are gathered and the height is handled.
// Otherwise ResolvePlayerMove decides: 0 finishes in one pass, 3 goes straight to SecondMove, and
// other values first apply the contacts and position of the first pass.
int PlayerMove(Player& p, int32_t x, int32_t z, int32_t y, int32_t fall) {
    L.taken.Clear();
    L.rememberedY = y;
    if (x == p.x && z == p.z) {
        L.moving = false;
        BeginMove(p, x, z, y);
        CurrentMap->SelectBlockMap(L.ownSubMap);
        GatherCells(*CurrentBlockMap, L.ownSubMap);
        return PlayerVertical(p, fall);
    }
    L.moving = true;
    BeginMove(p, x, z, y);
    GatherWalls(L.ownSubMap);
    const int r = ResolvePlayerMove();
    if (r == 3) return SecondMove(p, nullptr, fall);
    RecheckCrossings();
    Room* destination = ChooseRoom();
    PlayerContacts(p, fall);
    PlacePlayerAtTarget(p);
    if (r != 0) return SecondMove(p, destination, fall);
    EnterRoom(p, destination);
    return PlayerVertical(p, fall);
}

// Runs a move with the selection it found kept (gathering visits other
// sub-maps' block maps); when the player changed sub-map, the new current
// sub-map is published afterwards. Then the outcome and the held-back
// messages.
template <class Fn>
int RunMove(Fn&& fn) {
    const int32_t before = CurrentMap->CurrentIndex();
    int r;
    {
        SelectionGuard keep(*CurrentMap);
        r = fn();
    }
    // The guard's block has ended, so its restored selection cannot undo this one.
    if (CurrentMap->CurrentIndex() != before) CurrentMap->SelectSubMap(-1);
    Finish();
    return r;
}

}  // namespace

int BMapMove(MovableDecor* mover, int32_t speed) {
    L.moving = true;
    // Returns ahead of RunMove, so LastMove keeps the previous move's outcome.
    if (speed == 0) return 0;
    if (!mover) Panic("BMapMove: MovableDecor = 0", "BMAP\\BMAP", 216);
    if (!CurrentMap) return 0;
    return RunMove([&] { return GenericMove(*mover, speed, false); });
}

int BMapMoveActor(MovableDecor* actor, int32_t speed) {
    if (speed == 0) return 0;
    L.moving = true;
    if (!actor) Panic("BMapMove: MovableDecor = 0", "BMAP\\BMAP", 308);
    if (!CurrentMap) return 0;
    return RunMove([&] { return GenericMove(*actor, speed, true); });
}

int BMapMovePlayer(Player* player, int32_t x, int32_t z, int32_t y, int32_t fall) {
    if (!player || !CurrentMap) return 0;
    return RunMove([&] { return PlayerMove(*player, x, z, y, fall); });
}

int ContinuePlayerSlide(Player* player, Room* room, int32_t fall) {
    if (!player || !CurrentMap) return 1;
    return RunMove([&] {
        // BeginMove is not called here: the slide goes on from what the last move left in L.
        L.taken.Clear();
        L.rememberedY = player->y;
        return SecondMove(*player, room, fall);
    });
}

int BMapMoveVertical(MovableDecor* mover, int32_t dy) {
    // With moving off, GatherCells runs the overlap test on the walls and skips TestThings.
    L.moving = false;
    if (!mover) Panic("BMapMove: MovableDecor = 0", "BMAP\\BMAP", 180);
    if (!CurrentMap) return 0;
    return RunMove([&] {
        MovableDecor& m = *mover;
        const int32_t y = Saturate(int64_t(m.y) + dy);
        BeginMove(m, m.x, m.z, y);
        CurrentMap->SelectBlockMap(L.ownSubMap);
        GatherCells(*CurrentBlockMap, L.ownSubMap);
        m.y = y;
        int r = 0;
        if (m.room) {
            r = FloorCeilingCheck();
            if (L.floorPortalTarget) MoveToSubMap(m, L.floorPortalTarget - 1);
        }
        return r;
    });
}
