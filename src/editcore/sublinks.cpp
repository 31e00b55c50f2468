/*
 * Sets and clears the links that join walls and rooms of the current sub-map to another one,
 * keeping both ends in step. A wall link is stored in the wall's flags and mirrored on a partner
 * wall with the same end points; a room link creates a room in the target sub-map and ties the
 * selected walls to partners there. Work in the other sub-map happens under a SelectionGuard,
 * because partner lookup and insertion act on whichever sub-map is current. Room links take their
 * walls from the selection, so it must hold the room's walls beforehand.
 */
#include "editcore/sublinks.h"

#include "editcore/mapedit.h"
#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"

namespace {

constexpr uint32_t LinkParts = Wall::PortalParts;  // 0x1000 | 0x2000 | 0x4000
constexpr uint32_t TargetBits = Wall::PortalTargetMask;
constexpr uint32_t FloorLinkBit = Wall::FloorLink;
constexpr uint32_t CeilingLinkBit = Wall::CeilingLink;

// The partner of the wall in sub-map index, made there (geometry only) when
// it has none, which then needs a compile.
Wall* PartnerIn(GameMap& map, int32_t index, const Wall& wall) {
    // Must come before the lookup, which searches CurrentWalls. It lasts only for this call, so
    // callers go on in their own sub-map.
    SelectionGuard there(map, index);
    Wall* partner = FindPartnerWall(wall);
    if (!partner) {
        map.SubMapAt(index).SetCompiled(false);
        partner = static_cast<Wall*>(wall.Clone(0x21));
        partner->AddToMap();
    }
    return partner;
}

void DeletePartnerIn(GameMap& map, int32_t index, const Wall& wall) {
    SelectionGuard there(map, index);
    if (Wall* partner = FindPartnerWall(wall)) DeleteObject(map, partner);
}

std::vector<Wall*> SelectedWalls() {
    std::vector<Wall*> walls;
    for (SelectObj* e : Selection)
        if (auto* w = dynamic_cast<Wall*>(e->object)) walls.push_back(w);
    return walls;
}

// A new room in sub-map index that links back to the current sub-map.
Room* LinkedRoom(GameMap& map, int32_t index, const Room& room) {
    // The clone is in no map yet; the caller sets its flags and heights first and then hands it to
    // InsertInto.
    auto* fresh = static_cast<Room*>(room.Clone(0));
    map.SubMapAt(index).SetCompiled(false);
    return fresh;
}

void InsertInto(GameMap& map, int32_t index, Room* room) {
    SelectionGuard there(map, index);
    room->AddToMap();
}

// Targets run from 1 to Count; 0 means no link and is handled by the callers before this test.
bool ValidTarget(const GameMap& map, int32_t target) { return target > 0 && target <= map.Count(); }

}  // namespace

// The ends are compared in order, so a wall running the other way is no partner. Callers rely on
// this: front and back mean the same side on both walls.
Wall* FindPartnerWall(const Wall& wall) {
    if (!CurrentWalls) return nullptr;
    for (Wall* w : *CurrentWalls)
        if (w->x1 == wall.x1 && w->z1 == wall.z1 && w->x2 == wall.x2 && w->z2 == wall.z2) return w;
    return nullptr;
}

void LinkWallToSubMap(GameMap& map, uint32_t part, int32_t target) {
    if (Selection.Count() == 0) return;
    if (auto* wall = dynamic_cast<Wall*>(Selection[0]->object)) LinkWallToSubMap(map, *wall, part, target);
}

void LinkWallToSubMap(GameMap& map, Wall& wallRef, uint32_t part, int32_t target) {
    Wall* wall = &wallRef;
    map.CurrentSubMap()->SetModified(true);
    // Walls store the target as an index, one less than its number, in bits 8 to 11. Flags 0x1200
    // therefore mean a middle link to target 3. Index 0 is a valid target, so only the link parts
    // tell whether there is a link at all.
    const int32_t old = (wall->flags & LinkParts) ? static_cast<int32_t>((wall->flags >> 8) & 15) + 1 : 0;
    wall->flags &= ~(LinkParts | TargetBits);
    if (target == 0) {
        // The partner is found by its end points, so it does not matter that the link flags are
        // already cleared.
        if (old && old <= map.Count()) DeletePartnerIn(map, old - 1, *wall);
        return;
    }
    if (!ValidTarget(map, target)) return;
    wall->flags |= part & LinkParts;
    wall->flags |= (static_cast<uint32_t>(target - 1) & 15) << 8;
    Wall* partner = PartnerIn(map, target - 1, *wall);
    partner->flags &= ~(LinkParts | TargetBits);
    // The way back is a middle portal whichever part was linked on this side.
    partner->flags |= Wall::PortalMiddle | (static_cast<uint32_t>(map.CurrentIndex()) & 15) << 8;
}

