// Walls and the sub-map's wall list.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "foundation/vector.h"

// The base of the wall classes.
class Wall : public GameObj {
    WR_STREAMABLE(Wall)

public:
    explicit Wall(const GameObjBehaviour& behaviour) : GameObj(behaviour) {}
};

// A sub-map's owning list of walls (initial limit 0, growth 10). Every
// operation visits the walls in index order.
class WallFile : public IVector<Wall> {
public:
    static StreamableClass Class;

    WallFile() : IVector<Wall>(0, 10) {}
    WallFile(const WallFile&) = delete;
    WallFile& operator=(const WallFile&) = delete;

    void LinkAll();
    void UnlinkAll();
    // GameObj::SendMessage to every wall.
    void SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2);
};
