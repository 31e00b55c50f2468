// The row range every column routine starts from (internal to the column
// routines).
#pragma once

#include <cstdint>

#include "engine/render/drawobj.h"
#include "foundation/frame.h"
#include "foundation/palette.h"

namespace Columns {

// Rows r0..r1 of a part from rowFrom to rowTo (16.16): the first row at or
// above the bottom edge up to the last row below the top edge, clipped to the
// record's open rows and to the frame. False when nothing is left.
struct RowSpan {
    int32_t first = 0;   // ceil(rowFrom), before clipping
    int32_t r0 = 0, r1 = 0;
    bool Make(const DrawObj& d, int32_t rowFrom, int32_t rowTo) {
        first = static_cast<int32_t>((static_cast<int64_t>(rowFrom) + 0xFFFF) >> 16);
        r0 = first;
        r1 = static_cast<int32_t>((static_cast<int64_t>(rowTo) - 1) >> 16);
        const int32_t top = d.clipTop < FrameHeight - 1 ? d.clipTop : FrameHeight - 1;
        const int32_t bottom = d.clipBottom > 0 ? d.clipBottom : 0;
        // One test for the three ways to miss (each is common in some column).
        if ((r1 < r0) | (r0 > top) | (r1 < bottom)) return false;
        if (r0 < bottom) r0 = bottom;
        if (r1 > top) r1 = top;
        return r0 <= r1;
    }
};

// The frame pixel of column x and row r.
inline uint8_t* Pixel(int32_t x, int32_t r) { return FrameBuffer + static_cast<size_t>(r) * FrameWidth + x; }

// Whether the record's column lies inside the frame.
inline bool ColumnInFrame(const DrawObj& d) { return static_cast<uint32_t>(d.column) < uint32_t(FrameWidth); }

// The edge colour of a picture: shade row 8 (or the darkest present) at the
// given colour, whatever the depth and the light.
inline uint8_t EdgeColour(uint8_t colour) { return ShadeMapRow(8)[colour]; }

}  // namespace Columns
