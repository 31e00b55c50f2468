#include "engine/combat/shottrace.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/blockmap/blockmap.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "foundation/fixed.h"
#include "foundation/vline.h"

TraceOutcome LastTrace;

namespace {

constexpr int32_t Cell = BlockMap::CellSize;
constexpr int32_t TraceLength = 4096;
// The hit-height mark of a wall face (floors and ceilings carry their height).
constexpr int32_t WallMark = 30000;
// How far a line of sight may pass beyond an opening's edge.
constexpr int32_t SightSlack = 20;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A quarter of the thing's sprite height above its y, 16.16.
int32_t EyeHeight(const Decoration& d) {
    const int64_t h = d.sprite ? d.sprite->MaxHeight() : 0;
    return Clamp32(int64_t(d.y) + h * 16384);
}

// A sub-map of the current map whose block map a line can walk, or none.
BlockMap* WalkableBlockMap(int32_t subMap) {
    if (subMap < 0 || subMap >= SubMapCount()) return nullptr;
    BlockMap* bm = ListsOfSubMap(subMap).blockMap;
    return bm && !bm->IsEmpty() ? bm : nullptr;
}

// A portal target a trace may follow: an existing sub-map other than the one
// being walked. Anything else is no portal.
int32_t ValidPortal(int32_t target, int32_t walked) {
    return target != walked && WalkableBlockMap(target) ? target : -1;
}

// The line walked, its results, and the cell walk's progress.
struct TraceLine {
    // Whole units, absolute; heights in whole units.
    int32_t sx = 0, sz = 0, ex = 0, ez = 0;
    int32_t startHeight = 0, endHeight = 0;
    bool shot = false;
    bool shooterIsPlayer = false;
    int32_t subMap = 0;
    BlockMap* bm = nullptr;
    // A crossing at the very start is not a hit (a trace continued from a
    // portal starts on the portal's wall).
    bool skipStart = false;

    VLine ray, face;
    float fsx = 0, fsz = 0;

    // Results.
    bool hit = false;
    bool blocked = false;
    float hx = 0, hz = 0;
    int32_t hy = 0;
    int32_t mark = WallMark;
    int32_t portal = -1;
    Thing* hitThing = nullptr;
    Wall* hitWall = nullptr;

    void Begin(int32_t ax, int32_t az, int32_t ah, int32_t bx, int32_t bz, int32_t bh) {
        sx = ax;
        sz = az;
        ex = bx;
        ez = bz;
        startHeight = ah;
        endHeight = bh;
        fsx = static_cast<float>(sx);
        fsz = static_cast<float>(sz);
        ray.Set(sx, sz, ex, ez, 0xFFFFFFFFu);
        hit = blocked = false;
        hx = fsx;
        hz = fsz;
        hy = startHeight;
        mark = WallMark;
        portal = -1;
        hitThing = nullptr;
        hitWall = nullptr;
    }

    // The ray's height at its work point.
    int32_t HeightAtWork() { return ray.Interpolate(startHeight, endHeight); }

    bool AtStart() const { return skipStart && std::abs(ray.workX - fsx) < 0.5f && std::abs(ray.workZ - fsz) < 0.5f; }

    // A hit at the ray's work point: the ray ends there.
    void Cut(int32_t y, int32_t hitMark, Thing* thing, Wall* wall) {
        hit = true;
        hx = ray.workX;
        hz = ray.workZ;
        hy = y;
        mark = hitMark;
        hitThing = thing;
        hitWall = wall;
        ray.SetEnd();
        endHeight = y;
    }

    // Line of sight through one wall.
    bool WallBlocksSight(Wall& w) {
        face.SetFromWall(w);
        if (ray.Intersect(face) == 0) return false;
        Room* front = w.GetRoom(Wall::FrontSide);
        Room* back = w.GetRoom(Wall::BackSide);
        if (!front || !back) return true;
        const int32_t top = std::min(front->ceilingHeight, back->ceilingHeight);
        const int32_t bottom = std::max(front->floorHeight, back->floorHeight);
        if (endHeight > startHeight) {
            if (top <= startHeight || endHeight <= bottom) return true;
        } else {
            if (top <= endHeight || startHeight <= bottom) return true;
        }
        const int64_t y = HeightAtWork();
        return y >= int64_t(top) + SightSlack || y <= int64_t(bottom) - SightSlack;
    }

