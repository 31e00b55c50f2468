// The missile lock: the nearest actor drawn in the previous frame while the
// player flies a ship. The missile fires only at a locked target.
//
// The renderer offers every actor it draws (ConsiderLockTarget); the
// scheduler's step turns this frame's nearest candidate into the lock at the
// start of the next frame (ResetMissileLock).
#pragma once

#include <cstdint>

class Thing;

struct MissileLockRecord {
    // 10000.0 in 16.16.
    static constexpr int32_t FarAway = 0x27100000;

    Thing* current = nullptr;  // nearest candidate of this frame
    Thing* lock = nullptr;     // the previous frame's: the lock (none: null)
    int32_t nearest = FarAway;
};
extern MissileLockRecord MissileLock;

// lock := current, current := none, nearest := 10000.0.
void ResetMissileLock();
// Lock and candidate both none (game start and stop).
void ClearMissileLock();
// A drawn thing at its depth (16.16): the candidate when the player has
// boarded a ship, the thing is no projectile and it is nearer than the
// candidate so far.
void ConsiderLockTarget(Thing* thing, int32_t distance);
