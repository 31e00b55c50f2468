// Dialog 9000 "Make Elevator or Room": turns a room into one of the six
// elevator classes, changes an elevator's class and data, or (Delete) turns
// an elevator back into a plain room.
#pragma once

#include <cstdint>

#include "editcore/elevatoredit.h"
#include "editor/dialogs/dialogkit.h"

class EditClient;
class GameMap;
class Room;

class ElevatorDlg : public KitDialog {
public:
    static constexpr int Resource = 9000;
    static constexpr int Flags = 9012, Delete = 9013;
    ElevatorDlg(QWidget* parent, ElevatorForm& form);

    // DialogId::Ok, DialogId::Cancel or Delete.
    int Run();

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    void CmFlags();
    ElevatorForm& form_;
    bool deleted_ = false;
};

// The room inspector's Elevator button on a room of the current sub-map:
// asks, runs the dialog and replaces the room on Ok or Delete. Returns the
// object the inspector shows afterwards (the room itself when nothing was
// replaced; none without a room).
Room* CmElevator(QWidget* parent, GameMap& map, Room* room);

// The Elevator command: CmElevator on the first room of the selection.
void PlugElevatorCommand(EditClient& client);
