/*
 * Passes a message on from one object to others through hooks, and stores those hooks in files.
 * Objects are written as references made of kind, sub-map and index; reading brings back just the
 * numbers, and Link turns them into pointers, so it must run after the map's lists are filled.
 * NotifyHooks then walks CurrentHooks and calls the matching targets. The sub-map number kept for
 * each end serves both the search for its reference and, for targets, the selection made during
 * delivery.
 */
#include "engine/events/hooks.h"

#include <vector>

#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

StreamableClass EventHook::Class("EventHook", nullptr, 1);
StreamableClass HookVector::Class("HookVector", nullptr, 0);

namespace {

// The smallest EventHook record: id, version, three references and the event.
constexpr size_t MinHookRecord = 2 + 1 + 4 + 4 + 4;

// The wall at index 5 of sub-map 2 gives 0x10020005. A null obj fails all three casts and is
// written as a thing without an index, 0x2000FFFF for sub-map 0.
uint32_t ReferenceOf(const GameObj* obj, uint32_t subMap, const GameMap& map) {
    uint32_t kind = HookKindThing;
    uint32_t index = NotFound;
    const bool inUse = subMap < static_cast<uint32_t>(map.Count());
    const SubMap* s = inUse ? &map.SubMapAt(static_cast<int32_t>(subMap)) : nullptr;
    if (auto* r = dynamic_cast<const Room*>(obj)) {
        kind = HookKindRoom;
        if (s) index = s->rooms.Find(const_cast<Room*>(r));
    } else if (auto* w = dynamic_cast<const Wall*>(obj)) {
        kind = HookKindWall;
        if (s) index = s->walls.Find(const_cast<Wall*>(w));
    } else if (auto* t = dynamic_cast<const Thing*>(obj)) {
        if (s) index = s->things.Find(const_cast<Thing*>(t));
    }
    // Positions from 65535 up do not fit the 16 bits; they are written as none instead of being
    // cut to another object's index.
    if (index > 0xFFFE) index = HookNoIndex;
    return HookReference(kind, subMap, index);
}

GameObj* ObjectOf(uint32_t ref, uint32_t& subMapOut, GameMap& map) {
    const uint32_t kind = ref >> 28;
    const uint32_t subMap = (ref >> 16) & 15;
    const uint32_t index = ref & 0xFFFF;
    // Set ahead of the checks, so a hook keeps its sub-map number even when no object is found.
    subMapOut = subMap;
    if (subMap >= static_cast<uint32_t>(map.Count())) return nullptr;
    SubMap& s = map.SubMapAt(static_cast<int32_t>(subMap));
    switch (kind) {
    case HookKindRoom: return index < s.rooms.Count() ? s.rooms[index] : nullptr;
    case HookKindWall: return index < s.walls.Count() ? s.walls[index] : nullptr;
    case HookKindThing: return index < s.things.Count() ? s.things[index] : nullptr;
    default: return nullptr;
    }
}

}  // namespace

void EventHook::Read(ibstream& is, uint8_t version) {
    sourceRef = is.ReadU32();
    targetRef = is.ReadU32();
    event = is.ReadU32();
    source = target = nullptr;
    refsPending = true;
    if (version == 0) {
        // Version 0 carries no command: 0x00050002 loses its high half, and the remaining 2
        // becomes 1.
        event &= 0xFFFF;
        if (event == 2) event = 1;
        parameter = 0;
    } else {
        parameter = is.ReadU32();
    }
}

void EventHook::Write(obstream& os, const GameMap& map) const {
    os.WriteU32(ReferenceOf(source, sourceSubMap, map));
    os.WriteU32(ReferenceOf(target, targetSubMap, map));
    os.WriteU32(event);
    os.WriteU32(parameter);
}

void EventHook::Link(GameMap& map) {
    if (!refsPending) return;
    refsPending = false;
    source = ObjectOf(sourceRef, sourceSubMap, map);
    target = ObjectOf(targetRef, targetSubMap, map);
}

