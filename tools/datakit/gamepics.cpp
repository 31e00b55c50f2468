// The pictures levels are built from besides the walls: floors and ceilings,
// see-through walls, the sky, animated wall sequences, decorations, the
// pick-ups, the projectiles, the explosions and the debris. Every one is
// drawn from shapes and a fixed noise generator.
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/spriteseq.h"

namespace datakit {

namespace {

// Drawing functions each fill a new Canvas and return it by value; the save helpers turn it into
// an image or sprite and pass it to SavePicture under a file name. WriteGamePictures drives it all
// and holds the names, seeds and colours. A sequence takes two steps: its frames are saved as
// pictures of their own, then a sequence object that holds just their names, so both steps must
// use one name list. Noise generators are local and seeded from constants, so no drawing depends
// on which others ran before it. Row 0 is the bottom of a picture, and colour 0 is used to cut
// holes.
template <class Pic>
std::unique_ptr<Pic> ImageOf(const Canvas& c, uint8_t rep) {
    auto img = std::make_unique<Pic>(c.W(), c.H());
    c.To(*img);
    img->repColour = rep;
    return img;
}

// The image made by ImageOf is a temporary owned by a unique_ptr; it lives until the end of the
// full statement, which is long enough for SavePicture to read it.
void SaveImage(const Output& out, const std::string& name, const Canvas& c, uint8_t rep) {
    SavePicture(out, name, *ImageOf<Image>(c, rep));
}

// Unlike SaveImage this takes no representative colour; the canvas itself builds the sprite.
void SaveSprite(const Output& out, const std::string& name, const Canvas& c) {
    SavePicture(out, name, *c.MakeSprite());
}

// The frame names of a sequence: the character before the extension counts
// the frames, as the editor's animated texture dialog numbers them.
std::vector<std::string> FrameNames(const std::string& first, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        std::string s = first;
        // The digit sits five places from the end because the extension is a dot and three
        // letters. With "exp10.spt" and n = 6 the names run exp10 to exp15, as the 1 is part of
        // the stem. Starting from 0, n may be at most 10: one more would give a colon instead of a
        // digit. A name shorter than five characters would index outside the string.
        s[s.size() - 5] = char(s[s.size() - 5] + i);
        names.push_back(s);
    }
    return names;
}

// Stores the frames' names in the order given, not their pictures, so the caller has to save each
// frame under exactly these names as well.
template <class Seq>
void SaveSequence(const Output& out, const std::string& name, const std::vector<std::string>& frames) {
    Seq seq;
    for (const std::string& f : frames) seq.frameNames.Add(TxName(f));
    SavePicture(out, name, seq);
}

// ------------------------------------------------------------ floors, ceilings

Canvas Tiles(Ramp r, int tile, uint32_t variant) {
    Canvas c(64, 64);
    Rng g{variant};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // The tile size must not be zero. It should divide 64 into an even number of tiles, as
            // 16 and 8 do, so that both the grout and the two-tone checker carry on when the
            // picture repeats.
            const int tx = x / tile, ty = y / tile;
            const bool grout = x % tile == 0 || y % tile == 0;
            const int base = ((tx + ty) & 1) ? 4 : 6;
            c.Set(x, y, grout ? C(Grey, 11) : C(r, base + g.Next(2)));
        }
    return c;
}

Canvas FloorPlanks(uint32_t variant) {
    Canvas c(64, 64);
    Rng g{variant};
    for (int y = 0; y < 64; ++y) {
        // Each plank is 8 rows high and has one butt joint, moved 23 texels per plank so that
        // neighbouring joints do not line up. Plank 1 has offset 23 and its joint at x = 41, plank
        // 2 has offset 46 and its joint at x = 18.
        const int plank = y / 8, offset = (plank * 23) % 64;
        for (int x = 0; x < 64; ++x) {
            const bool seam = y % 8 == 0 || (x + offset) % 64 == 0;
            // The three terms make the grain drift sideways from row to row and start elsewhere on
            // each plank, which gives slanted flecks rather than columns.
            const int grain = ((x * 3 + plank * 5 + y % 8) % 13 == 0) ? 2 : 0;
            c.Set(x, y, seam ? C(Brown, 12) : C(Brown, 4 + plank % 3 + grain + g.Next(2)));
        }
    }
    return c;
}

