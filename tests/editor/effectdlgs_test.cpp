// The effect, flag, angle, grid and link dialogs, offscreen: each run as a
// user runs it, with nested dialogs answered by the same script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "datakit/datakit.h"
#include "editcore/selection.h"
#include "editor/dialogs/effectdlgs.h"
#include "editor/dialogs/flagdlgs.h"
#include "engine/classes.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/wall.h"
#include "engine/objects/walleffect.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

// Acts on the modal dialog that shows next (also one opened from inside
// another dialog's action).
void WhenShown(std::function<void(QWidget&)> act) {
    // The timer fires in the next event loop to run, normally that of the dialog about to open. A
    // script may queue another one before it clicks a button that opens an inner dialog; the outer
    // script then waits inside that click until the inner dialog has closed. Captures by reference
    // hold because the test is blocked in Execute() meanwhile.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(*w);
    });
}

// A missing control ends just this helper, not the script that called it, so the id is printed to
// show which click was lost.
void Click(QWidget& dlg, int id) {
    auto* b = Control<QAbstractButton>(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Gives each dialog test an empty current map, which the dialogs need because they mark its
// current submap as modified. The selection is global, so it is cleared on the way in and out.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        TestApplication();
        RegisterAllClasses();
        Selection.Clear();
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
    }
    ~DialogTest() override {
        // Cleared before the map goes, so that no entry is left pointing at a deleted object.
        Selection.Clear();
        map.reset();
    }
    std::unique_ptr<GameMap> map;
};

using EffectDialogs = DialogTest;

// The list shows the wall's effect chain in order, one line per effect. The script adds a switch
// at the end, removes the flash light from the middle, and the chain is read afterwards to see
// that both reached the wall.
TEST_F(EffectDialogs, WallListAddsASwitchThroughItsDialogAndDeletesByLine) {
    StdWall wall;
    wall.AddEffect(new WESwitch);
    wall.AddEffect(new WEFlashLight);
    WallEffectsDlg dlg(nullptr, &wall);
    WhenShown([](QWidget& w) {
        auto* list = Control<QListWidget>(w, 10);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "WESwitch");
        // Add: the pop-up's Switch item opens the switch dialog.
        WhenShown([](QWidget& sw) {
            EXPECT_EQ(sw.objectName(), "19");
            Control<QComboBox>(sw, 10107)->setCurrentIndex(1);  // Toggle
            Control<QComboBox>(sw, 11)->setCurrentIndex(2);     // green
            Click(sw, DialogId::Ok);
        });
        Click(w, 11);
        auto* menu = static_cast<EffectListDlg&>(static_cast<KitDialog&>(w)).PopupMenu();
        // Hidden first so that the pop-up is not left open while its action runs the switch
        // dialog.
        menu->hide();
        menu->findChild<QAction*>("23052")->trigger();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), "WESwitch");
        // Row 1 is the flash light, between the old switch and the new one, so deleting the wrong
        // line would show in the chain.
        list->setCurrentRow(1);
        Click(w, 12);
        EXPECT_EQ(list->count(), 2);
        Click(w, DialogId::Ok);
    });
    map->CurrentSubMap()->SetModified(false);
    EXPECT_EQ(dlg.Execute(), DialogId::Ok);
    auto* first = dynamic_cast<WESwitch*>(wall.effects);
    ASSERT_NE(first, nullptr);
    auto* added = dynamic_cast<WESwitch*>(first->next);
    ASSERT_NE(added, nullptr);
    // Both choices share one byte: colour index 2 (green) in the upper four bits and type index 1
    // (Toggle) in the lower four give 0x21.
    EXPECT_EQ(added->type, 0x21);
    EXPECT_EQ(added->next, nullptr);
}

