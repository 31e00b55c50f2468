// What the in-game edit panel shows and changes, without a window.
//
// In game mode 2 a click in the game view picks the piece under the pointer;
// the model turns the pick into a target (a wall part, a room's floor or
// ceiling, or a thing), applies the current picture to it by the picture's
// kind, and turns scroll-bar positions into offsets, heights and lights. The
// window (editor/game/editdlg.*) shows what Controls() describes and reports
// the user's moves back.
//
// The model holds raw pointers to map objects and to one picture. It watches
// the map's objects (editcore/objwatch.h) and forgets a target that is
// deleted (or follows its replacement), and everything on a new or opened map; a map clean
// and a picture leaving the list reach every live model through the
// functions at the end. So no later scroll writes to a freed object.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editcore/objwatch.h"

class GameMap;
class GameObj;
class Room;
class StdWall;
class Texture;
class Thing;
struct DrawObj;

// Cleared while a modal dialog opened from the panel runs; a pick that comes
// in then only beeps.
extern bool AcceptEditPicks;

class EditPanelModel : private ObjectWatcher {
public:
    // Target kinds; 0x80, 0x40 and 0x20 are also the picture filter's usage bits.
    enum Kind : int {
        PlainPick = 8,
        PaintPick = 0x10,
        ThingKind = 0x20,
        FloorKind = 0x41,
        CeilingKind = 0x42,
        LowerKind = 0x81,
        MiddleKind = 0x82,
        UpperKind = 0x84,
    };
    // What the panel chooses as its target (from a pick, the menu or a button).
    enum class Target { Thing, FrontFloor, BackFloor, FrontCeil, BackCeil, Upper, Middle, Lower };
    // Pick record flags.
    static constexpr uint32_t PickHasLower = 0x02, PickHasMiddle = 0x04, PickHasUpper = 0x08,
                              PickFrontSide = 0x200;
    // Wall flags.
    static constexpr uint32_t WallMirrored = 2, WallMiddleDrawn = 4, WallPegged = 8;

    // What an action asks the window to tell the user.
    enum class Outcome { Done, Beep, UnknownType, CantSet };

    // Scroll bars of the panel.
    enum Bar { BarX = 4, BarY = 3, BarLight = 7 };
    struct BarSetup {
        int line = 1, page = 10, range = 512, position = 256;  // range: 0..range
        bool operator==(const BarSetup&) const = default;
    };
    struct Controls {
        BarSetup x, y, light;
        std::string labelX, labelY, labelLight;  // statics 2, 1, 8
        bool buttonsShown = false;               // 10, 11, 9, 16
        bool openShown = false;                  // 12
        std::string button10, button11, button9;
    };
    struct MenuState {
        bool enabled = false, checked = false;
    };

    // System menu item ids.
    enum MenuId : int {
        MenuLeftFloor = 23050, MenuLeftCeil = 23051, MenuRightFloor = 23052, MenuRightCeil = 23053,
        MenuUpper = 23054, MenuMiddle = 23055, MenuLower = 23056, MenuToggleMiddle = 23058,
        MenuReverse = 23059, MenuLocked = 23060, MenuLeftRoom = 23061, MenuRightRoom = 23062,
        MenuRoomLight = 23063, MenuWallEffects = 23064, MenuRoomEffects = 23065,
    };

    // map: the map whose picture list the pictures come from and go back to.
    explicit EditPanelModel(GameMap& map);
    ~EditPanelModel() override;
    EditPanelModel(const EditPanelModel&) = delete;
    EditPanelModel& operator=(const EditPanelModel&) = delete;

    // The change step: the current sub-map is marked modified, then this runs
    // (the window draws one frame).
    std::function<void()> onChanged;

    // A pick with edit flag 8 (plain) or 0x10 (paint).
    Outcome SetTarget(const DrawObj& pick, int editFlag);
    Outcome Choose(Target target);
    // The kind rule: a plain pick records k's picture; otherwise the current
    // picture goes into k's slot.
    Outcome SetKind(int k);
    // Makes a picture of the map's list the current one and applies it as a
    // paint (new, browse, poly, a live preview).
    Outcome ApplyPicture(Texture* picture);
    // Scale: the current picture gets a "* name" scaled reference (unless it
    // is one); returns it, or none without a current picture.
    Texture* MakeScaled();
    // After the scale dialog: a reference left at scale 0 gives back its target.
    Outcome ScaleDone();

    Controls GetControls() const;
    // The user moved a bar to a position.
    void Scroll(Bar bar, int position);
    MenuState GetMenuState(int id) const;
    // A system menu item; the room and effect dialogs are the window's.
    Outcome MenuCommand(int id);

    // Buttons 10, 11 (wall part only; "Edit" on a room is the window's), 9, 12.
    Outcome ToggleMiddle();
    void ToggleLock();
    void ReverseOrFlip();
    void Open();

    // The target room after its room dialog (it may have been replaced).
    void SetTargetRoom(Room* room) { room_ = room; }
    void SetRoomLight(int light);

    // Forgets every target and the current picture.
    void Clear();
    // The object leaves the map: a target of that kind follows its
    // replacement, a deleted target is forgotten (and with it a target kind
    // that needs it).
    void Forget(const GameObj* object, GameObj* replacement = nullptr);
    void ForgetPicture(const Texture* picture);

    int Kind() const { return kind_; }
    const std::string& Caption() const { return caption_; }
    StdWall* TargetWall() const { return wall_; }
    Room* TargetRoom() const { return room_; }
    Thing* TargetThing() const { return thing_; }
    Texture* CurrentPicture() const { return picture_; }
    const std::string& PictureName() const { return pictureName_; }
    bool IsWallPart() const { return (kind_ & 0x80) != 0; }
    bool IsRoomSurface() const { return kind_ == FloorKind || kind_ == CeilingKind; }
    bool Busy() const { return busy_; }
    GameMap& Map() const { return map_; }

private:
    void ObjectGone(const GameObj* old, GameObj* replacement) override { Forget(old, replacement); }
    void MapReset() override { Clear(); }

    Texture** Slot(int k) const;
    void Changed();
    void SetPicture(Texture* picture);
    Room* EyeRoom() const;
    Room* FrontRoom() const;
    Room* BackRoom() const;
    std::string Prefix() const;
    void WriteHeight(int32_t h);

    GameMap& map_;
    uint32_t pickFlags_ = 0;
    int kind_ = PlainPick;
    StdWall* wall_ = nullptr;
    Room* room_ = nullptr;
    Thing* thing_ = nullptr;
    Texture* picture_ = nullptr;
    std::string pictureName_;
    std::string caption_;
    bool busy_ = false;
    // The height the coarse bar stands for: the stored one until the user
    // moves that bar, so a height beyond the bar's range is kept on a fine move.
    int32_t coarseBase_ = 0;
    int fine_ = 0;
};

// Every live panel model forgets the picture (it leaves the picture list),
// or everything (the map was cleaned).
void ForgetEditPicture(const Texture* picture);
void ClearEditPanels();
