// The pictures: default texture and sprite, wall materials, and the control
// panel's backgrounds, keys and weapon pictures. Drawn procedurally with a
// generator of our own, so every run writes the same pixels.
#include "canvas.h"
#include "colours.h"
#include "datakit.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "pictures.h"

namespace datakit {

namespace {

// Brick courses with mortar lines; y counts upward.
std::unique_ptr<Image> Bricks(Ramp ramp, uint32_t variant) {
    auto img = std::make_unique<Image>(64, 64);
    Rng r{variant};
    // The loop order is part of the picture: the generator is drawn from once per pixel, column by
    // column, so swapping the loops would give other pixels.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Odd courses shift by half a brick. In course 0 the upright joints fall at x = 0 and
            // 32, in course 1 at x = 16 and 48. Four courses and two bricks fill the 64 pixels
            // exactly, so the pattern repeats without a break.
            const int course = y / 16, bx = (x + (course & 1) * 16) % 32;
            const bool mortar = y % 16 == 0 || bx == 0;
            // Lower levels are lighter in these ramps. The top row of a brick is two levels
            // lighter and its right edge two levels darker, as if lit from the upper left.
            int level = mortar ? 12 : 4 + r.Next(3) + (y % 16 == 15 ? -2 : 0) + (bx == 31 ? 2 : 0);
            img->At(x, y) = mortar ? C(Grey, 9 + r.Next(2)) : C(ramp, level);
        }
    img->repColour = C(ramp, 5);
    return img;
}

// Large stone blocks with speckle.
std::unique_ptr<Image> Stone(Ramp ramp, uint32_t variant) {
    auto img = std::make_unique<Image>(64, 64);
    Rng r{variant};
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            // Blocks are 42 wide and 32 high, and the upper course is shifted by 21: its joints
            // fall at x = 21 and 63, those of the lower course at 0 and 42.
            const bool joint = y % 32 == 0 || (x + (y / 32) * 21) % 42 == 0;
            img->At(x, y) = joint ? C(ramp, 13) : C(ramp, 3 + r.Next(4) + (y % 32 == 31 ? -2 : 0));
        }
    img->repColour = C(ramp, 5);
    return img;
}

// Metal panels with rivets and a bevel.
std::unique_ptr<Image> MetalPanel(Ramp ramp) {
    auto img = std::make_unique<Image>(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const int px = x % 32, py = y % 32;
            // Diagonal bands eight pixels wide, alternating between levels 5 and 6. The tests
            // below replace this level at the edges and rivets.
            int level = 5 + ((x + y) / 8) % 2;
            if (px == 0 || py == 31) level = 1;
            // Comes after the light edge and so wins where both meet, at the lower left and upper
            // right corners of each 32 x 32 panel.
            if (px == 31 || py == 0) level = 12;
            if ((px == 4 || px == 27) && (py == 4 || py == 27)) level = 0;
            img->At(x, y) = C(ramp, level);
        }
    img->repColour = C(ramp, 5);
    return img;
}

// Vertical wood planks with grain.
std::unique_ptr<Image> Planks(uint32_t variant) {
    auto img = std::make_unique<Image>(64, 64);
    Rng r{variant};
    for (int x = 0; x < 64; ++x) {
        const int plank = x / 16, shade = 3 + plank % 2;
        for (int y = 0; y < 64; ++y) {
            // The grain is a darker pixel every 11 rows, three rows lower with each column: in
            // plank 0 at y = 8 for x = 1 and y = 5 for x = 2. The plank * 7 term shifts the grain
            // from one plank to the next. The dark seam column takes no number from the generator.
            int level = x % 16 == 0 ? 12 : shade + ((y + plank * 7 + (x % 16) * 3) % 11 == 0 ? 3 : 0) + r.Next(2);
            img->At(x, y) = C(Brown, level);
        }
    }
    img->repColour = C(Brown, 4);
    return img;
}

// The default texture: a chequer that is plainly a placeholder but reads as
// a wall.
std::unique_ptr<Image> DefaultTexture() {
    auto img = std::make_unique<Image>(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) img->At(x, y) = ((x / 16 + y / 16) & 1) ? C(Metal, 4) : C(Metal, 9);
    img->repColour = C(Metal, 6);
    return img;
}

