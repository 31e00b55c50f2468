// The BSP compiler: turns the walls of the current sub-map into the BSP tree
// the renderer walks and the things use to find their room.
//
// It picks a splitter by a fixed score, sorts the other walls to its front
// and back (cutting the walls that cross it) and recurses on both sides; the
// nodes are then stored in the reverse of their pre-order, root last. The
// result depends only on the wall list, so compiling twice gives the same
// tree node for node. The candidates of a large list are counted on the work
// pool's threads, each candidate's counts on one thread, and the splitter is
// then chosen by the one serial scan: the tree is the same on any machine.
#pragma once

#include <cstdint>
#include <vector>

class BSPNode;
class BSPTree;
class WallFile;

// The node lists of the compiler own nothing. The compiler keeps them in
// reverse: the front of the list is the back of the vector, so inserting at
// the front is a push_back and a walk from the front runs backwards.
using BSPList = std::vector<BSPNode*>;

// The most nodes a stored tree can index (u16 indices, 65535 meaning none).
inline constexpr uint32_t MaxBSPNodes = 0xFFFE;

// Empties the thing list of every room of the current sub-map: the
// compiler's work mark, which BuildBSPTree clears first.
void ClearRoomMarks();

// The whole compile: rooms lose their thing lists, walls are prepared, the
// tree is cleared and rebuilt from the walls. A failure (the compiler's
// panics, "Clip outside", too many nodes) throws and leaves the tree empty;
// no node is leaked.
void BuildBSPTree(BSPTree& tree, WallFile& walls);

// The tests of a node against a splitter: only the end points are compared.
bool NodeInFront(const BSPNode& n, const BSPNode& s);
bool NodeSpans(const BSPNode& n, const BSPNode& s);

// The splitter score of a candidate: 10 for a diagonal one, 200 per cut, and
// the imbalance term of front and back counts among k candidates.
int64_t SplitterScore(bool axisParallel, uint32_t front, uint32_t back, uint32_t split, uint32_t k);
