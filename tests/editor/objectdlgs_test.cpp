/*
 * Works the object inspectors, the event chain editor and the dialogs they open as a user would,
 * on the demo map, and checks the map objects behind them. A test opens the map window with
 * OpenMapWindow, runs a tool command through the router and then finds controls by their numeric
 * ids. A modal dialog blocks the call that opens it, so the user's part is queued first (RunModal,
 * WhenShown, ChoosePicture or a queued call) and runs in the dialog's own event loop. Results are
 * read from the map the editor itself works on, through TheGameMap and the Current lists.
 */
#include "editor/dialogs/objectdlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editcore/bitmap.h"
#include "editcore/hookmodel.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "editor/app/gamedata.h"
#include "editor/dialogs/hookdlgs.h"
#include "editor/mapview/mapwindow.h"
#include "editorworld.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/cannon.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "foundation/stream.h"
#include "support/files.h"

namespace {

// The fatal check leaves only this helper: a missing button is recorded as a failure, and the
// calling test goes on.
void Click(QWidget& dlg, int id) {
    auto* b = Control<QAbstractButton>(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Runs a modal dialog and does what the user does once it shows.
template <typename Dialog, typename Act>
int RunModal(Dialog& dlg, Act act) {
    // Queued, not called: act may only run once Execute is spinning its event loop. The captured
    // references hold, because Execute blocks in this frame until the dialog is closed.
    QMetaObject::invokeMethod(&dlg, [&] { act(dlg); }, Qt::QueuedConnection);
    return dlg.Execute();
}

// Acts on the modal dialog that shows next (also one opened from inside
// another dialog's action).
void WhenShown(std::function<void(QWidget&)> act) {
    // Must be called before the action that opens the dialog, since that action does not return
    // until the dialog closes. The zero timer fires on the next turn of an event loop, which is
    // then the dialog's. act is moved into the timer because WhenShown has returned by that time;
    // whatever act captures by reference must still be alive then.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(*w);
    });
}

class ObjectDialogs : public EditorWorld {
protected:
    // Comes first in a test: it starts the editor, and the Current lists and TheGameMap are read
    // only after the map has been loaded here.
    MapWindow& OpenMapWindow() {
        Start();
        Client().OpenMapFile(MapPath("demo1.map"));
        Frame().show();
        // EXPECT, because a fatal check cannot be used in a function that returns a value.
        EXPECT_TRUE(app->Router().Run(Cmd::MapWindow));
        QApplication::processEvents();
        return *MapWindow::Current();
    }
    // Replaces the text key by key. Unlike setText, typed keys pass through the field's validator
    // and count as edits by the user, which is what the inspectors' fields are tested for.
    void Type(QLineEdit* e, const QString& text) {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Takes forward slashes, as on disk; the map knows the same picture with a backslash, so
    // "walls/brick.img" here is "walls\\brick.img" for Picture.
    std::string TexturePath(const char* relative) { return (dir.path() / "textures" / relative).string(); }
    // The next file dialog chooses the picture (a path under the textures
    // directory) or, with none, is cancelled.
    void ChoosePicture(const char* relative) {
        // An empty path stands for Cancel. The lambda keeps its own copy, since it runs after this
        // function has returned.
        const std::string path = relative ? TexturePath(relative) : std::string();
        WhenShown([path](QWidget& w) {
            auto* files = qobject_cast<QFileDialog*>(&w);
            if (!files) {
                ADD_FAILURE() << "a file dialog was expected";
                return static_cast<QDialog&>(w).reject();
            }
            if (path.empty()) return files->reject();
            files->selectFile(QString::fromStdString(path));
            // The cast is needed because QFileDialog makes accept protected; the call is virtual,
            // so the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();  // the file dialog checks the name
            // A refused name would keep the dialog open: fail, not hang.
            if (files->isVisible()) files->reject();
        });
    }
    // Opens the inspector's texture menu with its Edit button and runs one
    // of its commands.
    void TextureCommand(QWidget& dlg, int editButton, int id) {
        // The click returns with the menu still up, so the popup is closed and the command
        // triggered directly, found by its id as object name. An answer queued for the command's
        // dialog has to wait for that dialog: nothing between the click and the trigger may
        // process events, or it would fire with no dialog open.
        Control<QPushButton>(dlg, editButton)->click();
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        auto* a = dlg.findChild<QAction*>(QString::number(id));
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    Texture* Picture(const char* name) { return TheGameMap().Pictures().Find(name); }
};

// An inspector edits the object it was given at once, without an OK, and must let go of it when
// the object is deleted from elsewhere.
TEST_F(ObjectDialogs, WallInspectorFollowsPicksAndForgetsADeletedWall) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditWallTool));
    auto* dlg = dynamic_cast<WallEditDlg*>(w.Inspector(ToolSet::WallEdit));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(&w.Tools().Current(), &w.Tools().Tool(ToolSet::WallEdit));
    // Dashes in the texture name field mean that no object is being inspected; the same text must
    // come back after the delete below.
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
    // The delete goes through the map and not through the inspector, which has to notice it by
    // itself. wall is not used after this.
    DeleteObject(TheGameMap(), wall);
    EXPECT_EQ(dlg->GetObject(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "---");
    Type(Control<QLineEdit>(*dlg, 10507), "5");  // nothing to write into
}

// Covers the height fields with no room, with a negative value and with one out of range, then
// which commands a room inspector offers.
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
    // The keys arrive one at a time, so a shorter number such as 9999 may be taken before the last
    // digit is refused. The check is therefore an upper bound, the largest signed 16-bit value,
    // and not an exact height.
    Type(Control<QLineEdit>(*dlg, 10704), "99999");  // beyond the field: refused
    EXPECT_LE(room->ceilingHeight, 32767);
    // Flags, links, elevator, effects and the texture commands are
    // installed; Scale has nothing to scale in an inspector.
    for (int id : {18, 10702, 10709}) EXPECT_TRUE(Control<QPushButton>(*dlg, id)->isEnabled()) << id;
    // An action carries its id as object name. All four must exist, and the expected state is the
    // comparison itself: enabled for 205, 213 and 215, disabled for 216.
    for (int id : {205, 213, 215, 216}) {
        auto* a = dlg->findChild<QAction*>(QString::number(id));
        ASSERT_TRUE(a) << id;
        EXPECT_EQ(a->isEnabled(), id != 216) << id;
    }
}

