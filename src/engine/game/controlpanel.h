// The control panel: the status display drawn into the frame around the 3-D
// view. Three panels exist: the plain ControlPanel (every operation does
// nothing; current whenever no game runs), the RobotPanel of the player on
// foot and the ShipPanel of the player in a ship. One is current at a time.
//
// Positions are frame pixels, rows counted upward from the bottom line.
// Panel pictures are PixMap files under <textures directory>system\ctrlpan\.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class PixMap;

class ControlPanel {
public:
    virtual ~ControlPanel() = default;

    virtual void Reset() {}
    virtual void Start() {}
    virtual void LoadPictures() {}
    virtual void DrawBackground() {}
    virtual void Activate() {}
    virtual void SetViewSize(int32_t /*n*/) {}
    virtual void ShowRadarBlip(int32_t /*x*/, int32_t /*y*/, int32_t /*kind*/) {}
    virtual void ShowSpeed(int32_t /*v*/) {}
    virtual void ShowHeading(int32_t /*angle*/) {}
    virtual void ShowFuel(int32_t /*v*/) {}
    virtual void ShowHealth(int32_t /*v*/) {}
    virtual void ShowArmor(int32_t /*v*/) {}
    virtual void ShowWeapon(const PixMap* /*picture*/) {}
    virtual void ShowThrowWeapon(const PixMap* /*picture*/) {}
    virtual void ShowAmmo(int32_t /*v*/) {}
    virtual void ShowThrowAmmo(int32_t /*v*/) {}
    virtual void ShowKeys(uint32_t /*bits*/) {}
    virtual void ShowMessage(const char* /*text*/) {}
    virtual void Tick() {}

protected:
    // Both panels' view-size change: n < 0 is the size after the current one
    // (4 wraps to 0). Unless the new size is 0 the frame is cleared and the
    // background drawn; then the player redraws its values.
    void ChangeViewSize(int32_t n);
};

// The current panel (never none) and the plain one.
extern ControlPanel* CurrentPanel;
ControlPanel& PlainPanel();
// The plain panel becomes current.
void UsePlainPanel();

// The panel picture of a weapon kind, or none; filled in by the weapons'
// start-up. Left empty, no weapon picture is shown.
extern const PixMap* (*WeaponPictureOfKind)(int32_t kind);

// Fills the player's panel hooks and the input's panel calls with the
// current panel's operations.
void InstallPanelHooks();

// The view size the view window has now (0..4; 2 when it is none of them).
int32_t CurrentViewSize();

// Drawing shared by the panels: the font in 0x48 on 0x2F, one 8-pixel cell
// per character from (x, y) rightward.
inline constexpr uint8_t PanelTextColour = 0x48;
inline constexpr uint8_t PanelTextBackground = 0x2F;
void DrawPanelText(int32_t x, int32_t y, std::string_view text);
// The value in decimal with two blanks in front, of which only the last
// three characters show, the first of them 16 pixels left of x.
void DrawPanelNumber(int32_t x, int32_t y, int32_t value);
// Reads <textures directory>system\ctrlpan\<name>. A file that does not open
// is the panic "!in" of the given source and line; a file that is not a
// panel picture raises the reading error.
std::unique_ptr<PixMap> LoadPanelPicture(std::string_view name, const char* source, int line);
// Forgets the pictures the panels loaded (the next background loads them
// again). For the program's end and for tests.
void FreePanelPictures();