TEST_F(EffectDialogs, SwitchDialogReopensWithItsTypeAndCancelKeepsIt) {
    WESwitch s;
    s.type = 0x21;
    WESwitchDlg dlg(nullptr, &s);
    WhenShown([](QWidget& w) {
        EXPECT_EQ(Control<QComboBox>(w, 10107)->currentText(), "Toggle");
        EXPECT_EQ(Control<QComboBox>(w, 11)->currentText(), "green");
        // Colour index 3 would turn the type into 0x31 if it were stored; since Cancel closes the
        // dialog, 0x21 has to stay.
        Control<QComboBox>(w, 11)->setCurrentIndex(3);
        Click(w, DialogId::Cancel);
    });
    EXPECT_EQ(dlg.Execute(), DialogId::Cancel);
    EXPECT_EQ(s.type, 0x21);
}

TEST_F(EffectDialogs, TexAnimationStoresItsTypeAndOnlyRemembersTheStrengthText) {
    StdWall wall;
    WallEffectsDlg dlg(nullptr, &wall);
    WhenShown([](QWidget& w) {
        WhenShown([](QWidget& a) {
            EXPECT_EQ(a.objectName(), "21");
            Control<QComboBox>(a, 11)->setCurrentIndex(1);  // Explode
            Control<QLineEdit>(a, 12)->setText("7");
            Click(a, DialogId::Ok);
        });
        Click(w, 11);
        auto* menu = static_cast<EffectListDlg&>(static_cast<KitDialog&>(w)).PopupMenu();
        menu->hide();
        menu->findChild<QAction*>("23053")->trigger();
        auto* list = Control<QListWidget>(w, 10);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "WEAnimateTex");
        // Edit reopens it with what was stored; Cancel keeps the type.
        WhenShown([](QWidget& a) {
            EXPECT_EQ(Control<QComboBox>(a, 11)->currentText(), "Explode");
            EXPECT_EQ(Control<QLineEdit>(a, 12)->text(), "7");
            Control<QComboBox>(a, 11)->setCurrentIndex(0);
            Click(a, DialogId::Cancel);
        });
        list->setCurrentRow(0);
        Click(w, 13);
        Click(w, DialogId::Ok);
    });
    EXPECT_EQ(dlg.Execute(), DialogId::Ok);
    auto* anim = dynamic_cast<WEAnimateTex*>(wall.effects);
    ASSERT_NE(anim, nullptr);
    // Explode is index 1 and is stored as type 1. The later change to index 0 was cancelled, so a
    // 0 here would mean that Cancel had written.
    EXPECT_EQ(anim->type, 1);
    EXPECT_EQ(anim->next, nullptr);
}

TEST_F(EffectDialogs, RoomListDelAllOnAnEmptyChainStillMarksModified) {
    Room room;
    RoomEffectsDlg dlg(nullptr, &room);
    map->CurrentSubMap()->flags &= ~SubMap::FlagModified;
    WhenShown([](QWidget& w) {
        Click(w, 14);
        EXPECT_EQ(Control<QListWidget>(w, 10)->count(), 0);
        // The action is triggered without showing the pop-up, and no inner script is queued: this
        // effect joins the chain without a dialog of its own, with a setting of 1.
        static_cast<EffectListDlg&>(static_cast<KitDialog&>(w)).PopupMenu()->findChild<QAction*>("23050")->trigger();
        Click(w, DialogId::Ok);
    });
    dlg.Execute();
    EXPECT_TRUE(map->CurrentSubMap()->flags & SubMap::FlagModified);
    auto* f = dynamic_cast<REFlashLight*>(room.effects);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->setting, 1u);
}

