// The view geometry shared by everything that puts a wall piece or a sprite
// into the frame: the view cone that skips BSP subtrees, the turn of map
// points into view space, clipping to the near plane and the 90-degree
// frustum, and the projection to screen columns and rows.
//
// View space: X across to the right, Z ahead, both 16.16. Screen: centre
// column 160, centre row 120 (rows counted upward), focal length 256.
#pragma once

#include <cstdint>

#include "foundation/rect.h"

// Sector masks of the current view cone, one per quadrant of directions
// (quadrant q covers angles 256q..256q+255), each quadrant cut into 32
// sectors by slope.
struct ViewCone {
    uint32_t mask[4] = {};
};

struct ViewSegment {
    int32_t X1 = 0, X2 = 0, Z1 = 0, Z2 = 0;
    int32_t invSlope = 0;  // dX/dZ, 16.16
    int64_t lineConst = 0;
    uint32_t relAngle = 0;  // the segment's angle relative to the view, 0..1023
};

// The near plane (16.16): 16.0 for the eye's own sub-map, the portal's
// nearest depth while a portal view is drawn. Set by the frame renderer.
extern int32_t NearPlane;
inline constexpr int32_t DefaultNearPlane = 0x100000;
// The inverse slope of a segment parallel to the view plane.
inline constexpr int32_t ParallelInvSlope = 0x0FFFFFFF;
// The row step of a piece narrower than one column.
inline constexpr int32_t NarrowStep = 0x7FFFFFFF;

extern ViewCone TheViewCone;

// The sector (0..31) of the direction with component a >= 0 along a
// quadrant's starting axis and b >= 0 along its ending axis.
int32_t ConeSector(int64_t a, int64_t b);

// Builds TheViewCone for the camera's view angle: from view - 92 to
// view + 92, both edges rounded outward to whole sectors.
void SetupViewCone();
// Non-zero when the box (map units, top >= bottom) may be seen from the eye.
// Conservative: it may accept a box that cannot be seen, never the reverse
// (up to the sector rounding).
int BoxInViewCone(const Rect& box);

// Turns a map point (whole units) into view space; true when Z is at or
// beyond the near plane.
bool ViewTransformPoint(int32_t& X, int32_t& Z, int32_t x, int32_t z);
// Turns both ends and the segment's angle into view space.
void ViewTransformSegment(ViewSegment& out, int32_t x1, int32_t x2, int32_t z1, int32_t z2, int32_t angle);
// Clips to the near plane and the frustum: 0 when nothing is left, else 1
// with the clipped ends in out. Stores the line constant into in as well.
int ClipSegmentToView(ViewSegment& out, ViewSegment& in);
// The ends' screen columns (16.16), left one first: exchanges the ends when
// needed. Always 1.
int ProjectSegmentX(int32_t& x1, int32_t& x2, ViewSegment& seg);
// Rows (16.16) of height h (whole units) at both ends and the row step per
// column over width (16.16 columns). -1 when both rows lie below the view
// window's bottom row, 1 when both lie above its top row, else 0.
int ProjectHeights(int32_t& row1, int32_t& row2, int32_t& step, const ViewSegment& seg, int32_t width, int32_t h);
