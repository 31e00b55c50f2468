/*
 * Draws the gauges pixel by pixel over two background pictures. Meters, speed arch and dial each
 * remember what is lit, and an update repaints just the part between the old and the new reading.
 * Their reset methods therefore first bring that memory and the screen into agreement, then show
 * the starting value. The radar keeps no list of blips: a blip is erased by drawing kind 0 at the
 * same place.
 */
#include "engine/game/shippanel.h"

#include <algorithm>

#include "foundation/console.h"
#include "foundation/frame.h"

namespace {
constexpr const char* Source = "GAMESRC\\SHIPPAN";

void Put(int32_t x, int32_t y, uint8_t colour) { PutPixelShaded(x, y, colour, 0); }

// The radar's plotting range in columns and rows from its centre.
constexpr int32_t RadarColumns = 35;
constexpr int32_t RadarRows = 23;
}  // namespace

ShipPanel& TheShipPanel() {
    static ShipPanel panel;
    return panel;
}

// ---- Meter

void Meter::DrawCell(int32_t i, bool on) const {
    uint8_t colour = 0x2F;
    // The first five cells run from 0x4B down to 0x47, the rest from 0x8A downward.
    if (on) colour = i < 5 ? uint8_t(0x4B - i) : uint8_t(0x8A - (i - 5));
    for (int32_t dx = 0; dx < 2; ++dx)
        for (int32_t dy = 0; dy < 6; ++dy) Put(x + 3 * i + dx, y - dy, colour);
}

void Meter::Set(int32_t v) {
    // Negative values light nothing; the sum cannot overflow past the cap.
    value = std::clamp(v, -5, maximum - 5) + 5;
    // With 13 cells the maximum is 104: v = 50 gives 55 / 8 = 6, and v = 99 or more gives 13. A
    // count of 1 is reached at v = 3.
    const int32_t now = value / 8;
    if (now == lit) return;
    // The cells between the old and the new count, both included, as far as
    // the meter has cells.
    const bool on = now > lit;
    const int32_t first = std::max(std::min(now, lit), 0);
    // A full meter's count equals the number of cells, one past the last index, hence the cap.
    const int32_t last = std::min(std::max(now, lit), cells - 1);
    for (int32_t i = first; i <= last; ++i) DrawCell(i, on);
    lit = now;
}

void Meter::Reset(int32_t v) {
    // Pretending the meter is full makes Set(0) darken every cell whatever was on screen; without
    // it an unchanged count would return early and draw nothing.
    lit = maximum / 8;
    Set(0);
    Set(v);
}

// ---- ShipPanel

void ShipPanel::Reset() {
    ::SetViewSize(2);
    ResetSpeed(0);
    ClearRadar();
    ResetDial();
    energy.Reset(0);
    shield.Reset(0);
    fuel.Reset(0);
}

void ShipPanel::DrawBackground() {
    if (!upper_) upper_ = LoadPanelPicture("bgrupper.pmp", Source, 358);
    if (!lower_) lower_ = LoadPanelPicture("bgrship.pmp", Source, 366);
    upper_->Draw(0, 229, 0);
    lower_->Draw(0, 0, 0);
    SetTextColor(0x47);
    SetTextBackground(0);
}

void ShipPanel::Activate() {
    CurrentPanel = this;
    DrawBackground();
}

void ShipPanel::ShowRadarBlip(int32_t x, int32_t y, int32_t kind) {
    // At shift 6 one radar pixel covers 64 map units, so x = 640 lands 10 columns right of the
    // centre.
    const int32_t c = x >> radar.shift, r = y >> radar.shift;
    if (c < -RadarColumns || c > RadarColumns || r <= -RadarRows || r >= RadarRows) return;
    for (int32_t dc = 0; dc <= 1; ++dc)
        for (int32_t dr = 0; dr <= 1; ++dr) {
            // A blip is 2 by 2 pixels, growing right and down from its cell.
            const int32_t col = c + dc, row = r - dr;
            uint8_t colour;
            // Kind 0 takes its colour from the pixel's own position, with grid lines every 16
            // columns and rows, so erasing a blip restores the grid beneath it.
            if (kind == 0)
                colour = (col % 16 == 0 || row % 16 == 0) ? 0x89 : 0x8A;
            else
                colour = kind == 2 ? 0xB0 : 0x82;
            Put(radar.x + col, radar.y + row, colour);
        }
}

