// The block-map builder: lays a grid of 256 x 256 cells over the walls of
// the current sub-map and lists, cell by cell, every wall whose segment
// touches the cell (both borders of a cell belong to it). The game reads only
// the result, stored with the sub-map.
#pragma once

#include <cstdint>

#include "foundation/rect.h"

class BlockMap;
class WallFile;

struct MoveMap {
    // Fills CurrentBlockMap from CurrentWalls: 1 when built, 0 when the
    // sub-map has no walls (the block map is then empty). A block map whose
    // sizes or entry count do not fit the stored record is refused with an
    // xmsg and the block map is left empty.
    static int Build();
};

// The same into any block map from any wall list. The output changes only
// when the build succeeds (it is emptied first either way).
int BuildBlockMap(BlockMap& map, const WallFile& walls);

// The rectangle a block-map grid covers: the true extent of every end point.
Rect BlockMapBounds(const WallFile& walls);

// The block test: true when the segment (x1, z1)-(x2, z2) touches the closed
// rectangle [left, right] x [top, bottom] (top <= bottom).
bool SegmentTouchesBlock(int32_t x1, int32_t z1, int32_t x2, int32_t z2, const Rect& block);
