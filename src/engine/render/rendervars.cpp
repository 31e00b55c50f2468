#include "engine/render/rendervars.h"

#include "foundation/fixed.h"

int32_t Detail = 0;
int32_t DepthShift = 23;
int32_t CurrentColumnOffset = 0;

FloorRowEntry FloorRowCache[FrameHeight];

namespace {
// The steepest look up or down the renderer draws: tan(67.5 degrees) keeps
// the horizon within a few frame heights and far from the tangent table's
// infinite entries.
constexpr int32_t MaxViewPitch = 192;
}  // namespace

int32_t ViewPitchTan() {
    int32_t p = TheCamera.pitch;
    // The player keeps the pitch as a signed angle; one that went round is
    // folded back into -512..511 first.
    p = ((p + 512) & AngleMask) - 512;
    if (p > MaxViewPitch) p = MaxViewPitch;
    if (p < -MaxViewPitch) p = -MaxViewPitch;
    return TanTable[p & AngleMask];
}

int32_t HorizonOffset() { return ViewPitchTan() * 256; }

void ClearFloorRows(int32_t bottom, int32_t top) {
    if (bottom < 0) bottom = 0;
    if (top > FrameHeight - 1) top = FrameHeight - 1;
    for (int32_t r = bottom; r <= top; ++r) FloorRowCache[r] = FloorRowEntry{};
}