void ShipPanel::ClearRadar() {
    // Scaling by the step undoes the shift in ShowRadarBlip, so each c and r arrives there
    // unchanged. Overlapping blips do no harm, as the grid colour depends on position alone.
    const int32_t step = 1 << radar.shift;
    for (int32_t c = -RadarColumns; c < RadarColumns; ++c)
        for (int32_t r = -RadarRows + 1; r < RadarRows; ++r) ShowRadarBlip(c * step, r * step, 0);
}

int32_t ShipPanel::ArchHeight(int32_t i) {
    static constexpr int32_t h[12] = {0, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8, 8};
    i = std::clamp(i, 0, SpeedColumns - 1);
    // The table holds the left half and the middle column 11; the right half mirrors it, so column
    // 15 reads h[7] = 7.
    return h[i <= 11 ? i : 22 - i];
}

void ShipPanel::DrawSpeedColumn(int32_t i, bool lit) const {
    const int32_t top = speed.y + ArchHeight(i);
    for (int32_t dy = 0; dy < 4; ++dy) Put(speed.x + 2 * i, top - dy, lit ? 0xB8 : 0x2C);
}

void ShipPanel::ShowSpeed(int32_t v) {
    // Speeds below 6 give column 0, and 132 or more the last column, 22.
    const int32_t n = std::clamp(v / 6, 0, SpeedColumns - 1);
    if (n == speed.lit) return;
    const bool lit = n > speed.lit;
    for (int32_t i = std::min(n, speed.lit); i <= std::max(n, speed.lit); ++i) DrawSpeedColumn(i, lit);
    speed.lit = n;
}

void ShipPanel::ResetSpeed(int32_t v) {
    // Claiming the last column is lit makes ShowSpeed(0) darken the whole arch before v is shown.
    speed.lit = SpeedColumns - 1;
    ShowSpeed(0);
    ShowSpeed(v);
}

void ShipPanel::DialOffset(int32_t p, int32_t& dx, int32_t& dy) {
    static constexpr int32_t a[4] = {0, 5, 9, 12}, b[4] = {12, 12, 9, 5};
    // The mask wraps any position into 0..15, so -1 becomes 15.
    p &= DialPositions - 1;
    const int32_t k = p & 3;
    // One quarter circle is tabled and turned for the other three. Position 5 is quarter 1, step
    // 1: dx = 12, dy = -5, right and slightly below the centre, since y grows upward.
    switch (p >> 2) {
    case 0: dx = a[k], dy = b[k]; break;
    case 1: dx = b[k], dy = -a[k]; break;
    case 2: dx = -a[k], dy = -b[k]; break;
    default: dx = -b[k], dy = a[k]; break;
    }
}

void ShipPanel::DrawDialSpot(int32_t p, bool lit) const {
    int32_t dx, dy;
    DialOffset(p, dx, dy);
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) {
            uint8_t colour = 0x22;
            // A lit spot has its own colour for the centre, the arms and the corners.
            if (lit) colour = (i == 0 && j == 0) ? 0x40 : (i == 0 || j == 0) ? 0x45 : 0x4A;
            Put(dial.x + dx + i, dial.y + dy + j, colour);
        }
}

void ShipPanel::ShowHeading(int32_t angle) {
    // A full turn is 1024 angle units, 64 per position, rounded down: 300 gives position 4,
    // straight right. Negative angles wrap, -64 giving 15.
    const int32_t p = (angle >> 6) & (DialPositions - 1);
    if (p == dial.lit) return;
    // Neighbouring spots lie at least 4 pixels apart along one axis, so clearing a 3 by 3 spot
    // leaves the others intact.
    DrawDialSpot(dial.lit, false);
    DrawDialSpot(p, true);
    dial.lit = p;
}

void ShipPanel::ResetDial() {
    for (int32_t p = 1; p < DialPositions; ++p) DrawDialSpot(p, false);
    DrawDialSpot(0, true);
    // Must match the spot just lit, or the next ShowHeading would clear the wrong one.
    dial.lit = 0;
}

void ShipPanel::ShowThrowWeapon(const PixMap* picture) {
    if (picture) picture->Draw(216, 30, 0);
}

void ShipPanel::ShowThrowAmmo(int32_t v) { DrawPanelNumber(224, 12, v); }

void ShipPanel::FreePictures() {
    // The emptied pointers make the next DrawBackground load the pictures again.
    upper_.reset();
    lower_.reset();
}
