/*
 * Converts between map units and window pixels, chooses zoom levels, and snaps points to the grid
 * or to wall ends. Zoom is a power-of-two exponent: positive values enlarge the map, negative ones
 * shrink it. Both conversions work from the view's centre and flip the vertical axis, since device
 * y grows downward while map z grows upward.
 */
#include "editcore/viewxform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/map/current.h"
#include "engine/objects/wall.h"

int32_t GridLevel = 5;

int32_t ClampZoom(int32_t n) { return std::clamp(n, MinZoom, MaxZoom); }

// The exponent n is the first at which the smaller value, doubled n times, reaches the larger. For
// 800 and 3000, 800 * 4 = 3200 gives -2; for 800 and 150, 150 * 8 = 1200 gives 3.
int32_t FitZoom(int32_t a, int32_t b) {
    const int64_t la = a, lb = b;
    if (lb < la) {
        for (int n = 0; n <= 9; ++n)
            if (lb * (int64_t(1) << n) >= la) return n;
        return MaxZoom;
    }
    for (int n = 0; n <= 9; ++n)
        if (la * (int64_t(1) << n) >= lb) return -n;
    return MinZoom;
}

void ViewTransform::SetZoom(int32_t value, bool absolute) { zoom_ = ClampZoom(absolute ? value : zoom_ + value); }

namespace {
// p / q rounded to the nearest integer, halves upward (q > 0).
int64_t RoundDiv(int64_t p, int64_t q) {
    const int64_t n = 2 * p + q, d = 2 * q;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
}  // namespace

MapPoint ViewTransform::ToMap(int32_t dx, int32_t dy) const {
    const MapPoint o = Centre();
    const int64_t ux = int64_t(dx) - width_ / 2, uy = -(int64_t(dy) - height_ / 2);
    // At zoom -2 a pixel covers 4 map units, so the result is exact; when enlarged, several pixels
    // share one unit and rounding picks the nearest.
    if (zoom_ <= 0) {
        const int64_t k = int64_t(1) << -zoom_;
        return {int32_t(ux * k + o.x), int32_t(uy * k + o.z)};
    }
    const int64_t k = int64_t(1) << zoom_;
    return {int32_t(RoundDiv(ux, k) + o.x), int32_t(RoundDiv(uy, k) + o.z)};
}

void ViewTransform::ToDevice(int32_t x, int32_t z, int32_t& dx, int32_t& dy) const {
    const MapPoint o = Centre();
    const int64_t ux = int64_t(x) - o.x, uz = -(int64_t(z) - o.z);
    int64_t rx, ry;
    if (zoom_ >= 0) {
        rx = ux << zoom_;
        ry = uz << zoom_;
    } else {
        const int64_t k = int64_t(1) << -zoom_;
        rx = RoundDiv(ux, k);
        ry = RoundDiv(uz, k);
    }
    // Far-off points are clamped before narrowing, so that they cannot wrap round to the other
    // side of the window.
    dx = int32_t(std::clamp<int64_t>(rx + width_ / 2, INT32_MIN / 2, INT32_MAX / 2));
    dy = int32_t(std::clamp<int64_t>(ry + height_ / 2, INT32_MIN / 2, INT32_MAX / 2));
}

void ViewTransform::FitRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The smaller of the two exponents is used for both axes.
    SetZoom(std::min(FitZoom(height_, bottom - top), FitZoom(width_, right - left)), true);
    ScrollTo((left + right) / 2 + ScrollOffset, ScrollOffset - (top + bottom) / 2);
}

GridDots GridFor(const ViewTransform& view) {
    GridDots g;
    const int32_t zoom = view.Zoom();
    if (zoom < -5) return g;
    g.shown = true;
    g.spacing = zoom <= -3 ? 256 : 64;
    g.colour = g.spacing == 256 ? MapMagenta : MapBlue;
    // The spacing is a power of two, so the mask rounds down to a multiple of it, for negative
    // values too.
    const int32_t mask = ~(g.spacing - 1);
    const MapPoint c = view.Centre();
    g.cx = c.x & mask;
    g.cz = c.z & mask;
    const MapPoint t = view.ToMap(0, 0);
    // The reach from the centre dot to the window's edge in whole spacings: with cx 128, left edge
    // -300 and spacing 64, 428 becomes 384.
    g.hx = std::max(0, (g.cx - t.x) & mask);
    g.hz = std::max(0, (t.z - g.cz) & mask);
    return g;
}

// Rounds to the nearest multiple of 2^level, halves upward. At level 5, 47 gives 32, 48 gives 64
// and -17 gives -32. Level 0 leaves the value unchanged.
int32_t SnapValue(int32_t v, int32_t level) {
    level = std::clamp(level, 0, 8);
    const int32_t half = level == 0 ? 0 : 1 << (level - 1);
    const int32_t mask = ~((1 << level) - 1);
    return (v + half) & mask;
}

MapPoint SnapToGrid(int32_t x, int32_t z) { return {SnapValue(x, GridLevel), SnapValue(z, GridLevel)}; }

MapPoint NearestWallEnd(int32_t x, int32_t z, int32_t zoom) {
    // The reach doubles with each step out: 64 at zoom 0, 128 at -1, and 512 from -3 on.
    const int32_t r = zoom < 0 ? std::min(64 << std::min(-zoom, 4), 512) : 64;
    int64_t best = 1024;
    MapPoint found{NoWallEnd, NoWallEnd};
    if (!CurrentWalls) return found;
    auto consider = [&](int32_t ex, int32_t ez) {
        const int64_t ddx = int64_t(ex) - x, ddz = int64_t(ez) - z;
        if (std::llabs(ddx) >= r || std::llabs(ddz) >= r) return;
        const int64_t d = int64_t(std::sqrt(double(ddx * ddx + ddz * ddz)));
        if (d < best) {
            best = d;
            found = {ex, ez};
        }
    };
    for (const Wall* w : *CurrentWalls) {
        consider(w->x1, w->z1);
        consider(w->x2, w->z2);
    }
    return found;
}

MapPoint SnapPoint(int32_t x, int32_t z, bool shift, int32_t zoom) {
    if (shift) {
        const MapPoint e = NearestWallEnd(x, z, zoom);
        // NoWallEnd marks that no end was in reach; the grid is then used even with shift held.
        if (e.x < NoWallEnd) return e;
    }
    return SnapToGrid(x, z);
}

int32_t WallViewCode(int32_t toolKind, int32_t viewMode) {
    switch (toolKind) {
    case 1:
    case 3:
    case 4: return 1;
    case 2: return viewMode + 2;
    default: return 0;
    }
}

MapRect FitBounds() {
    // Walls can only widen this box, so an empty or tiny map still gets 400 units each way.
    MapRect r{-200, -200, 200, 200};
    if (!CurrentWalls) return r;
    for (const Wall* w : *CurrentWalls) {
        if (w->x1 == 0 && w->z1 == 0 && w->x2 == 0 && w->z2 == 0) continue;
        r.left = std::min({r.left, w->x1, w->x2});
        r.right = std::max({r.right, w->x1, w->x2});
        r.top = std::min({r.top, w->z1, w->z2});
        r.bottom = std::max({r.bottom, w->z1, w->z2});
    }
    return r;
}
