/*
 * Drives the edit panel offscreen on a map of two rooms and the wall between them. A test hands
 * the panel a pick, works its scroll bars or menu commands, then reads both the panel's model and
 * the map objects it wrote to. Dialogs opened on the way block the caller, so their script is
 * queued on a timer, or the dialog is replaced through PanelDialogs(), before the command is
 * given. PanelDialogs(), the prompter and TexturesDirectory outlive a test, so whoever changes one
 * puts it back.
 */
#include "editor/game/editdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "engine/classes.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/render/drawobj.h"
#include "editor/dialogs/dialogkit.h"
#include "editor/dialogs/newtexdlgs.h"
#include "platform/null/scripted_prompter.h"
#include "engine/pictures/txload.h"
#include "support/files.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

class EditDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        RegisterAllClasses();
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        front = NewRoom(0, 128);
        // The back floor lies 16 above the front one, so the wall has a lower part on its front
        // side. MenuItemsFollowTheTarget relies on exactly this difference.
        back = NewRoom(16, 128);
        wall = static_cast<StdWall*>(NewWall(0, 0, 256, 0));
        wall->front = front;
        wall->back = back;
        front->light = 40;
        panel = std::make_unique<EditDlg>(nullptr, *map);
    }
    void TearDown() override {
        // The panel was built on *map and points at its objects, so it has to go first.
        panel.reset();
        map.reset();
    }
    // A pick of the front floor, eye on the front side.
    DrawObj FloorPick() {
        DrawObj d;
        d.object = wall;
        d.flags = 0x0E | 0x200;
        d.Z1 = 1;
        d.rows[0] = 5 << 16, d.rows[1] = 10 << 16, d.rows[2] = 20 << 16, d.rows[3] = 25 << 16;
        return d;
    }
    // Runs once the next modal dialog is open.
    template <class F>
    void WhenModal(F f) {
        // The zero timer fires once an event loop runs, which is inside the dialog's own modal
        // loop. Queue it before the command that opens the dialog; afterwards would be too late,
        // since that command returns only when the dialog closes.
        QTimer::singleShot(0, [f] {
            auto* s = qobject_cast<SliderDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(s, nullptr);
            f(*s);
        });
    }

    std::unique_ptr<GameMap> map;
    Room* front = nullptr;
    Room* back = nullptr;
    StdWall* wall = nullptr;
    std::unique_ptr<EditDlg> panel;
};

TEST_F(EditDlgTest, CancelledRoomLightSliderPutsTheOldLightBack) {
    panel->SetTarget(FloorPick(), EditPanelModel::PlainPick);
    ASSERT_EQ(panel->Model().TargetRoom(), front);
    int seenLive = 0;
    // Starts as true so that a script that never ran fails the check as well.
    bool picked = true;
    WhenModal([&](SliderDlg& s) {
        auto* bar = Control<QScrollBar>(s, 23153);
        ASSERT_NE(bar, nullptr);
        // Moving the bar by 60 lifts the light from 40 to 100 while the slider is still open;
        // reject() must then bring back 40.
        bar->setValue(bar->value() + 60);
        seenLive = front->light;
        // A pick while the slider runs is refused.
        panel->SetTarget(FloorPick(), EditPanelModel::PaintPick);
        // The refused paint pick must leave the earlier plain pick's kind in place.
        picked = panel->Model().Kind() != EditPanelModel::FloorKind;
        s.reject();
    });
    panel->SysCommand(EditPanelModel::MenuRoomLight);
    EXPECT_EQ(seenLive, 100);
    EXPECT_FALSE(picked);
    EXPECT_EQ(front->light, 40);
    EXPECT_TRUE(AcceptEditPicks);
}

TEST_F(EditDlgTest, AcceptedSliderKeepsTheLight) {
    panel->SetTarget(FloorPick(), EditPanelModel::PlainPick);
    WhenModal([](SliderDlg& s) {
        // The bar is offset by 256, so position 246 stands for a light of -10.
        Control<QScrollBar>(s, 23153)->setValue(256 - 10);
        s.accept();
    });
    panel->SysCommand(EditPanelModel::MenuRoomLight);
    EXPECT_EQ(front->light, -10);
}

TEST_F(EditDlgTest, TargetDeletedWhileThePanelIsOpenIsForgotten) {
    panel->SetTarget(FloorPick(), EditPanelModel::PlainPick);
    auto* coarse = Control<QScrollBar>(*panel, EditPanelModel::BarX);
    ASSERT_NE(coarse, nullptr);
    wall->front = nullptr;  // as the map's room delete leaves its walls
    DeleteObject(*map, front);
    EXPECT_EQ(panel->Model().TargetRoom(), nullptr);
    // The bar still works without a target. A kept pointer would make this a write to the deleted
    // room.
    coarse->setValue(coarse->value() + 16);  // writes to nothing
    panel->SysCommand(EditPanelModel::MenuRoomLight);  // no room: no slider
    DeleteObject(*map, wall);
    EXPECT_EQ(panel->Model().TargetWall(), nullptr);
    EXPECT_EQ(back->floorHeight, 16);
}

