#include "engine/objects/sndflood.h"

#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

struct DisjointSets {
    explicit DisjointSets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t Find(uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent[a < b ? b : a] = a < b ? a : b;
    }
    std::vector<uint32_t> parent;
};

std::string_view Key(const std::vector<uint32_t>& bits) {
    return {reinterpret_cast<const char*>(bits.data()), bits.size() * sizeof(uint32_t)};
}

}  // namespace

// An open room is entered from any open neighbour and enters them in turn, so
// the rooms a noise in an open room reaches are exactly the room's component
// among the open rooms. A noise in a closed room reaches the components of its
// open neighbours and the room itself. This gives the same sets as flooding
// from every room, in time linear in rooms and walls (plus the bit sets).
SoundMapPlan PlanSoundMaps(const SoundGraph& g) {
    const size_t nodes = g.open.size();
    SoundMapPlan plan;
    plan.words = (g.rooms + 31) / 32;
    plan.mapOfRoom.resize(g.rooms);

    DisjointSets sets(nodes);
    for (auto [a, b] : g.links)
        if (g.open[a] && g.open[b]) sets.Join(a, b);

    // The bit set of each component of open rooms (only list rooms have bits).
    std::vector<int32_t> compIndex(nodes, -1);
    std::vector<std::vector<uint32_t>> compBits;
    for (uint32_t v = 0; v < nodes; ++v) {
        if (!g.open[v]) continue;
        uint32_t root = sets.Find(v);
        if (compIndex[root] < 0) {
            compIndex[root] = static_cast<int32_t>(compBits.size());
            compBits.emplace_back(plan.words, 0u);
        }
        if (v < g.rooms) compBits[compIndex[root]][v / 32] |= 1u << (v % 32);
    }

    // The open neighbours of each closed list room.
    std::vector<std::vector<uint32_t>> closedNeighbours(g.rooms);
    for (auto [a, b] : g.links) {
        if (a < g.rooms && !g.open[a] && g.open[b]) closedNeighbours[a].push_back(b);
        if (b < g.rooms && !g.open[b] && g.open[a]) closedNeighbours[b].push_back(a);
    }

    std::unordered_map<std::string_view, uint32_t> known;
    known.reserve(g.rooms);
    // Keys point into plan.maps' element buffers, which stay put when the outer
    // vector grows because the inner vectors are moved, not copied.
    plan.maps.reserve(g.rooms);
    std::vector<uint32_t> bits(plan.words);
    for (uint32_t r = 0; r < g.rooms; ++r) {
        if (g.open[r]) {
            bits = compBits[compIndex[sets.Find(r)]];
        } else {
            std::fill(bits.begin(), bits.end(), 0u);
            bits[r / 32] |= 1u << (r % 32);
            for (uint32_t n : closedNeighbours[r]) {
                const std::vector<uint32_t>& c = compBits[compIndex[sets.Find(n)]];
                for (uint32_t w = 0; w < plan.words; ++w) bits[w] |= c[w];
            }
        }
        auto it = known.find(Key(bits));
        if (it != known.end()) {
            plan.mapOfRoom[r] = it->second;
        } else {
            uint32_t index = static_cast<uint32_t>(plan.maps.size());
            plan.maps.push_back(bits);
            known.emplace(Key(plan.maps.back()), index);
            plan.mapOfRoom[r] = index;
        }
    }
    return plan;
}