// The default sprite: a marker post with a ring.
std::unique_ptr<Sprite> DefaultSprite() {
    auto s = std::make_unique<Sprite>(32, 64);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 64; ++y) {
            const int dx = x - 16, dy = y - 48;
            // The ring is centred at (16, 48) with radii from 6 to 10, its lower left half
            // lighter. It is tested before the post, so it covers the post's top rows at y = 38
            // and 39. Pixels in neither shape keep what the Sprite was constructed with.
            if (dx * dx + dy * dy <= 100 && dx * dx + dy * dy >= 36) s->At(x, y) = C(Fire, 2 + (dx + dy < 0 ? 0 : 4));
            else if (x >= 14 && x <= 17 && y < 40) s->At(x, y) = C(Metal, 3 + (x - 14) * 2);
        }
    return s;
}

std::unique_ptr<PixMap> Panel(int w, int h, uint32_t variant) {
    auto p = std::make_unique<PixMap>(w, h);
    Rng r{variant};
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int level = 6 + r.Next(2);
            // Steel gets brighter with the level, so 12 is the lit top and left edge and 1 the
            // shaded bottom and right edge, which makes the panel look raised. The second test
            // wins at the corners both cover.
            if (y == h - 1 || x == 0) level = 12;
            if (y == 0 || x == w - 1) level = 1;
            p->At(x, y) = C(Steel, level);
        }
    return p;
}

// A recessed box drawn into a panel (number and picture fields).
void Box(PixMap& p, int x0, int y0, int w, int h) {
    // Clips only at the right and top of the panel, so x0 and y0 must not be negative.
    for (int x = x0; x < x0 + w && x < p.width; ++x)
        for (int y = y0; y < y0 + h && y < p.height; ++y) {
            const bool edge = x == x0 || y == y0 + h - 1;
            // The bevel is the reverse of the panel's, dark at the top and left and light at the
            // bottom and right, so the box looks sunk.
            p.At(x, y) = edge ? C(Steel, 1) : y == y0 || x == x0 + w - 1 ? C(Steel, 13) : C(Steel, 15);
        }
}

std::unique_ptr<PixMap> Key(Ramp ramp) {
    auto p = std::make_unique<PixMap>(16, 8);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y) {
            const int dx = x - 3, dy = y - 4;
            // The bow is a ring around (3, 4): squared distances 2 to 9 are drawn, which leaves a
            // hole of five pixels in the middle.
            const bool bow = dx * dx + dy * dy <= 9 && dx * dx + dy * dy >= 2;
            const bool shaft = x >= 6 && x <= 14 && (y == 4 || y == 3);
            const bool bit = (x == 11 || x == 13) && y >= 1 && y <= 3;
            // The ground is the same Steel 15 that Box uses inside its frame, so a key drawn in a
            // box shows no rectangle around it.
            p->At(x, y) = bow || shaft || bit ? C(ramp, (y > 4) ? 1 : 4) : C(Steel, 15);
        }
    return p;
}

// A weapon's side view for the panel: barrel, body and grip.
std::unique_ptr<PixMap> WeaponPicture(int barrel, int body, Ramp ramp, bool tube) {
    auto p = std::make_unique<PixMap>(WeaponPictureWidth, WeaponPictureHeight);
    for (int x = 0; x < p->width; ++x)
        for (int y = 0; y < p->height; ++y) {
            uint8_t c = C(Steel, 15);
            const int top = p->height - 4;
            // With a height of 20, top is 16 and the body takes rows 10 to 15. Its level goes from
            // 5 in the top row to 3 in the bottom row.
            if (x >= 4 && x < 4 + body && y >= top - 6 && y < top) c = C(ramp, 3 + (top - 1 - y) / 2);
            // The barrel starts where the body ends and takes rows 12 to 14, or 10 to 14 for a
            // tube. A barrel length of 0 draws none.
            if (x >= 4 + body && x < 4 + body + barrel && y >= top - (tube ? 6 : 4) && y < top - 1)
                c = C(Metal, 2 + (top - 2 - y));
            if (x >= 8 && x < 13 && y >= 2 && y < top - 6) c = C(Brown, 4 + x % 3);
            p->At(x, y) = c;
        }
    return p;
}

}  // namespace

