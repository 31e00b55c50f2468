/*
 * Holds the lists of the thing dialog and translates between them and map objects. ViewThing finds
 * the type entry, uses it to choose the attribute list, and uses both to choose the amount list.
 * ChangeThingType goes the other way, editing a decoration's role in place or swapping in an
 * object of another class. Stored bytes are used directly as list positions, so reordering a list
 * changes what existing things show.
 */
#include "editcore/objectmodel.h"

#include "editcore/mapedit.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/cannon.h"
#include "engine/objects/decoration.h"
#include "engine/objects/flyers.h"
#include "engine/objects/playership.h"
#include "engine/objects/targets.h"
#include "engine/objects/walker.h"
#include "engine/map/current.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"

// ThingTypeIndex and ChangeThingType compute with these positions: 0 to 2 are decoration roles, 3
// to 9 are kinds 1 to 7. An entry moved here must be moved in both, and in the table of
// ThingAttrNames.
const std::vector<std::string> ThingTypeNames = {"WalkObject", "ShipObject", "GameObject", "Cannon", "Ship",
                                                 "Walker",     "Hover",      "Mine",       "Target", "PlayerShip"};

namespace {

using Names = std::vector<std::string>;

const Names kNone;
const Names kWalkAttrs = {"Health",          "Armor",         "Machinegun",    "Shotgun",         "Lasergun",
                          "Rocket launcher", "Chaingun",      "Ammo Machinegun", "Ammo Shotgun ", "Ammo Lasergun",
                          "Rockets",         "Ammo Chaingun", "Granades",      "Mines",           "Key red",
                          "Key green",       "Key blue",      "Detonator"};
const Names kShipAttrs = {"Energy", "Shield", "Petrol", "Laser power", "Rockets", "Missile", "Bombs"};
const Names kGameAttrs = {"Decoration"};
const Names kCannonAttrs = {"Normal", "Tuff", "Mean", "Killer", "Ship Normal", "Ship Tuff", "Ship Mean", "Ship Killer"};
const Names kActorAttrs = {"Normal", "Tuff", "Mean", "Killer"};
const Names kTwoAttrs = {"1", "2"};

const Names kSmall = {"10", "25", "50", "100", "150", "200"};
const Names kLarge = {"50", "100", "200", "500", "1000", "2000"};
const Names kCount = {"3", "5", "10", "15", "20", "30", "50"};
const Names kCannonArms = {"Pistol",   "Machinegun", "Shotgun",          "Lasergun",     "Rocket launcher",
                           "Chaingun", "Ship Laser", "Ship Power Laser", "Ship Rockets", "Ship Missiles"};
const Names kShipArms = {"Laser", "Power Laser", "Rockets", "Missiles"};
const Names kWalkerArms = {"Pistol", "Machinegun", "Shotgun", "Lasergun", "Rocket launcher", "Chaingun"};

}  // namespace

int32_t ThingTypeIndex(const Thing& thing) {
    const int32_t kind = thing.GetKind();
    if (kind == 0) {
        // Only the low two bits of the role choose the entry; higher bits are ignored. Role 6
        // gives 6 & 3 = 2, which is entry 1.
        const int32_t cls = thing.role & 3;
        return cls == 0 ? -1 : cls - 1;
    }
    return kind >= 1 && kind <= 7 ? kind + 2 : -1;
}

const std::vector<std::string>& ThingAttrNames(int32_t type) {
    // Indexed by type entry. The lists live as long as the program, so callers may keep the
    // returned references.
    static const Names* const table[] = {&kWalkAttrs,  &kShipAttrs,  &kGameAttrs, &kCannonAttrs, &kActorAttrs,
                                         &kActorAttrs, &kActorAttrs, &kTwoAttrs,  &kTwoAttrs,    &kTwoAttrs};
    return type >= 0 && type < 10 ? *table[type] : kNone;
}

