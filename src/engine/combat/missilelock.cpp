/*
 * Keeps one shared record in which drawn things compete by depth; at equal depth the earlier one
 * stays, and the winner becomes the lock at the next reset.
 */
#include "engine/combat/missilelock.h"

#include "engine/map/current.h"
#include "engine/objects/player.h"

MissileLockRecord MissileLock;

void ResetMissileLock() {
    MissileLock.lock = MissileLock.current;
    MissileLock.current = nullptr;
    // Without this, last frame's distance would shut out farther candidates.
    MissileLock.nearest = MissileLockRecord::FarAway;
}

void ClearMissileLock() { MissileLock = MissileLockRecord{}; }

void ConsiderLockTarget(Thing* thing, int32_t distance) {
    if (!thing || !CurrentPlayer || !CurrentPlayer->ship) return;
    if (thing->role & Thing::Projectile) return;
    if (distance >= MissileLock.nearest) return;
    MissileLock.current = thing;
    MissileLock.nearest = distance;
}
