/*
 * Connects the player and input code to whichever panel is current, and holds the text, number,
 * picture and view-size work that panels share. Each hook set by InstallPanelHooks looks up
 * CurrentPanel when it is called, so a change of panel needs no new installation. The pointer
 * starts at the plain panel, whose operations do nothing, which is why the hooks call through it
 * without a null test.
 */
#include "engine/game/controlpanel.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/game/input.h"
#include "engine/game/robotpanel.h"
#include "engine/game/shippanel.h"
#include "engine/objects/playerlinks.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/txload.h"
#include "foundation/console.h"
#include "foundation/except.h"
#include "foundation/frame.h"
#include "foundation/stream.h"

namespace {
ControlPanel g_plain;

const PixMap* PictureOf(int32_t kind) { return WeaponPictureOfKind ? WeaponPictureOfKind(kind) : nullptr; }
}  // namespace

ControlPanel* CurrentPanel = &g_plain;
const PixMap* (*WeaponPictureOfKind)(int32_t kind) = nullptr;

ControlPanel& PlainPanel() { return g_plain; }
void UsePlainPanel() { CurrentPanel = &g_plain; }

// The size number is not stored here; it is found by comparing all four edges of the window with
// the table.
int32_t CurrentViewSize() {
    for (int32_t i = 0; i < ViewSizes; ++i) {
        const ViewRect& r = ViewWindows[i];
        if (r.left == ViewWindow.left && r.right == ViewWindow.right && r.bottom == ViewWindow.bottom &&
            r.top == ViewWindow.top)
            return i;
    }
    return 2;
}

void ControlPanel::ChangeViewSize(int32_t n) {
    // From size 4 this gives (4 + 1) % 5 = 0; a window that matches no entry counts as 2 and so
    // goes to 3.
    if (n < 0) n = (CurrentViewSize() + 1) % ViewSizes;
    ::SetViewSize(n);
    // Read back from the window instead of taken from n, so the test follows the size now in
    // force.
    if (CurrentViewSize() != 0) {
        ClearFrame();
        DrawBackground();
    }
    // Comes last, because clearing the frame and drawing the background would wipe out values
    // drawn earlier.
    if (TheGameInputHooks.PlayerUpdatePanel) TheGameInputHooks.PlayerUpdatePanel();
}

void InstallPanelHooks() {
    ThePlayerPanel.ShowHealth = [](int32_t v) { CurrentPanel->ShowHealth(v); };
    ThePlayerPanel.ShowArmor = [](int32_t v) { CurrentPanel->ShowArmor(v); };
    ThePlayerPanel.ShowWeapon = [](int32_t kind) { CurrentPanel->ShowWeapon(PictureOf(kind)); };
    ThePlayerPanel.ShowAmmo = [](int32_t v) { CurrentPanel->ShowAmmo(v); };
    ThePlayerPanel.ShowThrowWeapon = [](int32_t kind) { CurrentPanel->ShowThrowWeapon(PictureOf(kind)); };
    ThePlayerPanel.ShowThrowAmmo = [](int32_t v) { CurrentPanel->ShowThrowAmmo(v); };
    ThePlayerPanel.ShowKeys = [](uint32_t bits) { CurrentPanel->ShowKeys(bits); };
    ThePlayerPanel.ShowMessage = [](const char* text) { CurrentPanel->ShowMessage(text); };
    ThePlayerPanel.ShowSpeed = [](int32_t v) { CurrentPanel->ShowSpeed(v); };
    ThePlayerPanel.ShowHeading = [](int32_t angle) { CurrentPanel->ShowHeading(angle); };
    ThePlayerPanel.ShowFuel = [](int32_t v) { CurrentPanel->ShowFuel(v); };
    ThePlayerPanel.UseShipPanel = [](bool ship) {
        // The cast gives both branches of the conditional one common type.
        ControlPanel& panel = ship ? static_cast<ControlPanel&>(TheShipPanel()) : TheRobotPanel();
        panel.Activate();
        panel.Reset();
    };
    TheGameInputHooks.PanelDrawBackground = [] { CurrentPanel->DrawBackground(); };
    TheGameInputHooks.PanelSetViewSize = [](int32_t n) { CurrentPanel->SetViewSize(n); };
}

void DrawPanelText(int32_t x, int32_t y, std::string_view text) {
    for (char c : text) {
        // char may be signed; the cast keeps codes from 128 up from becoming negative glyph
        // numbers.
        DrawGlyph(x, y, static_cast<uint8_t>(c), PanelTextColour, PanelTextBackground);
        x += 8;
    }
}

void DrawPanelNumber(int32_t x, int32_t y, int32_t value) {
    char digits[16];
    // The two blanks ensure at least three characters, so n - 3 is never negative: 7 shows as two
    // blanks and 7, 42 as one blank and 42, 1234 as 234. The longest value needs 14 bytes with its
    // terminator, within the 16.
    const int n = std::snprintf(digits, sizeof digits, "  %d", value);
    DrawPanelText(x - 16, y, std::string_view(digits + (n - 3), 3));
}

std::unique_ptr<PixMap> LoadPanelPicture(std::string_view name, const char* source, int line) {
    const std::string rel = "system\\ctrlpan\\" + std::string(name);
    const std::optional<std::string> path = TexturePath(rel);
    if (!path) throw panic("!in", source, line);
    std::unique_ptr<Texture> t = ReadTextureFrom(*path);
    // The type is tested while t still owns the texture, so a throw frees it; past this line
    // release hands over an object known to be a PixMap.
    if (!dynamic_cast<PixMap*>(t.get())) throw XStrmObj(XStrmObj::WrongId, "PixMap", t->ClassName());
    return std::unique_ptr<PixMap>(static_cast<PixMap*>(t.release()));
}

void FreePanelPictures() {
    TheRobotPanel().FreePictures();
    TheShipPanel().FreePictures();
}