// The texture commands act on the part of the wall chosen by the part buttons, so each step also
// checks that the other parts kept their pictures.
TEST_F(ObjectDialogs, WallTextureMenuChangesThePartShownAndCancelKeepsIt) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditWallTool));
    auto* dlg = dynamic_cast<WallEditDlg*>(w.Inspector(ToolSet::WallEdit));
    ASSERT_TRUE(dlg);
    StdWall* wall = nullptr;
    // Looks for a wall with a room on both sides. The loop does not stop at the first match, so
    // the last such wall in the list is used.
    for (Wall* x : *CurrentWalls)
        if (auto* sw = dynamic_cast<StdWall*>(x); sw && sw->front && sw->back) wall = sw;
    ASSERT_TRUE(wall) << "the demo map has a wall between two rooms";
    dlg->SetObject(wall);
    // Kept to show later that a picture chosen for the upper part leaves the middle one alone.
    Texture* const middle = wall->middle;
    Control<QPushButton>(*dlg, 17)->click();  // Upper
    EXPECT_EQ(dlg->TextureMode(), 1);
    // Cleared here so that the flag found set further down must come from the texture command.
    TheGameMap().CurrentSubMap()->SetModified(false);

    ChoosePicture("walls/brick.img");
    TextureCommand(*dlg, 21, 213);
    EXPECT_TRUE(TheGameMap().CurrentSubMap()->IsModified()) << "the Edit button marks the sub-map";
    ASSERT_NE(Picture("walls\\brick.img"), nullptr);
    EXPECT_EQ(wall->upper, Picture("walls\\brick.img"));
    EXPECT_EQ(wall->middle, middle);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "walls\\brick.img");
    EXPECT_EQ(Control<QLabel>(*dlg, 22)->text(), "Upper") << "the inspector stays on the part it shows";

    // Cancelling the file dialog must leave the picture chosen a moment ago, not clear it.
    ChoosePicture(nullptr);
    TextureCommand(*dlg, 21, 213);
    EXPECT_EQ(wall->upper, Picture("walls\\brick.img"));

    // Poly: the colour clicked names a plain-colour picture.
    Control<QPushButton>(*dlg, 20)->click();  // Lower
    // The grid is 16 by 16 cells, and the click goes to the middle of column 12 in the top row: 0
    // * 16 + 12 = 12, hence "Poly 12.ply". With a grid 160 wide, cw is 10 and x is 125.
    WhenShown([](QWidget& grid) {
        const int cw = grid.width() / 16, ch = grid.height() / 16;
        QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(12 * cw + cw / 2, ch / 2));
    });
    TextureCommand(*dlg, 21, 215);
    ASSERT_NE(Picture("Poly 12.ply"), nullptr);
    EXPECT_EQ(wall->lower, Picture("Poly 12.ply"));
    EXPECT_EQ(wall->upper, Picture("walls\\brick.img"));
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "Poly 12.ply");
}

