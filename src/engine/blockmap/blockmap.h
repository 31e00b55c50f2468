// The block map: the collision grid of one sub-map, 256-unit square cells
// with the walls that touch each cell and the things standing in it.
//
// Cell (cx, cz) has the index cz * width + cx. The cell of a point (x, z) in
// whole units is ((x - x0) / 256, (z - z0) / 256), truncating toward zero.
// The wall lists of all cells stand one after another in one list, each
// cell's run ended by a null entry; they are built by the editor and stored
// with the sub-map. The thing chains exist only while a game runs; the things
// thread them through their own links and keep the heads here.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/stream.h"

class Thing;
class Wall;

class BlockMap {
public:
    // Self-framed record "BlockMap", version 0.
    static StreamableClass Class;
    static constexpr int32_t CellSize = 256;
    // The file's end of a cell's run.
    static constexpr uint16_t RunEnd = 0xFFFF;

    BlockMap() = default;
    virtual ~BlockMap() { Free(); }
    BlockMap(const BlockMap&) = delete;
    BlockMap& operator=(const BlockMap&) = delete;

    // Releases the grid: no cells, width and height 0. The count stays.
    void Free();
    // Every cell's thing chain becomes empty.
    void ClearThings();

    // Sets up an empty grid of w x h cells at (x0, z0) whose cells have no
    // walls: every cell start -1, no thing in any cell. For the builder.
    void Allocate(int32_t w, int32_t h, int32_t originX, int32_t originZ);

    bool IsEmpty() const { return width <= 0; }
    // The cell of a point in whole units; true when it lies inside the grid.
    bool CellOf(int32_t x, int32_t z, int32_t& cx, int32_t& cz) const;
    bool Inside(int32_t cx, int32_t cz) const { return cx >= 0 && cx < width && cz >= 0 && cz < height; }

    // Starts the wall iteration of a cell inside the grid (not tested):
    // the cell's first wall, or none when the cell has no walls.
    Wall* FirstWall(int32_t cx, int32_t cz) {
        position = cellStarts[static_cast<size_t>(cz) * static_cast<size_t>(width) + static_cast<size_t>(cx)];
        return position < 0 ? nullptr : wallList[static_cast<size_t>(position)];
    }
    // The next wall of the run; none at its end. Not after the end.
    Wall* NextWall() { return wallList[static_cast<size_t>(++position)]; }

    // The head of a cell's thing chain; none outside the grid.
    Thing* GetThings(int32_t cx, int32_t cz) const {
        return Inside(cx, cz) ? thingHeads[static_cast<size_t>(cz) * static_cast<size_t>(width) + static_cast<size_t>(cx)]
                              : nullptr;
    }
    // Stores the head of a cell's chain and returns 1; outside the grid 0.
    int SetThings(int32_t cx, int32_t cz, Thing* thing) {
        if (!Inside(cx, cz)) return 0;
        thingHeads[static_cast<size_t>(cz) * static_cast<size_t>(width) + static_cast<size_t>(cx)] = thing;
        return 1;
    }

    // The stored wall indices become walls of CurrentWalls; an index that is
    // not a wall of it becomes none, which ends the run there.
    virtual void Link();
    // Pointers become indices again only when written.
    virtual void Unlink() {}

    // The body after the frame. Width <= 0: nothing more, an empty block map.
    // Refused: a height <= 0 with cells, a negative count, a cell start at or
    // past the count, a list whose last entry is not a run end. All or
    // nothing: on error the block map is as it was.
    void Read(ibstream& is, uint8_t version);
    // The body; walls as their indices in CurrentWalls (a wall that it lacks
    // and the run ends as 65535). Sizes, origin, cell starts and a count that
    // do not fit 16 bits are refused.
    void Write(obstream& os) const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t x0 = 0;
    int32_t z0 = 0;
    std::vector<int32_t> cellStarts;  // width x height; negative: no walls
    std::vector<Wall*> wallList;      // count entries, the runs with their null ends
    std::vector<Thing*> thingHeads;   // width x height
    int32_t count = 0;
    int32_t position = 0;

    // The indices read from a file, until Link.
    std::vector<uint16_t> storedWalls;
};

// The records with their frame (another id raises XStrmObj reason 2).
ibstream& operator>>(ibstream& is, BlockMap& map);
obstream& operator<<(obstream& os, const BlockMap& map);
