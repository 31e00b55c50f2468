/*
 * Turns the map's event hooks into list lines and edits one current hook, addressed by index. The
 * setters reach it through CurrentHook, so an index without a hook makes them do nothing; after a
 * change they mark the current sub-map modified. A hook's event word carries the trigger bits in
 * its low half and the command in its high half. The functions after the model convert those
 * halves to and from dialog boxes and buttons and keep no state.
 */
#include "editcore/hookmodel.h"

#include <cctype>
#include <cstdio>

#include "engine/events/hooks.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

GameObj* ChainSource = nullptr;
GameObj* ChainTarget = nullptr;

namespace {

template <class L>
int32_t IndexIn(const L& list, const GameObj* object) {
    for (uint32_t i = 0; i < list.Count(); ++i)
        if (static_cast<const GameObj*>(list[i]) == object) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

int32_t HookObjectIndex(const GameMap& map, uint32_t subMap, const GameObj* object) {
    if (!object || subMap >= static_cast<uint32_t>(map.Count())) return -1;
    const SubMap& s = const_cast<GameMap&>(map).SubMapAt(static_cast<int32_t>(subMap));
    if (dynamic_cast<const Room*>(object)) return IndexIn(s.rooms, object);
    if (dynamic_cast<const Wall*>(object)) return IndexIn(s.walls, object);
    if (dynamic_cast<const Thing*>(object)) return IndexIn(s.things, object);
    return -1;
}

std::string HookLine(const GameMap& map, const EventHook& h) {
    std::string line;
    char buf[64];
    if (!h.source) {
        line = "undefined -> ";
    } else {
        std::snprintf(buf, sizeof buf, "[%u:%d] -> ", h.sourceSubMap, HookObjectIndex(map, h.sourceSubMap, h.source));
        line = std::string(h.source->ClassName()) + buf;
    }
    if (!h.target) {
        line += "undefined";
    } else {
        // The whole event word is printed: 0x20000004 is command 0x2000 (Open) with trigger bit 2
        // (Enter).
        std::snprintf(buf, sizeof buf, " [%u:%d] : 0x%x", h.targetSubMap, HookObjectIndex(map, h.targetSubMap, h.target),
                      h.event);
        line += std::string(h.target->ClassName()) + buf;
    }
    return line;
}

std::vector<std::string> EventChainModel::Lines() const {
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < map_.hooks.Count(); ++i) lines.push_back(HookLine(map_, map_.hooks[i]));
    return lines;
}

// The index can lie outside the list: it starts at 0 even when there are no hooks, and Select
// stores whatever it is given.
bool EventChainModel::HasCurrent() const {
    return current_ >= 0 && static_cast<uint32_t>(current_) < map_.hooks.Count();
}

EventHook* EventChainModel::CurrentHook() { return HasCurrent() ? &map_.hooks[static_cast<uint32_t>(current_)] : nullptr; }

void EventChainModel::Select(int32_t index) {
    current_ = index;
    // An index without a hook leaves ChainSource and ChainTarget as they were.
    if (EventHook* h = CurrentHook()) {
        ChainSource = h->source;
        ChainTarget = h->target;
    }
}

void EventChainModel::Modified() {
    if (SubMap* s = map_.CurrentSubMap()) s->SetModified(true);
}

void EventChainModel::New() {
    map_.hooks.Add(EventHook{});
    Modified();
    current_ = static_cast<int32_t>(map_.hooks.Count()) - 1;
}

void EventChainModel::Delete() {
    if (!HasCurrent()) return;
    map_.hooks.DetachAt(static_cast<uint32_t>(current_));
    Modified();
    // Once the last hook is gone, index 0 is not below the count, so HasCurrent turns false.
    current_ = 0;
}

void EventChainModel::SetTrigger(uint32_t mask) {
    if (EventHook* h = CurrentHook()) {
        // The command half stays: 0x20000004 with mask 0x21 becomes 0x20000021.
        h->event = (h->event & 0xFFFF0000u) | (mask & 0xFFFFu);
        Modified();
    }
}

void EventChainModel::SetSend(uint32_t command, int32_t parameter) {
    if (EventHook* h = CurrentHook()) {
        // The trigger half stays, and only the low 16 bits of command survive the shift:
        // 0x20000004 with command 0x4000 becomes 0x40000004.
        h->event = (h->event & 0xFFFFu) | (command << 16);
        h->parameter = static_cast<uint32_t>(parameter);
        Modified();
    }
}

void EventChainModel::SetSource(GameObj* object) {
    if (EventHook* h = CurrentHook()) {
        h->source = object;
        // HookObjectIndex later searches this sub-map's lists, so the object has to belong to the
        // sub-map current now; otherwise its line shows -1.
        h->sourceSubMap = static_cast<uint32_t>(map_.CurrentIndex());
        ChainSource = object;
        Modified();
    }
}

void EventChainModel::SetTarget(GameObj* object) {
    if (EventHook* h = CurrentHook()) {
        h->target = object;
        h->targetSubMap = static_cast<uint32_t>(map_.CurrentIndex());
        ChainTarget = object;
        Modified();
    }
}

const std::array<const char*, 16> EventFlagNames = {"Open",     "Sound",  "Enter", "Leave", "Cross", "Hit",
                                                    "Destroyed", "Visible", "MapStart", "MapEnd", "", "",
                                                    "",          "",       "",      ""};

EventFlagsRecord EventFlagsToRecord(uint32_t mask) {
    EventFlagsRecord r{};
    // Box id minus 9101 is the bit: entry 1 is box 9110, bit 9, and entry 8 is box 9102, bit 1, so
    // mask 0x202 sets entries 1 and 8.
    for (size_t i = 0; i < r.size(); ++i) r[i] = (mask >> (EventFlagsRecordOrder[i] - 9101)) & 1;
    return r;
}

// The order table holds each id from 9101 to 9116 once, so a round trip through the record returns
// the low 16 bits unchanged.
uint32_t EventFlagsFromRecord(const EventFlagsRecord& record) {
    uint32_t mask = 0;
    for (size_t i = 0; i < record.size(); ++i)
        if (record[i]) mask |= 1u << (EventFlagsRecordOrder[i] - 9101);
    return mask;
}

const std::array<const char*, 7> SendEventNames = {"Open", "Close", "Toggle", "Light", "Sound", "Music", ""};

// The first matching bit in button order wins: 0x6000 gives 0, not 1.
int32_t SendEventButton(uint32_t command) {
    if (command & 0x2000) return 0;
    if (command & 0x4000) return 1;
    if (command & 0x8000) return 2;
    if (command & 0x1000) return 3;
    return -1;
}

uint32_t SendEventCommand(int32_t button) {
    static constexpr uint32_t commands[] = {0x2000, 0x4000, 0x8000, 0x1000};
    return button >= 0 && button < 4 ? commands[button] : 0;
}

std::optional<int32_t> ParseField(const std::string& text, int32_t lo, int32_t hi) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the next multiplication within 64 bits, however many digits were
        // typed.
        if (value > int64_t(1) << 40) return std::nullopt;  // far beyond any field
    }
    if (negative) value = -value;
    // Compared in 64 bits before narrowing, so 4294967297 is refused rather than wrapped to 1.
    if (value < lo || value > hi) return std::nullopt;
    return static_cast<int32_t>(value);
}
