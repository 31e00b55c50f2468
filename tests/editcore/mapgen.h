// Generated sub-maps for the compiler tests and benchmarks: grids of square
// rooms (axis-parallel walls), the same grid with every cell cut along its
// diagonal into two rooms, and rings of walls around one room.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "editcore/newobj.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

namespace mapgen {

// A room and a point strictly inside it.
struct Probe {
    Room* room;
    int32_t x, z;
};

inline Room* Make(std::vector<Probe>& probes, int32_t x, int32_t z) {
    Room* r = NewRoom(0, 128);
    probes.push_back({r, x, z});
    return r;
}

inline void Edge(int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* front, Room* back) {
    Wall* w = NewWall(x1, z1, x2, z2);
    w->SetRoom(Wall::FrontSide, front);
    w->SetRoom(Wall::BackSide, back);
}

// n x n cells of `size` units from (x0, z0), in the current sub-map. With
// diagonal, each cell is cut from its lower left to its upper right corner
// into an upper-left and a lower-right room. Every wall is one cell edge.
// sizeZ, when not 0, makes the cells that tall (diagonals of another slope).
inline std::vector<Probe> Grid(int32_t n, int32_t size, bool diagonal, int32_t x0 = 0, int32_t z0 = 0,
                               int32_t sizeZ = 0) {
    const int32_t sx = size, sz = sizeZ ? sizeZ : size;
    std::vector<Probe> probes;
    // rooms[cz][cx][0] lower-right (or the only one), [1] upper-left
    std::vector<std::vector<std::array<Room*, 2>>> rooms(n, std::vector<std::array<Room*, 2>>(n));
    for (int32_t cz = 0; cz < n; ++cz)
        for (int32_t cx = 0; cx < n; ++cx) {
            const int32_t x = x0 + cx * sx, z = z0 + cz * sz;
            if (diagonal) {
                rooms[cz][cx][0] = Make(probes, x + 3 * sx / 4, z + sz / 4);
                rooms[cz][cx][1] = Make(probes, x + sx / 4, z + 3 * sz / 4);
                Edge(x, z, x + sx, z + sz, rooms[cz][cx][1], rooms[cz][cx][0]);
            } else {
                rooms[cz][cx][0] = rooms[cz][cx][1] = Make(probes, x + sx / 2, z + sz / 2);
            }
        }
    // The lower-right room of a cell has its bottom and right edges, the
    // upper-left room its top and left edges.
    auto at = [&](int32_t cx, int32_t cz, int k) -> Room* {
        return cx < 0 || cz < 0 || cx >= n || cz >= n ? nullptr : rooms[cz][cx][k];
    };
    for (int32_t cz = 0; cz <= n; ++cz)
        for (int32_t cx = 0; cx < n; ++cx) {
            const int32_t x = x0 + cx * sx, z = z0 + cz * sz;
            Edge(x, z, x + sx, z, at(cx, cz, 0), at(cx, cz - 1, 1));  // front above
        }
    for (int32_t cx = 0; cx <= n; ++cx)
        for (int32_t cz = 0; cz < n; ++cz) {
            const int32_t x = x0 + cx * sx, z = z0 + cz * sz;
            Edge(x, z, x, z + sz, at(cx - 1, cz, 0), at(cx, cz, 1));  // front at smaller x
        }
    return probes;
}

// A regular polygon of n walls around one room centred at (cx, cz).
inline std::vector<Probe> Ring(int32_t n, int32_t radius, int32_t cx = 0, int32_t cz = 0) {
    std::vector<Probe> probes;
    Room* r = Make(probes, cx, cz);
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        pts.emplace_back(cx + static_cast<int32_t>(radius * std::cos(a)), cz + static_cast<int32_t>(radius * std::sin(a)));
    }
    for (int32_t i = 0; i < n; ++i) {
        auto [ax, az] = pts[i];
        auto [bx, bz] = pts[(i + 1) % n];
        Wall* w = NewWall(ax, az, bx, bz);
        if (!w) continue;
        // The room is on the side of the centre.
        const int64_t cross = static_cast<int64_t>(w->x2 - w->x1) * (cz - w->z1) -
                              static_cast<int64_t>(w->z2 - w->z1) * (cx - w->x1);
        const bool centreAbove = w->x1 == w->x2 ? cx <= w->x1 : cross > 0;
        w->SetRoom(centreAbove ? Wall::FrontSide : Wall::BackSide, r);
    }
    return probes;
}

}  // namespace mapgen