TEST_F(EffectDialogs, FlashLightRadiosShowTheSettingAndOkStoresIt) {
    struct Case {
        const char* name;
        uint32_t setting;
        int strengthRadio, speedRadio;  // 0: none checked
        uint32_t afterOk;
    };
    // The setting holds strength in the upper hex digit and speed in the lower, each from 1 to 4,
    // shown by radios 101 to 104 and 105 to 108. So 0x32 checks 103 and 106. In 0x55 both digits
    // are out of range: nothing is checked, and Ok stores 1 for each group, giving 0x11.
    const Case cases[] = {{"strength 3 speed 2", 0x32, 103, 106, 0x32}, {"out of range", 0x55, 0, 0, 0x11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        REFlashLight f;
        f.setting = c.setting;
        EFlashLightDlg dlg(nullptr, &f);
        WhenShown([&c](QWidget& w) {
            for (int id = 101; id <= 108; ++id)
                EXPECT_EQ(Control<QRadioButton>(w, id)->isChecked(), id == c.strengthRadio || id == c.speedRadio) << id;
            Click(w, DialogId::Ok);
        });
        EXPECT_EQ(dlg.Execute(), DialogId::Ok);
        EXPECT_EQ(f.setting, c.afterOk);
    }
}

// The default data set's pictures as the textures directory.
class EffectPictures : public DialogTest {
protected:
    EffectPictures() : saved_(TexturesDirectory) {
        datakit::WriteDataSet(datakit::Output(dir_.str()));
        map->MakeCurrent(0);  // the data set's maps were current while it was written
        // Keeps its trailing slash, because file paths are made by plain joining, as on the next
        // line.
        TexturesDirectory = dir_.str() + "/textures/";
        WriteText(TexturesDirectory + "walls/bad.ims", "not a picture");
    }
    // Runs before the base destructor, so the directory is back by the time the map is destroyed.
    ~EffectPictures() override { TexturesDirectory = saved_; }

    TempDir dir_;
    std::string saved_;
    ScriptedPrompter prompter_;
    // Holds a pointer to prompter_, which is declared above it and therefore outlives it.
    PrompterScope scope_{&prompter_};
};

// A picture picked with the browse button goes into the effect at once, so Cancel undoes neither
// the new picture nor, for an unreadable file, the old one. The type is untouched either way.
TEST_F(EffectPictures, BrowsingInTheSwitchDialogTakesThePictureAtOnceAndCancelKeepsIt) {
    struct Case {
        const char* name;
        const char* file;     // chosen in the file dialog
        const char* picture;  // the switch's picture afterwards (none: the one it had)
        size_t errors;
    };
    // The files are given with forward slashes, as part of a host path, while the picture's name
    // is kept with backslashes.
    const Case cases[] = {
        {"an image sequence", "walls/switch.ims", "walls\\switch.ims", 0},
        {"a file that is no picture", "walls/bad.ims", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is shared by the cases, so it is emptied to count the errors of this one
        // alone.
        prompter_.Clear();
        WESwitch s;
        s.type = 0x21;
        Texture* const old = map->Pictures().Get("walls\\stone.img");
        s.SetTexture(old);
        WESwitchDlg dlg(nullptr, &s);
        const std::string path = TexturesDirectory + c.file;
        QString shown;
        WhenShown([&](QWidget& w) {
            WhenShown([&](QWidget& files) {
                auto* chooser = qobject_cast<QFileDialog*>(&files);
                if (!chooser) {
                    ADD_FAILURE() << "a file dialog was expected";
                    // Closing the unexpected dialog ends its event loop; returning without that
                    // would leave the test hanging.
                    return static_cast<QDialog&>(files).reject();
                }
                chooser->selectFile(QString::fromStdString(path));
                // accept() is protected in QFileDialog but public in QDialog, hence the cast. The
                // call is virtual, so the file dialog's own handling still runs.
                static_cast<QDialog&>(files).accept();
                // A refused name would keep the dialog open: fail, not hang.
                if (files.isVisible()) static_cast<QDialog&>(files).reject();
            });
            Click(w, 12);
            // Click returns only after the file dialog has closed, so the field already shows the
            // outcome.
            shown = Control<QLineEdit>(w, 16)->text();
            Click(w, DialogId::Cancel);
        });
        EXPECT_EQ(dlg.Execute(), DialogId::Cancel);
        EXPECT_EQ(s.type, 0x21);
        EXPECT_EQ(prompter_.Asked().size(), c.errors);
        if (c.picture) {
            EXPECT_EQ(s.texture, map->Pictures().Find(c.picture));
            EXPECT_NE(s.texture, old);
            EXPECT_EQ(shown.toStdString(), c.picture);
        } else {
            EXPECT_EQ(s.texture, old);
            EXPECT_EQ(shown, "walls\\stone.img");
        }
    }
}

using FlagDialogs = DialogTest;

// Eight check boxes stand for the eight bits of the options. Box 12 has no label, yet it must show
// its bit and write it back; if unnamed bits were dropped, Ok would no longer leave 0xFF.
TEST_F(FlagDialogs, AThingsFullFlagByteSurvivesOk) {
    Decoration thing;
    thing.options = 0xFF;
    WhenShown([](QWidget& w) {
        EXPECT_EQ(Control<QCheckBox>(w, 10)->text(), "Deaf");
        EXPECT_EQ(Control<QCheckBox>(w, 12)->text(), "");
        for (int id = 10; id <= 17; ++id) EXPECT_TRUE(Control<QCheckBox>(w, id)->isChecked()) << id;
        Click(w, DialogId::Ok);
    });
    EXPECT_EQ(EditObjectFlags(nullptr, thing), DialogId::Ok);
    EXPECT_EQ(thing.options, 0xFF);
}

// The dialog offers eight headings, and 100 is none of them. Ok does not keep such a value: with
// no radio checked it writes 384 through the reference.
TEST_F(FlagDialogs, AHeadingWithoutAButtonOpensUncheckedAndOkGives384) {
    int32_t heading = 100;
    AngleDlg dlg(nullptr, heading);
    WhenShown([](QWidget& w) {
        for (int id = 10; id <= 17; ++id) EXPECT_FALSE(Control<QRadioButton>(w, id)->isChecked()) << id;
        Click(w, DialogId::Ok);
    });
    EXPECT_EQ(dlg.Execute(), DialogId::Ok);
    EXPECT_EQ(heading, 384);
}

TEST_F(FlagDialogs, GridDialogGivesTheLevelChosen) {
    WhenShown([](QWidget& w) {
        EXPECT_TRUE(Control<QRadioButton>(w, 10804)->isChecked());  // 16
        Control<QRadioButton>(w, 10808)->setChecked(true);            // 128
        Click(w, DialogId::Ok);
    });
    // A level is the power of two of the grid size: 4 gives 16 and 7 gives 128. The button ids do
    // not run along with it, as level 4 is 10804 but level 7 is 10808.
    EXPECT_EQ(SetGridDlg::RunGrid(nullptr, 4), 7);
}

TEST_F(FlagDialogs, WallLinkListSkipsTheCurrentSubMapAndMakesANewOne) {
    ASSERT_EQ(map->AddSubMap(), 1);
    map->SetCurrentIndex(1);
    map->SelectSubMap(1);
    auto* wall = new StdWall;
    wall->x2 = 64;
    map->CurrentSubMap()->walls.Add(wall);
    WhenShown([](QWidget& w) {
        auto* list = Control<QListWidget>(w, 10);
        // With submaps 0 and 1 and the second one current, the rows are a first entry, Map 0 and
        // Map 2. Map 1 is left out as the current one, and Map 2 does not exist until it is
        // chosen. Row and submap numbers therefore differ: row 1 is Map 0.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), "Map 0");
        EXPECT_EQ(list->item(2)->text(), "Map 2");
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(Control<QRadioButton>(w, 12)->isChecked());
        list->setCurrentRow(2);
        Click(w, DialogId::Ok);
    });
    EXPECT_EQ(EditWallLink(nullptr, *map, *wall), DialogId::Ok);
    // Choosing the last row made the third submap, and the wall now leads to it. The checked radio
    // 12 put the link on the wall's middle part.
    EXPECT_EQ(map->Count(), 3);
    EXPECT_EQ(wall->PortalTarget(), 2);
    EXPECT_TRUE(wall->flags & Wall::PortalMiddle);
}

}  // namespace
