// The block map: the collision grid of one sub-map, 256-unit square cells
// with the walls that touch each cell and the things standing in it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/stream.h"

class Thing;
class Wall;

class BlockMap {
public:
    static StreamableClass Class;

    BlockMap() = default;
    virtual ~BlockMap() { Free(); }
    BlockMap(const BlockMap&) = delete;
    BlockMap& operator=(const BlockMap&) = delete;

    // Releases the grid: width and height 0, no cells.
    void Free();
    // Every cell's thing chain becomes empty.
    void ClearThings();

    // Stored wall indices become pointers into CurrentWalls.
    virtual void Link() {}
    virtual void Unlink() {}

    int32_t width = 0;
    int32_t height = 0;
    int32_t x0 = 0;
    int32_t z0 = 0;
    std::vector<Thing*> thingHeads;  // width x height
};
