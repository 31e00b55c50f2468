// The panel of the player in a ship: a radar, the speed arch, the heading
// dial, three bar meters (energy, shield, fuel) and the throw weapon.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/game/controlpanel.h"
#include "engine/pictures/pixmap.h"

// A bar of cells, each 2 pixels wide and 6 rows high going down from row y,
// 3 pixels apart. A value v lights min(v + 5, maximum) / 8 cells.
class Meter {
public:
    Meter(int32_t x, int32_t y, int32_t cells) : x(x), y(y), cells(cells), maximum(cells * 8) {}
    virtual ~Meter() = default;

    void Set(int32_t v);
    void Reset(int32_t v);
    virtual void DrawCell(int32_t i, bool lit) const;

    int32_t x, y;
    int32_t cells;
    int32_t value = 0;
    int32_t lit = 0;
    int32_t maximum;
};

class ShipPanel final : public ControlPanel {
public:
    struct Radar {
        int32_t x = 159, y = 28, shift = 6;
    };
    struct SpeedGauge {
        int32_t x = 62, y = 19, lit = 0;
    };
    struct Dial {
        int32_t x = 288, y = 28, lit = 0;
    };

    void Reset() override;
    void DrawBackground() override;
    void Activate() override;
    void SetViewSize(int32_t n) override { ChangeViewSize(n); }
    void ShowRadarBlip(int32_t x, int32_t y, int32_t kind) override;
    void ShowSpeed(int32_t v) override;
    void ShowHeading(int32_t angle) override;
    void ShowFuel(int32_t v) override { fuel.Set(v); }
    void ShowHealth(int32_t v) override { energy.Set(v); }
    void ShowArmor(int32_t v) override { shield.Set(v); }
    void ShowThrowWeapon(const PixMap* picture) override;
    void ShowThrowAmmo(int32_t v) override;

    void ClearRadar();
    void ResetSpeed(int32_t v);
    void ResetDial();
    void FreePictures();

    // Where dial position p (0..15, 0 straight up, running clockwise) lies
    // from the dial's centre.
    static void DialOffset(int32_t p, int32_t& dx, int32_t& dy);
    // Row of the top of speed column i (0..22) above the gauge's y.
    static int32_t ArchHeight(int32_t i);

    static constexpr int32_t SpeedColumns = 23;
    static constexpr int32_t DialPositions = 16;

    Radar radar;
    SpeedGauge speed;
    Dial dial;
    Meter energy{12, 43, 13};
    Meter shield{12, 23, 13};
    Meter fuel{62, 43, 14};

private:
    void DrawSpeedColumn(int32_t i, bool lit) const;
    void DrawDialSpot(int32_t p, bool lit) const;

    std::unique_ptr<PixMap> upper_, lower_;
};

ShipPanel& TheShipPanel();