// Three ways for a new ceiling picture to arrive: a conversion that was never made, one that was,
// and a file that cannot be read. Only the second may change the room.
TEST_F(ObjectDialogs, RoomTextureFromNewAndFromAnUnreadableFile) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditRoomTool));
    auto* dlg = dynamic_cast<RoomEditDlg*>(w.Inspector(ToolSet::RoomEdit));
    ASSERT_TRUE(dlg);
    Room* room = (*CurrentRooms)[0];
    dlg->SetObject(room);
    Control<QPushButton>(*dlg, 20)->click();  // Ceiling
    // Both pictures are remembered: the ceiling to show that a refusal changes nothing, the floor
    // to show that the later success touches the ceiling alone.
    Texture* const floor = room->floorTexture;
    Texture* const ceiling = room->ceilingTexture;

    // Done without converting: no picture name, refused.
    prompts.Clear();
    WhenShown([](QWidget& conv) { Click(conv, DialogId::Ok); });
    TextureCommand(*dlg, 19, 205);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Unknown texture type!");
    EXPECT_EQ(prompts.Asked()[0].caption, "ERROR");
    EXPECT_EQ(room->ceilingTexture, ceiling);

    // A converted bitmap becomes the ceiling.
    const std::string bmp = (dir.path() / "made.bmp").string();
    {
        // A real 24-bit bitmap for the converter to read. The colour steps stay within a byte, as
        // the largest is 15 * 16 = 240.
        BitMap bm(16, 16, 24);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) bm.SetRGB(x, y, BmpRGB{uint8_t(x * 16), uint8_t(y * 16), 90});
        obstream os;
        os << bm;
        WriteBytes(bmp, os.Bytes());
    }
    // The order matters: source and target names must be in place before 102 converts, and OK
    // comes last because it closes the dialog. The path is captured by value.
    WhenShown([bmp](QWidget& conv) {
        Control<QLineEdit>(conv, 101)->setText(QString::fromStdString(bmp));
        Control<QLineEdit>(conv, 103)->setText("floors\\made.img");
        Click(conv, 102);
        Click(conv, DialogId::Ok);
    });
    TextureCommand(*dlg, 19, 205);
    ASSERT_NE(Picture("floors\\made.img"), nullptr);
    EXPECT_EQ(room->ceilingTexture, Picture("floors\\made.img"));
    EXPECT_EQ(room->floorTexture, floor);
    EXPECT_EQ(Control<QLineEdit>(*dlg, 16)->text(), "floors\\made.img");

    // A picture file that does not read is reported; the ceiling stays.
    WriteText(TexturePath("floors/bad.img"), "not a picture");
    prompts.Clear();
    // The file exists under the textures directory, so the file dialog lets it through; the
    // failure comes only when the picture is loaded.
    ChoosePicture("floors/bad.img");
    TextureCommand(*dlg, 19, 213);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "ERROR");
    EXPECT_EQ(room->ceilingTexture, Picture("floors\\made.img"));
}

