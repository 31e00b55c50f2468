/*
 * Converts a room to the elevator dialog's text form and back, and swaps one room object for
 * another in place. ElevatorFormOf fills the form, and ApplyElevatorForm parses it into a new
 * elevator. Both replacements keep one order: set up the new object, take over the old one's
 * contents, redirect the walls, then call ReplaceObject. The old room is not read after that last
 * call.
 */
#include "editcore/elevatoredit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "editcore/mapedit.h"
#include "engine/map/gamemap.h"
#include "engine/objects/elevator.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

int64_t ParseField(std::string_view text, int base, int64_t lo, int64_t hi) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars does not accept a "0x" prefix, so it is removed here, after the sign: "-0x10"
    // reads as -16.
    if (base == 16 && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    uint64_t magnitude = 0;
    // Parsing stops at the first character that is not a digit of the base, so "120 units" reads
    // as 120. With no digit at all the value stays 0, which is still clamped below.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    int64_t value = 0;
    // A magnitude too big for int64_t goes straight to the bound on its sign's side, which also
    // keeps the casts below within range.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && magnitude > uint64_t(INT64_MAX)))
        value = negative ? lo : hi;
    else if (ec == std::errc())
        value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    (void)end;
    return std::clamp(value, lo, hi);
}

namespace {

// The field ranges: heights and ends as the map file stores them (signed 16
// bits), the speed a positive 16-bit number, the wait an unsigned one.
constexpr int64_t HeightMin = -32768, HeightMax = 32767;

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

Room* NewElevator(const ElevatorForm& f) {
    // The ceiling moves unless only movingFloor is set, so a form with both or neither gives a
    // ceiling elevator.
    const bool ceil = f.movingCeil || !f.movingFloor;
    // astable is tested before bistable, and anything else becomes monostable without reading that
    // field.
    if (f.astable) return ceil ? static_cast<Room*>(new ACElevator) : new AFElevator;
    if (f.bistable) return ceil ? static_cast<Room*>(new BCElevator) : new BFElevator;
    return ceil ? static_cast<Room*>(new MCElevator) : new MFElevator;
}

// Everything of the old room that is not the form's: pictures, lights, the
// sound map, the effect chain and the things standing in it (moved).
void TakeOver(Room& neu, Room& old) {
    neu.floorTexture = old.floorTexture;
    neu.ceilingTexture = old.ceilingTexture;
    neu.light = old.light;
    neu.floorLight = old.floorLight;
    neu.ceilingLight = old.ceilingLight;
    neu.sndMap = old.sndMap;
    neu.effects = old.effects;
    // The chain now has one owner, so destroying the old room cannot free effects the new one
    // uses.
    old.effects = nullptr;
    for (Thing* t : old.things) {
        neu.things.Add(t);
        // Only a thing that names the old room is redirected; one that already names another room
        // keeps it.
        if (t->room == &old) t->room = &neu;
    }
    old.things.Flush(myShouldDelete::NoDelete);
}

// The walls of the old room's sub-map that border it border neu instead.
void Repoint(GameMap& map, Room* old, Room* neu, bool peg) {
    // The sub-map is found through the old room, so this must run while that room is still in the
    // map. If no sub-map holds it, nothing changes.
    const int32_t index = SubMapOf(map, old);
    if (index < 0) return;
    map.SubMapAt(index).SetModified(true);
    for (Wall* w : map.SubMapAt(index).walls)
        for (Wall::Side side : {Wall::FrontSide, Wall::BackSide})
            if (w->GetRoom(side) == old) {
                // Each side is tested on its own, since a wall can have the old room on both.
                w->SetRoom(side, neu);
                if (peg)
                    w->flags |= Wall::Peg;
                else
                    w->flags &= ~Wall::Peg;
            }
}

}  // namespace

bool IsElevator(const Room* room) { return dynamic_cast<const Elevator*>(room) != nullptr; }

