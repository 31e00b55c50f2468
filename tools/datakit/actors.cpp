// The actors' sprites: each a 3-D sequence of five views (front, three
// between, back; the other side is drawn mirrored) of one or two frames.
// View 2 shows the actor's side with its front to the right.
#include <string>

#include "canvas.h"

namespace datakit {

namespace {

// How much of an actor's length shows from each view, in percent.
constexpr int Length[5] = {0, 70, 100, 70, 0};

Canvas Turret(int v, int) {
    Canvas c(48, 40);
    const int barrel = 20 * Length[v] / 100;
    // Behind the dome from the back half, in front of it from the front half.
    if (v >= 3) c.Box(24, 17, barrel, 4, C(Steel, 4));
    c.Bevel(6, 0, 36, 10, Metal, 7);
    c.Box(10, 10, 28, 3, C(Metal, 10));
    c.Ball(24, 20, 11, Metal, 1);
    if (v <= 2) c.Box(24, 17, barrel + 1, 4, C(Steel, 3));
    if (v == 0) {
        c.Ball(24, 19, 3, Steel, 0);
        c.Set(24, 19, Black);
    }
    if (v <= 1) c.Box(16 + v * 6, 26, 3, 2, HotRed);
    return c;
}

Canvas Robot(int v, int f) {
    Canvas c(40, 64);
    // Legs step in turn.
    const int a = f == 0 ? 26 : 22, b = f == 0 ? 22 : 26;
    c.Bevel(11, 0, 7, a, Steel, 5);
    c.Bevel(22, 0, 7, b, Steel, 6);
    c.Bevel(8, 24, 24, 24, Metal, 5);
    if (v >= 3) c.Bevel(12, 28, 16, 16, Metal, 9);  // the back pack
    c.Ball(20, 54, 7, Grey, 2);
    // Eyes look toward the viewer in the front views, to the right from the
    // side.
    if (v == 0) {
        c.Box(16, 54, 3, 2, HotRed);
        c.Box(22, 54, 3, 2, HotRed);
    } else if (v <= 2) {
        c.Box(20 + v * 2, 54, 3, 2, HotRed);
    }
    // The gun arm.
    const int gun = 14 * Length[v] / 100;
    if (v <= 2) c.Box(28, 36, 4 + gun, 4, C(Steel, 3));
    c.Bevel(30, 30, 5, 14, Metal, 4);
    return c;
}

Canvas Flyer(int v, int f, Ramp body, Ramp trim) {
    Canvas c(64, 32);
    static constexpr int Body[5] = {20, 44, 56, 44, 20};
    static constexpr int Span[5] = {64, 50, 18, 50, 64};
    const int bw = Body[v], sw = Span[v];
    c.Box(32 - sw / 2, 13, sw, 4, C(trim, 7));
    c.Box(32 - sw / 2, 12, 3, 6, C(trim, 4));
    c.Box(32 + sw / 2 - 3, 12, 3, 6, C(trim, 4));
    c.Ellipse(32, 15, bw / 2, 7, C(body, 6));
    c.Ellipse(32, 17, bw / 2 - 2, 3, C(body, 3));
    // The cockpit toward the front, the engines glowing at the back.
    if (v <= 2) c.Ellipse(32 + bw / 2 * Length[v] / 140, 20, 5, 3, C(Cyan, 2));
    if (v >= 2) c.Ball(32 - bw / 2 * Length[v] / 110, 15, 3 + f, Fire, f);
    return c;
}

Canvas HoverDisc(int v, int f) {
    Canvas c(48, 32);
    for (int k = 0; k < 3; ++k) c.Ball(10 + k * 14, 7, 3, (k + f) % 2 ? Fire : Cyan, 1);
    c.Ellipse(24, 12, 23, 6, C(Moss, 7));
    c.Ellipse(24, 13, 20, 3, C(Moss, 4));
    c.Ball(24, 20, 8, Moss, 1);
    if (v <= 1) c.Box(22 + v * 5, 20, 4, 2, HotGreen);
    return c;
}

Canvas MineDisc(int, int f) {
    Canvas c(24, 12);
    c.Ellipse(12, 4, 11, 4, C(Grey, 9));
    c.Ellipse(12, 5, 9, 2, C(Grey, 6));
    for (int k = 0; k < 4; ++k) c.Box(3 + k * 5, 7, 2, 2, C(Steel, 4));
    c.Ball(12, 8, 2, f == 0 ? Red : Steel, f == 0 ? 0 : 6);
    return c;
}

Canvas Bullseye(int v, int) {
    Canvas c(32, 56);
    c.Bevel(14, 0, 4, 28, Brown, 5);
    static constexpr int Across[5] = {14, 10, 2, 10, 14};
    const int rx = Across[v];
    if (v == 4) {
        c.Ellipse(16, 40, rx, 14, C(Brown, 6));
        return c;
    }
    for (int ring = 0; ring < 4; ++ring) {
        const int r = 14 - ring * 4;
        c.Ellipse(16, 40, rx * r / 14 + (rx > 2 ? 0 : 1), r, ring % 2 ? White : C(Red, 2));
    }
    return c;
}

}  // namespace

void WriteActorPictures(const Output& out) {
    const std::string o = "objects\\";
    SaveSprite3D(out, o + "cannon.anm", o + "cannon", 1, Turret);
    SaveSprite3D(out, o + "walker.anm", o + "walker", 2, Robot);
    SaveSprite3D(out, o + "ship.anm", o + "ship", 2, [](int v, int f) { return Flyer(v, f, Metal, Grey); });
    SaveSprite3D(out, o + "hover.anm", o + "hover", 2, HoverDisc);
    SaveSprite3D(out, o + "mine.anm", o + "mine", 2, MineDisc);
    SaveSprite3D(out, o + "target.anm", o + "target", 1, Bullseye);
    SaveSprite3D(out, o + "pship.anm", o + "pship", 1, [](int v, int f) { return Flyer(v, f, Sky, Cyan); });
}

}  // namespace datakit
