/*
 * Sets up, stores and reloads the grid of walls and things of a sub-map. A stream holds walls as
 * 16-bit indices: Read keeps them in storedWalls, Link turns them into pointers through
 * CurrentWalls, and Write turns pointers back or passes on indices that are not linked yet. Equal
 * sizes of storedWalls and wallList mark the unlinked state. Link and a Write of linked walls
 * depend on CurrentWalls being the table the entries refer to.
 */
#include "engine/blockmap/blockmap.h"

#include <unordered_map>

#include "engine/map/current.h"
#include "engine/objects/wall.h"

StreamableClass BlockMap::Class("BlockMap", nullptr, 0);

void BlockMap::Free() {
    cellStarts = {};
    wallList = {};
    thingHeads = {};
    storedWalls = {};
    width = 0;
    height = 0;
}

void BlockMap::ClearThings() {
    for (Thing*& t : thingHeads) t = nullptr;
}

void BlockMap::Allocate(int32_t w, int32_t h, int32_t originX, int32_t originZ) {
    Free();
    if (w <= 0 || h <= 0) return;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    cellStarts.assign(cells, -1);
    thingHeads.assign(cells, nullptr);
    width = w;
    height = h;
    x0 = originX;
    z0 = originZ;
}

bool BlockMap::CellOf(int32_t x, int32_t z, int32_t& cx, int32_t& cz) const {
    // Subtracted in 64 bits, as x - x0 can leave the 32-bit range; with x0 = -512 a point at x =
    // 300 gives 812 / 256 = 3.
    cx = static_cast<int32_t>((static_cast<int64_t>(x) - x0) / CellSize);
    cz = static_cast<int32_t>((static_cast<int64_t>(z) - z0) / CellSize);
    return Inside(cx, cz);
}

void BlockMap::Link() {
    if (storedWalls.size() != wallList.size()) return;  // built in memory: already pointers
    // Without a wall table the count is 0 and every entry becomes null. RunEnd becomes null too,
    // as it lies past the end of a table of up to 65535 walls.
    const uint32_t walls = CurrentWalls ? CurrentWalls->Count() : 0;
    for (size_t i = 0; i < storedWalls.size(); ++i)
        wallList[i] = storedWalls[i] < walls ? (*CurrentWalls)[storedWalls[i]] : nullptr;
    storedWalls = {};
}

void BlockMap::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, "BlockMap");
    const int32_t w = is.ReadS16();
    if (w <= 0) {
        Free();
        return;
    }
    const int32_t h = is.ReadS16();
    const int32_t ox = is.ReadS16();
    const int32_t oz = is.ReadS16();
    if (h <= 0) is.Fail("Bad height reading BlockMap");
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The cell starts and the list count at two bytes each, asked for before the vectors are
    // allocated: 20 x 10 cells need 402 bytes.
    is.Need(cells * 2 + 2);
    std::vector<int32_t> starts(cells);
    for (int32_t& s : starts) s = is.ReadS16();
    const int32_t n = is.ReadS16();
    if (n < 0) is.Fail("Negative count reading BlockMap");
    is.Need(static_cast<size_t>(n) * 2);
    std::vector<uint16_t> entries(static_cast<size_t>(n));
    for (uint16_t& e : entries) e = is.ReadU16();
    // Every run must end inside the list: no start past it, and the last
    // entry ends the last run.
    for (int32_t s : starts)
        if (s >= n) is.Fail("Bad cell start reading BlockMap");
    // NextWall walks on without a bounds test and relies on this last run end.
    if (n > 0 && entries.back() != RunEnd) is.Fail("Unterminated wall run reading BlockMap");

    Free();
    width = w;
    height = h;
    x0 = ox;
    z0 = oz;
    cellStarts = std::move(starts);
    thingHeads.assign(cells, nullptr);
    count = n;
    position = 0;
    // Same length as storedWalls, which tells Link that there is work to do; until then FirstWall
    // finds only null entries.
    wallList.assign(static_cast<size_t>(n), nullptr);
    storedWalls = std::move(entries);
}

void BlockMap::Write(obstream& os) const {
    if (width <= 0) {
        os.WriteS16(0);
        return;
    }
    os.WriteS16Checked(width, "the block map width");
    os.WriteS16Checked(height, "the block map height");
    os.WriteS16Checked(x0, "the block map origin");
    os.WriteS16Checked(z0, "the block map origin");
    for (int32_t s : cellStarts) os.WriteS16Checked(s, "a block map cell start");
    os.WriteS16Checked(static_cast<long long>(wallList.size()), "the block map wall count");
    if (storedWalls.size() == wallList.size() && !wallList.empty()) {
        // Read but not linked yet: the entries are still indices.
        for (uint16_t e : storedWalls) os.WriteU16(e);
        return;
    }
    std::unordered_map<const Wall*, uint32_t> index;
    if (CurrentWalls) {
        // Capped so that no wall is written with the index 65535, which stands for a run end.
        const uint32_t walls = CurrentWalls->Count() < RunEnd ? CurrentWalls->Count() : RunEnd;
        index.reserve(walls);
        for (uint32_t i = 0; i < walls; ++i) index.emplace((*CurrentWalls)[i], i);
    }
    for (const Wall* w : wallList) {
        auto it = w ? index.find(w) : index.end();
        os.WriteU16(it == index.end() ? RunEnd : static_cast<uint16_t>(it->second));
    }
}

ibstream& operator>>(ibstream& is, BlockMap& map) {
    map.Read(is, ReadFrame(is, BlockMap::Class));
    return is;
}

obstream& operator<<(obstream& os, const BlockMap& map) {
    WriteFrame(os, BlockMap::Class);
    map.Write(os);
    return os;
}
