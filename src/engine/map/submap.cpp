/*
 * Keeps one sub-map's lists and flags consistent. Operations that run the objects' own code
 * publish the lists through MakeCurrent first, while destruction goes straight to DeleteObjects
 * and publishes nothing. The flag setters depend on each other: a change to the compiled state
 * also marks the sub-map modified and no longer empty.
 */
#include "engine/map/submap.h"

#include "engine/map/current.h"
#include "engine/objects/decoration.h"

StreamableClass SubMap::Class("SubMap", nullptr, 1);

// The pointers aim at members, so they hold only while this sub-map lives. The earlier selection
// is not kept: a caller that needs it back must save it.
void SubMap::MakeCurrent() {
    CurrentRooms = &rooms;
    CurrentWalls = &walls;
    CurrentBSPTree = &tree;
    CurrentThings = &things;
    CurrentBlockMap = &blockMap;
    CurrentSndMaps = &sndMaps;
}

void SubMap::SetEmpty(bool empty) {
    if (empty)
        flags |= FlagEmpty;
    else
        flags &= ~FlagEmpty;
}

void SubMap::SetModified(bool modified) {
    if (modified)
        flags = (flags | FlagModified) & ~FlagEmpty;
    else
        flags &= ~FlagModified;
}

void SubMap::SetCompiled(bool compiled) {
    // Also clears the empty bit, so after SetCompiled(false) IsReady is false. From flags 0x1,
    // SetCompiled(true) gives 0x6.
    SetModified(true);
    if (compiled) {
        flags |= FlagCompiled;
        return;
    }
    tree.Clear();
    blockMap.Free();
    sndMaps.Flush(myShouldDelete::DefDelete);
    flags &= ~FlagCompiled;
}

SubMap::~SubMap() { DeleteObjects(); }

void SubMap::DeleteObjects() {
    // A thing's own unlinking finds its room and cell through CurrentMap,
    // which may be gone or another map by now: the links are undone from
    // this side first, so no thing or room reads the other once freed.
    Decoration::ReleaseCells(blockMap);
    for (Room* r : rooms) r->ReleaseThings();
    // The constructor attached the sound maps to the room list, so they go while the rooms still
    // exist.
    sndMaps.Flush(myShouldDelete::DefDelete);
    blockMap.Free();
    things.Flush(myShouldDelete::DefDelete);
    tree.Clear();
    walls.Flush(myShouldDelete::DefDelete);
    rooms.Flush(myShouldDelete::DefDelete);
}

void SubMap::Clear() {
    MakeCurrent();
    DeleteObjects();
    flags = FlagEmpty;
}

void SubMap::StartGame(int32_t index) {
    MakeCurrent();
    rooms.StartGame();
    walls.StartGame();
    blockMap.ClearThings();
    things.StartGame(index);
    sndMaps.ClearAlerted();
}

void SubMap::StopGame() {
    MakeCurrent();
    things.EndGame();
}

void SubMap::Broadcast(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    MakeCurrent();
    rooms.SendToAll(message, p1, p2);
    walls.SendToAll(message, p1, p2);
    things.SendToAll(message, p1, p2);
}

void SubMap::Link() {
    MakeCurrent();
    rooms.LinkAll();
    walls.LinkAll();
    tree.Link();
    things.LinkAll();
    blockMap.Link();
}

void SubMap::Unlink() {
    MakeCurrent();
    rooms.UnlinkAll();
    walls.UnlinkAll();
    tree.Unlink();
    things.UnlinkAll();
    blockMap.Unlink();
}
