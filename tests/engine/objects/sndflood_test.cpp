// The sound-map plan against a literal flood from every room, the way the
// builder is described: visit lists, walls in index order, open neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/objects/sndflood.h"

namespace {

// The slow reference: a to-visit and a visited list per room.
std::vector<std::vector<uint32_t>> LiteralFlood(const SoundGraph& g, std::vector<uint32_t>& mapOfRoom) {
    std::vector<std::vector<uint32_t>> maps;
    uint32_t words = (g.rooms + 31) / 32;
    mapOfRoom.assign(g.rooms, 0);
    for (uint32_t r = 0; r < g.rooms; ++r) {
        std::vector<uint32_t> toVisit, visited;
        uint32_t current = r;
        for (;;) {
            if (std::find(visited.begin(), visited.end(), current) == visited.end()) visited.push_back(current);
            for (auto [f, b] : g.links) {
                auto add = [&](uint32_t room) {
                    if (std::find(toVisit.begin(), toVisit.end(), room) == toVisit.end()) toVisit.push_back(room);
                };
                if (f == current && g.open[b]) add(b);
                if (b == current && g.open[f]) add(f);
            }
            std::erase_if(toVisit, [&](uint32_t x) {
                return std::find(visited.begin(), visited.end(), x) != visited.end();
            });
            if (toVisit.empty()) break;
            current = toVisit.front();
            toVisit.erase(toVisit.begin());
        }
        std::vector<uint32_t> bits(words, 0);
        for (uint32_t v : visited)
            if (v < g.rooms) bits[v / 32] |= 1u << (v % 32);
        auto it = std::find(maps.begin(), maps.end(), bits);
        if (it == maps.end()) {
            mapOfRoom[r] = static_cast<uint32_t>(maps.size());
            maps.push_back(bits);
        } else {
            mapOfRoom[r] = static_cast<uint32_t>(it - maps.begin());
        }
    }
    return maps;
}

TEST(SoundPlan, MatchesLiteralFloodOnRandomGraphs) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        SoundGraph g;
        g.rooms = rng() % 40;
        uint32_t extra = rng() % 3;
        uint32_t nodes = g.rooms + extra;
        g.open.resize(nodes);
        for (auto& o : g.open) o = (rng() % 4) != 0;
        uint32_t links = nodes ? rng() % (2 * nodes + 1) : 0;
        for (uint32_t i = 0; i < links; ++i) g.links.emplace_back(rng() % nodes, rng() % nodes);

        std::vector<uint32_t> refMapOfRoom;
        auto ref = LiteralFlood(g, refMapOfRoom);
        SoundMapPlan plan = PlanSoundMaps(g);
        ASSERT_EQ(plan.maps, ref) << "round " << round;
        ASSERT_EQ(plan.mapOfRoom, refMapOfRoom) << "round " << round;
    }
}

TEST(SoundPlan, ClosedRoomHearsNothingButIsHeard) {
    // 0 - 1(closed) - 2: a noise in 0 stops at the door; the door room reaches both.
    SoundGraph g{3, {1, 0, 1}, {{0, 1}, {1, 2}}};
    SoundMapPlan p = PlanSoundMaps(g);
    ASSERT_EQ(p.maps.size(), 3u);
    EXPECT_EQ(p.maps[p.mapOfRoom[0]][0], 0b001u);
    EXPECT_EQ(p.maps[p.mapOfRoom[1]][0], 0b111u);
    EXPECT_EQ(p.maps[p.mapOfRoom[2]][0], 0b100u);
}

TEST(SoundPlan, RoomsOutsideTheListCarryNoise) {
    // 0 - X - 1 where X is named by walls but not in the list.
    SoundGraph g{2, {1, 1, 1}, {{0, 2}, {2, 1}}};
    SoundMapPlan p = PlanSoundMaps(g);
    ASSERT_EQ(p.maps.size(), 1u);
    EXPECT_EQ(p.maps[0][0], 0b11u);
}

}  // namespace
