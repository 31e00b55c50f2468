// The thing world of thingworld.h with what the actors need around them: a
// live player published as the current one (in the right-hand room), a panel
// that records what it is asked to show, scripted random numbers, the
// default sprite, and the AI, debris, explosion and projectile lists emptied
// afterwards.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/combat/ai.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/combat/weapons.h"
#include "engine/game/controlpanel.h"
#include "engine/game/display.h"
#include "engine/game/random.h"
#include "engine/game/session.h"
#include "engine/objects/aianim.h"
#include "engine/objects/player.h"
#include "engine/pictures/txload.h"
#include "support/thingworld.h"

namespace actorworld {

class RecordingPanel : public ControlPanel {
public:
    void ShowRadarBlip(int32_t x, int32_t z, int32_t kind) override { blips.push_back({x, z, kind}); }
    void ShowHealth(int32_t v) override { health.push_back(v); }
    void ShowArmor(int32_t v) override { armor.push_back(v); }
    void ShowMessage(const char* text) override { messages.push_back(text); }
    struct Blip {
        int32_t x, z, kind;
    };
    std::vector<Blip> blips;
    std::vector<int32_t> health, armor;
    std::vector<std::string> messages;
};

// Hands out the numbers given, then 0.
class ScriptedRandom : public RandomSource {
public:
    int32_t Next() override {
        if (values.empty()) return 0;
        const int32_t v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<int32_t> values;
};

class ActorWorld : public thingworld::World {
protected:
    ActorWorld() {
        savedDefault = DefaultSprite;
        DefaultSprite = sprite;
        savedShift = DepthShift;
        DepthShift = 16;
        for (Sprite*& a : Explosions::animations) a = sprite;
        CurrentPanel = &panel;
        InstallRandomSource(&random);
        InstallActors();
        BuildWeaponSets();
        ClearMissileLock();
        player.x = 500 << 16;
        player.z = 0;
        player.y = 38 << 16;
        player.subMap = 0;
        player.FindRoom();
        player.UpdateCamera();
        LiveTargets = 0;
        DamageOn = 1;
    }
    ~ActorWorld() override {
        AI::Flush();
        Shoot::Clear();
        Explosions::Clear();
        DecorList::Clear();
        ClearMissileLock();
        InstallRandomSource(nullptr);
        UsePlainPanel();
        for (Sprite*& a : Explosions::animations) a = nullptr;
        DefaultSprite = savedDefault;
        DepthShift = savedShift;
        CurrentPlayer = nullptr;
        LiveTargets = 0;
    }

    // An actor of sub-map 0 at whole units, started as a game starts it.
    template <class T>
    T* AddActor(int32_t x, int32_t z, uint8_t attr = 0, uint8_t level = 0) {
        T* a = AddThing<T>(x, z, 30);
        a->role = Thing::Actor;
        a->attr = attr;
        a->level = level;
        a->StartGame(0);
        return a;
    }

    Player player;
    RecordingPanel panel;
    ScriptedRandom random;
    Sprite* savedDefault = nullptr;
    int32_t savedShift = 0;
};

}  // namespace actorworld
