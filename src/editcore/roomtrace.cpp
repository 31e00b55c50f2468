/*
 * Finds the walls enclosing a point and the loops inside them, with the shared Selection and
 * AWalls lists as working state. FindRoomWalls picks a wall above the point, lets TraceLoop follow
 * corners through NextWallAtCorner, and tries a farther wall if the loop is open or misses the
 * point. AddHoleLoops then traces the islands one by one. Entry order matters: TraceLoop starts
 * from the last entry, and first marks where a loop begins.
 */
#include "editcore/roomtrace.h"

#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/objects/wall.h"

namespace {

constexpr uint32_t MaxLoopWalls = 200;
constexpr int MaxIslands = 201;

const Wall* EntryWall(uint32_t i) { return static_cast<const Wall*>(Selection[i]->object); }

bool InSelection(const Wall* w) { return Selection.IndexOf(w) >= 0; }

}  // namespace

int32_t PickWallAbove(int32_t x, int32_t z, int32_t gap) {
    int32_t best = NoDistance;
    Wall* found = nullptr;
    for (Wall* w : *CurrentWalls) {
        // Half-open, so a point below a shared corner meets only one of two adjoining walls, and
        // walls with x1 == x2 are left out.
        if (!(w->x1 <= x && x < w->x2)) continue;
        const int64_t d = static_cast<int64_t>(WallZAtX(*w, x)) - z;
        if (gap < d && d < best) {
            best = static_cast<int32_t>(d);
            found = w;
        }
    }
    if (found) Selection.AddUnique(found, 1, 256);
    return best;
}

Wall* NextWallAtCorner(const Wall* wall, int& endFlag, int32_t direction) {
    const int32_t cx = endFlag == 0 ? wall->x2 : wall->x1;
    const int32_t cz = endFlag == 0 ? wall->z2 : wall->z1;
    // Angles have 1024 steps to the turn. This is the direction from the corner back along the
    // wall, and candidates are measured from it. For a wall at angle 0 left by its second end it
    // is 512; a wall starting there at angle 768 scores 256, one at 256 scores 768.
    const int32_t reference = endFlag == 0 ? wall->angle + 512 : wall->angle;
    // Outside the 0 to 1023 range of d, so the first candidate is taken whatever its angle.
    int32_t best = direction >= 0 ? 32000 : -32000;
    Wall* result = nullptr;
    for (Wall* w : *CurrentWalls) {
        if (w == wall) continue;
        const int which = w->WhichEnd(cx, cz);
        if (!which) continue;
        const int32_t leaving = which == 1 ? w->angle : (w->angle + 512) & 1023;
        const int32_t d = (leaving - reference) & 1023;
        if (direction >= 0 ? d < best : d > best) {
            best = d;
            result = w;
            endFlag = which == 2 ? 1 : 0;
        }
    }
    return result;
}

bool TraceLoop() {
    if (Selection.Count() == 0) return false;
    const SelectObj& last = *Selection[Selection.Count() - 1];
    const Wall* start = static_cast<const Wall*>(last.object);
    const int32_t side = last.side;
    int endFlag = 0;
    uint32_t count = 0;
    const Wall* w = start;
    for (;;) {
        Wall* next = NextWallAtCorner(w, endFlag, side);
        w = next;
        if (!next || next == start) break;
        // A wall walked from its second end to its first has the area on its other side, hence the
        // negated side.
        if (endFlag == 0)
            Selection.AddUnique(next, 1, side);
        else
            Selection.AddUnique(next, 2, -side);
        if (count == MaxLoopWalls) break;
        ++count;
    }
    // A dead end leaves w null, and the cap stops a trace that circles without meeting start.
    // count leaves out the start wall, so the longest accepted loop has 200 walls.
    return w == start && count < MaxLoopWalls;
}

bool PointInLoop(int32_t x, int32_t z, uint32_t first) {
    uint32_t crossings = 0;
    for (uint32_t i = first; i < Selection.Count(); ++i) {
        const Wall* w = EntryWall(i);
        // Open at x1 and closed at x2, so a corner shared by two adjoining walls is not counted
        // twice.
        if (w->x1 < x && x <= w->x2 && WallZAtX(*w, x) >= z) ++crossings;
    }
    return crossings & 1;
}

bool LoopTouchesWall(const Wall& wall, uint32_t first) {
    for (uint32_t i = first; i < Selection.Count(); ++i)
        if (wall.SharesEnd(*EntryWall(i))) return true;
    return false;
}

bool FirstEndInLoop(const Wall& wall, uint32_t first) {
    // A wall touching the loop has an end on its outline, where counting crossings decides
    // nothing, so it is ruled out first.
    if (LoopTouchesWall(wall, first)) return false;
    return PointInLoop(wall.x1, wall.z1, first);
}

bool AddHoleLoops() {
    AWalls.Flush(myShouldDelete::NoDelete);
    for (Wall* w : *CurrentWalls)
        if (!InSelection(w) && FirstEndInLoop(*w, 0)) AWalls.Add(w);
    for (int island = 0; island < MaxIslands; ++island) {
        Wall* pick = nullptr;
        int32_t pickFold = 0;
        for (Wall* c : AWalls) {
            // The side of the first wall is chosen by comparing z1 with z2, so a level wall cannot
            // start a trace.
            if (c->z1 == c->z2) continue;
            // Folds the angle into 0 to 512, so 900 counts as 124. Among walls with the same
            // leftmost x1, the largest fold wins.
            const int32_t fold = c->angle <= 512 ? c->angle : 1024 - c->angle;
            if (!pick || c->x1 < pick->x1 || (c->x1 == pick->x1 && fold > pickFold)) {
                pick = c;
                pickFold = fold;
            }
        }
        if (!pick) return true;
        const uint32_t first = Selection.Count();
        Selection.AddUnique(pick, 1, pick->z2 > pick->z1 ? -256 : 256);
        if (!TraceLoop()) return false;
        // Drops the island's own walls and those inside it, so nested loops are not traced. Going
        // backwards keeps the remaining indexes valid after a detach.
        for (uint32_t i = AWalls.Count(); i-- > 0;) {
            const Wall& c = *AWalls[i];
            if (PointInLoop(c.x1, c.z1, first) || LoopTouchesWall(c, first)) AWalls.DetachAt(i, myShouldDelete::NoDelete);
        }
    }
    return false;
}

bool FindRoomWalls(int32_t x, int32_t z) {
    int32_t gap = 0;
    for (;;) {
        Selection.Clear();
        // Passing the last distance back as gap makes each retry pick a strictly farther wall, so
        // the search ends.
        gap = PickWallAbove(x, z, gap);
        if (gap == NoDistance) return false;
        if (TraceLoop() && PointInLoop(x, z, 0)) break;
    }
    return AddHoleLoops();
}
