/*
 * Translates map objects to and from the values of check boxes, radio buttons and list lines: flag
 * bits, grid levels, headings and links to sub-maps. A link target is 0 for none and k + 1 for
 * sub-map k. The lists also offer the next free sub-map, which is created only when a link to it
 * is applied. An exact lookup that finds no match returns no choice.
 */
#include "editcore/flagedit.h"

#include "editcore/sublinks.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

// The numbers must agree with the cases in FlagNames. A null object gives -1, which has no names.
int FlagKindOf(const GameObj* object) {
    if (dynamic_cast<const Wall*>(object)) return 0;
    if (dynamic_cast<const Room*>(object)) return 1;
    if (dynamic_cast<const Thing*>(object)) return 2;
    return -1;
}

std::vector<std::string> FlagNames(int kind) {
    switch (kind) {
        case 0: return {"Monsters can't cross", "Block sound"};
        case 1: return {"Monsters can't enter", "Create sound when enter", "Exit mission", "Pain"};
        case 2: return {"Deaf", "Active from start"};
        default: return {};
    }
}

uint32_t FlagBitsOf(const GameObj& object) {
    // Walls and rooms keep these flags in bits 4 to 7, so flags of 0xA5 give 10. A thing uses its
    // whole options value.
    if (auto* w = dynamic_cast<const Wall*>(&object)) return (w->flags >> 4) & 15;
    if (auto* r = dynamic_cast<const Room*>(&object)) return (r->flags >> 4) & 15;
    if (auto* t = dynamic_cast<const Thing*>(&object)) return t->options;
    return 0;
}

// For walls and rooms only bits 4 to 7 are replaced: flags 0x1A5 with bits 3 become 0x135. A
// thing's options are overwritten whole, and other objects stay unchanged.
void StoreFlagBits(GameObj& object, uint32_t bits) {
    if (auto* w = dynamic_cast<Wall*>(&object))
        w->flags = (w->flags & ~0xF0u) | (bits & 15) << 4;
    else if (auto* r = dynamic_cast<Room*>(&object))
        r->flags = (r->flags & ~0xF0u) | (bits & 15) << 4;
    else if (auto* t = dynamic_cast<Thing*>(&object))
        t->options = static_cast<uint8_t>(bits);
}

std::optional<int> GridRadioOf(int level) {
    for (size_t i = 0; i < GridChoices.size(); ++i)
        if (GridChoices[i].level == level) return static_cast<int>(i);
    return std::nullopt;
}

int GridLevelOf(const std::array<bool, 8>& checked) {
    // Tests only the first seven buttons, and the first one checked wins. The eighth button and an
    // empty group both end at the 8 below.
    for (size_t i = 0; i + 1 < checked.size(); ++i)
        if (checked[i]) return GridChoices[i].level;
    return 8;
}

std::optional<int> AngleButtonOf(int32_t heading) {
    for (size_t i = 0; i < AngleHeadings.size(); ++i)
        if (AngleHeadings[i] == heading) return static_cast<int>(i);
    return std::nullopt;
}

int32_t AngleHeadingOf(const std::array<bool, 8>& checked) {
    // The same scheme as GridLevelOf: the last button and an empty group both give 384.
    for (size_t i = 0; i + 1 < checked.size(); ++i)
        if (checked[i]) return AngleHeadings[i];
    return 384;
}

std::vector<LinkLine> LinkLines(const GameMap& map) {
    std::vector<LinkLine> lines{{"None", 0}};
    // k runs up to Count() itself to offer the next free sub-map, within MaxSubMaps. With three
    // sub-maps and number 1 current, the targets are 0, 1, 3 and, if a fourth is allowed, 4.
    for (int32_t k = 0; k < GameMap::MaxSubMaps && k <= map.Count(); ++k)
        if (k != map.CurrentIndex()) lines.push_back({"Map " + std::to_string(k), k + 1});
    return lines;
}

std::optional<int> LinkLineOf(const std::vector<LinkLine>& lines, int32_t target) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].target == target) return static_cast<int>(i);
    return std::nullopt;
}

namespace {

// A target that is the next free sub-map makes it; false when that fails.
bool MakeTarget(GameMap& map, int32_t target) {
    // With Count() at 3, target 4 creates sub-map 3. Target 0 gives -1 here and creates nothing.
    if (target - 1 != map.Count()) return true;
    return map.AddSubMap() >= 0;
}

}  // namespace

WallLinkChoice WallLinkOf(const Wall& wall) {
    WallLinkChoice c;
    if (wall.flags & Wall::PortalParts) c.target = wall.PortalTarget() + 1;
    c.lower = wall.flags & Wall::PortalLower;
    c.middle = wall.flags & Wall::PortalMiddle;
    c.upper = wall.flags & Wall::PortalUpper;
    // A wall without a link starts with the middle part chosen.
    if (!c.target) c.middle = true;
    return c;
}

void ApplyWallLink(GameMap& map, Wall& wall, const WallLinkChoice& choice) {
    // One part is linked per call, upper before middle, and lower also when no part is chosen.
    const uint32_t part = choice.upper ? Wall::PortalUpper : choice.middle ? Wall::PortalMiddle : Wall::PortalLower;
    if (!MakeTarget(map, choice.target)) return;
    LinkWallToSubMap(map, wall, part, choice.target);
}

RoomLinkChoice RoomLinkOf(const Room& room) {
    RoomLinkChoice c;
    c.floorTarget = room.FloorPortal();
    c.ceilingTarget = room.CeilingPortal();
    c.floorVisible = room.flags & Room::FloorVisible;
    c.ceilingVisible = room.flags & Room::CeilingVisible;
    return c;
}

void ApplyRoomLink(GameMap& map, Room& room, const RoomLinkChoice& choice) {
    const RoomLinkChoice now = RoomLinkOf(room);
    // An unchanged choice returns before any sub-map is created or link rewritten.
    if (now.floorTarget == choice.floorTarget && now.ceilingTarget == choice.ceilingTarget &&
        now.floorVisible == choice.floorVisible && now.ceilingVisible == choice.ceilingVisible)
        return;
    // Floor and ceiling may both name the next free sub-map. One creation serves both, so the
    // ceiling's target is tried only when the floor's is not new.
    if (choice.floorTarget - 1 == map.Count()) {
        if (!MakeTarget(map, choice.floorTarget)) return;
    } else if (!MakeTarget(map, choice.ceilingTarget)) {
        return;
    }
    // Bit 0 is the floor and bit 1 the ceiling, so both visible gives 3.
    const uint32_t visible = (choice.floorVisible ? 1u : 0u) | (choice.ceilingVisible ? 2u : 0u);
    LinkRoomToSubMap(map, &room, choice.floorTarget, choice.ceilingTarget, visible);
}
