// Sound maps: which rooms of a sub-map hear a noise made in a room.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/stream.h"
#include "foundation/vector.h"

class SndMap : public StreamableObject {
    WR_STREAMABLE(SndMap)

public:
    explicit SndMap(int32_t bitCount = 0, int16_t subMapIndex = 0)
        : bits((static_cast<uint32_t>(bitCount > 0 ? bitCount : 0) + 31) / 32), subMapIndex(subMapIndex),
          bitCount(bitCount > 0 ? bitCount : 0) {}

    std::vector<uint32_t> bits;  // bit i: room i of the sub-map hears
    uint16_t alerted = 0;        // bit 0: alerted its rooms during this game
    int16_t subMapIndex = 0;
    int32_t bitCount = 0;
};

// A sub-map's owning list of sound maps (growth 10).
class SndMaps : public StreamableObject, public IVector<SndMap> {
    WR_STREAMABLE(SndMaps)

public:
    SndMaps() : IVector<SndMap>(0, 10) {}
    SndMaps(const SndMaps&) = delete;
    SndMaps& operator=(const SndMaps&) = delete;

    // Clears the alerted mark of every sound map (a sub-map's game start).
    void ClearAlerted();
};