// The level is the base of the noise and the spread its width; the sum has to stay within the
// ramp.
Canvas Speckle(Ramp r, int level, int spread, uint32_t variant) {
    Canvas c(64, 64);
    Rng g{variant};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) c.Set(x, y, C(r, level + g.Next(spread)));
    return c;
}

// A steel deck with a raised diamond pattern.
Canvas Deck() {
    Canvas c(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // The two diagonals are numbered by the sum and the difference of x and y. The
            // difference can be as low as -63, so 64 is added to keep the remainder positive;
            // being a multiple of 8 it does not move the pattern.
            const int u = (x + y) % 8, v = (x - y + 64) % 8;
            int level = 7;
            if (u == 0 && (x / 4) % 2 == 0) level = 3;
            if (v == 0 && (y / 4) % 2 == 0) level = 10;
            // Tested last so that the plate joints every 32 texels override both diagonals.
            if (x % 32 == 0 || y % 32 == 0) level = 13;
            c.Set(x, y, C(Metal, level));
        }
    return c;
}

Canvas Grass(uint32_t variant) {
    Canvas c(64, 64);
    Rng g{variant};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // One draw picks the kind of blade, a second its shade, so about a fifth of the texels
            // come from the Green ramp and the rest from Moss.
            const int n = g.Next(10);
            c.Set(x, y, n < 2 ? C(Green, 9 + g.Next(4)) : C(Moss, 5 + g.Next(4)));
        }
    return c;
}

// Ceiling panels with a lamp in every other panel.
Canvas CeilingPanels() {
    Canvas c(64, 64);
    c.Fill(C(Grey, 7));
    for (int px = 0; px < 2; ++px)
        for (int py = 0; py < 2; ++py) {
            // A 30 texel panel set 1 texel into its 32 texel cell leaves a 2 texel strip of the
            // fill between panels, also across the picture's edge. The lamp, 14 wide at offset 9,
            // is centred with 8 texels of panel on either side.
            c.Bevel(px * 32 + 1, py * 32 + 1, 30, 30, Grey, 6);
            if ((px + py) % 2 == 0) c.Bevel(px * 32 + 9, py * 32 + 9, 14, 14, Fire, 3);
        }
    return c;
}

Canvas Beams() {
    Canvas c(64, 64);
    Rng g{31};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Two beams per picture, each 10 rows high with its own level for the bottom and top
            // row; the 22 rows above each beam are plain ceiling.
            const int by = y % 32;
            if (by < 10)
                c.Set(x, y, C(Brown, (by == 0 ? 11 : by == 9 ? 2 : 6) + g.Next(2)));
            else
                c.Set(x, y, C(Grey, 9 + g.Next(2)));
        }
    return c;
}

// ------------------------------------------------------------ see-through walls

Canvas Grate() {
    Canvas c(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const int bx = x % 8;
            // Texels that neither a bar nor a rail touches are never set, which is what leaves the
            // openings. Bars are 3 wide with levels 2, 6 and 10 across, which makes them look
            // round.
            if (bx <= 2) c.Set(x, y, C(Metal, 2 + bx * 4));
            // Rails are drawn after the bars and cover them where they cross. The box below then
            // flattens the bottom rail, so just the one at rows 32 to 34 keeps its shading.
            if (y % 32 < 3) c.Set(x, y, C(Metal, 3 + (y % 32) * 3));
        }
    c.Box(0, 0, 64, 3, C(Metal, 9));
    return c;
}

Canvas Window() {
    Canvas c(64, 64);
    c.Bevel(0, 0, 64, 64, Brown, 6);
    // Clearing the inside to colour 0 leaves a frame 5 texels wide on all sides. It must come
    // before the two glazing bars, or it would wipe them out.
    c.Box(5, 5, 54, 54, 0);
    c.Box(30, 5, 4, 54, C(Brown, 5));
    c.Box(5, 30, 54, 4, C(Brown, 5));
    for (int i = 0; i < 4; ++i) c.Line(10 + i, 52 - i, 14 + i, 48 - i, PaleBlue);
    return c;
}

