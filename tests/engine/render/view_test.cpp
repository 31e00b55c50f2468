// View cone, transform, clipping and projection.
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/view.h"
#include "fixture.h"
#include "foundation/fixed.h"

namespace {

class ViewTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        NearPlane = DefaultNearPlane;
    }
    void Eye(int32_t x, int32_t z, int32_t y, int32_t angle, int32_t pitch = 0) {
        SetCamera(TheCamera, x << 16, z << 16, y << 16, angle, pitch);
        SetupViewCone();
    }
};

// The angle of (dx, dz) in 1/1024 turns.
double AngleOf(double dx, double dz) { return std::atan2(dz, dx) * 1024.0 / (2 * M_PI); }

TEST_F(ViewTest, ConeAgreesWithAFloatingPointVisibilityCheck) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> pos(-1500, 1500), size(0, 400), ang(0, 1023);
    int accepted = 0, rejected = 0;
    for (int i = 0; i < 20000; ++i) {
        const int32_t view = ang(rng);
        Eye(pos(rng), pos(rng), 0, view);
        Rect box;
        box.left = TheCamera.eyeX + pos(rng);
        box.right = box.left + size(rng);
        box.bottom = TheCamera.eyeZ + pos(rng);
        box.top = box.bottom + size(rng);
        const bool got = BoxInViewCone(box) != 0;
        const double L = box.left - TheCamera.eyeX, R = box.right - TheCamera.eyeX;
        const double B = box.bottom - TheCamera.eyeZ, T = box.top - TheCamera.eyeZ;
        if (L <= 0 && R >= 0 && B <= 0 && T >= 0) {
            ASSERT_TRUE(got) << "eye inside";
            continue;
        }
        // The arc the box covers, relative to the view direction.
        const double corners[4][2] = {{L, B}, {L, T}, {R, B}, {R, T}};
        const double a0 = AngleOf(corners[0][0], corners[0][1]);
        double lo = 0, hi = 0;
        for (const auto& c : corners) {
            double a = AngleOf(c[0], c[1]) - a0;
            while (a > 512) a -= 1024;
            while (a < -512) a += 1024;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        double rel = a0 - view;
        while (rel > 512) rel -= 1024;
        while (rel < -512) rel += 1024;
        // Does [rel + lo, rel + hi] (taken round the circle) meet [-m, m]?
        auto meets = [&](double m) {
            for (double shift : {-1024.0, 0.0, 1024.0})
                if (rel + lo + shift <= m && rel + hi + shift >= -m) return true;
            return false;
        };
        if (meets(91.0)) {
            ASSERT_TRUE(got) << "view " << view << " box " << box.left << "," << box.bottom << " " << box.right << ","
                             << box.top << " eye " << TheCamera.eyeX << "," << TheCamera.eyeZ;
            ++accepted;
        } else if (!meets(92.0 + 24.0)) {
            ASSERT_FALSE(got) << "view " << view << " box " << box.left << "," << box.bottom << " " << box.right << ","
                              << box.top << " eye " << TheCamera.eyeX << "," << TheCamera.eyeZ;
            ++rejected;
        }
    }
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(rejected, 1000);
}

TEST_F(ViewTest, ConeEdgesOnQuadrantBoundaries) {
    // Upper edge exactly at 256: nothing in quadrant 1.
    Eye(0, 0, 0, 256 - 92);
    EXPECT_EQ(TheViewCone.mask[1], 0u);
    EXPECT_NE(TheViewCone.mask[0], 0u);
    // Looking along +x: both quadrants 3 and 0 take part.
    Eye(0, 0, 0, 0);
    EXPECT_NE(TheViewCone.mask[3], 0u);
    EXPECT_NE(TheViewCone.mask[0], 0u);
    EXPECT_EQ(TheViewCone.mask[1] | TheViewCone.mask[2], 0u);
    EXPECT_EQ(ConeSector(5, 5), 16);
    EXPECT_EQ(ConeSector(16, 1), 1);
    EXPECT_EQ(ConeSector(1, 16), 30);
    EXPECT_EQ(ConeSector(0, 0), 0);
}

TEST_F(ViewTest, TransformTurnsTheMapIntoViewSpace) {
    Eye(100, 200, 0, 256);  // looking along +z
    int32_t X, Z;
    EXPECT_TRUE(ViewTransformPoint(X, Z, 100, 250));
    EXPECT_EQ(Z, 50 << 16);
    EXPECT_EQ(X, 0);
    ViewTransformPoint(X, Z, 110, 200);  // to the right when facing +z
    EXPECT_EQ(X, 10 << 16);
    EXPECT_FALSE(ViewTransformPoint(X, Z, 100, 205));  // nearer than 16
    // Far points saturate instead of wrapping.
    Eye(-32000, -32000, 0, 128);
    ViewTransformPoint(X, Z, 32000, 32000);
    EXPECT_EQ(Z, INT32_MAX);
}

