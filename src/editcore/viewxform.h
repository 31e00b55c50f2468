// The map view's geometry without a window: the scroll position, the zoom
// of 2^n pixels per map unit, the conversion between client pixels and map
// units, fitting a rectangle into the client area, the dot grid and the
// snapping of points to the grid and to wall ends.
//
// Map units: x grows to the right, z grows upward on the screen. The scroll
// position (px, pz) is in map units offset by ScrollOffset, so that the map
// point at the centre of the client area is (px - 16384, 16384 - pz).
#pragma once

#include <cstdint>

#include "engine/objects/mapdraw.h"

inline constexpr int32_t ScrollOffset = 16384;
inline constexpr int32_t MinZoom = -10, MaxZoom = 10;

struct MapPoint {
    int32_t x = 0, z = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

int32_t ClampZoom(int32_t n);

// The zoom exponent that fits b map units into a pixels: when b < a the
// smallest n in 0..9 with b * 2^n >= a (10 when none), else minus the
// smallest n in 0..9 with a * 2^n >= b (-10 when none).
int32_t FitZoom(int32_t a, int32_t b);

class ViewTransform {
public:
    int32_t Zoom() const { return zoom_; }
    // absolute false: zoom + value, else value; clamped to -10..10.
    void SetZoom(int32_t value, bool absolute);

    // Scroller positions, not limited to the scroll range.
    void ScrollTo(int32_t px, int32_t pz) {
        px_ = px;
        pz_ = pz;
    }
    int32_t ScrollX() const { return px_; }
    int32_t ScrollZ() const { return pz_; }
    // Scrolls so that the map point is the centre.
    void CentreOn(int32_t x, int32_t z) { ScrollTo(x + ScrollOffset, ScrollOffset - z); }
    // The map point shown at the centre of the client area.
    MapPoint Centre() const { return {px_ - ScrollOffset, ScrollOffset - pz_}; }

    void SetClientSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    int32_t ClientWidth() const { return width_; }
    int32_t ClientHeight() const { return height_; }

    // Client pixel to map point and back, with the isotropic mapping's
    // rounding (to the nearest, halves upward). Pixels to map units is exact
    // at zooms up to 0; map units to pixels is exact at zooms from 0.
    MapPoint ToMap(int32_t dx, int32_t dy) const;
    void ToDevice(int32_t x, int32_t z, int32_t& dx, int32_t& dy) const;

    // Fits the rectangle (any corner order) into the client area: the zoom
    // from FitZoom on both axes (the smaller), centred on its middle.
    void FitRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

private:
    int32_t zoom_ = 0;
    int32_t px_ = ScrollOffset, pz_ = ScrollOffset;
    int32_t width_ = 450, height_ = 300;
};

// The dots of the grid for the view: shown at zooms from -5; every 64 units
// in blue, or every 256 in magenta at zooms -3 and below. Dots are at
// (cx + i, cz + j) for i in -hx..hx and j in -hz..hz in steps of spacing.
struct GridDots {
    bool shown = false;
    int32_t spacing = 0;
    MapColour colour{};
    int32_t cx = 0, cz = 0, hx = 0, hz = 0;
};
GridDots GridFor(const ViewTransform& view);

// The editor's grid level g, 0..8 (grid size 2^g units), initially 5.
extern int32_t GridLevel;
// (v + half) AND mask, per coordinate: the nearest multiple of 2^g, a value
// exactly halfway going to the larger one.
int32_t SnapValue(int32_t v, int32_t level);
MapPoint SnapToGrid(int32_t x, int32_t z);

// The current sub-map's wall end nearest to the point within a box of half
// size 64 * 2^-zoom (at most 512, at least 64) and a distance below 1024;
// (100000, 100000) when none.
inline constexpr int32_t NoWallEnd = 100000;
MapPoint NearestWallEnd(int32_t x, int32_t z, int32_t zoom);
// The wall end when shift is held and there is one near, else the grid point.
MapPoint SnapPoint(int32_t x, int32_t z, bool shift, int32_t zoom);

// The view code the current sub-map's walls are drawn with, by the current
// tool's object kind (0 none, 1 wall, 2 room, 3 thing, 4 event) and the
// room view mode 0..3.
int32_t WallViewCode(int32_t toolKind, int32_t viewMode);

// The rectangle the whole current sub-map's walls fit in with the square
// (-200, -200)-(200, 200), in left <= right, top <= bottom order (top the
// smallest z), over both ends of every wall.
struct MapRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
MapRect FitBounds();