Canvas Fence() {
    Canvas c(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            if ((x + y) % 12 == 0 || (x - y + 96) % 12 == 0) c.Set(x, y, C(Grey, 4 + (y % 6 == 0 ? 4 : 0)));
    c.Box(0, 0, 3, 64, C(Grey, 8));
    c.Box(61, 0, 3, 64, C(Grey, 8));
    c.Box(0, 61, 64, 3, C(Grey, 5));
    return c;
}

// ------------------------------------------------------------ sky

// A dusk sky over mountains, 512 texels round so that it wraps without a
// seam. Row 0 is the horizon.
Canvas SkyPanorama() {
    Canvas c(512, 128);
    Rng g{41};
    for (int x = 0; x < 512; ++x)
        for (int y = 0; y < 128; ++y) c.Set(x, y, C(Sky, 2 + (y * 12) / 128));
    // Clouds: soft bands that repeat every 512 columns.
    for (int k = 0; k < 14; ++k) {
        const int cx = g.Next(512), cy = 50 + g.Next(64), rx = 20 + g.Next(30), ry = 3 + g.Next(5);
        for (int dx = -rx; dx <= rx; ++dx)
            for (int dy = -ry; dy <= ry; ++dy)
                if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry)
                    c.Set((cx + dx + 512) % 512, cy + dy, C(Grey, dy > 0 ? 1 : 3));
    }
    // Two ranges of mountains, the nearer one darker.
    for (int range = 0; range < 2; ++range)
        for (int x = 0; x < 512; ++x) {
            // The factors 7 and 3 are whole numbers and the periods 128 and 64 divide 512, so
            // column 512 would equal column 0 and the ridges join up.
            const int a = (x * 7 + range * 90) % 512, b = (x * 3 + range * 200) % 512;
            auto tri = [](int v, int period) {
                const int p = v % period;
                return p < period / 2 ? p : period - p;
            };
            // Two triangle waves make the ridge. At x = 0 the far range has a = 0 and b = 0, so h
            // = 22; the near one has a = 90 and b = 200, so h = 10 + 38 / 3 + 8 / 4 = 24 and hides
            // the far one there. The far range must be drawn first for this.
            const int h = (range ? 10 : 22) + tri(a, 128) / 3 + tri(b, 64) / 4;
            for (int y = 0; y < h; ++y)
                c.Set(x, y, range ? C(Moss, 12 + (y * 3) / (h + 1)) : C(Metal, 9 + (y * 3) / (h + 1)));
        }
    return c;
}

// ------------------------------------------------------------ wall sequences

// A control panel set into a stone wall with a lever and a lamp; on is
// green with the lever down, off red with the lever up.
Canvas SwitchFrame(bool on) {
    Canvas c(64, 64);
    // The seed is the same for both states, so the stone does not flicker when the switch is
    // thrown.
    Rng g{51};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) c.Set(x, y, C(Grey, 5 + g.Next(3)));
    c.Bevel(16, 12, 32, 40, Metal, 7);
    c.Box(29, 18, 6, 28, C(Metal, 14));
    const int knob = on ? 22 : 40;
    // The arm reaches from the middle of the slot to the knob: rows 22 to 31 when on, 32 to 41
    // when off. Its range and the knob's row have to change together.
    c.Box(31, on ? 22 : 32, 2, 10, C(Metal, 2));
    c.Ball(32, knob, 4, on ? Green : Red, 0);
    c.Ball(24, 46, 3, on ? Green : Red, on ? 0 : 4);
    return c;
}

// Glowing slime running down a wall; frame k is shifted by a quarter.
Canvas SlimeFrame(int k) {
    Canvas c(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Four frames of 16 rows make the full 64, so frame 3 leads back into frame 0. The x
            // term staggers neighbouring columns, giving separate runs instead of flat bands.
            const int phase = (y + k * 16 + ((x * 5) % 16)) % 64;
            // A triangle wave, so the level has no jump where the phase wraps. For x = 3, y = 10,
            // k = 1 the phase is 10 + 16 + 15 = 41, the wave (64 - 41) / 3 = 7 and the level 9.
            const int wave = (phase < 32 ? phase : 64 - phase) / 3;
            c.Set(x, y, C(Green, 2 + wave));
        }
    return c;
}