TEST_F(ViewTest, ClippingCases) {
    Eye(0, 0, 0, 0);  // looking along +x: view Z = map x, view X = -map z
    ViewSegment in, out;

    // Both ends behind the near plane.
    ViewTransformSegment(in, 5, 10, -20, 20, 256);
    EXPECT_EQ(ClipSegmentToView(out, in), 0);

    // One end behind: cut at the near plane (a segment along the view).
    ViewTransformSegment(in, 0, 100, 0, 0, 0);
    ASSERT_EQ(ClipSegmentToView(out, in), 1);
    EXPECT_EQ(out.Z1, NearPlane);
    EXPECT_EQ(out.X1, 0);
    EXPECT_EQ(out.Z2, 100 << 16);

    // Across the whole view: both ends end on the frustum's edges.
    ViewTransformSegment(in, 50, 50, -500, 500, 256);
    EXPECT_EQ(in.invSlope, ParallelInvSlope);  // parallel to the view plane
    ASSERT_EQ(ClipSegmentToView(out, in), 1);
    EXPECT_EQ(out.Z1, 50 << 16);
    EXPECT_EQ(out.Z2, 50 << 16);
    EXPECT_EQ(std::abs(out.X1), 50 << 16);
    EXPECT_EQ(out.X1, -out.X2);

    // Wholly left or right of the frustum.
    ViewTransformSegment(in, 10, 20, 100, 200, 0);
    EXPECT_EQ(ClipSegmentToView(out, in), 0);
    ViewTransformSegment(in, 10, 20, -100, -200, 0);
    EXPECT_EQ(ClipSegmentToView(out, in), 0);

    // A slanted segment from outside left to inside.
    ViewTransformSegment(in, 100, 60, 300, 0, 0);
    ASSERT_EQ(ClipSegmentToView(out, in), 1);
    EXPECT_NEAR(out.X1, -out.Z1, 2);
    EXPECT_EQ(out.X2, in.X2);

    // A segment lying along a frustum edge never divides by zero.
    ViewTransformSegment(in, 20, 200, -20, -200, 0);
    ClipSegmentToView(out, in);
}

TEST_F(ViewTest, ProjectionOrdersEndsAndLimitsRows) {
    Eye(0, 0, 50, 0);
    ViewSegment seg;
    ViewTransformSegment(seg, 100, 100, 50, -50, 256);  // right to left on screen
    ViewSegment clipped;
    ASSERT_EQ(ClipSegmentToView(clipped, seg), 1);
    int32_t x1, x2;
    ProjectSegmentX(x1, x2, clipped);
    EXPECT_LT(x1, x2);
    EXPECT_EQ(x1, (160 - 128) << 16);
    EXPECT_EQ(x2, (160 + 128) << 16);
    EXPECT_LT(clipped.X1, clipped.X2);

    int32_t r1, r2, step;
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, x2 - x1, 50), 0);
    EXPECT_EQ(r1, 120 << 16);  // at eye height: the centre row
    EXPECT_EQ(step, 0);
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, x2 - x1, 100), 1);
    EXPECT_EQ(r1, (120 + 128) << 16);
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, x2 - x1, -100), -1);
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, 0x8000, 100), 1);
    EXPECT_EQ(step, NarrowStep);

    // Near the near plane a great height difference saturates the rows.
    clipped.Z1 = clipped.Z2 = NearPlane;
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, 10 << 16, 30000), 1);
    EXPECT_EQ(r1, INT32_MAX);
    // A pitch far past a quarter turn is held at the steepest look.
    Eye(0, 0, 50, 0, 300);
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, 10 << 16, 50), 1);
    Eye(0, 0, 50, 0, -300);
    EXPECT_EQ(ProjectHeights(r1, r2, step, clipped, 10 << 16, 50), -1);
}

// The rows against the quotient worked out in full 128-bit arithmetic, for
// every pitch the view takes, depths from the least to the largest and
// height differences from none to the largest in both directions.
TEST_F(ViewTest, RowsAreTheTruncatedQuotientForEveryPitchAndDepth) {
    std::vector<int32_t> depths = {1, 2, 3, 255, 256, 257, 511, 4095, 65535, 65536, 65537, 1 << 20, NearPlane,
                                   NearPlane + 1, INT32_MAX - 1, INT32_MAX};
    std::vector<int32_t> heights = {0, 1, -1, 2, 50, -50, 1000, -1000, 30000, -30000, INT32_MAX, INT32_MIN};
    std::mt19937 rng(7);
    for (int i = 0; i < 24; ++i) depths.push_back(int32_t(rng() >> 1));
    for (int i = 0; i < 12; ++i) heights.push_back(int32_t(rng()));
    for (const int32_t eyeY : {0, 0x12345, -0x7654321}) {
        for (int32_t pitch = -MaxViewPitch; pitch <= MaxViewPitch; ++pitch) {
            SetCamera(TheCamera, 0, 0, eyeY, 0, pitch);
            const __int128 t = ViewPitchTan();
            for (const int32_t h : heights) {
                const __int128 dh = int64_t(h) - TheCamera.eyeY;
                for (const int32_t z : depths) {
                    ViewSegment seg;
                    seg.Z1 = z;
                    seg.Z2 = depths[(size_t(z) + size_t(pitch) * 7) % depths.size()];
                    int32_t r1, r2, step;
                    ProjectHeights(r1, r2, step, seg, 10 << 16, h);
                    for (const auto& [Z, row] : {std::pair{seg.Z1, r1}, std::pair{seg.Z2, r2}}) {
                        const __int128 q = ((__int128(Z) * t + dh * (__int128(1) << 32)) * 256) / Z;
                        const __int128 want = __int128(120) * 65536 + q;
                        const int32_t expected = want > INT32_MAX ? INT32_MAX : want < INT32_MIN ? INT32_MIN : int32_t(want);
                        ASSERT_EQ(row, expected) << "pitch " << pitch << " h " << h << " depth " << Z << " eye " << eyeY;
                    }
                }
            }
        }
    }
}

}  // namespace
