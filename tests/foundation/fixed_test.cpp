/*
 * Pins down the fixed-point arithmetic and the angle functions built on lookup tables. Angles run
 * over a circle of 1024 units, or 128 for the coarse directions, and the fixed-point value 65536
 * stands for 1.0. Chosen rows and hashes fix the table contents first; the later tests compare the
 * functions with hand-worked cases, and two of them also sweep a grid against an independent
 * formula.
 */
#include "foundation/fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Folds each entry in byte by byte, lowest byte first. Taking the bytes by shifting rather than
// from memory gives the same hash on machines of either byte order.
uint64_t Fnv(const int32_t* t, int n) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) {
        uint32_t v = static_cast<uint32_t>(t[i]);
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(Fixed, TablesHoldTheTellingRows) {
    EXPECT_EQ(SinTable[0], 0);
    EXPECT_EQ(SinTable[1], 402);
    EXPECT_EQ(SinTable[256], 65536);
    EXPECT_EQ(SinTable[512], 0);
    EXPECT_EQ(SinTable[768], -65536);
    EXPECT_EQ(CosTable[0], 65536);
    EXPECT_EQ(CosTable[256], 0);
    EXPECT_EQ(CosTable[512], -65536);
    EXPECT_EQ(TanTable[128], 65535);  // tan of the double nearest pi/4 is just below 1
    EXPECT_EQ(TanTable[384], -65536);
    // The tangent has no value at a quarter and three quarters of the circle, so both entries hold
    // the largest positive number, whatever the sign of their neighbours.
    EXPECT_EQ(TanTable[256], 0x7FFFFFFF);
    EXPECT_EQ(TanTable[768], 0x7FFFFFFF);
    EXPECT_EQ(TanTable[255], 10680573);
    EXPECT_EQ(TanTable[257], -10680573);
    EXPECT_EQ(AtanTable[0], 0);
    EXPECT_EQ(AtanTable[1], 1);
    // Row i holds the angle whose tangent is i/256: atan(128/256) is about 75.6 units, stored as
    // 76.
    EXPECT_EQ(AtanTable[128], 76);
    EXPECT_EQ(AtanTable[255], 128);
}

// The tables feed positions that maps and frames depend on: every bit must
// be the same on every build and machine.
TEST(Fixed, TablesAreTheSameBitsEverywhere) {
    EXPECT_EQ(Fnv(SinTable, 1024), 0xf180af2b4afa122cull);
    EXPECT_EQ(Fnv(CosTable, 1024), 0x354e0863a824f9a0ull);
    EXPECT_EQ(Fnv(TanTable, 1024), 0xbbfbb24ffa9f5d1bull);
    EXPECT_EQ(Fnv(AtanTable, 256), 0xeb1e039ceed14ce1ull);
    // Building again changes nothing.
    BuildTrigTables();
    BuildAtanTable();
    EXPECT_EQ(Fnv(SinTable, 1024), 0xf180af2b4afa122cull);
}

TEST(Fixed, TablesAreSymmetric) {
    for (int i = 0; i < 1024; ++i) {
        EXPECT_EQ(SinTable[i], -SinTable[(i + 512) & AngleMask]) << i;
        EXPECT_EQ(SinTable[i], CosTable[(i - 256) & AngleMask]) << i;
        EXPECT_EQ(SinTable[i], -SinTable[(1024 - i) & AngleMask]) << i;
        EXPECT_LE(std::abs(SinTable[i]), 65536);
        // These two entries are the saturated ones and are left out of the half-circle comparison.
        if (i != 256 && i != 768) {
            EXPECT_EQ(TanTable[i], TanTable[(i + 512) & AngleMask]) << i;
        }
    }
    for (int i = 1; i < 256; ++i) EXPECT_GE(AtanTable[i], AtanTable[i - 1]);
}

// The angle starts at +x and turns towards +z. For (5, 10) the smaller side over the larger gives
// row 128, which is 76, and 256 - 76 = 180. A tiny negative z can give 1024 rather than 0: for
// (300, -1) the row is 256 / 300 = 0, and 1024 - 0 stays unwrapped, so callers that index a table
// must mask the result.
TEST(Fixed, Atan2) {
    struct Case {
        int x, z, want;
    } cases[] = {
        {1, 0, 0},      {0, 1, 256},      {-1, 0, 512},   {0, -1, 768},  {1, 1, 128},
        {-5, -5, 640},  {100, -1, 1023},  {300, -1, 1024}, {0, 0, 0},    {-1, 1, 384},
        {1, -1, 896},   {10, 5, 76},      {5, 10, 180},   {-10, 5, 436}, {-5, 10, 332},
        {INT_MIN, 0, 512}, {INT_MIN, INT_MIN, 640}, {INT_MAX, INT_MIN, 896}, {INT_MIN, 1, 512},
    };
    for (const Case& c : cases) EXPECT_EQ(Atan2(c.x, c.z), c.want) << c.x << "," << c.z;
    // Every result lies on the circle, and agrees with the true angle within a unit or two.
    for (int x = -40; x <= 40; x += 3)
        for (int z = -40; z <= 40; z += 7) {
            if (!x && !z) continue;
            int a = Atan2(x, z);
            ASSERT_GE(a, 0);
            ASSERT_LE(a, 1024);
            double exact = std::atan2(static_cast<double>(z), static_cast<double>(x)) * 512.0 / 3.141592653589793;
            if (exact < 0) exact += 1024;
            double d = std::fabs(a - exact);
            // Measures the shorter way round, so that 1024 against an exact 0 counts as no error.
            EXPECT_LE(std::min(d, 1024 - d), 2.0) << x << "," << z;
        }
}

// The first argument is the larger side and the row is minor * 256 / major. A minor side equal to
// or above the major one gives 128, an eighth of the circle, and a negative one gives 0.
TEST(Fixed, AtanLookup) {
    EXPECT_EQ(AtanLookup(10, 10), 128);
    EXPECT_EQ(AtanLookup(256, 1), 1);
    EXPECT_EQ(AtanLookup(256, 128), 76);
    EXPECT_EQ(AtanLookup(256, 255), 128);
    EXPECT_EQ(AtanLookup(1000, 0), 0);
    // No division by zero, no overflow.
    EXPECT_EQ(AtanLookup(0, 0), 0);
    EXPECT_EQ(AtanLookup(0, 5), 128);
    EXPECT_EQ(AtanLookup(INT64_MAX, INT64_MAX / 2), AtanTable[127]);  // just below 128/256
    EXPECT_EQ(AtanLookup(5, 9), 128);
    EXPECT_EQ(AtanLookup(5, -1), 0);
}

// Step within an octant of 16. Equal sides would give 16, which belongs to the next octant, hence
// the limit of 15.
int S(int major, int minor) { return std::min(15, 16 * minor / major); }

TEST(Fixed, Direction128) {
    EXPECT_EQ(Direction128(10, 0), 127);
    EXPECT_EQ(Direction128(10, 1), 1);
    EXPECT_EQ(Direction128(0, 10), 32);
    EXPECT_EQ(Direction128(-10, 0), 64);
    EXPECT_EQ(Direction128(0, -10), 95);  // x = 0 belongs to the quadrant before -z
    EXPECT_EQ(Direction128(0, 0), 0);
    EXPECT_EQ(Direction128(INT_MIN, INT_MIN), 95 - 15);
    EXPECT_EQ(Direction128(INT_MAX, 1), 0);
    // Against the formula with division, over a grid of every octant.
    for (int x = -33; x <= 33; ++x)
        for (int z = -33; z <= 33; ++z) {
            if (!x && !z) continue;
            int want;
            // Octants alternate between counting up from an axis and counting down towards the
            // next, so the steps keep rising round the circle. Each branch passes the longer side
            // as major, which cannot be 0 once the origin is skipped.
            if (x > 0 && z > 0) want = z < x ? S(x, z) : 31 - S(z, x);
            else if (x <= 0 && z > 0) want = z >= -x ? 32 + S(z, -x) : 63 - S(-x, z);
            else if (x <= 0) want = -x > -z ? 64 + S(-x, -z) : 95 - S(-z, -x);
            else want = x <= -z ? 96 + S(-z, x) : 127 - S(x, -z);
            ASSERT_EQ(Direction128(x, z), want) << x << "," << z;
            ASSERT_LT(want, 128);
        }
}

// First angle minus second, taken the short way round: 10 - 1000 = -990, and adding 1024 gives 34.
// A difference of exactly half a circle keeps its sign.
TEST(Fixed, AngleDiff) {
    EXPECT_EQ(AngleDiff(10, 1000, 1024), 34);
    EXPECT_EQ(AngleDiff(1000, 10, 1024), -34);
    EXPECT_EQ(AngleDiff(512, 0, 1024), 512);
    EXPECT_EQ(AngleDiff(0, 512, 1024), -512);
    EXPECT_EQ(AngleDiff(300, 300, 1024), 0);
    EXPECT_EQ(AngleDiff(300, 200, 1024), 100);
    EXPECT_EQ(AngleDiff(200, 300, 1024), -100);
    EXPECT_EQ(AngleDiff(5, 120, 128), 13);
    EXPECT_EQ(AngleDiff(120, 5, 128), -13);
}

// An exact power of two gives its exponent. Other positive numbers give the negated exponent of
// the next power up, so 1000 gives -10 because of 1024. Negative input gives 0, the same answer as
// for 1.
TEST(Fixed, Log2) {
    struct Case {
        int32_t n;
        int want;
    } cases[] = {
        {1, 0}, {2, 1}, {1024, 10}, {1000, -10}, {0, -1}, {3, -2}, {5, -3},
        {1 << 30, 30}, {(1 << 30) + 1, -31}, {INT_MAX, -31}, {-5, 0}, {INT_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Log2(c.n), c.want) << c.n;
}

TEST(Fixed, MultiplyAndDivide) {
    EXPECT_EQ(FixedMul(IntToFixed(3), FixedOne / 2), IntToFixed(3) / 2);
    EXPECT_EQ(FixedMul(IntToFixed(-3), FixedOne / 2), -98304);
    EXPECT_EQ(FixedMul(SinTable[256], IntToFixed(100)), IntToFixed(100));
    EXPECT_EQ(FixedDiv(IntToFixed(3), IntToFixed(2)), FixedOne * 3 / 2);
    EXPECT_EQ(FixedDiv(IntToFixed(-3), IntToFixed(2)), -(FixedOne * 3 / 2));
    // Division by zero saturates by the sign of the dividend, and so does a quotient too large for
    // 32 bits.
    EXPECT_EQ(FixedDiv(1, 0), INT32_MAX);
    EXPECT_EQ(FixedDiv(-1, 0), INT32_MIN);
    EXPECT_EQ(FixedDiv(0, 0), 0);
    EXPECT_EQ(FixedDiv(IntToFixed(30000), 1), INT32_MAX);
    EXPECT_EQ(IntToFixed(-2), -131072);
    // Rounds down, not towards zero: -1 is just below 0 and becomes -1.
    EXPECT_EQ(FixedToInt(-1), -1);
    EXPECT_EQ(FixedToInt(IntToFixed(7) + 65535), 7);
}

}  // namespace
