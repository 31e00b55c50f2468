// The combat tests' world: the two-room map of the thing tests with a live
// player, recording actors, told-apart explosion and projectile sprites, a
// scripted random source and projectile moves whose results the test sets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/blockmap/move.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/combat/shottrace.h"
#include "engine/events/eventqueue.h"
#include "engine/game/random.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "engine/render/camera.h"
#include "support/mapfakes.h"
#include "support/thingworld.h"

namespace combatworld {

// An actor that records what it receives. With hit points it dies once,
// when they first drop below 1, and a mine among them then blows up.
class Target : public MovableDecor {
public:
    struct Message {
        uint32_t message;
        int32_t p1;
    };
    static int Record(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) {
        auto* t = static_cast<Target*>(obj);
        t->received.push_back({message, p1});
        if (message == Hit && t->mortal && t->hitPoints > 0) {
            t->hitPoints -= p1;
            if (t->hitPoints < 1) {
                ++t->deaths;
                t->UnlinkFromRoom();
                t->UnlinkFromBlockMap();
                if (t->mine) DoBlastDamage(t, 256, 125, 2);
            }
        }
        return 0;
    }
    static inline const GameObjBehaviour Table{[](GameObj*, void*) {}, &Record};

    Target() : MovableDecor(Table) {}

    std::vector<Message> received;
    bool mortal = false;
    bool mine = false;
    int deaths = 0;

    int32_t Damage() const {
        int32_t d = 0;
        for (const Message& m : received)
            if (m.message == Hit) d += m.p1;
        return d;
    }
};

// Numbers the test lays out in advance; 0 once they run out.
class ScriptedRandom : public RandomSource {
public:
    int32_t Next() override { return next < values.size() ? values[next++] : 0; }
    std::vector<int32_t> values;
    size_t next = 0;
};

// Moves that answer what the test says, recording what was asked.
struct FakeMoves {
    // Results handed out in order before `result` applies.
    static inline std::vector<int> script;
    static inline int result = 0;
    static inline int verticalResult = 0;
    static inline MoveOutcome outcome;
    static inline std::vector<int32_t> speeds, drops;
    static int Move(MovableDecor*, int32_t speed) {
        speeds.push_back(speed);
        LastMove = outcome;
        if (!script.empty()) {
            const int r = script.front();
            script.erase(script.begin());
            return r;
        }
        return result;
    }
    static int Vertical(MovableDecor*, int32_t dy) {
        drops.push_back(dy);
        return verticalResult;
    }
    static void Reset() {
        result = verticalResult = 0;
        script.clear();
        outcome = {};
        speeds.clear();
        drops.clear();
    }
};

class CombatWorld : public thingworld::World {
protected:
    CombatWorld() {
        ResetEventQueue();
        fakes::Log().clear();
        ClearMissileLock();
        InstallRandomSource(&random);
        FakeMoves::Reset();
        TheProjectileMoves = {&FakeMoves::Move, &FakeMoves::Vertical};
        for (int k = 0; k < ExplosionKind::Count; ++k) {
            animations.push_back(std::make_unique<Sprite>(10 + k, 10));
            Explosions::animations[k] = animations.back().get();
        }
        Shoot::Sprites& s = Shoot::sprites;
        Sprite** all[] = {&s.laser, &s.fireball, &s.shipRocket, &s.missile, &s.mine,
                          &s.grenade, &s.shipLaser, &s.bomb, &s.charge};
        for (Sprite** slot : all) {
            projectileSprites.push_back(std::make_unique<Sprite>(8, 8));
            *slot = projectileSprites.back().get();
        }
        player = std::make_unique<Player>();
        player->x = 200 << 16;
        player->z = 0;
        player->y = 38 << 16;
        player->health = 1000;
        player->armor = 0;
        player->UpdateCamera();
        player->room = right;
        FrameTime = 100;
    }
    ~CombatWorld() override {
        Shoot::Clear();
        GameMode = 1;
        Explosions::Clear();
        DecorList::Clear();
        ResetEventQueue();
        ClearMissileLock();
        ResetProjectileMoves();
        InstallRandomSource(nullptr);
        MakeLandedMine = nullptr;
        for (Sprite*& a : Explosions::animations) a = nullptr;
        Shoot::sprites = {};
        player->room = nullptr;
        player.reset();
        CurrentPlayer = nullptr;
        FrameTime = 0;
    }

    // A recording actor of sub-map 0 at whole units (x, z, y), in its room
    // and cell.
    Target* AddTarget(int32_t x, int32_t z, int32_t y = 38) {
        Target* t = AddThing<Target>(x, z, y);
        t->role = Thing::Actor;
        t->FindRoom();
        t->LinkToBlockMap();
        return t;
    }

    // The explosion kinds started so far, in order (told apart by sprite).
    std::vector<int> ExplosionKinds() const {
        std::vector<int> kinds;
        for (Explosion* e : Explosions::List())
            for (int k = 0; k < ExplosionKind::Count; ++k)
                if (e->sprite == Explosions::animations[k]) kinds.push_back(k);
        return kinds;
    }

    int32_t PlayerDamage() const { return 1000 - player->health; }

    ScriptedRandom random;
    std::unique_ptr<Player> player;
    std::vector<std::unique_ptr<Sprite>> animations, projectileSprites;
};

}  // namespace combatworld
