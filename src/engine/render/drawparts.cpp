// The part routines: what one draw record paints in the current column.
#include <array>
#include <cstdlib>

#include "engine/render/columns.h"
#include "engine/render/drawtable.h"
#include "engine/render/rendervars.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"
#include "foundation/palette.h"

namespace {

// The reciprocal of |c| (at least 2) for UpdateTexColumn: m =
// ceil(2^64 / |c|) exceeds 2^64 / |c| by less than 2^32 / |c|, so
// floor(n m / 2^64) = floor(n / |c|) for every n below 2^32 (the division
// by invariant integers of Granlund and Montgomery): the high word of one
// product in place of a division in every column of the wall.
void SetTexDivisor(DrawObj& d, int32_t c) {
    const uint64_t size = c < 0 ? 0 - uint64_t(int64_t(c)) : uint64_t(c);
    d.texDivisor = c;
    d.texReciprocal = ~uint64_t(0) / size + 1;
}

}  // namespace

void UpdateTexColumn(DrawObj& d) {
    const int32_t c = CosTable[d.relAngle & AngleMask];
    uint64_t along;  // whole units along the wall, without their sign
    if (std::abs(c) > 5000) {
        // |depth - Z1| / |c|, the size of the truncated quotient.
        if (c != d.texDivisor) SetTexDivisor(d, c);
        const int64_t n = int64_t(d.depth) - d.Z1;
        const uint64_t size = n < 0 ? uint64_t(-n) : uint64_t(n);
        along = static_cast<uint64_t>((static_cast<unsigned __int128>(size) * d.texReciprocal) >> 64);
    } else {
        const int64_t a = (((int64_t(d.depth) * (d.column - 160)) >> 8) - d.X1) >> 16;
        along = a < 0 ? uint64_t(-a) : uint64_t(a);
    }
    const uint32_t col = static_cast<uint32_t>(d.texBase) + static_cast<uint32_t>(along);
    d.texColumn = static_cast<int32_t>((d.flags & DrawFlag::Mirrored) ? 0u - col : col);
}

namespace {

// The floor and ceiling routines that begin by working out the part's rows
// in the column and return at once, touching nothing, when there are none.
// Entries that hand the column on to another picture, or refuse the picture
// as a floor, are not among them: they are always called.
[[gnu::noinline]] bool RareReturnsOnEmptySpan(TextureDrawEntry r) {
    using namespace Columns;
    return r == PolyFloorFlat || r == ScaledFloor || r == PolyFloorEdged || r == Sky;
}
inline bool ReturnsOnEmptySpan(TextureDrawEntry r) {
    using namespace Columns;
    // The picture floors of the three detail levels, one test each.
    if (r == ImageFloorTextured) return true;
    if (r == ImageFloorFlat) return true;
    if (r == ImageFloorEdged) return true;
    return RareReturnsOnEmptySpan(r);
}

// A floor or ceiling part of the column. About half of them come to no row
// of the column: a floor whose top edge lies at or below the lowest row
// still open (nearer floors and walls have filled the rows below it), a
// ceiling whose bottom edge lies above the highest one. Those calls are
// skipped here when the routine would return at once anyway; the test is a
// part of the routine's own, so it never skips a call that paints.
template <bool IsFloor>
inline void DrawSurface(const DrawPart& p, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    if (!p.picture) return;
    const bool empty = IsFloor ? int64_t(rowTo) <= int64_t(d.clipBottom) * 65536
                               : int64_t(rowFrom) > int64_t(d.clipTop) * 65536;
    if (empty && ReturnsOnEmptySpan(p.routine)) return;
    p.routine(*p.picture, d, value, rowFrom, rowTo);
}

template <uint32_t P>
void DrawPartsOf(DrawObj& d) {
    using namespace DrawFlag;
    if constexpr ((P & WallParts) != 0) {
        d.shadeLevel = d.depth >> DepthShift;
        d.shadeRow = ShadeMapRow(d.shadeLevel - d.light);
        d.depth8 = d.depth >> 8;
        if (!d.flatParts) UpdateTexColumn(d);
    }
    DrawingSurfacePart = true;
    if constexpr ((P & Floor) != 0)
        DrawSurface<true>(d.floor, d, d.floorHeight, IntToFixed(ViewWindow.bottom - 2),
                    (P & Lower) ? d.rows[LowerBottom] : d.rows[MiddleBottom]);
    if constexpr ((P & Ceiling) != 0)
        DrawSurface<false>(d.ceiling, d, d.ceilingHeight, (P & Upper) ? d.rows[UpperTop] : d.rows[MiddleTop],
                    IntToFixed(ViewWindow.top + 2));
    DrawingSurfacePart = false;
    if constexpr ((P & Middle) != 0)
        if (d.middle.picture) d.middle.routine(*d.middle.picture, d, d.middle.offset, d.rows[MiddleBottom], d.rows[MiddleTop]);
    if constexpr ((P & Lower) != 0)
        if (d.lower.picture) d.lower.routine(*d.lower.picture, d, d.lower.offset, d.rows[LowerBottom], d.rows[MiddleBottom]);
    if constexpr ((P & Upper) != 0)
        if (d.upper.picture) d.upper.routine(*d.upper.picture, d, d.upper.offset, d.rows[MiddleTop], d.rows[UpperTop]);
}

template <size_t... I>
constexpr std::array<DrawPartsFn, 32> MakeTable(std::index_sequence<I...>) {
    return {&DrawPartsOf<uint32_t(I)>...};
}

constexpr std::array<DrawPartsFn, 32> PartRoutines = MakeTable(std::make_index_sequence<32>{});

}  // namespace

DrawPartsFn PartRoutine(uint32_t flags) { return PartRoutines[flags & DrawFlag::Parts]; }
