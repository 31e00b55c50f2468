// Generated sub-maps for the compiler tests and benchmarks: grids of square
// rooms (axis-parallel walls), the same grid with every cell cut along its
// diagonal into two rooms, rings of walls around one room, and jittered
// lattices of polygonal rooms, pillars and steps.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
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

// The side of wall w that the point (x / scale, z / scale) lies on, by the
// tree's rule: the front above the line, or at smaller x of a vertical one.
inline Wall::Side SideOf(const Wall& w, int64_t x, int64_t z, int64_t scale = 1) {
    if (w.x1 == w.x2) return x <= int64_t(w.x1) * scale ? Wall::FrontSide : Wall::BackSide;
    const int64_t cross = int64_t(w.x2 - w.x1) * (z - int64_t(w.z1) * scale) -
                          int64_t(w.z2 - w.z1) * (x - int64_t(w.x1) * scale);
    return (w.x2 > w.x1 ? cross >= 0 : cross <= 0) ? Wall::FrontSide : Wall::BackSide;
}

// A room of a lattice with its corners, for poses inside it.
struct Cell {
    Room* room;
    std::vector<std::pair<int32_t, int32_t>> corners;
};

// An n x n lattice of cells of about `size` units from (x0, z0) whose inner
// points are moved at random by up to a fifth of a cell, so that walls
// meet at odd angles. Each cell is, at random, one four-sided room, two
// triangles cut along a diagonal, four triangles around its centre (a point
// shared by four walls) or a pillar (no room; its edges are one-sided walls
// facing out). Every lattice point is an end shared by three to six walls,
// and rooms have random floors and ceilings, so neighbours form steps. The
// same seed gives the same sub-map.
inline std::vector<Cell> Jittered(int32_t n, int32_t size, uint32_t seed, int32_t x0 = 0, int32_t z0 = 0) {
    using Point = std::pair<int32_t, int32_t>;
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state](uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    std::vector<std::vector<Point>> pt(n + 1, std::vector<Point>(n + 1));
    const int32_t j = size / 5;  // a fifth keeps every four-sided cell convex
    for (int32_t k = 0; k <= n; ++k)
        for (int32_t i = 0; i <= n; ++i) {
            const bool edgeX = i == 0 || i == n, edgeZ = k == 0 || k == n;
            pt[k][i] = {x0 + i * size + (edgeX ? 0 : int32_t(next(2 * j + 1)) - j),
                        z0 + k * size + (edgeZ ? 0 : int32_t(next(2 * j + 1)) - j)};
        }
    std::vector<Cell> cells;
    // Each wall once, with the rooms on its sides: a room and its corner sum.
    struct Side {
        Room* room;
        int64_t sx, sz, count;
    };
    std::vector<std::pair<std::array<int32_t, 4>, std::vector<Side>>> edges;
    auto polygon = [&](std::vector<Point> c, bool pillar) {
        Room* r = nullptr;
        if (!pillar) {
            const int32_t floor = int32_t(next(5)) * 12;
            r = NewRoom(floor, floor + 96 + int32_t(next(5)) * 24);
            cells.push_back({r, c});
        }
        int64_t sx = 0, sz = 0;
        for (auto [x, z] : c) sx += x, sz += z;
        for (size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i], b = c[(i + 1) % c.size()];
            const std::array<int32_t, 4> key = a < b ? std::array<int32_t, 4>{a.first, a.second, b.first, b.second}
                                                     : std::array<int32_t, 4>{b.first, b.second, a.first, a.second};
            const Side side{r, sx, sz, int64_t(c.size())};
            auto e = std::find_if(edges.begin(), edges.end(), [&](const auto& x) { return x.first == key; });
            if (e == edges.end())
                edges.push_back({key, {side}});
            else
                e->second.push_back(side);
        }
    };
    for (int32_t k = 0; k < n; ++k)
        for (int32_t i = 0; i < n; ++i) {
            const Point a = pt[k][i], b = pt[k][i + 1], c = pt[k + 1][i + 1], d = pt[k + 1][i];
            switch (next(8)) {
                case 0: polygon({a, b, c, d}, true); break;
                case 1:
                case 2: polygon({a, b, c}, false), polygon({a, c, d}, false); break;
                case 3: polygon({a, b, d}, false), polygon({b, c, d}, false); break;
                case 4:
                case 5: {
                    const Point m{(a.first + b.first + c.first + d.first) / 4, (a.second + b.second + c.second + d.second) / 4};
                    polygon({a, b, m}, false), polygon({b, c, m}, false);
                    polygon({c, d, m}, false), polygon({d, a, m}, false);
                    break;
                }
                default: polygon({a, b, c, d}, false); break;
            }
        }
    for (const auto& [key, sides] : edges) {
        Wall* w = nullptr;
        for (const Side& s : sides) {
            if (!s.room) continue;
            if (!w) w = NewWall(key[0], key[1], key[2], key[3]);
            if (w) w->SetRoom(SideOf(*w, s.sx, s.sz, s.count), s.room);
        }
    }
    return cells;
}

}  // namespace mapgen
