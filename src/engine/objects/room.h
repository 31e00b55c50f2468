// Rooms and the sub-map's room list.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "foundation/vector.h"

class Room : public GameObj {
    WR_STREAMABLE(Room)

public:
    explicit Room(const GameObjBehaviour& behaviour) : GameObj(behaviour) {}

    // Run for every room when its sub-map's game starts.
    virtual void StartGame() {}
};

// A sub-map's owning list of rooms (initial limit 0, growth 10). Every
// operation visits the rooms in index order.
class RoomFile : public IVector<Room> {
public:
    static StreamableClass Class;

    RoomFile() : IVector<Room>(0, 10) {}
    RoomFile(const RoomFile&) = delete;
    RoomFile& operator=(const RoomFile&) = delete;

    void LinkAll();
    void UnlinkAll();
    // Room::StartGame of every room.
    void StartGame();
    // GameObj::SendMessage to every room.
    void SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2);
};
