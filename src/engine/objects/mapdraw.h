// The drawing surface of the editor's 2-D map view, as the map objects see it.
//
// Objects draw in map coordinates (whole map units, x to the right, z upward);
// the surface maps them to pixels by its zoom exponent n (2^n pixels per unit,
// n in -10..10). The pen is solid; rectangles are outlines (the map view keeps
// a hollow brush). The raster mode is either plain copy or invert, which the
// drag shapes use for their rubber bands (drawing twice restores the screen).
//
// The map window implements this on its widget; RecordingMapDraw records every
// call for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapColour {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const MapColour&, const MapColour&) = default;
};

inline constexpr MapColour MapBlack{0, 0, 0};
inline constexpr MapColour MapRed{255, 0, 0};
inline constexpr MapColour MapGreen{0, 255, 0};
inline constexpr MapColour MapBlue{0, 0, 255};
inline constexpr MapColour MapGray{128, 128, 128};
inline constexpr MapColour MapMagenta{255, 0, 255};

struct MapPen {
    MapColour colour = MapBlack;
    int width = 1;
    friend bool operator==(const MapPen&, const MapPen&) = default;
};

enum class MapDrawMode : uint8_t { Copy, Invert };

class MapDraw {
public:
    virtual ~MapDraw() = default;

    // The zoom exponent: 2^Zoom() pixels per map unit.
    virtual int Zoom() const = 0;

    virtual MapPen Pen() const = 0;
    virtual void SetPen(const MapPen& pen) = 0;
    virtual MapDrawMode Mode() const = 0;
    virtual void SetMode(MapDrawMode mode) = 0;

    // A line from (x1, z1) to (x2, z2), both ends in map units.
    virtual void Line(int x1, int z1, int x2, int z2) = 0;
    // The outline of the rectangle with corners (x1, z1) and (x2, z2).
    virtual void Rectangle(int x1, int z1, int x2, int z2) = 0;
    // One pixel at a map point, in the given colour.
    virtual void Dot(int x, int z, MapColour colour) = 0;
};

// Selects a pen for the life of the guard and puts the previous one back.
class MapPenGuard {
public:
    MapPenGuard(MapDraw& dc, const MapPen& pen) : dc_(dc), old_(dc.Pen()) { dc_.SetPen(pen); }
    ~MapPenGuard() { dc_.SetPen(old_); }
    MapPenGuard(const MapPenGuard&) = delete;
    MapPenGuard& operator=(const MapPenGuard&) = delete;

private:
    MapDraw& dc_;
    MapPen old_;
};

// Records what is drawn, with the pen and mode in force at each call.
class RecordingMapDraw : public MapDraw {
public:
    enum class Kind : uint8_t { Line, Rectangle, Dot };
    struct Op {
        Kind kind;
        int x1, z1, x2, z2;
        MapPen pen;
        MapDrawMode mode;
        friend bool operator==(const Op&, const Op&) = default;
    };

    explicit RecordingMapDraw(int zoom = 0) : zoom_(zoom) {}

    int Zoom() const override { return zoom_; }
    void SetZoom(int zoom) { zoom_ = zoom; }
    MapPen Pen() const override { return pen_; }
    void SetPen(const MapPen& pen) override { pen_ = pen; }
    MapDrawMode Mode() const override { return mode_; }
    void SetMode(MapDrawMode mode) override { mode_ = mode; }

    void Line(int x1, int z1, int x2, int z2) override;
    void Rectangle(int x1, int z1, int x2, int z2) override;
    void Dot(int x, int z, MapColour colour) override;

    const std::vector<Op>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // One line of text per operation, for readable test failures.
    std::string Text() const;

private:
    int zoom_;
    MapPen pen_;
    MapDrawMode mode_ = MapDrawMode::Copy;
    std::vector<Op> ops_;
};
