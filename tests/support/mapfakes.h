// Recording map objects and a clean program state for the map and event tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/classes.h"
#include "engine/events/eventqueue.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

namespace fakes {

// One message a fake object's handler received, with the rooms list that was
// current while it ran.
struct Received {
    GameObj* obj;
    uint32_t message;
    int32_t p1;
    intptr_t p2;
    RoomFile* rooms;
};

inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

// Names of objects in the order their Link ran.
inline std::vector<std::string>& Links() {
    static std::vector<std::string> links;
    return links;
}

// Called by every fake handler after recording, when set.
inline std::function<void(GameObj*, uint32_t)>& OnMessage() {
    static std::function<void(GameObj*, uint32_t)> f;
    return f;
}

inline int Record(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    Log().push_back({obj, message, p1, p2, CurrentRooms});
    if (OnMessage()) OnMessage()(obj, message);
    return 1;
}

inline void DrawNothing(GameObj*, void*) {}

inline const GameObjBehaviour Recording{&DrawNothing, &Record};

template <class Base>
class Fake : public Base {
public:
    explicit Fake(std::string name = {}) : Base(Recording), name(std::move(name)) {}
    void Link() override { Links().push_back(name); }
    GameObj* Clone(uint32_t flags) const override { return this->CloneInto(new Fake(name), flags); }
    std::string name;
};

using FakeRoom = Fake<Room>;
using FakeWall = Fake<Wall>;
using FakeThing = Fake<Thing>;

// Every test starts with a clean program state and the classes registered.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetGameState();
        ResetCurrentLists();
        ResetEventQueue();
        Log().clear();
        Links().clear();
        OnMessage() = nullptr;
    }
    void TearDown() override {
        ResetEventQueue();
        OnMessage() = nullptr;
    }

    // Objects appended to sub-map s of map; the list owns them.
    static FakeRoom* AddRoom(GameMap& map, int32_t s, std::string name = {}) {
        auto* r = new FakeRoom(std::move(name));
        map.SubMapAt(s).rooms.Add(r);
        return r;
    }
    static FakeWall* AddWall(GameMap& map, int32_t s, std::string name = {}) {
        auto* w = new FakeWall(std::move(name));
        map.SubMapAt(s).walls.Add(w);
        return w;
    }
    static FakeThing* AddThing(GameMap& map, int32_t s, std::string name = {}) {
        auto* t = new FakeThing(std::move(name));
        map.SubMapAt(s).things.Add(t);
        return t;
    }
    // A hook from source to target with the given trigger mask and command.
    static EventHook& AddHook(GameMap& map, GameObj* source, uint32_t sourceSub, GameObj* target,
                              uint32_t targetSub, uint32_t event, uint32_t parameter = 0) {
        EventHook h;
        h.source = source;
        h.target = target;
        h.event = event;
        h.parameter = parameter;
        h.sourceSubMap = sourceSub;
        h.targetSubMap = targetSub;
        map.hooks.Add(h);
        return map.hooks[map.hooks.Count() - 1];
    }
};

}  // namespace fakes
