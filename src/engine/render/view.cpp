#include "engine/render/view.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/rendervars.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"

namespace {

constexpr int32_t ConeHalfWidth = 92;

// Sectors lo..hi of a quadrant.
uint32_t SectorRange(int32_t lo, int32_t hi) {
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, 0, 31);
    hi = std::clamp(hi, 0, 31);
    const uint32_t upTo = hi == 31 ? 0xFFFFFFFFu : (2u << hi) - 1u;
    return upTo & (0xFFFFFFFFu << lo);
}

// The sector of an edge at position p (0..255) in its quadrant, rounded
// down for the lower edge and up for the upper one.
int32_t EdgeSector(int32_t p, bool upper) {
    if (p == 0) return 0;
    if (p == 128) return 16;
    const int64_t s = SinTable[p], c = CosTable[p];
    if (p < 128) return static_cast<int32_t>(((s * 4096) / c + (upper ? 255 : 0)) >> 8);
    return 32 - static_cast<int32_t>(((c * 4096) / s + (upper ? 0 : 255)) >> 8);
}

// The sector of the direction (x, z) in quadrant q; quadrants 1 and 3 count
// a direction at exactly 45 degrees into the lower half.
int32_t CornerSector(int q, int64_t x, int64_t z) {
    switch (q) {
        case 0: return ConeSector(x, z);
        case 1: return 31 - ConeSector(-x, z);
        case 2: return ConeSector(-x, -z);
        default: return 31 - ConeSector(x, -z);
    }
}

}  // namespace

int32_t ConeSector(int64_t a, int64_t b) {
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    if (b < a) return static_cast<int32_t>((16 * b) / a);
    if (b == 0) return 0;  // no direction at all
    return 31 - static_cast<int32_t>(std::min<int64_t>((16 * a) / b, 15));
}

void SetupViewCone() {
    ViewCone& cone = TheViewCone;
    cone = ViewCone{};
    const int32_t lower = (TheCamera.viewAngle - ConeHalfWidth) & AngleMask;
    const int32_t upper = (TheCamera.viewAngle + ConeHalfWidth) & AngleMask;
    const int ql = lower >> 8, qu = upper >> 8;
    const int32_t sl = EdgeSector(lower & 255, false);
    const int32_t su = std::min(EdgeSector(upper & 255, true), int32_t(31));
    cone.mask[ql] = 0xFFFFFFFFu << sl;
    if ((upper & 255) != 0) {
        if (ql == qu)
            cone.mask[qu] &= SectorRange(0, su);
        else
            cone.mask[qu] = SectorRange(0, su);
    }
}

int BoxInViewCone(const Rect& box) {
    const int64_t L = int64_t(box.left) - TheCamera.eyeX, R = int64_t(box.right) - TheCamera.eyeX;
    const int64_t T = int64_t(box.top) - TheCamera.eyeZ, B = int64_t(box.bottom) - TheCamera.eyeZ;
    const bool above = B > 0, below = T < 0, right = L > 0, left = R < 0;
    if (!above && !below && !left && !right) return 1;  // the eye is inside

    struct Corner {
        int64_t x, z;
    };
    int q1, q2;
    Corner first, last;
    if (above) {
        if (right) q1 = q2 = 0, first = {R, B}, last = {L, T};
        else if (left) q1 = q2 = 1, first = {R, T}, last = {L, B};
        else q1 = 0, q2 = 1, first = {R, B}, last = {L, B};
    } else if (below) {
        if (left) q1 = q2 = 2, first = {L, T}, last = {R, B};
        else if (right) q1 = q2 = 3, first = {L, B}, last = {R, T};
        else q1 = 2, q2 = 3, first = {L, T}, last = {R, T};
    } else if (left) {
        q1 = 1, q2 = 2, first = {R, T}, last = {R, B};
    } else {
        q1 = 3, q2 = 0, first = {L, B}, last = {L, T};
    }
    const int32_t s1 = CornerSector(q1, first.x, first.z);
    const int32_t s2 = CornerSector(q2, last.x, last.z);
    const ViewCone& cone = TheViewCone;
    if (q1 == q2) return (cone.mask[q1] & SectorRange(s1, s2)) != 0;
    return (cone.mask[q1] & SectorRange(s1, 31)) != 0 || (cone.mask[q2] & SectorRange(0, s2)) != 0;
}

bool ViewTransformPoint(int32_t& X, int32_t& Z, int32_t x, int32_t z) {
    const int64_t dx = int64_t(x) - TheCamera.eyeX, dz = int64_t(z) - TheCamera.eyeZ;
    const int64_t s = TheCamera.viewSin, c = TheCamera.viewCos;
    X = Saturate32(s * dx - c * dz);
    Z = Saturate32(c * dx + s * dz);
    return Z >= NearPlane;
}

