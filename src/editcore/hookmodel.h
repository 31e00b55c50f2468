// What the event-chain editor and its two word dialogs compute: the list
// line of a hook, the editing of the current hook, the trigger-flag boxes
// and the send-command radio buttons, and reading numbers typed into fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EventHook;
class GameMap;
class GameObj;

// The source and target of the hook last picked or selected; the map window
// draws them while the Event tool is active.
extern GameObj* ChainSource;
extern GameObj* ChainTarget;

// The object's position in sub-map subMap's list of its kind (rooms with
// elevators, walls, things), or -1.
int32_t HookObjectIndex(const GameMap& map, uint32_t subMap, const GameObj* object);
// "Room[0:3] -> StdWall [0:7] : 0x20000004"; an end without object is
// "undefined".
std::string HookLine(const GameMap& map, const EventHook& hook);

// The map's hooks with a current one, as the event-chain editor edits them.
class EventChainModel {
public:
    explicit EventChainModel(GameMap& map) : map_(map) {}

    std::vector<std::string> Lines() const;
    // The current hook's index; it names a hook only when below the count.
    int32_t Current() const { return current_; }
    // Makes index current; ChainSource and ChainTarget become its ends.
    void Select(int32_t index);
    bool HasCurrent() const;
    EventHook* CurrentHook();

    // Appends an all-zero hook and makes it current.
    void New();
    // Removes the current hook; hook 0 becomes current.
    void Delete();
    // The current hook's low 16 bits of the event word.
    void SetTrigger(uint32_t mask);
    // The current hook's command (high 16 bits) and parameter.
    void SetSend(uint32_t command, int32_t parameter);
    // The current hook's source (target) becomes object, picked in the
    // current sub-map; so does ChainSource (ChainTarget). The sub-map is
    // marked modified, so that the change can be saved.
    void SetSource(GameObj* object);
    void SetTarget(GameObj* object);

private:
    void Modified();
    GameMap& map_;
    int32_t current_ = 0;
};

// Trigger-flag boxes: box 9101 + k stands for bit k. The dialog's record
// keeps the sixteen states in the order of these box ids.
inline constexpr std::array<int, 16> EventFlagsRecordOrder = {9101, 9110, 9111, 9112, 9113, 9114, 9115, 9116,
                                                              9102, 9103, 9104, 9105, 9106, 9107, 9108, 9109};
extern const std::array<const char*, 16> EventFlagNames;  // "" for bits 10..15
using EventFlagsRecord = std::array<bool, 16>;
EventFlagsRecord EventFlagsToRecord(uint32_t mask);
uint32_t EventFlagsFromRecord(const EventFlagsRecord& record);

// Send-command radio buttons 9101..9107: Open, Close, Toggle, Light, Sound,
// Music, unnamed; the record {command, parameter} the dialog edits.
extern const std::array<const char*, 7> SendEventNames;
struct SendEventRecord {
    uint32_t command = 0;
    int32_t parameter = 0;
};
// The button checked for a command (-1: none).
int32_t SendEventButton(uint32_t command);
// The command of a checked button (Sound, Music and the unnamed one give 0).
uint32_t SendEventCommand(int32_t button);

// A decimal number typed into a field: leading blanks and a sign, then the
// digits up to the first other character; no digits read as 0. A number
// outside lo..hi is refused (none).
std::optional<int32_t> ParseField(const std::string& text, int32_t lo, int32_t hi);