    // A floor or ceiling met below / above the shooter-side room r: its
    // portal leads on unless it leads into the sub-map being walked.
    void SurfaceHit(int32_t y, Room& r, bool floor, Wall& w) {
        const int nibble = floor ? r.FloorPortal() : r.CeilingPortal();
        if (nibble && nibble - 1 == subMap) return;
        Cut(y, floor ? r.floorHeight : r.ceilingHeight, nullptr, &w);
        portal = nibble ? ValidPortal(nibble - 1, subMap) : -1;
    }

    // A shot through one wall.
    void ShotAtWall(Wall& w) {
        face.SetFromWall(w);
        if (ray.Intersect(face) != 1 || AtStart()) return;
        const int32_t y = HeightAtWork();
        const int side = face.Side(fsx, fsz);
        Room* front = w.GetRoom(Wall::FrontSide);
        Room* back = w.GetRoom(Wall::BackSide);
        Room* own = side == -1 ? front : back;
        if (front && back) {
            const int32_t bottom = std::max(front->floorHeight, back->floorHeight);
            const int32_t top = std::min(front->ceilingHeight, back->ceilingHeight);
            if (bottom <= y && y <= top) return;
        } else if (!own) {
            return;
        }
        if (y < own->floorHeight) return SurfaceHit(y, *own, true, w);
        if (y > own->ceilingHeight) return SurfaceHit(y, *own, false, w);
        if (!(front && back) && (w.flags & Wall::PortalMiddle)) {
            if (w.PortalTarget() == subMap) return;
            Cut(y, WallMark, nullptr, &w);
            portal = ValidPortal(w.PortalTarget(), subMap);
            return;
        }
        // A face that leads nowhere: whatever portal was met farther on is
        // behind it now.
        Cut(y, WallMark, nullptr, &w);
        portal = -1;
    }

    // A shot against a thing's box: the faces turned toward the start.
    void ShotAtThing(Decoration& t) {
        if (!t.sprite) return;
        const int32_t s = (t.sprite->MaxWidth() + 1) / 2;
        const int32_t cx = t.x >> 16, cz = t.z >> 16;
        const int32_t left = cx - s, right = cx + s, bottom = cz - s, top = cz + s;
        const int code = Outcode(fsx, fsz, static_cast<float>(left), static_cast<float>(bottom),
                                 static_cast<float>(right), static_cast<float>(top));
        const int32_t half = (t.sprite->MaxHeight() + 1) / 2;
        const int64_t ty = t.y >> 16;
        struct Face {
            int bit;
            int32_t x1, z1, x2, z2;
        } const faces[] = {
            {1, left, bottom, right, bottom},
            {2, right, bottom, right, top},
            {4, left, top, right, top},
            {8, left, bottom, left, top},
        };
        for (const Face& f : faces) {
            if (!(code & f.bit)) continue;
            face.Set(f.x1, f.z1, f.x2, f.z2, 0);
            if (ray.Intersect(face) != 1) continue;
            const int32_t y = HeightAtWork();
            if (y < ty - half || y > ty + half) continue;
            Cut(y, WallMark, &t, nullptr);
            portal = -1;
        }
    }

    // The walls of a cell: for a line of sight true when the cell blocks.
    bool Examine(int32_t cx, int32_t cz) {
        if (!bm->Inside(cx, cz)) {
            hit = true;
            return true;
        }
        for (Wall* w = bm->FirstWall(cx, cz); w; w = bm->NextWall()) {
            if (shot)
                ShotAtWall(*w);
            else if (WallBlocksSight(*w))
                return true;
        }
        return false;
    }

    void Things(int32_t cx, int32_t cz) {
        for (Thing* t = bm->GetThings(cx, cz); t;) {
            auto* d = static_cast<Decoration*>(t);
            Thing* next = d->nextInCell;
            if (d->role & Thing::Actor) ShotAtThing(*d);
            t = next;
        }
    }

