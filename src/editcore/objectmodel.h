// What the room, wall and thing inspectors compute: the thing dialog's
// type, attribute and amount lists, changing a thing's type, the field
// ranges, and a picture's name as the inspectors show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameMap;
class GameObj;
class Texture;
class Thing;

// The ten entries of the type list: "WalkObject", "ShipObject",
// "GameObject" (decorations by role & 3 = 1, 2, 3), then the actor kinds
// 1..7 ("Cannon" .. "PlayerShip").
extern const std::vector<std::string> ThingTypeNames;
// The type list's entry for the thing, or -1 (a decoration of class 0, a
// thing the dialog does not edit).
int32_t ThingTypeIndex(const Thing& thing);
// The attribute list of a type entry (empty for -1 and out of range).
const std::vector<std::string>& ThingAttrNames(int32_t type);
// The amount list of a type entry and attribute index (empty where the
// thing has no amount, and for an attribute outside the type's list).
const std::vector<std::string>& ThingAmountNames(int32_t type, int32_t attr);

// What the thing dialog shows of a thing: its own lists (also without a
// sprite), the selections (-1 where the stored byte is outside the list).
struct ThingView {
    int32_t type = -1;
    std::vector<std::string> attrs, amounts;
    int32_t attr = -1, amount = -1;
    std::string sprite = "---";
    int32_t y = 0, light = 0;
};
ThingView ViewThing(const Thing& thing);

// Type entry s for the thing: a decoration that stays one only gets role
// s + 1; the same kind changes nothing; otherwise a new object of the class
// takes over the thing's position, flags, light, height (and sprite) and
// replaces it in the map (its hooks and selection follow). Returns the thing
// that holds the place now. The current sub-map is marked modified.
Thing* ChangeThingType(GameMap& map, Thing* thing, int32_t s);

// Ranges of the inspectors' number fields: what a map file stores.
inline constexpr int32_t FieldMin = -32768, FieldMax = 32767;

// A picture's stored name, or "---" for none or a picture not listed.
std::string PictureName(const GameMap& map, const Texture* picture);
