// Sprite columns: upright pictures, colour 0 transparent, no wrapping.
#include "engine/pictures/sprite.h"
#include "engine/render/colrows.h"
#include "engine/render/columns.h"

namespace Columns {
namespace {

// Column texColumn (counted from the right edge when mirrored), spriteScale
// sprite rows per screen row from the sprite's bottom edge. Columns outside
// the sprite draw nothing and the rows stop at its top, whatever the scale.
template <bool Shade>
void SpriteColumn(const Sprite& sp, DrawObj& d, int32_t rowFrom, int32_t rowTo) {
    RowSpan s;
    if (!sp.pixels || sp.width <= 0 || sp.height <= 0 || !ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    const int32_t c = (d.flags & DrawFlag::Mirrored) ? sp.width - 1 + d.texColumn : d.texColumn;
    if (c < 0 || c >= sp.width) return;
    const uint8_t* column = sp.pixels.get() + static_cast<size_t>(c) * static_cast<size_t>(sp.height);
    const int64_t step = d.spriteScale;
    int64_t v = static_cast<int64_t>(s.r0 - s.first) * step;
    const int64_t end = static_cast<int64_t>(sp.height) << 16;
    const uint8_t* shade = d.shadeRow ? d.shadeRow : ShadeMapRow(0);
    uint8_t* p = Pixel(d.column, s.r0);
    // The sprite rows met step evenly from the first row to the last: when
    // both lie in the sprite, every row between does, and the loop needs no
    // test of its own.
    const int64_t last = v + static_cast<int64_t>(s.r1 - s.r0) * step;
    if (v >= 0 && v < end && last >= 0 && last < end) {
        for (int32_t n = s.r1 - s.r0 + 1; n > 0; --n, p += FrameWidth, v += step) {
            const uint8_t t = column[v >> 16];
            if (t) *p = Shade ? shade[t] : t;
        }
        return;
    }
    for (int32_t r = s.r0; r <= s.r1 && v >= 0 && v < end; ++r, p += FrameWidth, v += step) {
        const uint8_t t = column[v >> 16];
        if (t) *p = Shade ? shade[t] : t;
    }
}

}  // namespace

void SpriteShaded(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    SpriteColumn<true>(static_cast<const Sprite&>(t), d, rowFrom, rowTo);
}

void SpriteUnshaded(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    SpriteColumn<false>(static_cast<const Sprite&>(t), d, rowFrom, rowTo);
}

}  // namespace Columns