void ViewTransformSegment(ViewSegment& out, int32_t x1, int32_t x2, int32_t z1, int32_t z2, int32_t angle) {
    ViewTransformPoint(out.X1, out.Z1, x1, z1);
    ViewTransformPoint(out.X2, out.Z2, x2, z2);
    out.relAngle = static_cast<uint32_t>(angle - TheCamera.viewAngle) & AngleMask;
    const int64_t dz = int64_t(out.Z2) - out.Z1;
    if (dz <= FixedOne && dz >= -FixedOne)
        out.invSlope = ParallelInvSlope;
    else
        out.invSlope = Saturate32(((int64_t(out.X2) - out.X1) * 65536) / dz);
    out.lineConst = 0;
}

int ClipSegmentToView(ViewSegment& out, ViewSegment& in) {
    const int64_t X1 = in.X1, Z1 = in.Z1, X2 = in.X2, Z2 = in.Z2;
    if (Z1 < NearPlane && Z2 < NearPlane) return 0;
    if ((X1 < -Z1 && X2 < -Z2) || (X1 > Z1 && X2 > Z2)) return 0;
    in.lineConst = X1 * 65536 - Z1 * in.invSlope;
    out = in;
    // The depth where the line meets X = k * Z (k = -1.0 or +1.0). A line
    // parallel to that edge never meets it; the end keeps its depth.
    auto lineAt = [&](int64_t k, int32_t keep) -> int32_t {
        if (Z1 == Z2) return in.Z1;
        const int64_t div = k - in.invSlope;
        if (div == 0) return keep;
        return Saturate32(in.lineConst / div);
    };
    auto onNear = [&](int32_t& X, int32_t& Z) {
        Z = NearPlane;
        X = Saturate32(X1 + (((int64_t(NearPlane) - Z1) * in.invSlope) >> 16));
    };
    if (out.Z1 < NearPlane) onNear(out.X1, out.Z1);
    if (out.Z2 < NearPlane) onNear(out.X2, out.Z2);
    if (std::abs(int64_t(out.X1)) > out.Z1) {
        if (out.X1 <= 0) {
            if (out.X2 < -int64_t(out.Z2)) return 0;
            out.Z1 = lineAt(-FixedOne, out.Z1);
            out.X1 = Saturate32(-int64_t(out.Z1));
        } else {
            if (out.X2 > out.Z2) return 0;
            out.Z1 = out.X1 = lineAt(FixedOne, out.Z1);
        }
    }
    if (std::abs(int64_t(out.X2)) > out.Z2) {
        if (out.X2 <= 0) {
            out.Z2 = lineAt(-FixedOne, out.Z2);
            out.X2 = Saturate32(-int64_t(out.Z2));
        } else {
            out.Z2 = out.X2 = lineAt(FixedOne, out.Z2);
        }
    }
    return 1;
}

int ProjectSegmentX(int32_t& x1, int32_t& x2, ViewSegment& seg) {
    auto column = [](int32_t X, int32_t Z) {
        const int64_t z = Z > 0 ? Z : 1;  // clipped ends lie ahead of the eye
        return Saturate32(int64_t(160) * 65536 + (int64_t(X) * (int64_t(1) << 24)) / z);
    };
    x1 = column(seg.X1, seg.Z1);
    x2 = column(seg.X2, seg.Z2);
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(seg.X1, seg.X2);
        std::swap(seg.Z1, seg.Z2);
    }
    return 1;
}

namespace {

// n / z truncated toward zero for 0 < z < 2^31, held to 2^64 in size where
// it is larger (120 rows plus that saturates to the same row either way).
// Where the quotient fits 64 bits the high word of |n| is below z, and one
// 128-by-64 division of the machine gives it exactly; the library's 128-bit
// division would work it out in general.
__int128 DivideByDepth(__int128 n, uint64_t z) {
    using U = unsigned __int128;
    const bool negative = n < 0;
    const U size = negative ? U(0) - U(n) : U(n);
    const uint64_t high = uint64_t(size >> 64), low = uint64_t(size);
    U q;
    if (high >= z) {
        q = U(1) << 64;
    } else {
#if defined(__x86_64__)
        uint64_t quotient, remainder;
        __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [d] "rm"(z) : "cc");
        q = quotient;
#else
        q = size / z;
#endif
    }
    return negative ? -__int128(q) : __int128(q);
}

}  // namespace

int ProjectHeights(int32_t& row1, int32_t& row2, int32_t& step, const ViewSegment& seg, int32_t width, int32_t h) {
    const __int128 dh = int64_t(h) - TheCamera.eyeY;
    const __int128 t = ViewPitchTan();
    auto row = [&](int32_t Z) {
        const int64_t z = Z > 0 ? Z : 1;
        return Saturate32(__int128(120) * 65536 + DivideByDepth((z * t + dh * (__int128(1) << 32)) * 256, uint64_t(z)));
    };
    row1 = row(seg.Z1);
    row2 = row(seg.Z2);
    if (width < FixedOne && width > -FixedOne)
        step = NarrowStep;
    else
        step = Saturate32(((int64_t(row2) - row1) * 65536) / width);
    const int64_t bottom = int64_t(ViewWindow.bottom) * 65536, top = int64_t(ViewWindow.top) * 65536;
    if (row1 < bottom && row2 < bottom) return -1;
    if (row1 > top && row2 > top) return 1;
    return 0;
}
