/*
 * Stores, compares and builds the bit sets that tell which rooms hear a noise. BuildSndMap::Build
 * turns the current rooms and walls into a graph, has PlanSoundMaps work out the distinct sets,
 * and points the rooms at the resulting maps. In a game, Alert uses a map once until ClearAlerted
 * resets its mark.
 */
#include "engine/objects/sndmap.h"

#include <unordered_map>

#include "engine/map/current.h"
#include "engine/objects/maplinks.h"
#include "engine/objects/room.h"
#include "engine/objects/sndflood.h"
#include "engine/objects/wall.h"

WR_STREAMABLE_IMPL(SndMap, 0);
WR_STREAMABLE_IMPL(SndMaps, 0);

// ---------------------------------------------------------------- SndMap

SndMap::SndMap(int32_t count, int16_t subMap)
    : bits(static_cast<size_t>(count > 0 ? (count + 31) / 32 : 0), 0u), subMapIndex(subMap), bitCount(count > 0 ? count : 0) {}

void SndMap::Read(ibstream& is, uint8_t) {
    alerted = 0;
    bits.clear();
    subMapIndex = 0;
    bitCount = is.ReadS16();
    if (bitCount < 0) is.Fail("Bad room count " + std::to_string(bitCount) + " in a sound map");
    // An empty map is stored as its zero count alone, so no sub-map index or words follow.
    // Otherwise 33 rooms, for example, take (33 + 31) / 32 = 2 words.
    if (bitCount == 0) return;
    subMapIndex = static_cast<int16_t>(is.ReadU16());
    const size_t words = static_cast<size_t>(bitCount + 31) / 32;
    is.Need(words * 4);
    bits.resize(words);
    for (uint32_t& w : bits) w = is.ReadU32();
}

void SndMap::Write(obstream& os) {
    if (bitCount == 0 || bits.empty()) {
        os.WriteU16(0);
        return;
    }
    os.WriteS16Checked(bitCount, "the room count of a sound map");
    os.WriteU16(static_cast<uint16_t>(subMapIndex));
    // The word count comes from bitCount because Read computes it the same way; words that bits
    // lacks are written as zero.
    for (size_t i = 0; i < static_cast<size_t>(bitCount + 31) / 32; ++i) os.WriteU32(i < bits.size() ? bits[i] : 0);
}

void SndMap::SetBitAt(uint32_t index) {
    if (index < static_cast<uint32_t>(bitCount) && index / 32 < bits.size()) bits[index / 32] |= 1u << (index % 32);
}

bool SndMap::TestBit(uint32_t index) const {
    return index < static_cast<uint32_t>(bitCount) && index / 32 < bits.size() && (bits[index / 32] >> (index % 32)) & 1;
}

void SndMap::SetBit(const Room* room) {
    if (!CurrentRooms) return;
    const uint32_t i = CurrentRooms->Find(const_cast<Room*>(room));
    if (i != NotFound) SetBitAt(i);
}

bool SndMap::Equals(const SndMap* other) const {
    return other && other->subMapIndex == subMapIndex && other->bitCount == bitCount && other->bits == bits;
}

void SndMap::Alert() {
    // The mark is set before the rooms are visited, so a call that comes back to this map during
    // the loop returns at once.
    if (alerted & 1) return;
    alerted |= 1;
    RoomFile* rooms = RoomsOfSubMap(subMapIndex);
    if (!rooms) return;
    // The bit count was fixed when the map was built or read, so the list's present length also
    // bounds the loop.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(bitCount), rooms->Count());
    for (uint32_t i = 0; i < n; ++i)
        if (TestBit(i)) (*rooms)[i]->Alert();
}

// ---------------------------------------------------------------- SndMaps

void SndMaps::Read(ibstream& is, uint8_t) {
    const uint16_t n = is.ReadU16();
    // Records go into a temporary list first, so an exception while reading leaves the present
    // list as it was. At the end both lists hold the same pointers, hence the final NoDelete.
    IVector<SndMap> maps(0, 10);
    for (uint16_t i = 0; i < n; ++i) maps.Add(ReadTyped<SndMap>(is).release());
    Flush(DefDelete);
    for (SndMap* m : maps) Add(m);
    maps.Flush(NoDelete);
}

void SndMaps::Write(obstream& os) {
    os.WriteU16Checked(Count(), "the sound-map count of a sub-map");
    for (SndMap* m : *this) WriteObject(os, *m);
}

void SndMaps::Flush(uint32_t mode) {
    // This must come before the base Flush, while the pointers can still be looked up. Rooms that
    // refer to a map outside this list keep it.
    if (rooms_)
        for (Room* r : *rooms_)
            if (r->sndMap && Find(r->sndMap) != NotFound) r->sndMap = nullptr;
    IVector<SndMap>::Flush(mode);
}

int32_t SndMaps::IndexOf(const SndMap* map) const {
    const uint32_t i = Find(const_cast<SndMap*>(map));
    return i == NotFound ? -1 : static_cast<int32_t>(i);
}

void SndMaps::AddIfAbsent(SndMap* map) {
    if (IndexOf(map) < 0) Add(map);
}

void SndMaps::ClearAlerted() {
    for (SndMap* m : *this) m->alerted = 0;
}

// ---------------------------------------------------------------- builder

void BuildSndMap::Build() {
    // The current room, wall and sound-map lists must all be set. Attach comes before Flush so
    // that these rooms lose their old pointers.
    RoomFile& rooms = *CurrentRooms;
    SndMaps& maps = *CurrentSndMaps;
    maps.Attach(&rooms);
    maps.Flush(myShouldDelete::DefDelete);

    SoundGraph g;
    g.rooms = rooms.Count();
    std::unordered_map<const Room*, uint32_t> node;
    node.reserve(rooms.Count());
    auto nodeOf = [&](const Room* r) {
        auto [it, added] = node.emplace(r, static_cast<uint32_t>(g.open.size()));
        if (added) g.open.push_back(r->floorHeight < r->ceilingHeight);
        return it->second;
    };
    // The list owns its rooms, so each stands in it once: node i is room i.
    for (Room* r : rooms) nodeOf(r);
    for (Wall* w : *CurrentWalls) {
        if (w->flags & Wall::BlockSound) continue;
        Room* f = w->GetRoom(Wall::FrontSide);
        Room* b = w->GetRoom(Wall::BackSide);
        if (f && b) g.links.emplace_back(nodeOf(f), nodeOf(b));
    }

    SoundMapPlan plan = PlanSoundMaps(g);
    const int16_t subMap = static_cast<int16_t>(CurrentSubMapIndex());
    for (const std::vector<uint32_t>& set : plan.maps) {
        SndMap* m = new SndMap(static_cast<int32_t>(g.rooms), subMap);
        m->bits = set;
        maps.Add(m);
    }
    // The list was empty before the plan's sets were added in order, so plan indices are also
    // indices into maps.
    for (uint32_t i = 0; i < g.rooms; ++i) rooms[i]->sndMap = maps[plan.mapOfRoom[i]];
}