// A brick wall that breaks: cracks spread from the middle; the last frame is
// a rubble-filled hole.
Canvas CrackFrame(int k) {
    Canvas c(64, 64);
    // Every frame starts from this seed and draws the wall first, so the bricks stay the same
    // while the damage grows. The cracks use a generator of their own.
    Rng g{61};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Odd courses are shifted by half a brick: at y = 20 the course is 1, so the upright
            // joint falls at x = 16 instead of 0.
            const int course = y / 16, bx = (x + (course & 1) * 16) % 32;
            const bool mortar = y % 16 == 0 || bx == 0;
            c.Set(x, y, mortar ? C(Grey, 10) : C(Brick, 4 + g.Next(3)));
        }
    if (k == 3) {
        c.Ellipse(32, 30, 24, 20, C(Grey, 14));
        // Rubble centres lie in rows 10 to 23, the lower part of the hole. It must be drawn after
        // the hole, which would cover it.
        for (int i = 0; i < 40; ++i) c.Ball(12 + g.Next(40), 10 + g.Next(14), 2 + g.Next(3), Brick, 5);
        return c;
    }
    Rng crack{71};
    for (int arm = 0; arm < 6; ++arm) {
        int x = 32, y = 32;
        // The six arms are three sideways directions, each once upward and once downward. Every
        // step moves one row, so a crack is 8, 16 or 24 rows long for k = 0, 1 and 2.
        const int dx = arm % 3 - 1, dy = arm < 3 ? 1 : -1;
        for (int step = 0; step < (k + 1) * 8; ++step) {
            x += dx + crack.Next(3) - 1;
            y += dy;
            c.Set(x, y, C(Grey, 15));
            c.Set(x + 1, y, C(Brick, 12));
        }
    }
    if (k == 2) c.Ellipse(32, 32, 6, 5, C(Grey, 14));
    return c;
}

// ------------------------------------------------------------ decorations

Canvas Barrel() {
    Canvas c(24, 32);
    for (int x = 1; x < 23; ++x) {
        // Shading is measured from column 9, left of the middle, so the light seems to come from
        // the left. The extra 3 levels on rows 1, 11 and 21 are the hoops.
        const int d = std::abs(x - 9);
        for (int y = 0; y < 30; ++y) c.Set(x, y, C(Moss, 3 + d / 2 + (y % 10 == 1 ? 3 : 0)));
    }
    c.Box(1, 29, 22, 2, C(Moss, 11));
    c.Ellipse(12, 30, 10, 1, C(Moss, 9));
    c.Box(8, 12, 8, 6, C(Fire, 3));
    return c;
}

Canvas StandingLamp() {
    Canvas c(16, 64);
    c.Box(3, 0, 10, 3, C(Metal, 8));
    c.Box(7, 3, 2, 48, C(Metal, 5));
    c.Ball(8, 56, 6, Fire, 0);
    return c;
}

Canvas HangingLamp() {
    Canvas c(24, 32);
    c.Box(11, 16, 2, 16, C(Metal, 9));
    // The shade narrows upward: 20 texels wide at row 6, 2 at row 15, where it meets the rod that
    // runs to the top of the sprite.
    for (int y = 6; y < 16; ++y) c.Box(12 - (16 - y), y, 2 * (16 - y), 1, C(Metal, 4 + (16 - y) / 2));
    c.Ellipse(12, 5, 6, 3, PaleYellow);
    return c;
}

Canvas Plant() {
    Canvas c(32, 48);
    c.Bevel(9, 0, 14, 12, Brick, 6);
    Rng g{81};
    for (int leaf = 0; leaf < 9; ++leaf) {
        // Leaf centres stay within x 3 to 28 and y 24 to 45, so ellipses of radius 3 and 2 just
        // fit the 32 x 48 canvas. Changing the canvas or leaf size means changing these ranges.
        const int tx = 3 + g.Next(26), ty = 24 + g.Next(22);
        c.Line(16, 11, tx, ty, C(Green, 8));
        c.Ellipse(tx, ty, 3, 2, C(Green, 4 + g.Next(5)));
    }
    return c;
}

Canvas Pillar() {
    Canvas c(16, 64);
    for (int x = 0; x < 16; ++x) {
        const int d = std::abs(x - 6);
        for (int y = 0; y < 64; ++y) c.Set(x, y, C(Sand, 2 + d + (y % 16 == 0 ? 3 : 0)));
    }
    c.Box(0, 0, 16, 4, C(Sand, 8));
    c.Box(0, 60, 16, 4, C(Sand, 6));
    return c;
}

