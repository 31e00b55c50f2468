// The current lists: program-wide pointers to the lists of the sub-map being
// worked on, and to the map's own lists.
//
// Engine and editor code works on these rather than on a sub-map passed as an
// argument. SubMap::MakeCurrent publishes a sub-map's six lists;
// GameMap::MakeCurrent and GameMap::SelectSubMap publish the map's hooks,
// pictures and player as well. Code that visits another sub-map restores what
// it found with a SelectionGuard (engine/map/gamemap.h).
#pragma once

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
extern TextureFile* CurrentTextures;  // defined with the picture list
extern Player* CurrentPlayer;         // the player that last ran Player::UpdateCamera

// Every pointer above back to none.
void ResetCurrentLists();
