// The animated actors' common base: hit points, the blip on the ship panel's
// radar, the per-frame thinking the AI scheduler calls, the reaction to Hit
// and the death with its wreckage, explosion and Destroyed hooks.
//
// An actor's record is its class id and version, the AiAnim version byte,
// then the MovableDecor record with its own version byte: no class of the
// family stores a field of its own.
#pragma once

#include <cstdint>

#include "engine/objects/decoration.h"

class AiAnim : public MovableDecor {
    WR_STREAMABLE(AiAnim)

public:
    // Bits of `state` and `options` the actors use.
    enum : uint8_t { Awake = 0x02, SeesPlayer = 0x04 };
    enum : uint8_t { Deaf = 0x01, ActiveFromStart = 0x02 };
    // Behaviour states.
    enum : uint8_t { StandAndShoot = 0, Hunt = 2, Evade = 3 };

    // BuildTable is the renderer's (the sprite, offered to the missile lock
    // when it covers the crosshair); Hit is damage.
    static GameObjBehaviour Table;
    static int HandleMessage(GameObj* actor, uint32_t message, MsgParam1 p1, MsgParam2 p2);
    using GameObj::HandleMessage;
    using GameObj::Behaviour;

    AiAnim() : AiAnim(Table) {}
    explicit AiAnim(const GameObjBehaviour& behaviour) : MovableDecor(behaviour) {}
    // Leaves the AI list and the missile lock.
    ~AiAnim() override;

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    GameObj* Clone(uint32_t flags) const override;

    // The MovableDecor start, then Activate; hunting, asleep and blind unless
    // "Active from start" wakes it.
    void StartGame(int32_t subMapIndex) override;
    // The MovableDecor end, and the state bits as they were before the game
    // woke the actor: a map played and saved is the map that was loaded.
    void EndGame() override;
    int32_t GetKind() const override { return -1; }
    // The actor's thinking.
    int Update(int32_t argument) override { return Think(argument); }

    // The hit points of the kind; the thinking kinds also join the AI list.
    virtual void Activate();
    // One tick of thinking; firstSight is 1 on the tick the actor started to
    // see the player. Always 0.
    virtual int Think(int32_t /*firstSight*/) { return 0; }
    // Damage: wakes the actor; the crossing from alive to dead is the death
    // (once: an actor already dead takes no further damage).
    virtual void Destroyed(int32_t damage, MsgParam2 p2);

    // The wreckage and the walkers' dropped weapons, from the current picture
    // list: taken when a game starts, so a death during play loads nothing.
    // Forgotten when the game stops (a death outside a game looks them up).
    enum DeathSprite { Wreckage, DroppedMachinegun, DroppedShotgun, DroppedLasergun, DroppedRocketLauncher,
                       DroppedChaingun, DeathSpriteCount };
    static void LoadSprites();
    static void ForgetSprites();
    static Sprite* DeathSpriteOf(DeathSprite which);

    // Turns toward the player by at most maxTurn in heading and in pitch;
    // true when the actor sees the player, is within 4000 units and the
    // errors before the turn are below the tolerance (40 nearer than 300
    // units, else 16).
    bool Aim(int32_t maxTurn);
    // Fires weapon choice w when its interval has passed since lastShot
    // (measured on AiTime); rockets of the ships go only on a lucky draw,
    // likelier on the tick of first sight.
    void FireAt(int32_t w, int32_t& lastShot, int32_t firstSight);
    // Moves (a speed class of 0 stays) and redraws the radar blip; the result
    // of the collision move (0 moved, 1 a wall, 2 a thing). The editor's
    // move by an offset stays reachable beside it.
    int Move(int32_t speedClass);
    using MovableDecor::Move;

    int32_t radarX = 0, radarZ = 0;
    int32_t timer = 0;
    uint8_t aiState = Hunt;
    // Game clock of the last shot (the thinking kinds).
    int32_t lastShot = 0;

protected:
    // The errors toward the player's centre raised by `raise` (16.16), seen
    // from a quarter of the actor's height above its centre, before the turn
    // of at most maxTurn in heading and maxPitch in pitch; also sets
    // LastDistance and LastHeadingError. Needs a current player.
    struct AimErrors {
        int32_t distance = 0;  // whole units
        int32_t heading = 0, pitch = 0;
    };
    AimErrors TurnToward(int32_t raise, int32_t maxTurn, int32_t maxPitch);
    // The thinking kinds' activation: into the AI list, no shot made yet.
    void StartThinking();
    // The collision move of the kind: the generic one, the walker's on foot.
    virtual int MoveStep(int32_t speedClass);
    // Counted among the live targets while alive.
    virtual bool IsTarget() const { return false; }
    // What follows the death: the walker's drop, the mine's blast, the
    // target's message.
    virtual void AfterDeath() {}
    // The common death: Destroyed hooks, wreckage, explosion, out of room and
    // cell, blip erased.
    void Die();
    // Places a decoration on the floor at the actor, in its room (and with
    // cell, in its block-map cell), and hands it to the debris list.
    void Drop(Decoration* d, bool cell);

private:
    bool counted_ = false;
    bool started_ = false;
    uint8_t startState_ = 0;
};

// What the last aim found, read by the firing and the walker's thinking.
extern int32_t LastDistance;      // whole units to the player
extern int32_t LastHeadingError;  // |heading error| before the turn

// Hit points of the strengths offered for the thinking kinds.
inline constexpr int32_t WeakHitPoints[4] = {25, 50, 75, 100};
inline constexpr int32_t StrongHitPoints[4] = {250, 500, 750, 1000};

// A new actor of the class a thing kind names (Thing::GetKind 1..7: cannon,
// ship, walker, hover, mine, target, player ship); none for other kinds.
AiAnim* NewActor(int32_t kind);

// Installs the actors into the shots: a mine that lands becomes a Mine.
void InstallActors();
