// A rectangle of signed 32-bit sides, stored as a small self-framed record
// (the BSP nodes' bounding boxes).
#pragma once

#include <cstdint>

#include "foundation/stream.h"

struct Rect {
    // Self-framed record "Rect", version 0.
    static StreamableClass Class;

    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const Rect&) const = default;
};

// Reads a Rect record: the id must be Rect's (XStrmObj reason 2), then the
// version (not used) and left, top, right, bottom as s16. All or nothing.
ibstream& operator>>(ibstream& is, Rect& r);
// Writes Rect's id, version 0 and the four sides as s16; a side that does not
// fit 16 bits raises XStrmObj instead of writing a wrong value.
obstream& operator<<(obstream& os, const Rect& r);
