// Angles, trigonometric tables and 16.16 fixed point.
//
// An angle is a whole number of 1/1024 of a turn, reduced with AND AngleMask:
// 0 points along +x, 256 along +z, 512 along -x, 768 along -z. A 16.16 value
// v stands for v / 65536. Every sine, cosine, tangent and arctangent the
// engine uses comes from the tables below, so results are the same on every
// machine.
#pragma once

#include <cstdint>

using Fixed = int32_t;

inline constexpr int AngleCount = 1024;      // angle units in a full turn
inline constexpr int AngleMask = 0x3FF;      // reduces an angle to 0..1023
inline constexpr Fixed FixedOne = 65536;     // 1.0 in 16.16
inline constexpr int32_t TanInfinite = 0x7FFFFFFF;  // TanTable at 256 and 768

// Entry i: sin, cos or tan of i * 2pi / 1024, times 65536, truncated toward
// zero. The tangent is TanInfinite where the angle is pi/2 or 3pi/2.
extern int32_t SinTable[AngleCount];
extern int32_t CosTable[AngleCount];
extern int32_t TanTable[AngleCount];

// Entry i: the angle of slope i / 256 in 1/1024 turns, rounded (0..128).
extern int32_t AtanTable[256];

// Fill the tables. Both run during static initialisation; calling them again
// (for example from another file's static initialiser) is harmless.
void BuildTrigTables();
void BuildAtanTable();

// The angle (0..128) of the slope numerator / denominator, for
// 0 <= numerator <= denominator. A zero denominator gives 128 for a positive
// numerator and 0 for 0; values outside the range are kept within the table.
int AtanLookup(int64_t denominator, int64_t numerator);

// The angle of the vector (x, z), 0..1024 by octants from AtanTable; 1024
// (just below +x) means the same as 0. (0, 0) gives 0.
int Atan2(int32_t x, int32_t z);

// The direction of (x, z) in 128 sectors (0 along +x, 32 along +z, 64 along
// -x, 96 along -z), found without division; within each eighth of the circle
// the sectors are uniform in the tangent. (0, 0) gives 0.
int Direction128(int32_t x, int32_t z);

// The signed shortest difference target - current on a circle of n units;
// at exactly half a circle: -n/2 when current > target, +n/2 when current < target.
int AngleDiff(int target, int current, int n);

// k for n = 2^k (k <= 30); -1 for 0; otherwise -k with k the smallest of
// 0..31 with n <= 2^k taken as a signed value (3 gives -2, 5 gives -3,
// negative values 0).
int Log2(int32_t n);

// 16.16 product and quotient with a 64-bit intermediate. The quotient
// saturates when the result does not fit (a zero divisor included).
inline Fixed FixedMul(Fixed a, Fixed b) {
    return static_cast<Fixed>((static_cast<int64_t>(a) * b) >> 16);
}
Fixed FixedDiv(Fixed a, Fixed b);

inline constexpr Fixed IntToFixed(int32_t v) { return static_cast<Fixed>(static_cast<uint32_t>(v) << 16); }
// The whole part, rounded toward minus infinity.
inline constexpr int32_t FixedToInt(Fixed v) { return v >> 16; }
