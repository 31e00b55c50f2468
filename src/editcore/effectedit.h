// What the effect dialogs compute: the lines of a wall's or a room's effect
// list, deleting one effect by its line, and the packing of the settings the
// switch, texture animation and flash light dialogs edit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Room;
class RoomEffect;
class StdWall;
class WallEffect;

// The class names of the chain, first effect first.
std::vector<std::string> EffectLines(const StdWall& wall);
std::vector<std::string> EffectLines(const Room& room);

// The effect on list line i, or none when the chain is shorter.
WallEffect* EffectAt(const StdWall& wall, int i);
RoomEffect* EffectAt(const Room& room, int i);

// Unlinks and deletes the effect on line i; false (nothing changed) when the
// chain is shorter or i is negative.
bool DeleteEffectAt(StdWall& wall, int i);
bool DeleteEffectAt(Room& room, int i);

inline const char* const SwitchKinds[] = {"Push", "Toggle", "OneShot"};
inline const char* const SwitchKeys[] = {"none", "red", "green", "blue"};
inline const char* const AnimationKinds[] = {"Animate", "Explode"};

// A switch's type byte as its two lists show it: the kind index (low four
// bits) and key index (high four bits); an index no line has is none.
struct SwitchChoice {
    std::optional<int> kind, key;
};
SwitchChoice SwitchChoiceOf(uint8_t type);
// The type byte from the two lists; a list without a selection adds nothing.
uint8_t SwitchType(const SwitchChoice& choice);

// A texture animation's kind line (none for a kind without a line) and back
// (0 without a selection).
std::optional<int> AnimationChoiceOf(uint8_t type);
uint8_t AnimationType(std::optional<int> line);

// A room flash light's setting: speed in the low four bits, strength in the
// next four, each 1..4. A value outside 1..4 shows no radio checked.
struct FlashChoice {
    std::optional<int> speed, strength;  // 1..4
};
FlashChoice FlashChoiceOf(uint32_t setting);
// An unchecked group stores 1.
uint32_t FlashSetting(const FlashChoice& choice);
