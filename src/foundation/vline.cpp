/*
 * Tests and cuts segments in the x-z plane. Set orders the ends, and the vertical and horizontal
 * cases of Intersect and Distance compare extents relying on that order. Intersect, Distance and
 * Cut can leave a point in workX and workZ, which Interpolate turns into an integer position and
 * SetEnd makes the new end, so those two depend on what ran before. Cut in turn starts from the
 * stored position. The free functions at the end keep no state.
 */
#include "foundation/vline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Truncates toward zero, saturating outside the int range (NaN gives 0), so
// no input turns the float-to-int step into undefined behaviour.
int TruncInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(v);
}

}  // namespace

void VLine::Set(int32_t ax, int32_t az, int32_t bx, int32_t bz, uint32_t t) {
    // Compared as integers, before conversion to float can round close values together. A line
    // given from (5, 0) to (2, 3) is stored as (2, 3)-(5, 0), with dx 3 and dz -3.
    reversed = (bx < ax || (bx == ax && bz < az)) ? 1 : 0;
    if (reversed) {
        std::swap(ax, bx);
        std::swap(az, bz);
    }
    x1 = static_cast<float>(ax);
    z1 = static_cast<float>(az);
    x2 = static_cast<float>(bx);
    z2 = static_cast<float>(bz);
    dx = x2 - x1;
    dz = z2 - z1;
    tag = t;
}

void VLine::SetEnd() {
    if (reversed) {
        x1 = workX;
        z1 = workZ;
    } else {
        x2 = workX;
        z2 = workZ;
    }
    dx = x2 - x1;
    dz = z2 - z1;
}

VLine::Kind VLine::Classify() const {
    // Tested first, so a line of no length counts as vertical, and Rising or Falling means that
    // both dx and dz are nonzero.
    if (dx == 0) return Vertical;
    if (dz == 0) return Horizontal;
    return dz > 0 ? Rising : Falling;
}

float VLine::ZAt(float x) const { return LineZAtX(x1, z1, dx, dz, x); }

float VLine::XAt(float z) const { return (z - z1) * dx / dz + x1; }

int VLine::InRange(float x, float z) const {
    if (std::fabs(dx) <= std::fabs(dz)) return std::min(z1, z2) <= z && z <= std::max(z1, z2);
    return std::min(x1, x2) <= x && x <= std::max(x1, x2);
}

int VLine::Side(float x, float z) const {
    switch (Classify()) {
        case Vertical:
            return x1 <= x ? 1 : -1;
        case Horizontal:
            return z1 <= z ? -1 : 1;
        default:
            break;
    }
    if (std::fabs(dx) < std::fabs(dz)) {
        float xl = (z - z1) * dx / dz + x1;
        if (dz > 0) return xl <= x ? 1 : -1;
        return xl <= x ? -1 : 1;
    }
    float zl = (x - x1) * dz / dx + z1;
    return zl <= z ? -1 : 1;
}

int VLine::Intersect(const VLine& o) {
    // Lines sharing their first ends or their second ends give 2 only with equal tags, and lines
    // joined end to start give 0, so a common corner is not reported as a crossing.
    if ((x1 == o.x1 && z1 == o.z1) || (x2 == o.x2 && z2 == o.z2)) return tag == o.tag ? 2 : 0;
    if ((x1 == o.x2 && z1 == o.z2) || (o.x1 == x2 && o.z1 == z2)) return 0;

    auto crossing = [&](float x, float z) {
        // Stored before the range test, so the work point changes even when the result is 0.
        workX = x;
        workZ = z;
        return InRange(x, z) && o.InRange(x, z) ? 1 : 0;
    };
    const Kind kind = Classify(), okind = o.Classify();
    if (kind == Vertical) {
        if (okind == Vertical) {
            if (x1 != o.x1) return 0;
            return (z2 < o.z1 || o.z2 < z1) ? 0 : 2;
        }
        return crossing(x1, o.ZAt(x1));
    }
    if (kind == Horizontal) {
        if (okind == Horizontal) {
            if (z1 != o.z1) return 0;
            return (x2 < o.x1 || o.x2 < x1) ? 0 : 2;
        }
        return crossing(o.XAt(z1), z1);
    }
    if (okind == Vertical) return crossing(o.x1, ZAt(o.x1));
    if (okind == Horizontal) return crossing(XAt(o.z1), o.z1);

    const float m = dz / dx, n = o.dz / o.dx;
    if (std::fabs(m - n) >= 0.0001) {
        // Equates the two line equations. (0, 0)-(10, 10) and (0, 10)-(10, 0) have m = 1 and n =
        // -1, so x = (0 + 10 - 0) / 2 = 5.
        float x = (m * x1 + (o.z1 - z1) - n * o.x1) / (m - n);
        return crossing(x, ZAt(x));
    }
    // Parallel: apart unless on the same line, then whether the extents touch.
    if (std::fabs(z1 - o.ZAt(x1)) >= 0.01) return 0;
    if (std::fabs(dx) <= std::fabs(dz)) {
        if (std::max(z1, z2) < std::min(o.z1, o.z2) || std::max(o.z1, o.z2) < std::min(z1, z2)) return 0;
    } else {
        if (std::max(x1, x2) < std::min(o.x1, o.x2) || std::max(o.x1, o.x2) < std::min(x1, x2)) return 0;
    }
    return 2;
}

