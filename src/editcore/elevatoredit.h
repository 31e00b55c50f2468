// What the elevator dialog computes: the form a room or elevator fills it
// with, the elevator of the chosen class made from the form on Ok, and the
// plain room an elevator turns back into on Delete. Both replace the old
// object through the map's ReplaceObject, so hooks and selection follow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class GameMap;
class Room;

// A number typed into a field: decimal (base 10) or hexadecimal with an
// optional "0x" (base 16). Text that is not a number reads as 0; a number
// outside lo..hi is clamped to it.
int64_t ParseField(std::string_view text, int base, int64_t lo, int64_t hi);

inline const char* const ElevatorKeys[] = {"None", "Red", "Green", "Blue"};

// The dialog's fields in the order of its transfer record.
struct ElevatorForm {
    bool astable = false, bistable = false, movingCeil = true, movingFloor = false, monostable = true;
    std::string speed, endPoint2, endPoint1, waitTime, ceilHeight, floorHeight, triggerFlags;
    int key = 0;
    bool oneTrigg = false;
};

bool IsElevator(const Room* room);

// The form for a room: an elevator shows its class and data (its travel
// time is recomputed on the way), a plain room the defaults of a new
// elevator between its floor and its ceiling.
ElevatorForm ElevatorFormOf(Room& room);

// Ok: a new elevator of the form's class takes the room's place in the
// sub-map that holds it. It takes the room's pictures, light, flag bits,
// sound map, effects and the things standing in it; the walls bordering the
// room border the elevator and are pegged. Returns the new elevator.
Room* ApplyElevatorForm(GameMap& map, Room* room, const ElevatorForm& form);

// Delete: a plain room takes the elevator's place with its heights, light,
// flags (without One Trigg and the key), pictures, sound map, effects and
// things; the bordering walls are unpegged. Returns the new room.
Room* MakePlainRoom(GameMap& map, Room* elevator);
