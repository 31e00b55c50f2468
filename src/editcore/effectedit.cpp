/*
 * Walks the linked effect chains of walls and rooms by line number, and packs dialog choices into
 * setting values and back. Both owners share the same templates, so listing, finding and deleting
 * count lines alike from 0. When unpacking, a field out of range becomes no choice; when packing,
 * no choice becomes the default.
 */
#include "editcore/effectedit.h"

#include "engine/objects/room.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/wall.h"
#include "engine/objects/walleffect.h"

namespace {

template <typename Effect>
std::vector<std::string> Lines(const Effect* first) {
    std::vector<std::string> lines;
    for (const Effect* e = first; e; e = e->next) lines.emplace_back(e->ClassName());
    return lines;
}

template <typename Effect>
Effect* At(Effect* first, int i) {
    if (i < 0) return nullptr;
    Effect* e = first;
    for (; e && i > 0; --i) e = e->next;
    return e;
}

template <typename Effect>
bool DeleteAt(Effect*& first, int i) {
    if (i < 0) return false;
    Effect** link = &first;
    for (; *link && i > 0; --i) link = &(*link)->next;
    Effect* gone = *link;
    if (!gone) return false;
    *link = gone->next;
    // Cuts the effect off from the rest of the chain before it is destroyed, so its destructor
    // cannot reach the survivors through next.
    gone->next = nullptr;
    delete gone;
    return true;
}

}  // namespace

std::vector<std::string> EffectLines(const StdWall& wall) { return Lines<WallEffect>(wall.effects); }
std::vector<std::string> EffectLines(const Room& room) { return Lines<RoomEffect>(room.effects); }
WallEffect* EffectAt(const StdWall& wall, int i) { return At(wall.effects, i); }
RoomEffect* EffectAt(const Room& room, int i) { return At(room.effects, i); }
bool DeleteEffectAt(StdWall& wall, int i) { return DeleteAt(wall.effects, i); }
bool DeleteEffectAt(Room& room, int i) { return DeleteAt(room.effects, i); }

SwitchChoice SwitchChoiceOf(uint8_t type) {
    SwitchChoice c;
    // 0x21 gives kind 1 (Toggle) and key 2 (green); 0x53 gives neither, and SwitchType would turn
    // that into 0.
    if ((type & 15) < 3) c.kind = type & 15;
    if ((type >> 4) < 4) c.key = type >> 4;
    return c;
}

uint8_t SwitchType(const SwitchChoice& choice) {
    uint8_t type = 0;
    if (choice.kind && *choice.kind >= 0 && *choice.kind < 3) type |= static_cast<uint8_t>(*choice.kind);
    if (choice.key && *choice.key >= 0 && *choice.key < 4) type |= static_cast<uint8_t>(*choice.key << 4);
    return type;
}

std::optional<int> AnimationChoiceOf(uint8_t type) {
    if ((type & 15) < 2) return type & 15;
    return std::nullopt;
}

uint8_t AnimationType(std::optional<int> line) {
    return line && *line >= 0 && *line < 2 ? static_cast<uint8_t>(*line) : 0;
}

FlashChoice FlashChoiceOf(uint32_t setting) {
    FlashChoice c;
    // Strength takes all the bits above the low four, so 0x123 reads as 18 and shows no choice.
    const int speed = static_cast<int>(setting & 15), strength = static_cast<int>(setting >> 4);
    if (speed >= 1 && speed <= 4) c.speed = speed;
    if (strength >= 1 && strength <= 4) c.strength = strength;
    return c;
}

uint32_t FlashSetting(const FlashChoice& choice) {
    auto pick = [](std::optional<int> v) { return v && *v >= 1 && *v <= 4 ? static_cast<uint32_t>(*v) : 1u; };
    // Speed 2 with strength 3 gives 2 + 48 = 50, which is 0x32.
    return pick(choice.speed) + 16 * pick(choice.strength);
}
