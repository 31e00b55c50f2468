// The map check and the map clean of the current sub-map, and their drivers
// over one sub-map or the whole map.
//
// The check records its findings in MapCheckErrors; the clean repairs what it
// can without asking. Message boxes go through the platform's prompts.
#pragma once

#include <cstdint>
#include <string>

class GameMap;
class GameObj;
class SubMap;

// Mode 1 checks silently and returns the number of faulty objects. Other
// modes also report: "No Errors!" when there are none (returning 0), else
// the check dialog through CheckMapDialogHook (returning 1).
int CheckMap(int mode);
// The four repairs: wall pictures and rooms, room pictures and rooms with
// fewer than three wall sides, thing sprites, unused pictures.
void CleanMap(GameMap& map);

// Installed by the editor: opens a check dialog on MapCheckErrors.
extern void (*CheckMapDialogHook)();

// "%s %d:" of the class name and the index in the current list of its kind
// (-1 when not there) for walls, rooms and things; "" for anything else.
std::string DescribeObject(const GameObj* object);

// Drivers: a sub-map that is empty or has no walls is left alone (false).
bool Check(GameMap& map, int32_t index, int mode);
bool Clean(GameMap& map, int32_t index);
// Every sub-map in use, silently, then the "Check Map" summary box; returns
// its text.
std::string Check(GameMap& map);
void Clean(GameMap& map);
