/*
 * Paints figures, pictures and a message line at fixed screen positions and keeps no copy of the
 * values shown. Pictures load on the first draw that needs them and stay until FreePictures drops
 * them. ShowMessage and Tick share a timer and the length of the last message, which together
 * decide when the line is blanked and how far.
 */
#include "engine/game/robotpanel.h"

#include <cstring>

#include "foundation/console.h"
#include "foundation/frame.h"

namespace {
constexpr const char* Source = "GAMESRC\\ROBOPAN";
constexpr int Line = 61;

constexpr int32_t MessageX = 30, MessageY = 231;
constexpr const char* KeyNames[3] = {"redkey.pmp", "greenkey.pmp", "bluekey.pmp"};
constexpr int32_t KeyRows[3] = {24, 16, 8};

void DrawPicture(const PixMap* p, int32_t x, int32_t y) {
    if (p) p->Draw(x, y, 0);
}
}  // namespace

RobotPanel& TheRobotPanel() {
    static RobotPanel panel;
    return panel;
}

void RobotPanel::Reset() { ::SetViewSize(1); }

void RobotPanel::LoadPictures() {
    // Filled slots are skipped, so DrawBackground can call this on each redraw.
    for (int i = 0; i < 3; ++i)
        if (!keys_[i]) keys_[i] = LoadPanelPicture(KeyNames[i], Source, Line);
}

void RobotPanel::DrawBackground() {
    LoadPictures();
    if (!upper_) upper_ = LoadPanelPicture("bgrupper.pmp", Source, Line);
    if (!lower_) lower_ = LoadPanelPicture("bgrwalk.pmp", Source, Line);
    upper_->Draw(0, 229, 0);
    lower_->Draw(0, 0, 0);
    SetTextColor(0x47);
    SetTextBackground(0);
    // The background drew over the line.
    messageLength_ = 0;
}

void RobotPanel::Activate() {
    CurrentPanel = this;
    DrawBackground();
}

void RobotPanel::ShowHealth(int32_t v) { DrawPanelNumber(143, 9, v); }
void RobotPanel::ShowArmor(int32_t v) { DrawPanelNumber(187, 9, v); }
void RobotPanel::ShowWeapon(const PixMap* picture) { DrawPicture(picture, 15, 16); }
void RobotPanel::ShowThrowWeapon(const PixMap* picture) { DrawPicture(picture, 67, 16); }
void RobotPanel::ShowAmmo(int32_t v) { DrawPanelNumber(39, 6, v); }
void RobotPanel::ShowThrowAmmo(int32_t v) { DrawPanelNumber(85, 6, v); }

// Bit 0 draws the first key at row 24, bit 2 the third at row 8. A clear bit erases nothing.
void RobotPanel::ShowKeys(uint32_t bits) {
    for (int i = 0; i < 3; ++i)
        if (bits & (1u << i)) DrawPicture(keys_[i].get(), 218, KeyRows[i]);
}

void RobotPanel::ShowMessage(const char* text) {
    char line[MessageCells];
    // Null text counts as empty; longer text is cut to the 36 cells of the buffer.
    const size_t n = text ? strnlen(text, MessageCells) : 0;
    std::memcpy(line, text ? text : "", n);
    // Blanks over whatever the previous message left beyond this one.
    const size_t cells = std::max(n, size_t(messageLength_));
    // After a 20-character message a 5-character one gets 15 blanks. Both lengths are at most 36,
    // so the fill stays inside the buffer.
    std::memset(line + n, ' ', cells - n);
    DrawPanelText(MessageX, MessageY, std::string_view(line, cells));
    messageLength_ = int32_t(n);
    messageTimer = 0;
}

void RobotPanel::Tick() {
    // ShowMessage zeroes the timer, so the blanking repeats every 30 ticks until a new message
    // restarts the count.
    if (++messageTimer >= MessageTicks) ShowMessage("                    ");
}

void RobotPanel::FreePictures() {
    for (auto& k : keys_) k.reset();
    upper_.reset();
    lower_.reset();
}
