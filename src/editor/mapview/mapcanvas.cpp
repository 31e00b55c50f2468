/*
 * Draws map figures into a backing image through a painter that is opened by the first figure and
 * stays open until the image itself must be touched. The pen and the mode are kept in the canvas,
 * so a painter opened later starts with both. Resizing, erasing, reading and setting grid dots end
 * the painter first, and the next figure opens a new one.
 */
#include "editor/mapview/mapcanvas.h"

#include <QPen>

namespace {
QColor ToQColor(MapColour c) { return QColor(c.r, c.g, c.b); }
}  // namespace

void MapCanvas::Resize(int width, int height) {
    Finish();
    // A QImage with a zero side is null and cannot be painted on, so each side is at least one
    // pixel.
    image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void MapCanvas::Erase() {
    Finish();
    image_.fill(Qt::white);
}

void MapCanvas::Finish() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

QPainter& MapCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setBrush(Qt::NoBrush);
        ApplyPen();
        painter_->setCompositionMode(mode_ == MapDrawMode::Invert ? QPainter::RasterOp_NotDestination
                                                                  : QPainter::CompositionMode_SourceOver);
    }
    return *painter_;
}

void MapCanvas::ApplyPen() {
    QPen pen(ToQColor(pen_.colour));
    pen.setWidth(0);  // cosmetic: one pixel whatever the transform
    pen.setCosmetic(true);
    painter_->setPen(pen);
}

void MapCanvas::SetPen(const MapPen& pen) {
    pen_ = pen;
    if (painter_) ApplyPen();
}

void MapCanvas::SetMode(MapDrawMode mode) {
    mode_ = mode;
    if (painter_)
        painter_->setCompositionMode(mode == MapDrawMode::Invert ? QPainter::RasterOp_NotDestination
                                                                 : QPainter::CompositionMode_SourceOver);
}

void MapCanvas::Line(int x1, int z1, int x2, int z2) {
    int ax, ay, bx, by;
    view_.ToDevice(x1, z1, ax, ay);
    view_.ToDevice(x2, z2, bx, by);
    Painter().drawLine(ax, ay, bx, by);
}

void MapCanvas::Rectangle(int x1, int z1, int x2, int z2) {
    int ax, ay, bx, by;
    view_.ToDevice(x1, z1, ax, ay);
    view_.ToDevice(x2, z2, bx, by);
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    // The outline covers ax..bx-1 by ay..by-1, as a hollow rectangle does.
    if (bx - ax <= 1 || by - ay <= 1) {
        Painter().drawLine(ax, ay, std::max(ax, bx - 1), std::max(ay, by - 1));
        return;
    }
    // With a one-pixel pen drawRect covers one pixel more than the width it is given: corners 10
    // and 20 pass 9 and cover 10 to 19.
    Painter().drawRect(ax, ay, bx - ax - 1, by - ay - 1);
}

void MapCanvas::Dot(int x, int z, MapColour colour) {
    int dx, dy;
    view_.ToDevice(x, z, dx, dy);
    if (dx < 0 || dy < 0 || dx >= image_.width() || dy >= image_.height()) return;
    QPainter& p = Painter();
    const QPen old = p.pen();
    const QPainter::CompositionMode oldMode = p.compositionMode();
    // A dot shows its own colour even in invert mode; the caller's pen and mode are put back
    // afterwards.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(ToQColor(colour), 0));
    p.drawPoint(dx, dy);
    p.setPen(old);
    p.setCompositionMode(oldMode);
}

void MapCanvas::Grid(const GridDots& g) {
    if (!g.shown || g.spacing <= 0) return;
    Finish();
    const QRgb rgb = ToQColor(g.colour).rgb();
    // The 64-bit counters can step past the far edge without wrapping. Dots count from the near
    // edge: half-width 100 and spacing 64 give offsets -100, -36, 28 and 92.
    for (int64_t j = -int64_t(g.hz); j <= g.hz; j += g.spacing)
        for (int64_t i = -int64_t(g.hx); i <= g.hx; i += g.spacing) {
            int dx, dy;
            view_.ToDevice(int32_t(g.cx + i), int32_t(g.cz + j), dx, dy);
            if (dx >= 0 && dy >= 0 && dx < image_.width() && dy < image_.height()) image_.setPixel(dx, dy, rgb);
        }
}
