// The Elevator command offscreen: a selected room becomes an elevator, and
// Delete turns it back into a room.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "editor/dialogs/elevatordlg.h"
#include "editor/frame/commands.h"
#include "editorworld.h"
#include "engine/map/gamemap.h"
#include "engine/objects/elevator.h"
#include "engine/objects/wall.h"

namespace {

using ElevatorCommand = EditorWorld;

void WhenShown(std::function<void(QWidget&)> act) {
    // Fires in the dialog's own event loop, so it is queued before the command. The confirmation
    // prompts do not take this path; they are answered by the scripted prompter.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(*w);
    });
}

QString Text(QWidget& w, int id) { return Control<QLineEdit>(w, id)->text(); }

TEST_F(ElevatorCommand, ConvertsTheSelectedRoomAndDeleteMakesARoomAgain) {
    Start();
    // Drops whatever Start() may have asked, so that the counts below cover the Elevator commands
    // alone.
    prompts.Clear();
    ASSERT_NE(CurrentMap, nullptr);
    Room* room = NewRoom(0, 256);
    for (auto [ax, az, bx, bz] : {std::array{0, 0, 256, 0}, std::array{256, 0, 256, 256}})
        NewWall(ax, az, bx, bz)->SetRoom(Wall::FrontSide, room);
    Selection.Clear();
    Selection.AddUnique(room, 0, 0);

    // Queued ahead because the command asks before it opens the dialog.
    prompts.Answer(PromptAnswer::Ok);  // "Convert to Elevator ?"
    WhenShown([](QWidget& w) {
        EXPECT_EQ(w.objectName(), "9000");
        EXPECT_EQ(Text(w, 9007), "0");
        EXPECT_EQ(Text(w, 9008), "256");
        EXPECT_EQ(Text(w, 9006), "100");
        EXPECT_EQ(Text(w, 9009), "3000");
        EXPECT_EQ(Text(w, 9014), "0x1");
        EXPECT_TRUE(Control<QRadioButton>(w, 9001)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(w, 9003)->isChecked());
        Control<QComboBox>(w, 9015)->setCurrentIndex(3);  // Blue
        // Flags: the event flags dialog on the edit's bits, written back.
        WhenShown([](QWidget& flags) {
            EXPECT_EQ(flags.objectName(), "9200");
            Control<QPushButton>(flags, DialogId::Ok)->click();
        });
        Control<QLineEdit>(w, 9014)->setText("0x1f");
        Control<QPushButton>(w, ElevatorDlg::Flags)->click();
        // The upper-case F shows that the text was written anew from the bits the flags dialog
        // returned, not merely left as typed.
        EXPECT_EQ(Text(w, 9014), "0x1F");
        Control<QLineEdit>(w, 9014)->setText("0x1");
        Control<QPushButton>(w, DialogId::Ok)->click();
    });
    Client().RunCommand(Cmd::Elevator);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Room Edit");
    ASSERT_EQ(CurrentMap->CurrentSubMap()->rooms.Count(), 1u);
    auto* e = dynamic_cast<MCElevator*>(CurrentMap->CurrentSubMap()->rooms[0]);
    ASSERT_NE(e, nullptr);
    // Agrees with the fields above: a way of 256 - 0 at 100 per second takes 256 * 1000 / 100 =
    // 2560 milliseconds.
    EXPECT_EQ(e->travelTime, 2560);
    // The key's list index sits from bit 16 upwards, so Blue, index 3, becomes 0x30000.
    EXPECT_EQ(e->flags & Room::KeyMask, 0x30000u);
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->object, e);  // the selection follows the replacement
    for (Wall* w : CurrentMap->CurrentSubMap()->walls) {
        EXPECT_EQ(w->GetRoom(Wall::FrontSide), e);
        EXPECT_TRUE(w->flags & Wall::Peg);
    }

    prompts.Answer(PromptAnswer::Ok);  // "Delete Elevator and make Room ?"
    WhenShown([](QWidget& w) { Control<QPushButton>(w, ElevatorDlg::Delete)->click(); });
    Client().RunCommand(Cmd::Elevator);
    // The prompts were not cleared in between, so the second question is entry 1.
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].caption, "Delete Elevator");
    // Read from the map again, because the elevator e has been replaced by a new room.
    Room* plain = CurrentMap->CurrentSubMap()->rooms[0];
    EXPECT_FALSE(IsElevator(plain));
    EXPECT_EQ(plain->flags & Room::KeyMask, 0u);
    // Turning the elevator back also takes away the Peg flag that the conversion had set on its
    // walls.
    for (Wall* w : CurrentMap->CurrentSubMap()->walls) EXPECT_FALSE(w->flags & Wall::Peg);
}

TEST_F(ElevatorCommand, WithoutARoomItSaysSo) {
    Start();
    prompts.Clear();
    Selection.Clear();
    // No dialog script is queued: the command has to return after its message, as an opened dialog
    // would wait for ever.
    Client().RunCommand(Cmd::Elevator);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "You must select a Room first");
}

}  // namespace
