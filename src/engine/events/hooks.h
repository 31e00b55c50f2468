// Event hooks: when a hook's source receives a message that matches the
// hook's trigger mask, the hook's target is sent the hook's command.
//
// The map keeps the hooks of all its sub-maps in one list; a hook may join
// objects of different sub-maps. In a file a hook end is a reference
// kind << 28 | sub-map << 16 | index, with kind 0 room, 1 wall, 2 thing and
// the index that of the object in that sub-map's list (65535: none).
#pragma once

#include <cstdint>

#include "foundation/stream.h"
#include "foundation/vector.h"

class GameMap;
class GameObj;

inline constexpr uint32_t HookKindRoom = 0;
inline constexpr uint32_t HookKindWall = 1;
inline constexpr uint32_t HookKindThing = 2;
inline constexpr uint32_t HookNoIndex = 0xFFFF;

// A hook reference: kind << 28 | sub-map << 16 | index.
constexpr uint32_t HookReference(uint32_t kind, uint32_t subMap, uint32_t index) {
    return kind << 28 | (subMap & 15) << 16 | (index & 0xFFFF);
}

struct EventHook {
    // Self-framed record "EventHook", version 1.
    static StreamableClass Class;

    GameObj* source = nullptr;
    GameObj* target = nullptr;
    uint32_t event = 0;      // low 16 bits: trigger mask; high 16 bits: the command
    uint32_t parameter = 0;  // first parameter of the command (CmdLight: the change)
    uint32_t sourceSubMap = 0;
    uint32_t targetSubMap = 0;
    // The references read from a file; EventHook::Link resolves them once.
    uint32_t sourceRef = 0;
    uint32_t targetRef = 0;
    bool refsPending = false;

    // The body: source and target references, event, and from version 1 the
    // parameter. A version-0 event keeps its low 16 bits, with 2 read as 1.
    void Read(ibstream& is, uint8_t version);
    // The body in version 1; each end's reference is found in the lists of
    // its stored sub-map of map. A null end, an object of another kind or one
    // that its list lacks is written with index 65535.
    void Write(obstream& os, const GameMap& map) const;
    // When references are pending (read and not yet linked), they become
    // objects of map: element [index] of the sub-map's rooms, walls or things.
    // An unknown kind, a sub-map not in use or an index past the list gives
    // none. A hook made in memory, or one already linked, is left as it is.
    void Link(GameMap& map);

    // Hooks are compared by nothing: searching a list by value finds none.
    friend bool operator==(const EventHook&, const EventHook&) { return false; }
};

// The map's hooks by value: room for 100, growth 10.
class HookVector : public MyVector<EventHook> {
public:
    // Self-framed record "HookVector", version 0.
    static StreamableClass Class;

    HookVector() : MyVector<EventHook>(100, 10) {}

    // The body: s16 count, then count EventHook records; replaces the content.
    // A negative count or a bad record raises XStrmObj and leaves the list as
    // it was.
    void Read(ibstream& is, uint8_t version);
    void Write(obstream& os, const GameMap& map) const;
    // Version byte, then the body.
    void ReadVersioned(ibstream& is);
    void WriteVersioned(obstream& os, const GameMap& map) const;

    // EventHook::Link of every hook; run last when a map is linked.
    void Link(GameMap& map);
    // Removes, keeping the order of the rest, every hook with obj at either end.
    void RemoveObject(const GameObj* obj);
    // Every end equal to oldObj becomes newObj; the sub-map numbers stay.
    void ReplaceObject(const GameObj* oldObj, GameObj* newObj);
};

// Hook delivery: fires the hooks of CurrentHooks whose source is obj and
// whose trigger mask shares an event bit with the message. Each target's
// handler gets HookBit | the hook's command, the hook's parameter and obj,
// with the target's own sub-map selected; the targets' own hooks do not fire.
void NotifyHooks(GameObj* obj, uint32_t message);

// The records with their frame (another id raises XStrmObj reason 2).
// Writing finds the hook ends' references in CurrentMap.
ibstream& operator>>(ibstream& is, HookVector& hooks);
obstream& operator<<(obstream& os, const HookVector& hooks);
