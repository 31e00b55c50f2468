// The map window's drawing surface: a backing image that the map and the
// tools draw into at once, in map units through the view transform, and that
// the window copies to the screen when it paints.
//
// No antialiasing and cosmetic 1-pixel pens, so that a figure drawn twice in
// invert mode (NOT of the destination) leaves the image exactly as it was.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>

#include "editcore/viewxform.h"
#include "engine/objects/mapdraw.h"

class MapCanvas : public MapDraw {
public:
    explicit MapCanvas(ViewTransform& view) : view_(view) {}
    ~MapCanvas() override { Finish(); }

    // A new white image of the client size (what was drawn is gone).
    void Resize(int width, int height);
    // Fills the image white.
    void Erase();
    // Ends the painter so the image may be read or copied.
    void Finish();
    const QImage& Image() {
        Finish();
        return image_;
    }

    int Zoom() const override { return view_.Zoom(); }
    MapPen Pen() const override { return pen_; }
    void SetPen(const MapPen& pen) override;
    MapDrawMode Mode() const override { return mode_; }
    void SetMode(MapDrawMode mode) override;
    void Line(int x1, int z1, int x2, int z2) override;
    void Rectangle(int x1, int z1, int x2, int z2) override;
    void Dot(int x, int z, MapColour colour) override;
    // The grid's dots, set straight into the image.
    void Grid(const GridDots& grid);

private:
    QPainter& Painter();
    void ApplyPen();

    ViewTransform& view_;
    QImage image_{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QPainter> painter_;
    MapPen pen_;
    MapDrawMode mode_ = MapDrawMode::Copy;
};