void WritePictures(const Output& out) {
    auto tex = DefaultTexture();
    SavePicture(out, DefaultTextureFile, *tex);
    auto spr = DefaultSprite();
    SavePicture(out, DefaultSpriteFile, *spr);

    // The last number seeds the generator. Each picture starts its own, so changing or adding one
    // picture leaves the pixels of the others as they are.
    SavePicture(out, "walls\\brick.img", *Bricks(Brick, 11));
    SavePicture(out, "walls\\redbrick.img", *Bricks(Red, 12));
    SavePicture(out, "walls\\stone.img", *Stone(Grey, 13));
    SavePicture(out, "walls\\moss.img", *Stone(Moss, 14));
    SavePicture(out, "walls\\metal.img", *MetalPanel(Metal));
    SavePicture(out, "walls\\steel.img", *MetalPanel(Grey));
    SavePicture(out, "walls\\wood.img", *Planks(15));

    // Control panel: the strip above the view, the walking and the ship panel.
    const std::string pan = "system\\ctrlpan\\";
    auto upper = Panel(320, 11, 21);
    Box(*upper, 26, 1, 168, 9);  // message line
    SavePicture(out, pan + "bgrupper.pmp", *upper);
    auto walk = Panel(320, 40, 22);
    // Box positions count from the panel's lower left corner: the ammunition box takes rows 4 to
    // 13, and the weapon box sits directly above it in rows 14 to 37 of 40.
    Box(*walk, 12, 14, 52, 24);    // hand weapon picture
    Box(*walk, 64, 14, 48, 24);    // throw weapon picture
    Box(*walk, 22, 4, 44, 10);     // ammunition
    Box(*walk, 68, 4, 44, 10);     // throw ammunition
    Box(*walk, 126, 7, 44, 10);    // health
    Box(*walk, 170, 7, 44, 10);    // armour
    Box(*walk, 216, 6, 20, 28);    // keys
    SavePicture(out, pan + "bgrwalk.pmp", *walk);
    auto ship = Panel(320, 60, 23);
    Box(*ship, 122, 4, 74, 50);    // radar
    Box(*ship, 212, 28, 52, 24);   // throw weapon
    Box(*ship, 270, 10, 36, 36);   // heading dial
    SavePicture(out, pan + "bgrship.pmp", *ship);
    SavePicture(out, pan + "redkey.pmp", *Key(Red));
    SavePicture(out, pan + "greenkey.pmp", *Key(Green));
    SavePicture(out, pan + "bluekey.pmp", *Key(Sky));
    struct W {
        const char* name;
        // Lengths in pixels. 4 + body + barrel must stay within the picture's 48 columns or the
        // muzzle is cut off; chaingun.pmp is the longest with 4 + 20 + 20 = 44.
        int barrel, body;
        Ramp ramp;
        bool tube;
    } weapons[] = {
        {"pistol.pmp", 8, 12, Metal, false},  {"machgun.pmp", 18, 16, Metal, false},
        {"shotgun.pmp", 22, 14, Brown, true}, {"laser.pmp", 16, 18, Cyan, false},
        {"rockl.pmp", 14, 24, Moss, true},    {"chaingun.pmp", 20, 20, Grey, true},
        {"granade.pmp", 0, 10, Moss, false},  {"deto.pmp", 4, 12, Red, false},
        {"mine.pmp", 0, 16, Grey, false},     {"rocket.pmp", 12, 18, Red, true},
        {"missile.pmp", 16, 16, Metal, true}, {"bomb.pmp", 0, 20, Steel, false},
    };
    for (const W& w : weapons) SavePicture(out, pan + w.name, *WeaponPicture(w.barrel, w.body, w.ramp, w.tube));

    WriteGamePictures(out);
    WriteActorPictures(out);
    WriteLogo(out);
}

}  // namespace datakit
