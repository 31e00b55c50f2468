/*
 * Steps the thinking actors once per frame and decides which of them notice the player. Update
 * sets the shared clock and turns the missile lock over before any actor thinks, then combines
 * facing, distance and line-of-sight tests into each actor's Awake and SeesPlayer bits. An actor's
 * own Update runs only once Awake is set, and learns of a fresh sighting through its argument.
 */
#include "engine/combat/ai.h"

#include <algorithm>
#include <cstdlib>

#include "engine/combat/missilelock.h"
#include "engine/combat/shottrace.h"
#include "engine/game/clock.h"
#include "engine/game/display.h"
#include "engine/map/current.h"
#include "engine/objects/aianim.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"

int32_t AiTime = 0;

namespace {

// Capacity 10, growth 5; the actors belong to their thing lists.
struct AiList : IVector<AiAnim> {
    AiList() : IVector<AiAnim>(10, 5) { OwnsElements(false); }
};

}  // namespace

IVector<AiAnim>& AI::List() {
    // Built on the first call, so the list is usable whatever order the global objects are
    // constructed in.
    static AiList list;
    return list;
}

void AI::Add(AiAnim* actor) {
    // A double entry would make the actor think twice per frame.
    if (!actor || List().Find(actor) != NotFound) return;
    List().Add(actor);
}

void AI::Remove(AiAnim* actor) { List().Detach(actor, myShouldDelete::NoDelete); }

void AI::Clear() {
    for (AiAnim* a : List()) {
        a->UnlinkFromRoom();
        a->UnlinkFromBlockMap();
    }
}

void AI::Flush() { List().Flush(myShouldDelete::NoDelete); }

bool AI::IsWithinSight(const Decoration& actor) {
    const Player* p = CurrentPlayer;
    if (!p || !p->room) return false;
    const int64_t adx = std::llabs(int64_t(p->x) - actor.x);
    const int64_t adz = std::llabs(int64_t(p->z) - actor.z);
    // Estimates the distance without a square root: offsets of 3 and 4 units give 4 + 1.5 = 5.5
    // instead of 5.
    const int64_t d = std::max(adx, adz) + std::min(adx, adz) / 2;
    const int shift = std::clamp(DepthShift, 0, 62);
    // A shifted distance of 40 in room light 10 gives 30, within sight; in light 8 it gives 32,
    // out of sight.
    return (d >> shift) - p->room->light < 32;
}

bool AI::FacesPlayer(const Decoration& actor) {
    const Player* p = CurrentPlayer;
    if (!p) return false;
    const int64_t dx = int64_t(p->x) - actor.x;
    const int64_t dz = int64_t(p->z) - actor.z;
    // Heading 300 falls in eighth 2 and needs dz > 0. A player at exactly the actor's position
    // fails every case.
    switch ((actor.heading >> 7) & 7) {
        case 0: return dx > 0;
        case 1: return dx + dz > 0;
        case 2: return dz > 0;
        case 3: return dz - dx > 0;
        case 4: return dx < 0;
        case 5: return dx + dz < 0;
        case 6: return dz < 0;
        default: return dx - dz > 0;
    }
}

void AI::Update() {
    AiTime = GameClock;
    ResetMissileLock();
    Player* player = CurrentPlayer;
    // The clock and the lock have already moved on here, even without a player.
    if (!player) return;
    IVector<AiAnim>& list = List();
    // Thinking never adds to the list, but the count is read afresh anyway.
    for (uint32_t i = 0; i < list.Count(); ++i) {
        AiAnim* a = list[i];
        if (!a->room) continue;
        int32_t newSight = 0;
        // At frame 35 the remainder is 3, so entries 3, 19, 35 and so on are examined.
        if ((uint32_t(FrameCounter) & 15) == (i & 15)) {
            if (!(a->state & AiAnim::Awake)) {
                // Deaf waives the facing test for waking only; keeping sight later still needs it.
                if (((a->options & AiAnim::Deaf) || FacesPlayer(*a)) && IsWithinSight(*a) && !LineBlocked(a, player)) {
                    a->state |= AiAnim::Awake | AiAnim::SeesPlayer;
                    newSight = 1;
                }
            } else if (!FacesPlayer(*a) || !IsWithinSight(*a) || LineBlocked(a, player)) {
                // Awake stays set, so an actor that loses the player keeps thinking.
                a->state &= ~AiAnim::SeesPlayer;
            } else {
                newSight = (a->state & AiAnim::SeesPlayer) ? 0 : 1;
                a->state |= AiAnim::SeesPlayer;
            }
        }
        if (a->state & AiAnim::Awake) a->Update(newSight);
    }
}
