#include "editor/dialogs/objectdlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editcore/hookmodel.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editor/app/gamedata.h"
#include "editor/dialogs/hookdlgs.h"
#include "editor/mapview/mapwindow.h"
#include "editorworld.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/cannon.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

namespace {

// Runs a modal dialog and does what the user does once it shows.
template <typename Dialog, typename Act>
int RunModal(Dialog& dlg, Act act) {
    QMetaObject::invokeMethod(&dlg, [&] { act(dlg); }, Qt::QueuedConnection);
    return dlg.Execute();
}

class ObjectDialogs : public EditorWorld {
protected:
    MapWindow& OpenMapWindow() {
        Start();
        Client().OpenMapFile(MapPath("demo1.map"));
        Frame().show();
        EXPECT_TRUE(app->Router().Run(Cmd::MapWindow));
        QApplication::processEvents();
        return *MapWindow::Current();
    }
    void Type(QLineEdit* e, const QString& text) {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(ObjectDialogs, WallInspectorFollowsPicksAndForgetsADeletedWall) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditWallTool));
    auto* dlg = dynamic_cast<WallEditDlg*>(w.Inspector(ToolSet::WallEdit));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::WallEdit));
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "---");
    ASSERT_GT(CurrentWalls->Count(), 1u);
    Wall* wall = (*CurrentWalls)[0];
    dlg->SetObject(wall);
    EXPECT_EQ(dlg->GetObject(), wall);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 10507)->text().toInt(), wall->light);
    Type(Control<QLineEdit>(*dlg, 10507), "12");
    EXPECT_EQ(wall->light, 12);
    // A room is refused; the wall stays.
    dlg->SetObject((*CurrentRooms)[0]);
    EXPECT_EQ(dlg->GetObject(), wall);
    // The system menu's items are there with their ids.
    EXPECT_TRUE(dlg->SystemMenu()->findChild<QAction*>("23050") || dlg->findChild<QAction*>("23050"));
    DeleteObject(TheGameMap(), wall);
    EXPECT_EQ(dlg->GetObject(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "---");
    Type(Control<QLineEdit>(*dlg, 10507), "5");  // nothing to write into
}

TEST_F(ObjectDialogs, RoomInspectorEditsHeightsInRange) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditRoomTool));
    auto* dlg = w.Inspector(ToolSet::RoomEdit);
    ASSERT_TRUE(dlg);
    Type(Control<QLineEdit>(*dlg, 10705), "40");  // no room: nothing
    Room* room = (*CurrentRooms)[0];
    dlg->SetObject(room);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 10704)->text().toInt(), room->ceilingHeight);
    Type(Control<QLineEdit>(*dlg, 10705), "-64");
    EXPECT_EQ(room->floorHeight, -64);
    Type(Control<QLineEdit>(*dlg, 10704), "99999");  // beyond the field: refused
    EXPECT_LE(room->ceilingHeight, 32767);
    // Flags, links, elevator and effects are installed; the texture
    // commands wait for the texture dialogs.
    for (int id : {18, 10702, 10709}) EXPECT_TRUE(Control<QPushButton>(*dlg, id)->isEnabled()) << id;
    for (int id : {205, 213, 215, 216}) {
        auto* a = dlg->findChild<QAction*>(QString::number(id));
        ASSERT_TRUE(a) << id;
        EXPECT_FALSE(a->isEnabled()) << id;
    }
}

TEST_F(ObjectDialogs, ThingTypeChangeReplacesTheThingWithItsHooks) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditThingTool));
    auto* dlg = w.Inspector(ToolSet::ThingEdit);
    ASSERT_TRUE(dlg);
    Thing* t = NewThing(10, 10);
    t->role = 1;
    EventHook h;
    h.source = t;
    h.target = (*CurrentRooms)[0];
    TheGameMap().hooks.Add(h);
    dlg->SetObject(t);
    QComboBox* type = Control<QComboBox>(*dlg, 11001);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>(*dlg, 11009)->count(), 18);
    type->setCurrentIndex(3);
    emit type->activated(3);
    auto* cannon = dynamic_cast<Cannon*>(dlg->GetObject());
    ASSERT_TRUE(cannon);
    EXPECT_EQ(TheGameMap().hooks[TheGameMap().hooks.Count() - 1].source, cannon);
    EXPECT_EQ(Control<QComboBox>(*dlg, 11009)->count(), 8);
    EXPECT_EQ(Control<QComboBox>(*dlg, 20)->count(), 10);  // no sprite: still its own lists
}

TEST_F(ObjectDialogs, ModalRunsAndThePlayerPosition) {
    MapWindow& w = OpenMapWindow();
    Room* room = (*CurrentRooms)[0];
    {
        RoomEditDlg dlg(&w, room);
        EXPECT_EQ(RunModal(dlg, [](RoomEditDlg& d) { d.reject(); }), DialogId::Cancel);
        EXPECT_EQ(dlg.GetObject(), room);
    }
    int32_t record[4] = {100, 20, 200, 256};
    PlayerPosDlg pos(&w, record);
    RunModal(pos, [](PlayerPosDlg& d) {
        Control<QLineEdit>(d, 9301)->setText("abc");
        d.accept();
    });
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[2], 200);
}

TEST_F(ObjectDialogs, EventChainEditsHooksThroughItsDialogs) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EventTool));
    EventChainDlg* chain = w.ChainEditor();
    ASSERT_TRUE(chain);
    EXPECT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::Event));
    const int before = chain->List()->count();
    Control<QPushButton>(*chain, 10)->click();
    ASSERT_EQ(chain->List()->count(), before + 1);
    EXPECT_EQ(chain->List()->currentItem()->text(), "undefined -> undefined");
    Room* room = (*CurrentRooms)[0];
    Wall* wall = NewWall(5000, 5000, 5100, 5100);
    const QString wallIndex = QString::number(CurrentWalls->Count() - 1);
    SetChainSource(*chain, room);
    SetChainTarget(*chain, wall);
    EXPECT_EQ(ChainSource, room);
    // Trigg: Enter and bit 10 through the flags dialog.
    QMetaObject::invokeMethod(
        chain,
        [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<EventFlagsDlg*>(top); d && d->isVisible()) {
                    Control<QCheckBox>(*d, 9103)->setChecked(true);
                    Control<QCheckBox>(*d, 9111)->setChecked(true);
                    d->accept();
                }
        },
        Qt::QueuedConnection);
    Control<QPushButton>(*chain, 12)->click();
    QMetaObject::invokeMethod(
        chain,
        [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<SendEventDlg*>(top); d && d->isVisible()) {
                    Control<QRadioButton>(*d, 9101)->setChecked(true);
                    Control<QLineEdit>(*d, 9118)->setText("7");
                    d->accept();
                }
        },
        Qt::QueuedConnection);
    Control<QPushButton>(*chain, 14)->click();
    const EventHook& h = TheGameMap().hooks[TheGameMap().hooks.Count() - 1];
    EXPECT_EQ(h.event, 0x20000404u);
    EXPECT_EQ(h.parameter, 7u);
    EXPECT_EQ(chain->List()->currentItem()->text(), "Room[0:0] -> StdWall [0:" + wallIndex + "] : 0x20000404");
    // Deleting the target takes the hook away; the list follows.
    DeleteObject(TheGameMap(), wall);
    EXPECT_EQ(ChainTarget, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(chain->List()->count(), before);
    int mask = 5;
    SelObjDlg sel(&w, mask);
    RunModal(sel, [](SelObjDlg& d) { Control<QPushButton>(d, 12)->click(); });
    EXPECT_EQ(mask, 4);
}

}  // namespace