void LinkRoomToSubMap(GameMap& map, Room* room, int32_t floorTarget, int32_t ceilingTarget, uint32_t visible) {
    if (!room) return;
    map.CurrentSubMap()->SetModified(true);
    // Unlike walls, rooms store the target number itself, index + 1, with the floor link in bits 8
    // to 11 and the ceiling link in bits 12 to 15; 0 there means no link.
    const uint32_t here = static_cast<uint32_t>(map.CurrentIndex()) + 1;
    const int32_t oldFloor = static_cast<int32_t>((room->flags >> 8) & 15);
    const int32_t oldCeiling = static_cast<int32_t>((room->flags >> 12) & 15);
    const std::vector<Wall*> walls = SelectedWalls();
    Room* below = nullptr;
    Room* above = nullptr;

    if (floorTarget == 0) {
        if (oldFloor) {
            room->flags &= ~Room::FloorPortalMask;
            if (oldFloor <= map.Count())
                for (Wall* w : walls) {
                    w->flags &= ~FloorLinkBit;
                    DeletePartnerIn(map, oldFloor - 1, *w);
                }
        }
    } else if (ValidTarget(map, floorTarget)) {
        below = LinkedRoom(map, floorTarget - 1, *room);
        // The old number has to be cleared before the new one is or-ed in, or the bits would mix:
        // 1 over 2 would read as 3.
        room->flags &= ~(Room::FloorPortalMask | Room::FloorVisible);
        room->flags |= static_cast<uint32_t>(floorTarget) << 8;
        // Drops the links copied from the original room, so that only the link back through the
        // ceiling remains.
        below->flags &= 0xF;
        below->flags |= here << 12;
        if (visible & 1) {
            room->flags |= Room::FloorVisible;
            below->flags |= Room::CeilingVisible;
        }
        // The rooms meet at this room's floor. With a floor at 0 and a ceiling at 256, the room
        // below spans -128 to 0 and the one above 256 to 384.
        below->ceilingHeight = room->floorHeight;
        below->floorHeight = room->floorHeight - 128;
        InsertInto(map, floorTarget - 1, below);
    }

    if (ceilingTarget == 0) {
        if (oldCeiling) {
            room->flags &= ~Room::CeilingPortalMask;
            if (oldCeiling <= map.Count())
                for (Wall* w : walls) {
                    w->flags &= ~CeilingLinkBit;
                    DeletePartnerIn(map, oldCeiling - 1, *w);
                }
        }
    } else if (ValidTarget(map, ceilingTarget)) {
        above = LinkedRoom(map, ceilingTarget - 1, *room);
        room->flags &= ~(Room::CeilingPortalMask | Room::CeilingVisible);
        room->flags |= static_cast<uint32_t>(ceilingTarget) << 12;
        above->flags &= 0xF;
        above->flags |= here << 8;
        if (visible & 2) {
            room->flags |= Room::CeilingVisible;
            above->flags |= Room::FloorVisible;
        }
        above->floorHeight = room->ceilingHeight;
        above->ceilingHeight = room->ceilingHeight + 128;
        InsertInto(map, ceilingTarget - 1, above);
    }

    for (Wall* w : walls) {
        // Cleared once before both links are made; clearing inside link would lose the floor bit
        // when the ceiling follows.
        w->flags &= ~(FloorLinkBit | CeilingLinkBit);
        const Wall::Side side = w->GetRoom(Wall::FrontSide) == room ? Wall::FrontSide : Wall::BackSide;
        auto link = [&](int32_t target, Room* there, uint32_t wallBit, uint32_t partnerBit) {
            // No room was made for this direction, so there is nothing to tie the wall to.
            if (!there) return;
            Wall* partner = PartnerIn(map, target - 1, *w);
            partner->SetRoom(side, there);
            partner->flags &= ~(FloorLinkBit | CeilingLinkBit);
            w->flags |= wallBit;
            partner->flags |= partnerBit;
        };
        // The bits are mirrored: what is a floor link on this wall is a ceiling link on its
        // partner.
        link(floorTarget, below, FloorLinkBit, CeilingLinkBit);
        link(ceilingTarget, above, CeilingLinkBit, FloorLinkBit);
    }
}