void HookVector::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, "HookVector");
    const int16_t n = is.ReadS16();
    if (n < 0) is.Fail("Negative hook count reading HookVector");
    // Asks for 15 bytes per hook, the size of a version-0 record, before the vector is sized from
    // a count that may be damaged.
    is.Need(static_cast<size_t>(n) * MinHookRecord);
    // The records go into a separate vector first, so one that throws midway leaves the present
    // hooks untouched.
    std::vector<EventHook> read(static_cast<size_t>(n));
    {
        ibstream::Reading rh(is, "EventHook");
        for (EventHook& h : read) h.Read(is, ReadFrame(is, EventHook::Class));
    }
    const auto un = static_cast<uint32_t>(n);
    if (un > limit) Resize(un);
    for (uint32_t i = 0; i < un; ++i) data[i] = read[i];
    count = un;
}

void HookVector::Write(obstream& os, const GameMap& map) const {
    os.WriteS16Checked(count, "the hook count");
    for (uint32_t i = 0; i < count; ++i) {
        WriteFrame(os, EventHook::Class);
        data[i].Write(os, map);
    }
}

void HookVector::ReadVersioned(ibstream& is) { Read(is, is.ReadU8()); }

void HookVector::WriteVersioned(obstream& os, const GameMap& map) const {
    os.WriteU8(Class.version);
    Write(os, map);
}

void HookVector::Link(GameMap& map) {
    for (uint32_t i = 0; i < count; ++i) data[i].Link(map);
}

void HookVector::RemoveObject(const GameObj* obj) {
    // Without this test a null obj would match every hook that has an empty end and remove it.
    if (!obj) return;
    for (uint32_t i = 0; i < count;) {
        // After a removal i stays where it is, because the next hook has moved into that place.
        if (data[i].source == obj || data[i].target == obj)
            DetachAt(i);
        else
            ++i;
    }
}

void HookVector::ReplaceObject(const GameObj* oldObj, GameObj* newObj) {
    for (uint32_t i = 0; i < count; ++i) {
        // The ends are tested separately, since a hook may have the same object at both.
        if (data[i].source == oldObj) data[i].source = newObj;
        if (data[i].target == oldObj) data[i].target = newObj;
    }
}

ibstream& operator>>(ibstream& is, HookVector& hooks) {
    hooks.Read(is, ReadFrame(is, HookVector::Class));
    return is;
}

obstream& operator<<(obstream& os, const HookVector& hooks) {
    // Tested before the frame is written, so a refusal leaves no partial record in the stream.
    if (!CurrentMap) throw XStrmObj(XStrmObj::Other, "No map for the hooks' references writing HookVector");
    WriteFrame(os, HookVector::Class);
    hooks.Write(os, *CurrentMap);
    return os;
}

void NotifyHooks(GameObj* obj, uint32_t message) {
    const uint32_t mask = message & 0xFFFF;
    if (!mask || !obj) return;
    // The count is read again at every step: a handler may add or remove hooks.
    for (uint32_t i = 0; CurrentHooks && i < CurrentHooks->Count(); ++i) {
        // A copy, because the handler may change the list or make it move its storage while h is
        // still needed.
        const EventHook h = (*CurrentHooks)[i];
        if (h.source != obj || !(h.event & mask) || !h.target) continue;
        // An event of 0x00040001 is triggered by message bit 0 and sends HookBit | 4.
        const uint32_t command = HookBit | (h.event >> 16);
        const MsgParam1 p1 = static_cast<int32_t>(h.parameter);
        const MsgParam2 p2 = reinterpret_cast<MsgParam2>(obj);
        GameMap* map = CurrentMap;
        // The guard is used just when the target lies in another sub-map than the selected one;
        // without a map, or with a sub-map number not in use, the handler is called directly.
        if (map && h.targetSubMap < static_cast<uint32_t>(map->Count()) &&
            map->CurrentSubMap() != &map->SubMapAt(static_cast<int32_t>(h.targetSubMap))) {
            SelectionGuard visit(*map, static_cast<int32_t>(h.targetSubMap));
            h.target->HandleMessage(command, p1, p2);
        } else {
            h.target->HandleMessage(command, p1, p2);
        }
    }
}
