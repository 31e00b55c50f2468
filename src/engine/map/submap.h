// A sub-map: one separate area of the map with its own walls, rooms, things,
// BSP tree, block map and sound maps.
//
// Every operation that touches the sub-map's objects first makes the sub-map
// current (SubMap::MakeCurrent), because the objects' own code works through
// the current lists.
#pragma once

#include <cstdint>

#include "engine/blockmap/blockmap.h"
#include "engine/map/bsptree.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/room.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "foundation/stream.h"

class SubMap {
public:
    // Self-framed record "SubMap", version 1.
    static StreamableClass Class;

    // Bits of flags; the others are kept as read and written.
    static constexpr uint32_t FlagEmpty = 0x1;     // nothing has been drawn in it
    static constexpr uint32_t FlagCompiled = 0x2;  // tree, block map and sound maps match the walls
    static constexpr uint32_t FlagModified = 0x4;  // changed since last written

    // Empty lists; the sound maps know the rooms that refer to them.
    SubMap() { sndMaps.Attach(&rooms); }
    // Deletes its objects as Clear does, without publishing anything; safe
    // in any game state and whichever map is current.
    virtual ~SubMap();
    SubMap(const SubMap&) = delete;
    SubMap& operator=(const SubMap&) = delete;

    // Makes it current and links rooms, walls, BSP tree, things and block map,
    // in that order (the later ones refer to rooms and walls).
    virtual void Link();
    // Makes it current and unlinks the same lists in the same order.
    virtual void Unlink();

    // Publishes the six lists as CurrentRooms, CurrentWalls, CurrentBSPTree,
    // CurrentThings, CurrentBlockMap and CurrentSndMaps.
    void MakeCurrent();

    void SetEmpty(bool empty);
    // true sets the modified bit and clears the empty bit; false clears the
    // modified bit.
    void SetModified(bool modified);
    // Marks it modified; false also drops the BSP tree, block map and sound
    // maps, which no longer match the walls.
    void SetCompiled(bool compiled);

    bool IsEmpty() const { return flags & FlagEmpty; }
    bool IsModified() const { return !IsEmpty() && (flags & FlagModified); }
    // Empty or compiled: the sub-map can be played.
    bool IsReady() const { return IsEmpty() || (flags & FlagCompiled); }

    // Makes it current, deletes every object, empties every list; flags = empty.
    void Clear();
    // Makes it current; rooms start, the block map forgets its things, things
    // start with the sub-map's index, sound maps forget their alerts.
    void StartGame(int32_t index);
    // Makes it current; every thing ends its game.
    void StopGame();
    // Makes it current; the message through GameObj::SendMessage to every
    // room, then every wall, then every thing.
    void Broadcast(uint32_t message, MsgParam1 p1, MsgParam2 p2);

    // The map file: the body of the "SubMap" record after its frame, with
    // this sub-map current throughout. Reading takes the flags as stored and
    // replaces rooms, walls, BSP tree, things, block map and (from version 1)
    // the sound maps; the references stay indices until linked. Version 0
    // leaves the sound maps empty.
    void Read(ibstream& is, uint8_t version);
    // Writes the body in version 1, the modified bit as 0. Marking the
    // sub-map not modified is the map's, once the whole file is written.
    void Write(obstream& os);

    uint32_t flags = FlagEmpty;
    RoomFile rooms;
    WallFile walls;
    BSPTree tree;
    ThingFile things;
    BlockMap blockMap;
    SndMaps sndMaps;

private:
    // Unthreads every thing standing in its rooms or linked into its block
    // map (its own and any other, such as the live player), then deletes the
    // objects, what refers to rooms and walls first. Nothing here needs the
    // current lists or CurrentMap.
    void DeleteObjects();
};