// ------------------------------------------------------------ pick-ups

Canvas Medkit() {
    Canvas c(24, 16);
    c.Bevel(0, 0, 24, 14, Grey, 2);
    c.Box(10, 2, 4, 10, C(Red, 6));
    c.Box(6, 5, 12, 4, C(Red, 6));
    return c;
}

Canvas Vest() {
    Canvas c(24, 24);
    for (int y = 0; y < 20; ++y) {
        // Straight up to row 14, then one texel less per side and row, down to a half width of 5
        // at row 19. The box of colour 0 below cuts the neck opening, so it has to follow this
        // loop.
        const int half = y < 14 ? 10 : 10 - (y - 14);
        c.Box(12 - half, y, 2 * half, 1, C(Green, 9 + (y % 5 == 0 ? 2 : 0)));
    }
    c.Box(9, 12, 6, 8, 0);
    c.Box(3, 19, 4, 4, C(Green, 10));
    c.Box(17, 19, 4, 4, C(Green, 10));
    return c;
}

// A gun lying on the floor, seen from the side.
Canvas Gun(int barrel, int body, Ramp r, bool drum) {
    Canvas c(32, 12);
    c.Bevel(2, 3, body, 5, r, 6);
    c.Box(2 + body, 5, barrel, 2, C(Metal, 4));
    c.Box(4, 0, 4, 4, C(Brown, 6));
    if (drum) c.Ball(2 + body / 2, 3, 3, Metal, 3);
    return c;
}

Canvas AmmoBox(Ramp r, int rounds) {
    Canvas c(16, 12);
    c.Bevel(0, 0, 16, 8, Brown, 6);
    // Rounds are 2 wide with a gap of 1; five end at x = 15, the last column, so five is the most
    // that fit.
    for (int i = 0; i < rounds; ++i) c.Box(2 + i * 3, 8, 2, 4, C(r, 2 + (i & 1)));
    return c;
}

Canvas Battery() {
    Canvas c(12, 16);
    c.Bevel(0, 0, 12, 14, Cyan, 6);
    c.Box(4, 14, 4, 2, C(Metal, 3));
    c.Box(3, 6, 6, 2, White);
    return c;
}

Canvas RocketCrate() {
    Canvas c(24, 12);
    c.Bevel(0, 0, 24, 6, Moss, 8);
    for (int i = 0; i < 3; ++i) {
        c.Box(2 + i * 7, 6, 4, 4, C(Metal, 5));
        c.Box(2 + i * 7, 10, 4, 2, C(Red, 4));
    }
    return c;
}

Canvas Grenades() {
    Canvas c(16, 12);
    c.Ball(4, 4, 4, Moss, 2);
    c.Ball(11, 4, 4, Moss, 3);
    c.Box(3, 8, 3, 3, C(Metal, 5));
    c.Box(10, 8, 3, 3, C(Metal, 5));
    return c;
}

Canvas MineBox() {
    Canvas c(20, 8);
    c.Ellipse(10, 3, 9, 3, C(Grey, 9));
    c.Ellipse(10, 4, 6, 2, C(Grey, 6));
    c.Box(9, 5, 2, 2, HotRed);
    return c;
}

Canvas KeyCard(Ramp r) {
    Canvas c(16, 16);
    c.Ellipse(4, 10, 4, 4, C(r, 3));
    // Cutting the middle out turns the disc into a ring. The shaft starts at x = 7, just outside
    // the hole, so it joins the ring without closing it.
    c.Ellipse(4, 10, 2, 2, 0);
    c.Box(7, 9, 8, 2, C(r, 3));
    c.Box(11, 6, 2, 3, C(r, 5));
    c.Box(14, 6, 2, 3, C(r, 5));
    return c;
}

Canvas DetonatorPack() {
    Canvas c(16, 16);
    c.Bevel(0, 0, 16, 10, Red, 8);
    c.Box(3, 10, 2, 5, C(Metal, 4));
    c.Ball(4, 14, 2, Fire, 0);
    c.Box(8, 3, 6, 4, C(Steel, 2));
    return c;
}

