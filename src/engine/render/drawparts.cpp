// The part routines: what one draw record paints in the current column.
#include <array>
#include <cstdlib>

#include "engine/render/drawtable.h"
#include "engine/render/rendervars.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"
#include "foundation/palette.h"

void UpdateTexColumn(DrawObj& d) {
    const int32_t c = CosTable[d.relAngle & AngleMask];
    int64_t along;
    if (std::abs(c) > 5000) {
        along = (int64_t(d.depth) - d.Z1) / c;  // whole units along the wall
    } else {
        along = (((int64_t(d.depth) * (d.column - 160)) >> 8) - d.X1) >> 16;
    }
    const int64_t t = int64_t(d.texBase) + (along < 0 ? -along : along);
    const int32_t col = static_cast<int32_t>(static_cast<uint32_t>(t));
    d.texColumn = (d.flags & DrawFlag::Mirrored) ? static_cast<int32_t>(0u - static_cast<uint32_t>(col)) : col;
}

namespace {

template <uint32_t P>
void DrawPartsOf(DrawObj& d) {
    using namespace DrawFlag;
    if constexpr ((P & WallParts) != 0) {
        d.shadeLevel = d.depth >> DepthShift;
        d.shadeRow = ShadeMapRow(d.shadeLevel - d.light);
        d.depth8 = d.depth >> 8;
        UpdateTexColumn(d);
    }
    DrawingSurfacePart = true;
    if constexpr ((P & Floor) != 0)
        if (d.floor.picture) d.floor.routine(*d.floor.picture, d, d.floorHeight, IntToFixed(ViewWindow.bottom - 2),
                        (P & Lower) ? d.rows[LowerBottom] : d.rows[MiddleBottom]);
    if constexpr ((P & Ceiling) != 0)
        if (d.ceiling.picture) d.ceiling.routine(*d.ceiling.picture, d, d.ceilingHeight,
                          (P & Upper) ? d.rows[UpperTop] : d.rows[MiddleTop], IntToFixed(ViewWindow.top + 2));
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
