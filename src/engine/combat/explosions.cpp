/*
 * Runs the explosions from spawn to burn-out and keeps the debris list. An explosion raises its
 * room's light step by step through queued messages, and the same total is taken back when it
 * ends, either by a queued message in Update or directly in Clear. That balance rests on
 * StepsShown, which both the raising and the early give-back use. StartCombat and StopCombat
 * bracket a game by loading the sprites and emptying the lists.
 */
#include "engine/combat/explosions.h"

#include <algorithm>

#include "engine/audio/soundfx.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/events/eventqueue.h"
#include "engine/game/clock.h"
#include "engine/map/current.h"
#include "engine/objects/aianim.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

Sprite* Explosions::animations[ExplosionKind::Count] = {};

namespace {

IVector<Explosion> explosionList(20, 5);
IVector<Decoration> debrisList(10, 5);

const char* const AnimationNames[ExplosionKind::Count] = {
    "system\\explos\\gunexpl.and",
    "system\\explos\\exp1.and",
    "system\\explos\\smoke.and",
    "system\\explos\\mexp.and",
};

}  // namespace

// A picture the list gives for a name, when it is a sprite; else the
// default sprite. Used for every picture a thing made during a game shows.
Sprite* GameSprite(const char* name) {
    // Without a picture list t is null, and the cast of a null pointer is null too, so the default
    // sprite covers that case as well.
    Texture* t = CurrentTextures ? CurrentTextures->Get(name) : nullptr;
    auto* s = dynamic_cast<Sprite*>(t);
    return s ? s : DefaultSprite;
}

Explosion::Explosion(Sprite* animation) {
    sprite = animation ? animation : DefaultSprite;
    light = 256;
    state |= 1;  // the animation advances only with UpdateLight
    // The cap keeps the whole raise at no more than 2 * 32767 = 65534.
    lightSteps = static_cast<int32_t>(std::min<uint32_t>(sprite->FrameCount(), 0x7FFF));
}

int32_t Explosion::StepsShown() const {
    // With 300 ms counted, 300 / 128 gives 2 steps. The cap at lightSteps stops a long frame from
    // raising more light than the end gives back.
    return static_cast<int32_t>(std::min<uint32_t>(animCounter / StepTime, static_cast<uint32_t>(lightSteps)));
}

bool Explosion::UpdateLight() {
    const int32_t old = StepsShown();
    animCounter += static_cast<uint32_t>(std::max(FrameTime, 0));
    const int32_t now = StepsShown();
    // Posts only the difference: going from 2 to 5 steps in one long frame queues a raise of 6.
    if (now != old && room) PostEvent(room, CmdLight, LightPerStep * (now - old), 0);
    return now != lightSteps;
}

IVector<Explosion>& Explosions::List() { return explosionList; }

void Explosions::LoadAnimations() {
    for (int i = 0; i < ExplosionKind::Count; ++i) animations[i] = GameSprite(AnimationNames[i]);
}

void Explosions::Spawn(int32_t kind, const Decoration& thing) { SpawnAt(kind, thing.x, thing.z, thing.y, thing.subMap); }

void Explosions::SpawnAt(int32_t kind, int32_t x, int32_t z, int32_t y, int32_t subMap) {
    // Checked first, because kind indexes the animations array below.
    if (kind < 0 || kind >= ExplosionKind::Count) return;
    if (kind == ExplosionKind::Big || kind == ExplosionKind::Charge) PlaySoundEffect(SndBigExplosion);
    auto* e = new Explosion(animations[kind]);
    e->x = x;
    e->z = z;
    e->y = y;
    e->subMap = static_cast<uint8_t>(subMap);
    e->life = 1;
    explosionList.Add(e);
}

void Explosions::Update() {
    for (uint32_t i = 0; i < explosionList.Count();) {
        Explosion* e = explosionList[i];
        e->life -= 1;
        if (e->life >= 1) {
            ++i;
            continue;
        }
        // The first update takes life from 1 to 0 and only finds the room; burning starts with the
        // next one, at -1.
        if (e->life == 0) {
            e->FindRoom();
            ++i;
            continue;
        }
        // Kept below 0 so that a long burn never wraps the counter.
        e->life = -1;
        if (e->UpdateLight()) {
            ++i;
            continue;
        }
        // All steps have been posted by now, so ten frames raised 20 and 20 is taken back. An
        // explosion without a room posted nothing and takes nothing back.
        if (e->room) PostEvent(e->room, CmdLight, -Explosion::LightPerStep * e->lightSteps, 0);
        e->UnlinkFromRoom();
        // The index stays put, since another explosion now stands at i.
        explosionList.DetachAt(i, myShouldDelete::Delete);
    }
}

void Explosions::Clear() {
    // The raises still waiting in the queue reach their rooms first; then
    // each explosion takes back what it raised.
    DispatchEvents(ReadyEvents);
    while (explosionList.Count() > 0) {
        Explosion* e = explosionList[0];
        // Uses the steps reached, not lightSteps: stopped after 3 of 10 steps, it returns 6.
        if (e->room) GameObj::SendMessage(e->room, CmdLight, -Explosion::LightPerStep * e->StepsShown(), 0);
        e->UnlinkFromRoom();
        explosionList.DetachAt(0, myShouldDelete::Delete);
    }
}

IVector<Decoration>& DecorList::List() { return debrisList; }

void DecorList::Add(Decoration* decoration) {
    if (decoration) debrisList.Add(decoration);
}

void DecorList::Clear() {
    for (Decoration* d : debrisList) {
        // The armed charge is itself in this list, so the pointer would dangle after the flush.
        if (d == ArmedDetonator) ArmedDetonator = nullptr;
        d->UnlinkFromRoom();
        d->UnlinkFromBlockMap();
    }
    debrisList.Flush(myShouldDelete::Delete);
}

void StartCombat() {
    ClearMissileLock();
    Shoot::LoadSprites();
    Explosions::LoadAnimations();
    AiAnim::LoadSprites();
}

void StopCombat() {
    Explosions::Clear();
    Shoot::Clear();
    DecorList::Clear();
    ClearMissileLock();
    AiAnim::ForgetSprites();
}
