// Sound maps: which rooms of a sub-map hear a noise made in a room. Built when
// a sub-map is compiled, stored with it, referred to by the rooms by index.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/stream.h"
#include "foundation/vector.h"

class Room;
class RoomFile;

class SndMap : public StreamableObject {
    WR_STREAMABLE(SndMap)
public:
    SndMap() = default;
    SndMap(int32_t bitCount, int16_t subMapIndex);

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Sets the bit of the room's index in the current room list; a room not
    // in the list, or past the map's bit count, sets nothing.
    void SetBit(const Room* room);
    void SetBitAt(uint32_t index);
    bool TestBit(uint32_t index) const;
    bool Equals(const SndMap* other) const;
    // Alerts every room of the map once per game.
    void Alert();

    std::vector<uint32_t> bits;
    uint16_t alerted = 0;
    int16_t subMapIndex = 0;
    int32_t bitCount = 0;
};

class SndMaps : public StreamableObject, public IVector<SndMap> {
    WR_STREAMABLE(SndMaps)
public:
    SndMaps() : IVector<SndMap>(0, 10) {}

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Names the room list whose rooms refer to these sound maps (the lists of
    // one sub-map), so that dropping the sound maps clears those references.
    void Attach(RoomFile* rooms) { rooms_ = rooms; }
    // Empties the list; the rooms' pointers to the sound maps are cleared.
    void Flush(uint32_t mode = DefDelete);

    int32_t IndexOf(const SndMap* map) const;
    void AddIfAbsent(SndMap* map);
    // Clears the alerted mark of every sound map (a sub-map's game start).
    void ClearAlerted();

private:
    RoomFile* rooms_ = nullptr;
};

// Builds the sound maps of the current sub-map (its rooms, walls and sound-map
// list); rooms with equal hearing sets share one sound map.
struct BuildSndMap {
    static void Build();
};
