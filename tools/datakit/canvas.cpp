/*
 * Draws clipped shapes into a column-by-column array of colour indices and copies the result into
 * the picture classes. Box cuts its ranges to the surface and the other shapes go through Set or
 * Box, so a shape may hang over an edge. Later shapes overwrite earlier ones, so call order
 * decides what shows.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "foundation/except.h"

namespace datakit {

void Canvas::Box(int x0, int y0, int w, int h, uint8_t c) {
    for (int x = std::max(x0, 0); x < std::min(x0 + w, w_); ++x)
        for (int y = std::max(y0, 0); y < std::min(y0 + h, h_); ++y) px_[size_t(x) * size_t(h_) + size_t(y)] = c;
}

// The strips overlap at the corners and the last one drawn wins: the left edge takes the top left
// corner, the right edge both right corners.
void Canvas::Bevel(int x0, int y0, int w, int h, Ramp r, int level) {
    Box(x0, y0, w, h, C(r, level));
    Box(x0, y0 + h - 1, w, 1, C(r, level - 3));
    Box(x0, y0, 1, h, C(r, level - 2));
    Box(x0, y0, w, 1, C(r, level + 4));
    Box(x0 + w - 1, y0, 1, h, C(r, level + 3));
}

void Canvas::Ball(int cx, int cy, int rad, Ramp r, int lightest) {
    const int hx = cx - rad / 3, hy = cy + rad / 3;
    for (int x = cx - rad; x <= cx + rad; ++x)
        for (int y = cy - rad; y <= cy + rad; ++y) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > rad * rad) continue;
            const int lx = x - hx, ly = y - hy;
            int d2 = lx * lx + ly * ly;
            // Shade grows with squared distance from the highlight. With rad 11 and lightest 1,
            // the pixel 8 right of and 7 below the centre gets 1 + 221 * 14 / 485 = 7. The + 1
            // keeps rad 0 from dividing by zero.
            int level = lightest + (d2 * 14) / (4 * rad * rad + 1);
            Set(x, y, C(r, level));
        }
}

void Canvas::Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int x = cx - rx; x <= cx + rx; ++x)
        for (int y = cy - ry; y <= cy + ry; ++y) {
            const long dx = x - cx, dy = y - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry) Set(x, y, c);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    // Stepping along the longer axis leaves no gaps; n is 0 for a single point.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        const int x = n ? x0 + ((x1 - x0) * i * 2 + n) / (2 * n) : x0;
        const int y = n ? y0 + ((y1 - y0) * i * 2 + n) / (2 * n) : y0;
        Set(x, y, c);
    }
}

void Canvas::To(Image& img) const {
    // The copy below has no bounds of its own, so the sizes must match first.
    WR_ASSERT(img.Width() == w_ && img.Height() == h_, "DATAKIT\\CANVAS", 57);
    std::copy(px_.begin(), px_.end(), img.Pixels());
}

void Canvas::To(Sprite& spr) const {
    WR_ASSERT(spr.width == w_ && spr.height == h_, "DATAKIT\\CANVAS", 62);
    std::copy(px_.begin(), px_.end(), spr.pixels.get());
}

std::unique_ptr<Sprite> Canvas::MakeSprite() const {
    auto s = std::make_unique<Sprite>(w_, h_);
    To(*s);
    return s;
}

void SavePicture(const Output& out, const std::string& name, StreamableObject& pic) {
    obstream os;
    os << pic;
    out.Save(std::string(TexturesDir) + name, os);
}

}  // namespace datakit
