// Which rooms hear a noise made in each room, and which rooms can share one
// sound map: the computation behind BuildSndMap, on plain room numbers.
//
// A noise spreads from its room through every link (a wall that does not block
// sound and has a room on both sides) into open neighbours (floor below
// ceiling), and on from them. The noise's own room always hears, open or not,
// and a closed room is never entered from outside.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct SoundGraph {
    // Nodes 0..rooms-1 are the rooms of the list, in list order; nodes from
    // rooms on are rooms that walls name but the list lacks: they carry noise
    // like any other room but have no bit of their own.
    uint32_t rooms = 0;
    std::vector<uint8_t> open;                           // one per node
    std::vector<std::pair<uint32_t, uint32_t>> links;    // node pairs, any order
};

struct SoundMapPlan {
    uint32_t words = 0;                          // (rooms + 31) / 32
    std::vector<std::vector<uint32_t>> maps;     // distinct hearing sets, in first-use order
    std::vector<uint32_t> mapOfRoom;             // for each room, its index in maps
};

SoundMapPlan PlanSoundMaps(const SoundGraph& g);
