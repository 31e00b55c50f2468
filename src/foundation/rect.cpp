/*
 * Reads and writes a rectangle as a framed record of four 16-bit sides, checking all of them
 * before any output.
 */
#include "foundation/rect.h"

StreamableClass Rect::Class("Rect", nullptr, 0);

ibstream& operator>>(ibstream& is, Rect& r) {
    ReadFrame(is, Rect::Class);
    ibstream::Reading g(is, "Rect");
    // The sides collect in a temporary, because a record that ends early throws before r is
    // assigned.
    Rect t;
    t.left = is.ReadS16();
    t.top = is.ReadS16();
    t.right = is.ReadS16();
    t.bottom = is.ReadS16();
    r = t;
    return is;
}

obstream& operator<<(obstream& os, const Rect& r) {
    // Check every side before the first byte goes out.
    for (int32_t v : {r.left, r.top, r.right, r.bottom})
        if (v < -32768 || v > 32767) os.WriteS16Checked(v, "Rect");
    WriteFrame(os, Rect::Class);
    os.WriteS16(static_cast<int16_t>(r.left));
    os.WriteS16(static_cast<int16_t>(r.top));
    os.WriteS16(static_cast<int16_t>(r.right));
    os.WriteS16(static_cast<int16_t>(r.bottom));
    return os;
}
