// Settings and per-frame values shared by the renderer's stages and the
// pictures' column routines.
#pragma once

#include <cstdint>

#include "engine/game/display.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"

class Room;

// A wide product or quotient held to the 32-bit range instead of wrapping.
template <typename Wide>
constexpr int32_t Saturate32(Wide v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The column being swept, less 160 (published by the column sweep).
extern int32_t CurrentColumnOffset;

// The steepest look up or down the renderer draws: tan(67.5 degrees) keeps
// the horizon within a few frame heights and far from the tangent table's
// infinite entries.
inline constexpr int32_t MaxViewPitch = 192;

// The tangent of the clamped pitch and the horizon's shift of the centre row
// it gives, 16.16 rows. Inline: every floor and ceiling column asks.
inline int32_t ViewPitchTan() {
    int32_t p = TheCamera.pitch;
    // The player keeps the pitch as a signed angle; one that went round is
    // folded back into -512..511 first.
    p = ((p + 512) & AngleMask) - 512;
    if (p > MaxViewPitch) p = MaxViewPitch;
    if (p < -MaxViewPitch) p = -MaxViewPitch;
    return TanTable[p & AngleMask];
}
inline int32_t HorizonOffset() { return ViewPitchTan() * 256; }

// The sky's offsets for the frame: whole columns (a full turn is 1800) and
// whole rows.
inline int32_t SkyOffset() { return TheCamera.skyOffset; }
inline int32_t SkyRowOffset() { return TheCamera.skyPitch; }

// Floor-row cache: one entry per frame row. Floors and ceilings are painted
// in blocks of 16 columns (aligned on column 160); the entry remembers which
// room's surface painted which block of its row, and the depth and shade
// level of the relative height it was computed for, so that the depth
// division is done once per row and surface and not once per pixel.
struct FloorRowEntry {
    static constexpr int32_t NoBlock = INT32_MIN;
    static constexpr int32_t NoHeight = 0x7FFFFFFF;

    const Room* room = nullptr;  // the surface that last painted `block`; none
    int32_t block = NoBlock;     // that block's first column less 160
    int32_t relHeight = NoHeight;  // surface height less eye height (16.16)
    int32_t horizon = 0;         // the horizon offset relHeight's depth is for
    int32_t depth = 0;           // 16.16 depth of the row for relHeight
};

extern FloorRowEntry FloorRowCache[FrameHeight];

// Runs of consecutive rows whose cache entries are known to name one
// surface (room, block, relative height and horizon), so that a column can
// pass over the rows its surface painted from the block's start without
// looking at each entry. A run claims no more than the entries hold: every
// change of entries takes its rows out of the other runs.
struct FloorRowRun {
    const Room* room = nullptr;
    int32_t block = FloorRowEntry::NoBlock;
    int32_t relHeight = FloorRowEntry::NoHeight;
    int32_t horizon = 0;
    int32_t lo = 0, hi = -1;  // the rows; none when lo > hi

    // Takes rows a..b out of the run, keeping the longer part left. Written
    // as selections, not branches: which runs a column's rows meet differs
    // from column to column.
    void Remove(int32_t a, int32_t b) {
        const bool meets = b >= lo && a <= hi;
        const bool keepLow = a - lo >= hi - b;
        const int32_t newHi = meets && keepLow ? a - 1 : hi;
        const int32_t newLo = meets && !keepLow ? b + 1 : lo;
        hi = newHi;
        lo = newLo;
    }
};
inline constexpr int FloorRowRunCount = 8;
extern FloorRowRun FloorRowRuns[FloorRowRunCount];

// Empties the rows bottom..top (clamped to the frame).
void ClearFloorRows(int32_t bottom, int32_t top);
// Marks rows bottom..top (inside the frame) as painted by no surface: a flat
// wall or the sky covered them.
inline void ForgetFloorRows(int32_t bottom, int32_t top) {
    for (FloorRowRun& run : FloorRowRuns) run.Remove(bottom, top);
    for (int32_t r = bottom; r <= top; ++r) {
        FloorRowCache[r].room = nullptr;
        FloorRowCache[r].block = FloorRowEntry::NoBlock;
    }
}
