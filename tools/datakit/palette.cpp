// The game palette with its shade map, and the old-form shade-map file.
#include <cstdlib>

#include "colours.h"
#include "datakit.h"
#include "foundation/palette.h"

namespace datakit {

namespace {

struct Rgb {
    int r, g, b;
};

// A ramp through three colours: light at level 0, mid at level 7, dark at 15.
struct RampDef {
    // Palette index of the ramp's level 0; GameColours fills the sixteen entries from here on, so
    // two ramps must lie at least 16 apart.
    Ramp ramp;
    Rgb light, mid, dark;
};

// Steel runs the other way round from the rest: its first colour is the darkest and its last the
// lightest, so a higher level is brighter there. The panel drawing relies on this for its lit and
// shaded edges.
constexpr RampDef Ramps[] = {
    {Grey, {236, 236, 232}, {132, 132, 128}, {30, 30, 30}},
    {Steel, {14, 15, 20}, {34, 36, 44}, {54, 58, 70}},
    {Brown, {214, 160, 100}, {134, 86, 44}, {38, 22, 10}},
    {Fire, {255, 255, 200}, {255, 170, 30}, {170, 30, 0}},
    {Red, {255, 120, 110}, {190, 24, 20}, {48, 4, 4}},
    {Brick, {226, 146, 110}, {150, 70, 44}, {44, 18, 12}},
    {Sand, {244, 226, 170}, {170, 144, 92}, {52, 42, 24}},
    {Green, {190, 255, 190}, {40, 220, 40}, {0, 100, 10}},
    {Moss, {190, 210, 120}, {100, 124, 50}, {22, 32, 10}},
    {Sky, {214, 234, 255}, {96, 150, 230}, {16, 30, 90}},
    {Cyan, {200, 255, 255}, {0, 210, 220}, {0, 96, 116}},
    {Metal, {214, 224, 240}, {112, 126, 150}, {24, 28, 40}},
    {Purple, {236, 170, 255}, {140, 60, 170}, {34, 10, 46}},
    {Skin, {255, 222, 190}, {200, 140, 100}, {64, 36, 24}},
};

constexpr Rgb Highlights[] = {
    {255, 255, 255}, {255, 255, 170}, {200, 230, 255}, {255, 50, 40}, {80, 255, 80}, {255, 110, 230},
};

// The first and last ten colours are the system's static colours. Colour 4,
// the console's starting text colour, is a light blue so that text on black
// can be read.
constexpr Rgb SystemColours[20] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {120, 150, 255},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int Lerp(int a, int b, int t, int n) { return a + ((b - a) * t * 2 + n) / (2 * n); }

// The two halves differ in length: seven steps from light to mid, eight from mid to dark. Level
// 10, for example, lies t = 3 of n = 8 steps on the way from mid to dark.
Rgb RampColour(const RampDef& d, int level) {
    const Rgb& a = level <= 7 ? d.light : d.mid;
    const Rgb& b = level <= 7 ? d.mid : d.dark;
    int t = level <= 7 ? level : level - 7;
    int n = level <= 7 ? 7 : 8;
    return {Lerp(a.r, b.r, t, n), Lerp(a.g, b.g, t, n), Lerp(a.b, b.b, t, n)};
}

void Put(std::array<uint8_t, 768>& c, int i, Rgb v) {
    c[size_t(i) * 3] = uint8_t(v.r);
    c[size_t(i) * 3 + 1] = uint8_t(v.g);
    c[size_t(i) * 3 + 2] = uint8_t(v.b);
}

}  // namespace

// Fills the table by index range: system colours at 0 to 9 and 246 to 255, six near-blacks at 10
// to 15, then the ramps and highlights where their constants put them. A range that overlapped an
// earlier one would overwrite it.
std::array<uint8_t, 768> GameColours() {
    std::array<uint8_t, 768> c{};
    for (int i = 0; i < 10; ++i) Put(c, i, SystemColours[i]);
    for (int i = 0; i < 10; ++i) Put(c, 246 + i, SystemColours[10 + i]);
    for (int i = 0; i < 6; ++i) Put(c, 10 + i, {i * 7, i * 7, i * 7 + i});
    for (const RampDef& d : Ramps)
        for (int l = 0; l < 16; ++l) Put(c, d.ramp + l, RampColour(d, l));
    for (int i = 0; i < 6; ++i) Put(c, White + i, Highlights[i]);
    return c;
}

// Row k gives, for each colour, the index of the palette entry nearest to that colour darkened to
// (ShadeRows - k) / ShadeRows of its brightness. The system colours at both ends map to themselves
// in every row and are not candidates for other colours.
std::array<uint8_t, ShadeRows * 256> ShadeTable(const std::array<uint8_t, 768>& colours) {
    std::array<uint8_t, ShadeRows * 256> t{};
    for (uint32_t k = 0; k < ShadeRows; ++k) {
        uint8_t* row = t.data() + k * 256;
        for (int c = 0; c < 256; ++c) row[c] = uint8_t(c);
        // Row 0 stays the identity. A search could send a colour to a lower entry that holds the
        // same RGB value.
        if (k == 0) continue;
        const int keep = int(ShadeRows - k);
        for (int c = 10; c <= 245; ++c) {
            int r = (colours[size_t(c) * 3] * keep + 16) / int(ShadeRows);
            int g = (colours[size_t(c) * 3 + 1] * keep + 16) / int(ShadeRows);
            int b = (colours[size_t(c) * 3 + 2] * keep + 16) / int(ShadeRows);
            int best = 10;
            // A negative distance means that nothing has been compared yet, so entry 10 is taken
            // first whatever its distance.
            long bestD = -1;
            for (int e = 10; e <= 245; ++e) {
                long dr = colours[size_t(e) * 3] - r, dg = colours[size_t(e) * 3 + 1] - g,
                     db = colours[size_t(e) * 3 + 2] - b;
                // Squared distance with green weighted most and blue least; without a root the
                // order is the same. On equal distances the strict comparison below keeps the
                // lower index.
                long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = e;
                }
            }
            row[c] = uint8_t(best);
        }
    }
    return t;
}

void WritePalette(const Output& out) {
    Palette pal;
    const auto colours = GameColours();
    std::copy(colours.begin(), colours.end(), pal.Colours());
    // Worked out once from the very colours stored in the palette, so the rows inside the palette
    // file and those in the raw file agree.
    const auto shades = ShadeTable(colours);
    pal.SetShadeMap(shades.data(), ShadeRows);
    obstream os;
    os << pal;
    out.Save(PaletteFile, os);
    // The shade-map file that palettes of the old form (version 0) take their
    // rows from: the same rows, raw.
    out.Save(ShadeMapFile, std::vector<uint8_t>(shades.begin(), shades.end()));
}

}  // namespace datakit
