#include "foundation/fixed.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

int32_t SinTable[AngleCount];
int32_t CosTable[AngleCount];
int32_t TanTable[AngleCount];
int32_t AtanTable[256];

namespace {

// The tables must come out bit for bit the same on every build. Each value
// is the double-precision function of a double angle, as the game always
// computed it; the function is evaluated in extended precision and rounded
// to double explicitly, so the result is the correctly rounded double and
// does not depend on how exact the library's double routines are.
double RoundedSin(double a) { return static_cast<double>(std::sin(static_cast<long double>(a))); }
double RoundedCos(double a) { return static_cast<double>(std::cos(static_cast<long double>(a))); }
double RoundedTan(double a) { return static_cast<double>(std::tan(static_cast<long double>(a))); }
double RoundedAtan(double a) { return static_cast<double>(std::atan(static_cast<long double>(a))); }

// Truncates toward zero into 32 bits, saturating outside the range.
int32_t TruncSaturate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool g_trigBuilt = false;
bool g_atanBuilt = false;

struct BuildAtStart {
    BuildAtStart() {
        BuildTrigTables();
        BuildAtanTable();
    }
} g_buildAtStart;

}  // namespace

void BuildTrigTables() {
    if (g_trigBuilt) return;
    const double step = 2.0 * std::numbers::pi / AngleCount;
    for (int i = 0; i < AngleCount; ++i) {
        double a = static_cast<double>(i) * step;
        SinTable[i] = TruncSaturate(RoundedSin(a) * 65536.0);
        CosTable[i] = TruncSaturate(RoundedCos(a) * 65536.0);
        TanTable[i] = TruncSaturate(RoundedTan(a) * 65536.0);
    }
    // pi/2 and 3pi/2: the tangent has no value there.
    TanTable[256] = TanInfinite;
    TanTable[768] = TanInfinite;
    g_trigBuilt = true;
}

void BuildAtanTable() {
    if (g_atanBuilt) return;
    for (int i = 0; i < 256; ++i) {
        double v = RoundedAtan(static_cast<double>(i) / 256.0) * 512.0 / std::numbers::pi + 0.5;
        AtanTable[i] = static_cast<int32_t>(v);
    }
    g_atanBuilt = true;
}

int AtanLookup(int64_t denominator, int64_t numerator) {
    if (denominator <= 0) return numerator > 0 ? 128 : 0;
    if (numerator <= 0) return AtanTable[0];
    if (numerator >= denominator) return 128;
    if (numerator > (INT64_MAX >> 8)) {  // keep numerator * 256 in range
        numerator >>= 8;
        denominator >>= 8;
    }
    int64_t index = numerator * 256 / denominator;
    return index >= 255 ? 128 : AtanTable[index];
}

int Atan2(int32_t xi, int32_t zi) {
    const int64_t x = xi, z = zi;
    if (x == 0 && z == 0) return 0;
    if (x == 0) return z > 0 ? 256 : 768;
    if (z == 0) return x > 0 ? 0 : 512;
    if (x > 0 && z > 0) return z < x ? AtanLookup(x, z) : 256 - AtanLookup(z, x);
    if (x > 0) return x > -z ? 1024 - AtanLookup(x, -z) : 768 + AtanLookup(-z, x);
    if (z > 0) return z < -x ? 512 - AtanLookup(-x, z) : 256 + AtanLookup(z, -x);
    return -x > -z ? 512 + AtanLookup(-x, -z) : 768 - AtanLookup(-z, -x);
}

namespace {

// min(15, floor(16 * minor / major)) by comparing 16 * minor with multiples
// of major: 8, 4, 2 and 1 times, as a binary search.
int SubSector(int64_t major, int64_t minor) {
    const int64_t t = 16 * minor;
    int s = 0;
    for (int step = 8; step; step >>= 1)
        if (t >= (s + step) * major) s += step;
    return s;
}

}  // namespace

int Direction128(int32_t xi, int32_t zi) {
    const int64_t x = xi, z = zi;
    if (x == 0 && z == 0) return 0;
    if (x > 0 && z > 0) return z < x ? SubSector(x, z) : 31 - SubSector(z, x);
    if (x <= 0 && z > 0) return z >= -x ? 32 + SubSector(z, -x) : 63 - SubSector(-x, z);
    if (x <= 0) return -x > -z ? 64 + SubSector(-x, -z) : 95 - SubSector(-z, -x);
    return x <= -z ? 96 + SubSector(-z, x) : 127 - SubSector(x, -z);
}

int AngleDiff(int target, int current, int n) {
    if (target == current) return 0;
    if (current > target) return current - target <= n - current + target ? target - current : target + n - current;
    return target - current > n - target + current ? -(current + n - target) : target - current;
}

int Log2(int32_t n) {
    if (n == 0) return -1;
    int k = 0;
    while (k < 31 && n > static_cast<int32_t>(uint32_t{1} << k)) ++k;
    return n == static_cast<int32_t>(uint32_t{1} << k) ? k : -k;
}

Fixed FixedDiv(Fixed a, Fixed b) {
    if (b == 0) {
        if (a == 0) return 0;
        return a > 0 ? std::numeric_limits<Fixed>::max() : std::numeric_limits<Fixed>::min();
    }
    int64_t q = (static_cast<int64_t>(a) * 65536) / b;
    if (q > std::numeric_limits<Fixed>::max()) return std::numeric_limits<Fixed>::max();
    if (q < std::numeric_limits<Fixed>::min()) return std::numeric_limits<Fixed>::min();
    return static_cast<Fixed>(q);
}
