// The panel of the player on foot: health, armour, the hand and throw
// weapons with their ammunition, the keys held and a message line that
// clears itself after 30 ticks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/game/controlpanel.h"
#include "engine/pictures/pixmap.h"

class RobotPanel final : public ControlPanel {
public:
    // The message line holds at most this many characters (to the frame's
    // right edge).
    static constexpr int32_t MessageCells = 36;
    static constexpr int32_t MessageTicks = 30;

    void Reset() override;
    void LoadPictures() override;
    void DrawBackground() override;
    void Activate() override;
    void SetViewSize(int32_t n) override { ChangeViewSize(n); }
    void ShowHealth(int32_t v) override;
    void ShowArmor(int32_t v) override;
    void ShowWeapon(const PixMap* picture) override;
    void ShowThrowWeapon(const PixMap* picture) override;
    void ShowAmmo(int32_t v) override;
    void ShowThrowAmmo(int32_t v) override;
    void ShowKeys(uint32_t bits) override;
    void ShowMessage(const char* text) override;
    void Tick() override;

    void FreePictures();

    int32_t messageTimer = 0;

private:
    std::unique_ptr<PixMap> keys_[3];
    std::unique_ptr<PixMap> upper_, lower_;
    // Cells the message on the line covers, so the next one erases them all.
    int32_t messageLength_ = 0;
};

RobotPanel& TheRobotPanel();
