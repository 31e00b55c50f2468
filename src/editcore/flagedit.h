// What the flag, grid, angle and map-link dialogs compute: the editable flag
// bits of walls, rooms and things under their names, the grid levels, the
// eight headings, and the sub-map lines of the link lists with the links the
// inspectors apply on OK.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameMap;
class GameObj;
class Room;
class Wall;

// The flag dialog's kinds: 0 wall, 1 room, 2 thing; -1 for other objects.
int FlagKindOf(const GameObj* object);
// The names on boxes 10, 11, ... for a kind (empty for others).
std::vector<std::string> FlagNames(int kind);
// The eight bits the dialog shows for the object: a wall's or room's flag
// bits 4..7, a thing's options byte.
uint32_t FlagBitsOf(const GameObj& object);
// Stores what the dialog gives back: walls and rooms take bits 0..3 into
// flag bits 4..7 (the other flag bits stay), a thing all eight as options.
void StoreFlagBits(GameObj& object, uint32_t bits);

// The grid dialog's radios in their order: button id and grid level.
struct GridChoice {
    int button;
    int level;
};
inline constexpr std::array<GridChoice, 8> GridChoices{{
    {10807, 1}, {10806, 2}, {10805, 3}, {10804, 4}, {10803, 5}, {10801, 6}, {10808, 7}, {10809, 8}}};
// The radio (in that order) of a level, none for a level without one.
std::optional<int> GridRadioOf(int level);
// The level of the first checked radio; 8 when none of the first seven is.
int GridLevelOf(const std::array<bool, 8>& checked);

// The angle dialog's buttons 10..17 and their headings (1/1024 turn).
inline constexpr std::array<int32_t, 8> AngleHeadings{256, 128, 0, 892, 768, 640, 512, 384};
// The button (0..7 from button 10) of exactly that heading, or none.
std::optional<int> AngleButtonOf(int32_t heading);
// The heading of the first checked of buttons 10..16; 384 when none is.
int32_t AngleHeadingOf(const std::array<bool, 8>& checked);

// One line of a link list: its text and the target it stands for (sub-map
// + 1, 0 for "None").
struct LinkLine {
    std::string text;
    int32_t target;
};
// "None", then "Map k" for every sub-map k other than the current one that
// is in use, and the next free one (a new sub-map) while there is room.
std::vector<LinkLine> LinkLines(const GameMap& map);
// The line of a target, or none when the list has no line for it.
std::optional<int> LinkLineOf(const std::vector<LinkLine>& lines, int32_t target);

// The wall's current link target (sub-map + 1, 0 none) and the part radios
// (an unlinked wall shows Middle).
struct WallLinkChoice {
    int32_t target = 0;
    bool upper = false, middle = false, lower = false;
};
WallLinkChoice WallLinkOf(const Wall& wall);
// Links the wall (part from the radios: Upper, else Middle, else Lower) to
// the target, adding the sub-map first when the target is the next free one.
void ApplyWallLink(GameMap& map, Wall& wall, const WallLinkChoice& choice);

struct RoomLinkChoice {
    int32_t floorTarget = 0, ceilingTarget = 0;
    bool floorVisible = false, ceilingVisible = false;
};
RoomLinkChoice RoomLinkOf(const Room& room);
// Links floor and ceiling as chosen, adding the next free sub-map when a
// target is it. A choice equal to the room's present links changes nothing,
// so pressing OK again makes no second room in the target sub-map.
void ApplyRoomLink(GameMap& map, Room& room, const RoomLinkChoice& choice);