const std::vector<std::string>& ThingAmountNames(int32_t type, int32_t attr) {
    // Also covers a bad type: its attribute list is empty, so no attr passes.
    if (attr < 0 || attr >= static_cast<int32_t>(ThingAttrNames(type).size())) return kNone;
    switch (type) {
    case 0:  // WalkObject
        // The case numbers are positions in kWalkAttrs: 2 is "Machinegun", 7 its ammunition, and
        // 14 to 16 are the keys, which have no amount. Reordering that list means renumbering
        // these cases.
        switch (attr) {
        case 0:
        case 1: return kSmall;
        case 2:
        case 4:
        case 6:
        case 7:
        case 9:
        case 11: return kLarge;
        case 14:
        case 15:
        case 16: return kNone;
        default: return kCount;
        }
    case 1: return attr <= 3 ? kSmall : kCount;  // ShipObject
    // For cannons, ships and walkers the amount is a weapon; attr only has to be in range.
    case 3: return kCannonArms;
    case 4: return kShipArms;
    case 5: return kWalkerArms;
    default: return kNone;
    }
}

std::string PictureName(const GameMap& map, const Texture* picture) {
    if (!picture) return "---";
    const TxName* name = const_cast<GameMap&>(map).Pictures().GetName(picture);
    return name ? name->str() : "---";
}

ThingView ViewThing(const Thing& thing) {
    ThingView v;
    // Drops the fraction of the fixed-point height: 98304, which is 1.5 units, shows as 1.
    v.y = thing.y >> 16;
    v.light = thing.light;
    v.type = ThingTypeIndex(thing);
    v.attrs = ThingAttrNames(v.type);
    // An attr byte outside the list leaves v.attr at -1. ThingAmountNames then returns an empty
    // list, so the amount stays -1 as well.
    if (thing.attr < v.attrs.size()) v.attr = thing.attr;
    v.amounts = ThingAmountNames(v.type, v.attr);
    if (auto* d = dynamic_cast<const Decoration*>(&thing)) {
        if (d->level < v.amounts.size()) v.amount = d->level;
        if (d->sprite && CurrentMap) v.sprite = PictureName(*CurrentMap, d->sprite);
    }
    return v;
}

Thing* ChangeThingType(GameMap& map, Thing* thing, int32_t s) {
    if (!thing || s < 0 || s >= static_cast<int32_t>(ThingTypeNames.size())) return thing;
    if (SubMap* sub = map.CurrentSubMap()) sub->SetModified(true);
    // The inverse of ThingTypeIndex: entries 0 to 2 give kind 0, entry 3 gives 1 and entry 9 gives
    // 7.
    const int32_t wanted = s < 3 ? 0 : s - 2;
    const int32_t kind = thing->GetKind();
    if (wanted == 0 && kind == 0) {
        // Replaces the low two bits and keeps the rest: role 5 changed to entry 2 becomes (5 & ~3)
        // | 3 = 7.
        thing->role = static_cast<uint8_t>((thing->role & ~3) | (s + 1));
        return thing;
    }
    if (wanted == kind) return thing;
    Thing* neu = nullptr;
    switch (wanted) {
    case 0: neu = new Decoration(); break;
    case 1: neu = new Cannon(); break;
    case 2: neu = new Ship(); break;
    case 3: neu = new Walker(); break;
    case 4: neu = new Hover(); break;
    case 5: neu = new Mine(); break;
    case 6: neu = new Target(); break;
    default: neu = new PlayerShip(); break;
    }
    // The defaults go in first, so fields that the copy from the old thing leaves alone still hold
    // a value, and those it does copy are not overwritten.
    neu->CopyFrom(nullptr, 0);
    neu->CopyFrom(thing, 2);
    // The old thing is freed in this call, so only neu may be used afterwards.
    ReplaceObject(map, thing, neu);
    // Role 4 has its low two bits at 0, so an actor carries no decoration class.
    neu->role = static_cast<uint8_t>(wanted == 0 ? s + 1 : 4);
    return neu;
}
