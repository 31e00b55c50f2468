// Things and the sub-map's thing list.
//
// A thing is an object with a position inside a room: a decoration, a
// pick-up, an actor, a projectile, an explosion or the player. Thing holds the
// position (16.16 in memory, whole units in files), the four flag bytes and
// the light; the concrete classes live in decoration.h and further on.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "engine/objects/objlist.h"
#include "foundation/vector.h"

class Room;

class Thing : public GameObj {
    WR_STREAMABLE(Thing)

public:
    // Bits of `role`.
    enum : uint8_t {
        NotShipPickUp = 0x01,
        NotFootPickUp = 0x02,
        Actor = 0x04,
        PlayersShot = 0x20,
        Projectile = 0x40,  // also: never a missile-lock target
        PlayerSide = 0x80,
    };

    // The abstract class's table: BuildTable throws "Call of abstract
    // Thing::BuildTable", HandleMessage does nothing.
    static const GameObjBehaviour AbstractBehaviour;

    explicit Thing(const GameObjBehaviour& behaviour) : GameObj(behaviour) {}

    // The Thing part of a record: u8 version, x, z, y as whole units, the
    // four flag bytes (one u32 in version 0), the light. Before version 2
    // the roles 0x10 and 0x20 meant what 1 and 4 mean now.
    void ReadThingPart(ibstream& is);
    // Positions or a light beyond the s16 fields raise XStrmObj.
    void WriteThingPart(obstream& os) const;

    // Run for every thing when its sub-map's game starts / stops.
    virtual void StartGame(int32_t /*subMapIndex*/) {}
    virtual void EndGame() {}
    // What the thing dialog shows it as; -1 for the things it does not edit.
    virtual int32_t GetKind() const { return -1; }

    // From another thing: part 1 x and z; parts 2 and 3 also y, the four
    // flag bytes and light. A null source or another part copies nothing.
    void CopyFrom(const GameObj* source, int part) override;
    // With flag 4 by (dx, dz) whole units, else to (dx, dz). Positions stop
    // at the edge of what a map file stores (-32768..32767 units).
    void Move(int32_t dx, int32_t dz, uint32_t flags) override;

    int32_t x = 0, y = 0, z = 0;  // 16.16
    uint8_t state = 0, role = 0, attr = 0, options = 0;
    int32_t light = 0;
    // The room the thing stands in during a game; the room's thing list
    // holds it then.
    Room* room = nullptr;
};

// A sub-map's owning list of things (initial limit 0, growth 10). Every
// operation visits the things in index order. Stream form: u16 class id of
// ThingFile, u8 version (ignored), u16 count, count records of Thing or a
// class derived from it.
class ThingFile : public GameObjList<Thing, ThingFile> {
public:
    static StreamableClass Class;

    ThingFile() = default;
    ThingFile(const ThingFile&) = delete;
    ThingFile& operator=(const ThingFile&) = delete;

    // Thing::StartGame (subMapIndex) / Thing::EndGame of every thing.
    void StartGame(int32_t subMapIndex);
    void EndGame();
};