// ------------------------------------------------------------ projectiles

Canvas Bolt(Ramp r) {
    Canvas c(16, 4);
    c.Box(0, 0, 16, 4, C(r, 6));
    c.Box(1, 1, 14, 2, C(r, 0));
    return c;
}

Canvas Fireball(int rad) {
    // The extra 2 texels leave room for the centre column and a free margin: radius 7 gives a 16 x
    // 16 canvas with the ball in columns 1 to 15.
    Canvas c(rad * 2 + 2, rad * 2 + 2);
    c.Ball(rad + 1, rad + 1, rad, Fire, 0);
    return c;
}

// A rocket seen from view v (0 front, 2 side, 4 back), frame f flickering
// its flame.
Canvas RocketView(int v, int f, Ramp body) {
    Canvas c(24, 12);
    const int len = 4 + v % 5 * 4 - (v > 2 ? (v - 2) * 4 : 0);
    const int half = len / 2;
    c.Box(12 - half - 2, 4, len + 4, 4, C(body, 5));
    c.Box(12 - half - 2, 6, len + 4, 1, C(body, 2));
    // The tail flame shows from the side backwards and the nose from the side forwards, so view 2
    // has both. Only the flame depends on f, its radius being 2 or 3 for the two frames used.
    if (v >= 2) c.Ball(12 - half - 3, 6, 2 + f, Fire, 0);
    if (v <= 2) c.Box(12 + half + 2, 5, 2, 2, C(body, 9));
    c.Box(12 - 1, 2, 2, 8, C(body, 8));
    return c;
}

Canvas Bomb() {
    Canvas c(16, 20);
    c.Ellipse(8, 8, 6, 8, C(Steel, 4));
    c.Ellipse(7, 10, 3, 4, C(Steel, 8));
    c.Box(5, 15, 6, 5, C(Metal, 6));
    return c;
}

Canvas ChargeFrame(bool lit) {
    Canvas c(12, 10);
    c.Bevel(0, 0, 12, 6, Red, 9);
    c.Ball(6, 7, 2, lit ? Fire : Red, lit ? 0 : 9);
    return c;
}

// ------------------------------------------------------------ explosions

// An explosion frame: a fire ball that grows, then breaks into flames and
// smoke. k runs 0 .. n - 1.
Canvas BlastFrame(int size, int k, int n, Ramp hot, uint32_t variant) {
    Canvas c(size, size);
    // Each frame gets its own seed, so the holes in the fire change from frame to frame.
    Rng g{variant + uint32_t(k) * 17};
    const int cx = size / 2, cy = size / 2, rMax = size / 2 - 1;
    // Multiplying before dividing keeps the growth even in integers and makes the last frame reach
    // rMax exactly. Size 16 with 4 frames gives radii 3, 4, 5 and 7. A size below 6 would leave no
    // room to grow.
    const int rad = 2 + (rMax - 2) * (k + 1) / n;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const int dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            if (d2 > rad * rad) continue;
            // Frame 0 is solid, as nothing is below 0; the last of 8 frames drops about 7 texels
            // in 10.
            if (g.Next(n + 2) < k) continue;  // the ball thins out as it burns
            // The level rises outward and with age, and past 12 fire becomes smoke. In the last of
            // 8 frames at size 96, d2 = 1000 gives 5 + 5 = 10, still fire, and d2 = 1600 gives 8 +
            // 5 = 13, smoke. The first frame reaches 11 at most and has no smoke.
            const int level = (d2 * 12) / (rad * rad + 1) + k * 6 / n;
            c.Set(x, y, level > 12 ? C(Grey, 8 + g.Next(4)) : C(hot, level));
        }
    return c;
}

Canvas SmokeFrame(int k) {
    Canvas c(16, 16);
    Rng g{91};
    const int rad = 3 + k;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            // The centre climbs one row per frame while the radius grows by one. At k = 3 the puff
            // tops out at row 15, the last one, so more frames need a taller canvas.
            const int dx = x - 8, dy = y - 6 - k, d2 = dx * dx + dy * dy;
            if (d2 <= rad * rad && g.Next(4) > k / 2) c.Set(x, y, C(Grey, 4 + k + d2 / (rad + 1)));
        }
    return c;
}