    // Walks the cells from start to end, one column of cells at a time along
    // the major axis. Returns true when a line of sight was blocked.
    bool Walk() {
        const int64_t rx0 = int64_t(sx) - bm->x0, rz0 = int64_t(sz) - bm->z0;
        const int64_t rx1 = int64_t(ex) - bm->x0, rz1 = int64_t(ez) - bm->z0;
        const bool alongZ = std::llabs(rx1 - rx0) <= std::llabs(rz1 - rz0);
        const int64_t a0 = alongZ ? rz0 : rx0, a1 = alongZ ? rz1 : rx1;
        const int64_t m0 = alongZ ? rx0 : rz0, m1 = alongZ ? rx1 : rz1;
        const int64_t da = a1 - a0;
        // The minor coordinate per unit of the major one, 16.16; a line of
        // no length stays in its start cell.
        const int64_t slope = da == 0 ? 0 : ((m1 - m0) * 65536) / da;
        const int step = da >= 0 ? 1 : -1;
        const int64_t lastColumn = FloorDiv(a1, Cell);
        int64_t column = FloorDiv(a0, Cell);
        int64_t entryMinor = m0 * 65536;
        auto cellAt = [&](int64_t col, int64_t minorCell) -> std::pair<int32_t, int32_t> {
            const auto c = static_cast<int32_t>(std::clamp<int64_t>(col, INT32_MIN / 2, INT32_MAX / 2));
            const auto m = static_cast<int32_t>(std::clamp<int64_t>(minorCell, INT32_MIN / 2, INT32_MAX / 2));
            return alongZ ? std::pair{m, c} : std::pair{c, m};
        };
        for (;;) {
            int64_t exitMinor;
            if (column == lastColumn) {
                exitMinor = m1 * 65536;
            } else {
                const int64_t border = step > 0 ? (column + 1) * Cell : column * Cell;
                exitMinor = m0 * 65536 + slope * (border - a0);
            }
            const int64_t entryCell = FloorDiv(entryMinor, int64_t(Cell) * 65536);
            const int64_t exitCell = FloorDiv(exitMinor, int64_t(Cell) * 65536);
            auto [ex0, ez0] = cellAt(column, entryCell);
            if (Examine(ex0, ez0) && !shot) return true;
            if (exitCell != entryCell) {
                auto [ex1, ez1] = cellAt(column, exitCell);
                if (Examine(ex1, ez1) && !shot) return true;
            }
            if (shot && shooterIsPlayer) {
                for (int64_t k = entryCell - 1; k <= entryCell + 1; ++k) {
                    auto [tx, tz] = cellAt(column, k);
                    Things(tx, tz);
                }
            }
            if (column == lastColumn) break;
            column += step;
            entryMinor = exitMinor;
        }
        return false;
    }
};

TraceLine T;

// The shot walk in one sub-map. The player's box is tested first when the
// shooter is someone else.
void WalkShot(int32_t subMap) {
    T.subMap = subMap;
    T.bm = WalkableBlockMap(subMap);
    if (!T.bm) {
        T.hit = true;
        return;
    }
    if (!T.shooterIsPlayer && CurrentPlayer && CurrentPlayer->subMap == subMap) T.ShotAtThing(*CurrentPlayer);
    T.Walk();
}

// Puts the outcome's point where the ray's height reaches a floor or ceiling
// that was met at a wall crossing.
void MoveToSurface() {
    if (T.mark == WallMark || T.hy == T.startHeight) return;
    const float t = static_cast<float>(int64_t(T.mark) - T.startHeight) / static_cast<float>(int64_t(T.hy) - T.startHeight);
    T.hx = T.fsx + (T.hx - T.fsx) * t;
    T.hz = T.fsz + (T.hz - T.fsz) * t;
    T.hy = T.mark;
}

int32_t ToFixed(float v) {
    const double f = static_cast<double>(v) * 65536.0;
    return Clamp32(static_cast<int64_t>(f));
}

}  // namespace

int TraceShot(Decoration* shooter, int32_t heading, int32_t pitch) {
    LastTrace = {};
    if (!shooter || !CurrentMap) return 0;
    heading &= AngleMask;
    pitch &= AngleMask;
    const int32_t start = EyeHeight(*shooter);
    const int64_t endX = int64_t(shooter->x) + int64_t(CosTable[heading]) * TraceLength;
    const int64_t endZ = int64_t(shooter->z) + int64_t(SinTable[heading]) * TraceLength;
    const int64_t endY = int64_t(start) + int64_t(SinTable[pitch]) * TraceLength;
    const int32_t endHeight = Clamp32(endY >> 16);
    T.shot = true;
    T.shooterIsPlayer = shooter == CurrentPlayer;
    T.skipStart = false;
    T.Begin(shooter->x >> 16, shooter->z >> 16, start >> 16, Clamp32(endX >> 16), Clamp32(endZ >> 16), endHeight);
    int32_t subMap = shooter->subMap;
    WalkShot(subMap);
    if (!T.hit) return 0;
    MoveToSurface();
    if (T.portal >= 0) {
        // Once into the sub-map beyond, from the hit point toward the end.
        const int32_t target = T.portal;
        const float px = T.hx, pz = T.hz;
        const int32_t py = T.hy;
        T.skipStart = true;
        T.Begin(static_cast<int32_t>(px), static_cast<int32_t>(pz), py, Clamp32(endX >> 16), Clamp32(endZ >> 16),
                endHeight);
        WalkShot(target);
        if (!T.hit) return 0;
        MoveToSurface();
        subMap = target;
    }
    LastTrace.hitThing = T.hitThing;
    LastTrace.hitWall = T.mark == WallMark ? T.hitWall : nullptr;
    LastTrace.x = Clamp32(int64_t(ToFixed(T.hx)) - 8 * int64_t(CosTable[heading]));
    LastTrace.z = Clamp32(int64_t(ToFixed(T.hz)) - 8 * int64_t(SinTable[heading]));
    LastTrace.y = Clamp32(int64_t(T.hy) * 65536 - 8 * int64_t(SinTable[pitch]));
    LastTrace.subMap = subMap;
    return 1;
}

