// The current lists: program-wide pointers to the lists of the sub-map being
// worked on, and to the map's own lists.
//
// Engine and editor code works on these rather than on a sub-map passed as an
// argument. SubMap::MakeCurrent publishes a sub-map's six lists;
// GameMap::MakeCurrent and GameMap::SelectSubMap publish the map's hooks,
// pictures and player as well. Code that visits another sub-map restores what
// it found with a SelectionGuard (engine/map/gamemap.h).
//
// Map objects reach the map only through what is declared here; only map/
// knows the whole GameMap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BlockMap;
class BSPTree;
class GameMap;
class HookVector;
class Player;
class RoomFile;
class SndMaps;
class TextureFile;
class ThingFile;
class WallFile;

extern GameMap* CurrentMap;  // the one map, set by its constructor
extern RoomFile* CurrentRooms;
extern WallFile* CurrentWalls;
extern BSPTree* CurrentBSPTree;
extern ThingFile* CurrentThings;
extern BlockMap* CurrentBlockMap;  // may be switched alone (GameMap::SelectBlockMap)
extern SndMaps* CurrentSndMaps;
extern HookVector* CurrentHooks;
extern TextureFile* CurrentTextures;  // the pictures see it through engine/pictures/txfile.h
extern Player* CurrentPlayer;         // the player that last ran Player::UpdateCamera

// The song played at game start; the map file carries it, the music player
// plays it. At most MusicFileNameMax characters; initially "music\default.mus".
inline constexpr size_t MusicFileNameMax = 127;
extern std::string MusicFileName;

// Every pointer above back to none.
void ResetCurrentLists();

// The six lists of one sub-map.
struct SubMapLists {
    RoomFile* rooms = nullptr;
    WallFile* walls = nullptr;
    BSPTree* tree = nullptr;
    ThingFile* things = nullptr;
    BlockMap* blockMap = nullptr;
    SndMaps* sndMaps = nullptr;
};

// The number of sub-maps in use; portal targets at or past it show nothing.
// 1 without a map.
int SubMapCount();
// The index of the sub-map whose lists are current.
int CurrentSubMapIndex();
// The lists of sub-map index of CurrentMap, reached without selecting it;
// every pointer none without a map or when the sub-map is not in use.
SubMapLists ListsOfSubMap(int32_t index);
// The room list of sub-map index; the current room list when the map has no
// such sub-map.
RoomFile* RoomsOfSubMap(int index);
