// Explosions and debris.
//
// An explosion is a short-lived animation at a point that lights up its room
// while it burns: its room's light rises by 2 for every animation frame shown
// (one frame per 128 ms), and when the animation has run through, the whole
// raise is given back and the explosion goes. The light changes travel as
// queued Light messages, as the explosions are stepped while other objects
// are in the middle of their own updates.
//
// The debris list keeps the decorations that appear during a game (wreckage,
// dropped pick-ups, landed mines and detonator charges), so the game's end
// can remove them.
#pragma once

#include <cstdint>

#include "engine/objects/decoration.h"
#include "foundation/vector.h"

class Sprite;

namespace ExplosionKind {
inline constexpr int32_t Gun = 0;    // bullet impacts, laser bolts
inline constexpr int32_t Big = 1;    // rockets, missiles, grenades, bombs
inline constexpr int32_t Smoke = 2;  // the trail of flying rockets
inline constexpr int32_t Charge = 3; // the detonator charge, destroyed things
inline constexpr int32_t Count = 4;
}  // namespace ExplosionKind

class Explosion : public Decoration {
public:
    // Ms per animation frame and light step.
    static constexpr int32_t StepTime = 128;
    static constexpr int32_t LightPerStep = 2;

    // Drawn 256 brighter than its room; only UpdateLight advances the
    // animation. life 1: it enters its room at the next update.
    explicit Explosion(Sprite* animation);

    // Advances the animation by the frame time, queueing the room's light
    // change for the steps reached; true while steps remain.
    bool UpdateLight();
    // The light steps reached so far.
    int32_t StepsShown() const;

    int32_t lightSteps;
    int32_t life = 1;
};

class Explosions {
public:
    // The four animations from the current picture list; a name that brings
    // no sprite gives the default sprite.
    static void LoadAnimations();
    // A new explosion of a kind at a thing / at a point (16.16) of a sub-map;
    // kinds 1 and 3 request the big explosion sound. A kind outside 0..3
    // makes nothing.
    static void Spawn(int32_t kind, const Decoration& thing);
    static void SpawnAt(int32_t kind, int32_t x, int32_t z, int32_t y, int32_t subMap);
    // Steps every explosion once.
    static void Update();
    // Every explosion gives back the light it raised (at once), leaves its
    // room and is deleted. Light changes still waiting in the event queue
    // are delivered first, so a room ends with exactly the light it had: run
    // it while the game is still played (GameMode 1), before the queue is
    // emptied.
    static void Clear();

    static IVector<Explosion>& List();
    static Sprite* animations[ExplosionKind::Count];
};

class DecorList {
public:
    // The list then owns the decoration.
    static void Add(Decoration* decoration);
    // Every decoration leaves its room and cell and is deleted.
    static void Clear();
    static IVector<Decoration>& List();
};

// The sprite the current picture list gives for a name; a name that brings
// no sprite (missing, or a picture of another kind) gives the default sprite.
// Missing files are asked for only where prompts are allowed.
Sprite* GameSprite(const char* name);

// The lists the combat side keeps while a game runs: the missile lock, the
// projectiles, the explosions and the debris. At game start after the
// pictures are loaded: sprites and animations, lock cleared. At game stop
// and when a map is replaced: every list emptied, lock cleared.
void StartCombat();
void StopCombat();
