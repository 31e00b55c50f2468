// The work record of a move and the steps that share it. Internal to the
// movement code (engine/blockmap/move.h is the interface).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/blockmap/move.h"

class BlockMap;
class Decoration;
class GameObj;

namespace movement {

// A list of fixed capacity: entries past it are dropped and counted in
// MoveListOverflows, so no move ever writes past its tables.
template <class T, int N>
struct BoundedList {
    std::array<T, N> items;
    int count = 0;

    void Clear() { count = 0; }
    bool Add(const T& v) {
        if (count >= N) {
            ++MoveListOverflows;
            return false;
        }
        items[static_cast<size_t>(count++)] = v;
        return true;
    }
    T* begin() { return items.data(); }
    T* end() { return items.data() + count; }
    int Count() const { return count; }
};

// One wall as a move tests it, in whole units (x1 <= x2; z1 <= z2 when
// x1 = x2, as walls are stored).
struct WallLine {
    enum Kind : uint8_t { AlongZ = 0, AlongX = 1, Rising = 2, Falling = 3 };

    float x1, z1, x2, z2, dx, dz;
    int32_t angle;
    Wall* wall;
    Kind kind;

    void Set(Wall* w);
};

// A face crossing found by the second pass.
struct Crossing {
    Wall* wall;
    float distance;
    int side;
    int32_t y;
};

struct QueuedMessage {
    GameObj* target;
    uint32_t message;
    int32_t p1;
};

inline constexpr float NoHit = 100000.0f;
inline constexpr int WallTableSize = 300;

struct PLine {
    MovableDecor* mover = nullptr;
    float x0 = 0, z0 = 0, y0 = 0;
    float x1 = 0, z1 = 0, y1 = 0;
    float dx = 0, dz = 0, dy = 0;
    float best = NoHit;
    // The player's second move after a slide.
    float restartX = 0, restartZ = 0, slideX = 0, slideZ = 0;
    int32_t slideHeading = 0;
    float requestedX = 0, requestedZ = 0;
    int32_t heading = 0;  // the mover's; replaced by the slide heading
    int32_t width = 0, height = 0;
    int32_t h = 0, hh = 0;  // halves of width and height
    int signX = 0, signZ = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    BoundedList<Decoration*, 10> touched;
    BoundedList<WallLine, 30> crossed;
    BoundedList<WallLine, 92> overlapped;
    BoundedList<Crossing, 30> crossings;

    Room* destination = nullptr;
    int32_t faceAngle = 0;
    int side = 0;
    int wallPortalTarget = 0;   // sub-map + 1 of the last portal test, 0 none
    int rememberedPortal = 0;   // the wall-portal target after the first gathering
    int floorPortalTarget = 0;  // sub-map + 1 of a floor or ceiling portal passed
    int ownSubMap = 0;
    Wall* hitWall = nullptr;
    Thing* hitThing = nullptr;

    // Module switches.
    bool moving = false;
    bool secondPass = false;
    bool onGround = false;
    int32_t mirrorHeading = 0;

    // Each wall once per gathering.
    std::array<WallLine, WallTableSize> wallTable;
    int wallCount = 0;

    // The player's pick-ups taken in this call (each only once) and the
    // height its vertical step starts from.
    BoundedList<Decoration*, 10> taken;
    int32_t rememberedY = 0;

    // Messages held back until the move is over.
    BoundedList<QueuedMessage, 32> queue;

    // Begins a move of the mover to (x, z, y) in 16.16.
    void Start(MovableDecor* m, int32_t tx, int32_t tz, int32_t ty);
    // Begins the player's second move: from the restart point to the slide
    // target along the slide heading, all hit state reset.
    void Restart();
    // The directions of the new path; no hits, crossings or portals yet.
    void ResetPath();
    // Path height, deltas and extent after the target changed.
    void SetTarget(float x, float z, float y);
    // z of the path at x, and x of the path at z; the path must not run
    // parallel to the axis divided by.
    float Fz(float x) const;
    float Fx(float z) const;
    // A point of the path's line lies within the path along its major axis.
    bool InExtent(float x, float z) const;
    // Where the path crosses the face x = c (giving z) or z = c (giving x)
    // between lo and hi; false when it runs along the face or misses it.
    bool CrossesX(float c, float lo, float hi, float& z) const;
    bool CrossesZ(float c, float lo, float hi, float& x) const;
    // Distance of a point along the path's major axis.
    float Distance(float x, float z) const;
    // The path's height at a point on it, truncated.
    int32_t HeightAt(float x, float z) const;
    // A blocking hit at (x, z, y): taken when nearer than the best so far;
    // the target is cut back to it. Nothing while the player walks through.
    bool RecordHit(float x, float z, float y, int hitSide, int32_t angle);

    bool MoverIsPlayer() const;
    bool MoverIsProjectile() const;
    void Queue(GameObj* target, uint32_t message, int32_t p1) { queue.Add({target, message, p1}); }
};

extern PLine Line;

// Gathers the walls (and when moving the things) of the 3 x 3 cells around
// the start in sub-map s's block map; a portal met on the way gathers the
// other sub-map's cells too.
void GatherWalls(int s);
void GatherCells(BlockMap& bm, int subMapIndex);

// Wall tests (walltest.cpp).
void SweptWallTest(const WallLine& wl);
void OverlapWallTest(const WallLine& wl);
bool Overlaps(const WallLine& wl, float x, float z);
int PortalTarget(const Wall& w, int32_t y);
bool OpeningPassable(const Wall& w, int32_t y);

// Thing tests of one cell (thingtest.cpp).
void TestThings(BlockMap& bm, int32_t cx, int32_t cz, int subMapIndex);

// Resolution (resolve.cpp).
int ResolveMove();
int ResolvePlayerMove();
int SlideHeading();
int SlideProjection();
void RecheckCrossings();
Room* ChooseRoom();
int FloorCeilingCheck();

// The 16.16 value of a coordinate in whole units, truncated toward zero.
int32_t ToFixed(float v);

}  // namespace movement