Canvas Trash() {
    Canvas c(48, 16);
    Rng g{101};
    for (int i = 0; i < 30; ++i) {
        const int x = 4 + g.Next(40), w = 2 + g.Next(7), h = 1 + g.Next(5);
        c.Bevel(x, g.Next(4), w, h, i % 3 ? Metal : Steel, 5 + g.Next(5));
    }
    for (int i = 0; i < 6; ++i) c.Ball(6 + g.Next(36), 3, 2, Grey, 10);
    return c;
}

void SpriteSeqOf(const Output& out, const std::string& seqName, const std::string& firstFrame,
                 const std::vector<Canvas>& frames) {
    // One name list serves both the files and the sequence, so they cannot disagree. Ten frames is
    // the limit, as FrameNames has a single digit to count with.
    const auto names = FrameNames(firstFrame, int(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) SaveSprite(out, names[i], frames[i]);
    SaveSequence<SpriteSeq>(out, seqName, names);
}

void Sprite3DOf(const Output& out, const std::string& seqName, const std::string& stem, int n, Ramp body) {
    SaveSprite3D(out, seqName, stem, n, [body](int v, int f) { return RocketView(v, f, body); });
}

}  // namespace

// Writes 5 * n sprites, all frames of view 0 first, then view 1 and so on, and lists them in that
// same order. With n = 2 the stem "robot" gives robot00, robot01, robot10 up to robot41. View and
// frame are one digit each, so n must not exceed 10.
void SaveSprite3D(const Output& out, const std::string& seqName, const std::string& stem, int n,
                  const std::function<Canvas(int view, int frame)>& draw) {
    std::vector<std::string> names;
    for (int v = 0; v < 5; ++v)
        for (int f = 0; f < n; ++f) {
            const std::string name = stem + char('0' + v) + char('0' + f) + ".spt";
            SaveSprite(out, name, draw(v, f));
            names.push_back(name);
        }
    SaveSequence<Sprite3D>(out, seqName, names);
}