int LineBlocked(Decoration* a, Decoration* b) {
    if (!a || !b || !CurrentMap) return 1;
    T.shot = false;
    T.shooterIsPlayer = false;
    T.skipStart = false;
    T.Begin(a->x >> 16, a->z >> 16, EyeHeight(*a) >> 16, b->x >> 16, b->z >> 16, b->y >> 16);
    T.subMap = a->subMap;
    T.bm = WalkableBlockMap(a->subMap);
    if (!T.bm || T.Walk()) return 1;
    return a->subMap != b->subMap ? 1 : 0;
}

// ------------------------------------------------------------ blast damage

namespace {

struct Blast {
    int32_t x, z, y;
    int32_t subMap;
    int32_t radius, power, mode;
};

// Blasts asked for while one is dealt, dealt in turn afterwards.
constexpr int PendingMax = 64;
Blast pending[PendingMax];
int pendingCount = 0;
bool dealing = false;

int32_t AbsUnits(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t(a) - b) >> 16, INT32_MAX / 4));
}

// One thing's share of a blast; true when it was within reach.
bool BlastThing(const Blast& b, Thing& t) {
    const int32_t ux = AbsUnits(b.x, t.x), uz = AbsUnits(b.z, t.z), uy = AbsUnits(b.y, t.y);
    const int32_t d2 = std::max(ux, uz) + std::min(ux, uz) / 2;
    const int32_t d = std::max(d2, uy) + std::min(d2, uy) / 2;
    const int64_t v = int64_t(b.radius) - d + 70;
    if (v < 0) return false;
    if (b.mode == 2 && b.radius != 0)
        GameObj::SendMessage(&t, Hit, static_cast<int32_t>(v * b.power / b.radius + 1), 0);
    return true;
}

bool Deal(const Blast& b) {
    bool reached = false;
    SelectionGuard keep(*CurrentMap, b.subMap);
    if (BlockMap* bm = ListsOfSubMap(b.subMap).blockMap; bm && !bm->IsEmpty()) {
        const int32_t cx = static_cast<int32_t>((int64_t(b.x >> 16) - bm->x0) / Cell);
        const int32_t cz = static_cast<int32_t>((int64_t(b.z >> 16) - bm->z0) / Cell);
        static constexpr int order[9][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}};
        for (const auto& o : order) {
            const int32_t x = cx + o[0], z = cz + o[1];
            if (!bm->Inside(x, z)) continue;
            for (Thing* t = bm->GetThings(x, z); t;) {
                // The hit may take the thing out of the chain.
                Thing* next = static_cast<Decoration*>(t)->nextInCell;
                if (t->role & Thing::Actor) reached |= BlastThing(b, *t);
                t = next;
            }
        }
    }
    if (CurrentPlayer) reached |= BlastThing(b, *CurrentPlayer);
    return reached;
}

}  // namespace

uint32_t DroppedBlasts = 0;

int DoBlastDamage(Decoration* source, int32_t radius, int32_t power, int32_t mode) {
    if (!source || !CurrentMap) return 0;
    const Blast b{source->x, source->z, source->y, source->subMap, radius, power, mode};
    if (dealing) {
        if (pendingCount < PendingMax)
            pending[pendingCount++] = b;
        else
            ++DroppedBlasts;
        return 0;
    }
    dealing = true;
    bool reached = false;
    try {
        reached = Deal(b);
        // Blasts set off by this one, in the order they were asked for.
        for (int i = 0; i < pendingCount; ++i) Deal(pending[i]);
    } catch (...) {
        pendingCount = 0;
        dealing = false;
        throw;
    }
    pendingCount = 0;
    dealing = false;
    return reached ? 1 : 0;
}