// The sprite button opens the file dialog. Cancel is tried before a real choice, so that the
// original sprite is still there to compare with.
TEST_F(ObjectDialogs, ThingSpriteBrowseSetsTheSpriteAndMarksTheSubMap) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditThingTool));
    auto* dlg = w.Inspector(ToolSet::ThingEdit);
    ASSERT_TRUE(dlg);
    Decoration* thing = nullptr;
    // The last decoration that already has a sprite is taken, so that Cancel has something to
    // keep.
    for (Thing* t : *CurrentThings)
        if (auto* d = dynamic_cast<Decoration*>(t); d && d->sprite) thing = d;
    ASSERT_TRUE(thing);
    dlg->SetObject(thing);
    Sprite* const before = thing->sprite;
    // The thing must not start with the sprite chosen below, or the change could not be seen.
    ASSERT_NE(Control<QLineEdit>(*dlg, 15)->text(), "objects\\health.spt");
    TheGameMap().CurrentSubMap()->SetModified(false);
    ChoosePicture(nullptr);
    Click(*dlg, 16);
    EXPECT_EQ(thing->sprite, before) << "Cancel keeps the sprite";
    ChoosePicture("objects/health.spt");
    Click(*dlg, 16);
    ASSERT_NE(Picture("objects\\health.spt"), nullptr);
    EXPECT_EQ(thing->sprite, Picture("objects\\health.spt"));
    EXPECT_EQ(Control<QLineEdit>(*dlg, 15)->text(), "objects\\health.spt");
    EXPECT_TRUE(TheGameMap().CurrentSubMap()->IsModified());
}

// Changing the type puts a new object in place of the old one, so whatever pointed at the old
// thing has to be moved over: the inspector and the event hooks.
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
    // Added last, so it is found again below at Count() - 1.
    TheGameMap().hooks.Add(h);
    dlg->SetObject(t);
    QComboBox* type = Control<QComboBox>(*dlg, 11001);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>(*dlg, 11009)->count(), 18);
    type->setCurrentIndex(3);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit type->activated(3);
    // The replacement is fetched from the inspector; the old pointer t is not used after the
    // change.
    auto* cannon = dynamic_cast<Cannon*>(dlg->GetObject());
    ASSERT_TRUE(cannon);
    EXPECT_EQ(TheGameMap().hooks[TheGameMap().hooks.Count() - 1].source, cannon);
    // The list is refilled for the new type: 18 entries before the change, 8 for a cannon.
    EXPECT_EQ(Control<QComboBox>(*dlg, 11009)->count(), 8);
    EXPECT_EQ(Control<QComboBox>(*dlg, 20)->count(), 10);  // no sprite: still its own lists
}