int VLine::Distance(float x, float z) {
    switch (Classify()) {
        case Vertical:
            return (z < z1 || z > z2) ? -1 : TruncInt(std::fabs(x1 - x));
        case Horizontal:
            return (x < x1 || x > x2) ? -1 : TruncInt(std::fabs(z1 - z));
        default:
            break;
    }
    // p is the slope of the perpendicular; it has the opposite sign to m, so m - p cannot cancel
    // to zero. For (0, 0)-(10, 10) and the point (0, 10) the foot is (5, 5) and the distance 7.07
    // becomes 7.
    const float m = dz / dx, p = -dx / dz;
    workX = (m * x1 + (z - z1) - p * x) / (m - p);
    workZ = ZAt(workX);
    if (!InRange(workX, workZ)) return -1;
    const float ex = x - workX, ez = z - workZ;
    return TruncInt(std::sqrt(ex * ex + ez * ez));
}

int VLine::Interpolate(int32_t a, int32_t b) {
    // The value at the stored first end, which is b when the ends were swapped. A line given from
    // (10, 0) to (0, 0), with workX 8 and the range 0..100, yields 100 + 8 * -100 / 10 = 20.
    const int64_t base = reversed ? b : a;
    const int64_t range = reversed ? static_cast<int64_t>(a) - b : static_cast<int64_t>(b) - a;
    const float fbase = static_cast<float>(base), frange = static_cast<float>(range);
    float v;
    if (std::fabs(dz) < std::fabs(dx))
        v = fbase + (workX - x1) * frange / dx;
    else if (dz != 0)
        v = fbase + (workZ - z1) * frange / dz;
    else
        v = fbase;  // a line of no length: every point is at its start
    int result = TruncInt(v);
    position = static_cast<float>(result);
    return result;
}

// The position is the value at the moving end, b the value at the fixed one. On an unreversed line
// (0, 0)-(10, 0) at position 100, a = 40 and b = 0 give L = 100 and D = 40, which moves the second
// end to x = 4.
void VLine::Cut(int32_t a, int32_t b) {
    const float p = position;
    float L, D;
    if (reversed) {
        L = static_cast<float>(b) - p;
        D = static_cast<float>(a) - p;
    } else {
        L = p - static_cast<float>(b);
        D = static_cast<float>(static_cast<int64_t>(a) - b);
    }
    if (L == 0) return;
    position = static_cast<float>(a);
    workX = x1 + dx * D / L;
    workZ = z1 + dz * D / L;
    SetEnd();
}

float LineZAtX(float x1, float z1, float dx, float dz, float x) { return (x - x1) * dz / dx + z1; }

int InSegmentRange(float x1, float z1, float x2, float z2, float x, float z) {
    if (std::fabs(z2 - z1) >= std::fabs(x2 - x1)) return std::min(z1, z2) <= z && z <= std::max(z1, z2);
    return std::min(x1, x2) <= x && x <= std::max(x1, x2);
}

int PointSide(float x1, float z1, float x2, float z2, float x, float z) {
    const float dx = x2 - x1, dz = z2 - z1;
    if (std::fabs(dz) > std::fabs(dx)) {
        float xl = (z - z1) * dx / dz + x1;
        if (dz < 0) return x >= xl ? -1 : 1;
        return x < xl ? -1 : 1;
    }
    float zl = (x - x1) * dz / dx + z1;
    return z >= zl ? -1 : 1;
}

int BoxesOverlap(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2, int32_t bx1, int32_t bz1, int32_t bx2,
                 int32_t bz2) {
    if (ax1 > bx2 || ax2 < bx1 || az1 > bz2) return 0;
    return az2 >= bz1 ? 1 : 0;
}

// A corner adds two codes: a point at or beyond both left and top gives 8 + 4 = 12.
int Outcode(float x, float z, float left, float bottom, float right, float top) {
    int code = 0;
    if (x <= left) code += 8;
    if (x >= right) code += 2;
    if (z <= bottom) code += 1;
    if (z >= top) code += 4;
    return code;
}
