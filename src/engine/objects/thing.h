// Things and the sub-map's thing list.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "foundation/vector.h"

class Thing : public GameObj {
    WR_STREAMABLE(Thing)

public:
    explicit Thing(const GameObjBehaviour& behaviour) : GameObj(behaviour) {}

    // Run for every thing when its sub-map's game starts / stops.
    virtual void StartGame(int32_t /*subMapIndex*/) {}
    virtual void EndGame() {}
    virtual int32_t GetKind() const { return 0; }

    // From another thing: part 1 x and z; parts 2 and 3 also y, the four
    // flag bytes and light. A null source or another part copies nothing.
    void CopyFrom(const GameObj* source, int part) override;

    int32_t x = 0, y = 0, z = 0;  // 16.16
    uint8_t state = 0, role = 0, attr = 0, options = 0;
    int32_t light = 0;
};

// A sub-map's owning list of things (initial limit 0, growth 10). Every
// operation visits the things in index order.
class ThingFile : public IVector<Thing> {
public:
    static StreamableClass Class;

    ThingFile() : IVector<Thing>(0, 10) {}
    ThingFile(const ThingFile&) = delete;
    ThingFile& operator=(const ThingFile&) = delete;

    void LinkAll();
    void UnlinkAll();
    // Thing::StartGame (subMapIndex) / Thing::EndGame of every thing.
    void StartGame(int32_t subMapIndex);
    void EndGame();
    // GameObj::SendMessage to every thing.
    void SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2);
};