// The link dialog must act on the room in the inspector even while another one is selected, and a
// second OK on the same choice must not build a second target.
TEST_F(ObjectDialogs, RoomLinkActsOnTheInspectedRoomAndMakesOneTargetRoom) {
    MapWindow& w = OpenMapWindow();
    ASSERT_TRUE(app->Router().Run(Cmd::EditRoomTool));
    auto* dlg = w.Inspector(ToolSet::RoomEdit);
    ASSERT_TRUE(dlg);
    ASSERT_GE(CurrentRooms->Count(), 2u);
    Room* room = (*CurrentRooms)[1];
    Room* selected = (*CurrentRooms)[0];
    Selection.Clear();
    Selection.AddUnique(selected, 0, 0);  // the selection holds another room
    const uint32_t selectedFlags = selected->flags;
    dlg->SetObject(room);
    GameMap& map = TheGameMap();
    const int32_t subMaps = map.Count();
    // Sub-maps are offered up to index 7, so a new one can only be offered while there are fewer
    // than 8.
    ASSERT_LT(subMaps, 8);
    // Every sub-map but the current one, and a new one.
    auto offeredNow = [&map] {
        // Worked out afresh on each call because the first OK adds a sub-map. With one sub-map,
        // the current one, this gives "None|Map 1"; after the OK it gives "None|Map 1|Map 2".
        QStringList t{"None"};
        for (int32_t k = 0; k <= map.Count() && k < 8; ++k)
            if (k != map.CurrentIndex()) t << QString("Map %1").arg(k);
        return t.join("|").toStdString();
    };
    // The name of the sub-map that does not exist yet: its index is the present count.
    const QString fresh = QString("Map %1").arg(subMaps);
    auto lines = [](QWidget& link, int id) {
        QStringList t;
        auto* list = Control<QListWidget>(link, id);
        for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
        return t.join("|").toStdString();
    };
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "first OK" : "OK again on the same choice");
        WhenShown([&](QWidget& link) {
            EXPECT_EQ(link.objectName(), "6");
            EXPECT_EQ(lines(link, 10), offeredNow());
            EXPECT_EQ(lines(link, 11), offeredNow());
            auto* floor = Control<QListWidget>(link, 10);
            if (press == 0) {
                EXPECT_EQ(floor->currentRow(), 0);
                // Non-fatal checks and the isEmpty test let this function always reach its OK
                // click. Leaving early would keep the modal dialog open and the test waiting.
                const QList<QListWidgetItem*> found = floor->findItems(fresh, Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1);
                if (!found.isEmpty()) floor->setCurrentItem(found.front());
                Control<QCheckBox>(link, 12)->setChecked(true);
            } else {
                EXPECT_EQ(floor->currentItem()->text(), fresh);
                EXPECT_TRUE(Control<QCheckBox>(link, 12)->isChecked());
            }
            Click(link, DialogId::Ok);
        });
        Click(*dlg, 10702);
        ASSERT_EQ(map.Count(), subMaps + 1);
        // The portal holds the sub-map's index plus one. With one sub-map at the start, the new
        // one has index 1 and the portal is 2. Both rounds must give the same count and portal.
        EXPECT_EQ(room->FloorPortal(), subMaps + 1);
        EXPECT_EQ(map.SubMapAt(subMaps).rooms.Count(), 1u) << "no orphan room from pressing OK again";
    }
    EXPECT_EQ(selected->flags, selectedFlags);
}

// The room inspector can also run as a modal dialog and keeps its object when cancelled. The
// player position dialog writes back into the caller's array.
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
        // Text that is no number is read as 0, so record[0] goes from 100 to 0 while the untouched
        // record[2] keeps its 200.
        Control<QLineEdit>(d, 9301)->setText("abc");
        d.accept();
    });
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[2], 200);
}

// Builds one hook from start to end: a new undefined entry, source and target, flags, the event to
// send, and at last the loss of its target.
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
    // A new wall goes to the end of the list, so its index is the count less one; the list text
    // below shows it.
    const QString wallIndex = QString::number(CurrentWalls->Count() - 1);
    SetChainSource(*chain, room);
    SetChainTarget(*chain, wall);
    EXPECT_EQ(ChainSource, room);
    // Trigg: Enter and bit 10 through the flags dialog.
    QMetaObject::invokeMethod(
        chain,
        [] {
            // Looks for the dialog by type among the visible top-level windows. Each of the two
            // dialogs gets its own queued call just before the click that opens it, because that
            // click blocks until the dialog is closed.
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
    // Read before the wall is deleted, since that takes this hook out of the map.
    const EventHook& h = TheGameMap().hooks[TheGameMap().hooks.Count() - 1];
    // Bits 2, 10 and 29 together: 0x4 + 0x400 + 0x20000000. The parameter is kept apart and does
    // not appear in the list text.
    EXPECT_EQ(h.event, 0x20000404u);
    EXPECT_EQ(h.parameter, 7u);
    EXPECT_EQ(chain->List()->currentItem()->text(), "Room[0:0] -> StdWall [0:" + wallIndex + "] : 0x20000404");
    // Deleting the target takes the hook away; the list follows.
    DeleteObject(TheGameMap(), wall);
    EXPECT_EQ(ChainTarget, nullptr);
    // Lets pending events run before the entries are counted, in case the list is refreshed by a
    // queued call.
    QApplication::processEvents();
    EXPECT_EQ(chain->List()->count(), before);
    // The mask is both input and answer: 5 is binary 101 and comes back as 4, binary 100. The
    // button also ends the dialog, or RunModal would not return.
    int mask = 5;
    SelObjDlg sel(&w, mask);
    RunModal(sel, [](SelObjDlg& d) { Control<QPushButton>(d, 12)->click(); });
    EXPECT_EQ(mask, 4);
}

}  // namespace
