/*
 * Holds the program-wide current pointers and answers questions about sub-maps through CurrentMap.
 * The pointers own nothing and start as none, so the queries also give an answer without a map.
 * Lookups by index read a slot directly and leave the published lists alone.
 */
#include "engine/map/current.h"

#include "engine/map/gamemap.h"

GameMap* CurrentMap = nullptr;
RoomFile* CurrentRooms = nullptr;
WallFile* CurrentWalls = nullptr;
BSPTree* CurrentBSPTree = nullptr;
ThingFile* CurrentThings = nullptr;
BlockMap* CurrentBlockMap = nullptr;
SndMaps* CurrentSndMaps = nullptr;
HookVector* CurrentHooks = nullptr;
TextureFile* CurrentTextures = nullptr;
Player* CurrentPlayer = nullptr;

std::string MusicFileName = "music\\default.mus";

void ResetCurrentLists() {
    CurrentMap = nullptr;
    CurrentRooms = nullptr;
    CurrentWalls = nullptr;
    CurrentBSPTree = nullptr;
    CurrentThings = nullptr;
    CurrentBlockMap = nullptr;
    CurrentSndMaps = nullptr;
    CurrentHooks = nullptr;
    CurrentTextures = nullptr;
    CurrentPlayer = nullptr;
}

int SubMapCount() { return CurrentMap ? CurrentMap->Count() : 1; }

int CurrentSubMapIndex() {
    if (!CurrentMap) return 0;
    // Slots are compared by address, because a visit selects another sub-map without moving
    // CurrentIndex.
    for (int32_t i = 0; i < CurrentMap->Count(); ++i)
        if (&CurrentMap->SubMapAt(i) == CurrentMap->CurrentSubMap()) return i;
    // Reached when the selected sub-map is not among those in use.
    return CurrentMap->CurrentIndex();
}

SubMapLists ListsOfSubMap(int32_t index) {
    if (!CurrentMap || index < 0 || index >= CurrentMap->Count()) return {};
    SubMap& s = CurrentMap->SubMapAt(index);
    return {&s.rooms, &s.walls, &s.tree, &s.things, &s.blockMap, &s.sndMaps};
}

RoomFile* RoomsOfSubMap(int index) {
    RoomFile* rooms = ListsOfSubMap(index).rooms;
    return rooms ? rooms : CurrentRooms;
}
