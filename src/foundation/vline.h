// Line geometry in single-precision floats.
//
// Walls keep integer end points; side, range, intersection and distance
// tests run on a VLine, which holds one segment with its ends ordered (the
// smaller x first, on equal x the smaller z) and remembers the point and the
// position its last operation computed. The free functions below work on bare
// coordinates for movement and collision.
#pragma once

#include <cstdint>

class VLine {
public:
    // Kinds returned by Classify.
    enum Kind { Vertical = 0, Horizontal = 1, Rising = 2, Falling = 3 };

    float x1 = 0, z1 = 0;        // first end: smaller x, on equal x smaller z
    float x2 = 0, z2 = 0;        // second end
    float dx = 0, dz = 0;        // x2 - x1 (never negative after Set) and z2 - z1
    float workX = 0, workZ = 0;  // point computed by the last intersection, projection or cut
    float position = 0;          // last result of Interpolate, or the last cut position
    uint32_t tag = 0;            // carried along; a wall's angle for a line made from a wall
    uint32_t reversed = 0;       // 1 when the given ends were swapped to order them

    // Stores the ordered end points; the work point and position stay.
    void Set(int32_t ax, int32_t az, int32_t bx, int32_t bz, uint32_t tag);

    // Set from a wall's end points with its angle as tag, then reversed = 0.
    // Works with any type that has x1, z1, x2, z2 and angle.
    template <class W>
    void SetFromWall(const W& wall) {
        Set(wall.x1, wall.z1, wall.x2, wall.z2, static_cast<uint32_t>(wall.angle));
        reversed = 0;
    }

    // Moves the end chosen by the reversed flag (the first end when reversed,
    // else the second) to the work point and recomputes dx and dz.
    void SetEnd();

    Kind Classify() const;

    // 1 when (x, z) lies within the line's extent along its major axis (z when
    // |dx| <= |dz|, else x), bounds inclusive; else 0.
    int InRange(float x, float z) const;

    // -1 or 1: the side of the line on which (x, z) lies. A point on a line
    // counts as -1, except on a vertical or steep rising line, where it is 1.
    int Side(float x, float z) const;

    // 0 apart, 1 the segments cross (the crossing becomes the work point),
    // 2 they overlap or continue each other.
    int Intersect(const VLine& other);

    // Distance from (x, z) to the segment, truncated; -1 when the foot of the
    // perpendicular lies outside it. The foot becomes the work point for
    // slanted lines.
    int Distance(float x, float z);

    // Maps the work point's place along the line onto the integer range a..b
    // given in the wall's own end order; stores and returns it. A line of no
    // length gives the range's start.
    int Interpolate(int32_t a, int32_t b);

    // Cuts the line at integer position a on the range ending at b, given the
    // current position: the cut point becomes the work point and the moving
    // end, a the position. Nothing happens when the line has no length in
    // that range.
    void Cut(int32_t a, int32_t b);

    // z of the line at x, and x of the line at z.
    float ZAt(float x) const;
    float XAt(float z) const;
};

// (x - x1) * dz / dx + z1.
float LineZAtX(float x1, float z1, float dx, float dz, float x);

// As VLine::InRange for the segment (x1, z1)-(x2, z2) in either order: the z
// extent when |z2 - z1| >= |x2 - x1|, else the x extent; 1 or 0.
int InSegmentRange(float x1, float z1, float x2, float z2, float x, float z);

// -1 or 1: the side of (x, z) against the line through (x1, z1) toward (x2, z2).
int PointSide(float x1, float z1, float x2, float z2, float x, float z);

// 1 when the boxes (x1 <= x2, z1 <= z2 each) overlap or touch, else 0.
int BoxesOverlap(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2, int32_t bx1, int32_t bz1, int32_t bx2,
                 int32_t bz2);

// 8 when x <= left, 2 when x >= right, 1 when z <= bottom, 4 when z >= top,
// added up: a point on an edge counts as outside that edge.
int Outcode(float x, float z, float left, float bottom, float right, float top);