void WriteGamePictures(const Output& out) {
    // The last argument becomes the picture's repColour, picked by hand near the middle of its
    // shades; change it along with the drawing.
    SaveImage(out, "floors\\tiles.img", Tiles(Grey, 16, 201), C(Grey, 5));
    SaveImage(out, "floors\\redtiles.img", Tiles(Brick, 8, 202), C(Brick, 5));
    SaveImage(out, "floors\\wood.img", FloorPlanks(203), C(Brown, 5));
    SaveImage(out, "floors\\sand.img", Speckle(Sand, 4, 4, 204), C(Sand, 5));
    SaveImage(out, "floors\\deck.img", Deck(), C(Metal, 7));
    SaveImage(out, "floors\\grass.img", Grass(205), C(Moss, 6));
    SaveImage(out, "ceilings\\plaster.img", Speckle(Grey, 3, 3, 206), C(Grey, 4));
    SaveImage(out, "ceilings\\panels.img", CeilingPanels(), C(Grey, 6));
    SaveImage(out, "ceilings\\beams.img", Beams(), C(Brown, 6));

    SavePicture(out, "walls\\grate.wsp", *ImageOf<WallSprite>(Grate(), C(Metal, 5)));
    SavePicture(out, "walls\\window.wsp", *ImageOf<WallSprite>(Window(), C(Brown, 6)));
    SavePicture(out, "walls\\fence.wsp", *ImageOf<WallSprite>(Fence(), C(Grey, 6)));
    SavePicture(out, "sky\\dusk.smg", *ImageOf<SkyImage>(SkyPanorama(), C(Sky, 6)));

    struct Seq {
        const char *name, *first;
        int n;
        // A plain function pointer, which a lambda converts to only while it captures nothing.
        // SwitchFrame takes a bool and so needs the wrapper: frame 0 is off, frame 1 on. The count
        // n must match what the function can draw, for example 0 to 3 in CrackFrame.
        Canvas (*frame)(int);
        uint8_t rep;
    } seqs[] = {
        {"walls\\switch.ims", "walls\\switch0.img", 2, [](int k) { return SwitchFrame(k == 1); }, C(Grey, 6)},
        {"walls\\slime.ims", "walls\\slime0.img", 4, SlimeFrame, C(Green, 6)},
        {"walls\\crack.ims", "walls\\crack0.img", 4, CrackFrame, C(Brick, 5)},
    };
    for (const Seq& s : seqs) {
        const auto names = FrameNames(s.first, s.n);
        for (int i = 0; i < s.n; ++i) SaveImage(out, names[size_t(i)], s.frame(i), s.rep);
        SaveSequence<ImageSeq>(out, s.name, names);
    }

    SaveSprite(out, "objects\\barrel.spt", Barrel());
    SaveSprite(out, "objects\\lamp.spt", StandingLamp());
    SaveSprite(out, "objects\\ceillamp.spt", HangingLamp());
    SaveSprite(out, "objects\\plant.spt", Plant());
    SaveSprite(out, "objects\\pillar.spt", Pillar());

    // One sprite for every pick-up kind.
    SaveSprite(out, "objects\\health.spt", Medkit());
    SaveSprite(out, "objects\\armor.spt", Vest());
    SaveSprite(out, "objects\\machgun.spt", Gun(12, 14, Metal, false));
    SaveSprite(out, "objects\\shotgun.spt", Gun(16, 12, Brown, false));
    SaveSprite(out, "objects\\lasergun.spt", Gun(10, 16, Cyan, false));
    SaveSprite(out, "objects\\rocketl.spt", Gun(8, 22, Moss, false));
    SaveSprite(out, "objects\\chaingun.spt", Gun(14, 14, Grey, true));
    SaveSprite(out, "objects\\ammomg.spt", AmmoBox(Fire, 4));
    SaveSprite(out, "objects\\ammosg.spt", AmmoBox(Red, 3));
    SaveSprite(out, "objects\\ammolas.spt", Battery());
    SaveSprite(out, "objects\\rockets.spt", RocketCrate());
    SaveSprite(out, "objects\\ammocg.spt", AmmoBox(Sand, 5));
    SaveSprite(out, "objects\\granades.spt", Grenades());
    SaveSprite(out, "objects\\mines.spt", MineBox());
    SaveSprite(out, "objects\\keyred.spt", KeyCard(Red));
    SaveSprite(out, "objects\\keygreen.spt", KeyCard(Green));
    SaveSprite(out, "objects\\keyblue.spt", KeyCard(Sky));
    SaveSprite(out, "objects\\detonatr.spt", DetonatorPack());

    const std::string w = "system\\weapons\\";
    SaveSprite(out, w + "laser.spt", Bolt(Red));
    SaveSprite(out, w + "shiplas.spt", Bolt(Green));
    SaveSprite(out, w + "fball.spt", Fireball(7));
    SaveSprite(out, w + "mine.spt", MineBox());
    SaveSprite(out, w + "granade.spt", Grenades());
    SaveSprite(out, w + "bomb.spt", Bomb());
    // Both sets use the RocketView drawing and differ just in colour ramp and file names.
    Sprite3DOf(out, w + "robot.anm", w + "robot", 2, Metal);
    Sprite3DOf(out, w + "rocket.anm", w + "rocket", 2, Red);
    SpriteSeqOf(out, w + "deto.and", w + "deto0.spt", {ChargeFrame(false), ChargeFrame(true)});

    const std::string e = "system\\explos\\";
    std::vector<Canvas> gun, big, smoke, mega;
    for (int k = 0; k < 4; ++k) gun.push_back(BlastFrame(16, k, 4, Fire, 111));
    for (int k = 0; k < 6; ++k) big.push_back(BlastFrame(64, k, 6, Fire, 112));
    for (int k = 0; k < 4; ++k) smoke.push_back(SmokeFrame(k));
    // The first four frames burn in Fire, the last four in Purple.
    for (int k = 0; k < 8; ++k) mega.push_back(BlastFrame(96, k, 8, k < 4 ? Fire : Purple, 113));
    SpriteSeqOf(out, e + "gunexpl.and", e + "gunex0.spt", gun);
    SpriteSeqOf(out, e + "exp1.and", e + "exp10.spt", big);
    SpriteSeqOf(out, e + "smoke.and", e + "smoke0.spt", smoke);
    SpriteSeqOf(out, e + "mexp.and", e + "mexp0.spt", mega);
    SaveSprite(out, "trash.spt", Trash());
}

}  // namespace datakit
