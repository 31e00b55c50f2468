// The start-up logo: the product name in the game font over a floor grid
// running to the horizon, as a plain 8-bit BMP in the game colours.
#include <string_view>

#include "canvas.h"
#include "psf.h"

namespace datakit {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Text in the game font, each font pixel a scale x scale block, the line's
// top at row top; the colour runs down the ramp from the top of the glyphs.
void Text(Canvas& c, const std::array<uint8_t, 2048>& glyphs, std::string_view s, int left, int top, int scale,
          Ramp ramp, int shadow) {
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i) {
            const uint8_t* g = glyphs.data() + size_t(uint8_t(s[i])) * 8;
            for (int r = 0; r < 8; ++r)
                for (int col = 0; col < 8; ++col) {
                    if (!(g[r] & (0x80 >> col))) continue;
                    const int x = left + (int(i) * 8 + col) * scale + (pass ? 0 : shadow);
                    const int y = top - (8 - r) * scale - (pass ? 0 : shadow);
                    c.Box(x, y, scale, scale, pass ? C(ramp, (7 - r) * 9 / 8) : Black);
                }
        }
}

}  // namespace

std::vector<uint8_t> Bmp8(const Canvas& c, const uint8_t* colours) {
    const uint32_t stride = (uint32_t(c.W()) + 3) & ~3u;
    const uint32_t pixelBytes = stride * uint32_t(c.H());
    const uint32_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> b;
    b.reserve(offset + pixelBytes);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + pixelBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(c.W()));
    Put32(b, uint32_t(c.H()));  // positive: the rows run bottom-up, as the canvas's
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);  // no compression
    Put32(b, pixelBytes);
    Put32(b, 2835);  // 72 dots per inch
    Put32(b, 2835);
    Put32(b, 256);
    Put32(b, 0);
    for (int i = 0; i < 256; ++i) {
        b.push_back(colours[i * 3 + 2]);
        b.push_back(colours[i * 3 + 1]);
        b.push_back(colours[i * 3]);
        b.push_back(0);
    }
    for (int y = 0; y < c.H(); ++y) {
        for (int x = 0; x < c.W(); ++x) b.push_back(c.Get(x, y));
        for (uint32_t p = uint32_t(c.W()); p < stride; ++p) b.push_back(0);
    }
    return b;
}

void WriteLogo(const Output& out) {
    Canvas c(480, 320);
    const int horizon = 150;
    // Sky above the horizon, dark to light toward it.
    for (int y = horizon; y < 320; ++y) c.Box(0, y, 480, 1, C(Steel, 15 - (y - horizon) * 15 / 170));
    // The floor: lines toward a vanishing point and rows closing up.
    c.Box(0, 0, 480, horizon, C(Steel, 1));
    for (int k = -12; k <= 12; ++k) c.Line(240, horizon, 240 + k * 60, 0, C(Cyan, 9));
    for (int d = 1; d < 12; ++d) {
        const int y = horizon - horizon * 2 / (d + 1);
        if (y >= 0) c.Box(0, y, 480, 1, C(Cyan, 9 + d / 3));
    }
    c.Box(0, horizon, 480, 1, C(Cyan, 4));
    const auto glyphs = GameGlyphsFromPsf(ConsoleFontData, ConsoleFontSize);
    const std::string_view title = "WENDROVIK";
    Text(c, glyphs, title, (480 - int(title.size()) * 48) / 2, 280, 6, Fire, 4);
    const std::string_view sub = "3-D maze game kit";
    Text(c, glyphs, sub, (480 - int(sub.size()) * 16) / 2, 200, 2, Grey, 2);
    const auto colours = GameColours();
    out.Save(LogoFile, Bmp8(c, colours.data()));
}

}  // namespace datakit
