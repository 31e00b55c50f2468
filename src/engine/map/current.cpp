#include "engine/map/current.h"

GameMap* CurrentMap = nullptr;
RoomFile* CurrentRooms = nullptr;
WallFile* CurrentWalls = nullptr;
BSPTree* CurrentBSPTree = nullptr;
ThingFile* CurrentThings = nullptr;
BlockMap* CurrentBlockMap = nullptr;
SndMaps* CurrentSndMaps = nullptr;
HookVector* CurrentHooks = nullptr;
Player* CurrentPlayer = nullptr;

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
