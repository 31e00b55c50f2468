// A small drawing surface for the generated pictures: colour indices with y
// counting upward (as the pictures store their columns), shapes clipped to
// the surface, and copying into the picture classes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colours.h"
#include "datakit.h"

class Image;
class Sprite;

namespace datakit {

// The generator every picture draws its noise from: the same numbers on every
// run and every machine.
struct Rng {
    uint32_t s;
    int Next(int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % uint32_t(n));
    }
};

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), 0) {}
    int W() const { return w_; }
    int H() const { return h_; }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    uint8_t Get(int x, int y) const { return In(x, y) ? px_[size_t(x) * size_t(h_) + size_t(y)] : 0; }
    void Set(int x, int y, uint8_t c) {
        if (In(x, y)) px_[size_t(x) * size_t(h_) + size_t(y)] = c;
    }
    void Fill(uint8_t c) { px_.assign(px_.size(), c); }
    // x0 <= x < x0 + w, y0 <= y < y0 + h.
    void Box(int x0, int y0, int w, int h, uint8_t c);
    // A box lit from the top left: level at the middle, lighter top and left
    // edges, darker bottom and right edges.
    void Bevel(int x0, int y0, int w, int h, Ramp r, int level);
    // A ball of radius rad lit from the upper left.
    void Ball(int cx, int cy, int rad, Ramp r, int lightest = 0);
    // An ellipse filled with one colour.
    void Ellipse(int cx, int cy, int rx, int ry, uint8_t c);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    // Copies the pixels (the sizes must agree).
    void To(Image& img) const;
    void To(Sprite& spr) const;
    std::unique_ptr<Sprite> MakeSprite() const;

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// Writes a picture under the textures directory.
void SavePicture(const Output& out, const std::string& name, StreamableObject& pic);

// The second half of the pictures: floors, ceilings, see-through walls, the
// sky, wall sequences, decorations, pick-ups, projectiles, explosions and
// debris.
void WriteGamePictures(const Output& out);

// A 3-D sequence of n frames under seqName, its frames "<stem><view><frame>.spt"
// drawn by draw (view 0..4, frame).
void SaveSprite3D(const Output& out, const std::string& seqName, const std::string& stem, int n,
                  const std::function<Canvas(int view, int frame)>& draw);

// The actors' sprites.
void WriteActorPictures(const Output& out);

// The start-up logo: a 480 x 320 8-bit BMP in the game colours.
void WriteLogo(const Output& out);
std::vector<uint8_t> Bmp8(const Canvas& c, const uint8_t* colours);

}  // namespace datakit