TEST_F(EditDlgTest, EditLeftRoomReadsTheReplacedRoomBack) {
    panel->SetTarget(FloorPick(), EditPanelModel::PlainPick);
    const EditPanelDialogs saved = PanelDialogs();
    Room* neu = nullptr;
    // Stands in for the room editor: it swaps the room for a copy and returns the copy, which the
    // panel must adopt as its target in place of the pointer it held.
    PanelDialogs().editRoom = [&](QWidget*, Room* room) -> Room* {
        EXPECT_FALSE(AcceptEditPicks);
        neu = new Room();
        neu->CopyFrom(room, 0);
        ReplaceObject(*map, room, neu);
        wall->front = neu;
        return neu;
    };
    panel->SysCommand(EditPanelModel::MenuLeftRoom);
    // The stub refers to locals of this test, so it must not stay installed after it.
    PanelDialogs() = saved;
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(panel->Model().TargetRoom(), neu);
    auto* light = Control<QScrollBar>(*panel, EditPanelModel::BarLight);
    light->setValue(light->value() + 3);
    // The copy's floor light starts at 0, so 3 shows that the bar writes to the new room.
    EXPECT_EQ(neu->floorLight, 3);
}

TEST_F(EditDlgTest, NewPictureDoneWithoutAConversionIsRefused) {
    panel->SetTarget(FloorPick(), 8);
    Texture* const floor = front->floorTexture;
    ScriptedPrompter prompts;
    SetPrompter(&prompts);
    QTimer::singleShot(0, [] {
        auto* dlg = dynamic_cast<NewTextureDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Control<QPushButton>(*dlg, DialogId::Ok)->click();
    });
    auto* item = panel->findChild<QAction*>(ControlName(205));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The prompter is a local, so it is unhooked before the checks below can leave the test.
    SetPrompter(nullptr);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Unknown texture type!");
    EXPECT_EQ(prompts.Asked()[0].caption, "ERROR");
    EXPECT_EQ(front->floorTexture, floor);
}

TEST_F(EditDlgTest, APictureFileThatDoesNotReadIsReportedAndChangesNothing) {
    TempDir dir;
    const std::string savedDir = TexturesDirectory;
    TexturesDirectory = dir.str() + "/";
    std::filesystem::create_directories(dir.path() / "floors");
    WriteText(dir.str() + "/floors/bad.img", "not a picture");
    const EditPanelDialogs saved = PanelDialogs();
    // The chosen name is relative to TexturesDirectory and uses a backslash, although the file was
    // written with a forward slash.
    PanelDialogs().browseTexture = [](QWidget*, const std::string&, int) -> std::optional<std::string> {
        return std::string("floors\\bad.img");
    };
    panel->SetTarget(FloorPick(), 8);
    Texture* const floor = front->floorTexture;
    ScriptedPrompter prompts;
    SetPrompter(&prompts);
    auto* item = panel->findChild<QAction*>(ControlName(213));
    ASSERT_NE(item, nullptr);
    item->trigger();
    SetPrompter(nullptr);
    PanelDialogs() = saved;
    TexturesDirectory = savedDir;
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // rfind from position 0 is a starts-with test; what follows the file name in the message is
    // left open.
    EXPECT_EQ(prompts.Asked()[0].text.rfind("Can't load floors\\bad.img", 0), 0u) << prompts.Asked()[0].text;
    EXPECT_EQ(prompts.Asked()[0].caption, "ERROR");
    EXPECT_EQ(front->floorTexture, floor);
}

TEST_F(EditDlgTest, MenuItemsFollowTheTarget) {
    panel->SetTarget(FloorPick(), EditPanelModel::PlainPick);
    QAction* lower = panel->SystemMenu()->findChild<QAction*>(ControlName(EditPanelModel::MenuLower));
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(lower->isEnabled());
    // One line step raises the front floor to the back one: no lower part any more.
    auto* coarse = Control<QScrollBar>(*panel, EditPanelModel::BarX);
    // Uses the bar's own single step, as a click on its arrow would; it takes the front floor from
    // 0 to 16.
    coarse->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(front->floorHeight, 16);
    // The item was enabled a moment ago for the same target, so its state has to be worked out
    // again after an edit, not just in SetTarget.
    EXPECT_FALSE(lower->isEnabled());
    EXPECT_EQ(panel->windowTitle(), "(Left)  Left Floor");
}

}  // namespace
