// Small dialogs of the inspectors and the map window: the flag bits of a
// wall, room or thing (13), the grid size (10800), one of eight headings
// (14), and the sub-map a wall (5) or a room's floor and ceiling (6) lead to.
// Their transfer records live as long as the program, so a box no caller
// sets keeps its last state.
#pragma once

#include <array>
#include <cstdint>

#include "editor/dialogs/dialogkit.h"

class GameMap;
class GameObj;
class Room;
class Wall;

class ObjectFlagDlg : public KitDialog {
public:
    static constexpr int Resource = 13;
    // kind: 0 wall, 1 room, 2 thing; bits: bit k is box 10 + k.
    struct Record {
        uint32_t kind = 0, bits = 0;
    };
    ObjectFlagDlg(QWidget* parent, Record& record);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    Record& record_;
};
// Runs the flag dialog on an object; on OK its bits are stored. The result.
int EditObjectFlags(QWidget* parent, GameObj& object);

class SetGridDlg : public KitDialog {
public:
    static constexpr int Resource = 10800;
    explicit SetGridDlg(QWidget* parent);
    // The grid command: shows the level's radio; on OK the level chosen.
    static int RunGrid(QWidget* parent, int level);

protected:
    void SetupWindow() override;
    void TransferOut() override;
};

class AngleDlg : public KitDialog {
public:
    static constexpr int Resource = 14;
    AngleDlg(QWidget* parent, int32_t& heading);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    int32_t& heading_;
};

class WallMapLinkDlg : public KitDialog {
public:
    static constexpr int Resource = 5;
    WallMapLinkDlg(QWidget* parent, GameMap& map, Wall& wall);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    GameMap& map_;
    Wall& wall_;
};

class RoomMapLinkDlg : public KitDialog {
public:
    static constexpr int Resource = 6;
    RoomMapLinkDlg(QWidget* parent, GameMap& map, Room& room);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    GameMap& map_;
    Room& room_;
};

// The inspectors' EditLink: the dialog on the inspected wall or room, the
// link applied on OK.
int EditWallLink(QWidget* parent, GameMap& map, Wall& wall);
int EditRoomLink(QWidget* parent, GameMap& map, Room& room);