ElevatorForm ElevatorFormOf(Room& room) {
    ElevatorForm f;
    // The key sits in bits 16 and 17: flags of 0x20000 give 2, Green in ElevatorKeys.
    f.key = static_cast<int>((room.flags >> 16) & 3);
    f.oneTrigg = room.flags & Room::OneTrigger;
    f.ceilHeight = std::to_string(room.ceilingHeight);
    f.floorHeight = std::to_string(room.floorHeight);
    auto* e = dynamic_cast<Elevator*>(&room);
    if (!e) {
        // A plain room with floor 0 and ceiling 128 offers endPoint2 "0" and endPoint1 "128", a
        // travel over its full height.
        f.endPoint2 = std::to_string(room.floorHeight);
        f.endPoint1 = std::to_string(room.ceilingHeight);
        f.speed = "100";
        f.waitTime = "3000";
        f.triggerFlags = "0x1";
        return f;
    }
    // endPoint2 stands for endA and endPoint1 for endB. ApplyElevatorForm uses the same pairing,
    // so change both together.
    f.endPoint2 = std::to_string(e->endA);
    f.endPoint1 = std::to_string(e->endB);
    f.speed = std::to_string(e->speed);
    f.waitTime = std::to_string(e->waitTime);
    e->ComputeTravelTime();  // a speed of 0 gives 0, never a division
    if (dynamic_cast<FElevator*>(e)) {
        f.movingCeil = false;
        f.movingFloor = true;
        // The moving surface shows its rest height in place of the current height written above,
        // which may be a mid-way position.
        f.floorHeight = std::to_string(e->restHeight);
    } else {
        f.ceilHeight = std::to_string(e->restHeight);
    }
    const Elevator::Motion m = e->GetMotion();
    f.monostable = m == Elevator::Motion::Monostable;
    f.bistable = m == Elevator::Motion::Bistable;
    f.astable = m == Elevator::Motion::Astable;
    f.triggerFlags = Hex(e->trigger.mask);
    return f;
}

Room* ApplyElevatorForm(GameMap& map, Room* room, const ElevatorForm& form) {
    if (!room) return nullptr;
    Room* made = NewElevator(form);
    auto* e = static_cast<Elevator*>(made);
    e->ceilingHeight = static_cast<int32_t>(ParseField(form.ceilHeight, 10, HeightMin, HeightMax));
    e->floorHeight = static_cast<int32_t>(ParseField(form.floorHeight, 10, HeightMin, HeightMax));
    // Needs both heights set first, because Surface() gives the one that moves.
    e->restHeight = e->Surface();
    e->endA = static_cast<int32_t>(ParseField(form.endPoint2, 10, HeightMin, HeightMax));
    e->endB = static_cast<int32_t>(ParseField(form.endPoint1, 10, HeightMin, HeightMax));
    e->speed = static_cast<int32_t>(ParseField(form.speed, 10, 0, 32767));
    e->waitTime = static_cast<int32_t>(ParseField(form.waitTime, 10, 0, 65535));
    e->ComputeTravelTime();
    e->trigger.mask = static_cast<uint32_t>(ParseField(form.triggerFlags, 16, 0, UINT32_MAX));
    e->flags = room->flags & ~(Room::OneTrigger | Room::KeyMask);
    // The clamp keeps the key within its two bits; key 2 adds 0x20000.
    e->flags |= static_cast<uint32_t>(std::clamp(form.key, 0, 3)) << 16;
    if (form.oneTrigg) e->flags |= Room::OneTrigger;
    TakeOver(*e, *room);
    Repoint(map, room, e, true);
    ReplaceObject(map, room, e);
    return e;
}

Room* MakePlainRoom(GameMap& map, Room* elevator) {
    if (!elevator) return nullptr;
    auto* r = new Room;
    // An elevator stopped mid-way (game mode) leaves its room at rest height.
    if (auto* e = dynamic_cast<Elevator*>(elevator)) e->Surface() = e->restHeight;
    // Read after the moving surface was put back to rest, so the plain room never keeps a mid-way
    // height.
    r->floorHeight = elevator->floorHeight;
    r->ceilingHeight = elevator->ceilingHeight;
    r->flags = elevator->flags & ~(Room::OneTrigger | Room::KeyMask);
    TakeOver(*r, *elevator);
    Repoint(map, elevator, r, false);
    ReplaceObject(map, elevator, r);
    return r;
}
