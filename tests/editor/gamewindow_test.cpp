// The game window on a demo map, offscreen: playing, pausing, closing,
// sizes, picking points and the level's end message; the Map Info, sound
// and About dialogs.
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <set>

#include "editor/app/gamedata.h"
#include "editor/dialogs/aboutdlg.h"
#include "editor/dialogs/mapinfodlg.h"
#include "editor/dialogs/sounddlgs.h"
#include "engine/audio/gameaudio.h"
#include "engine/audio/musicplayer.h"
#include "engine/audio/soundconfig.h"
#include "editor/game/gamewindow.h"
#include "editor/game/session_seam.h"
#include "editorworld.h"
#include "engine/game/gamestate.h"
#include "engine/map/gamemap.h"
#include "platform/keystate.h"
#include "platform/null/manual_clock.h"
#include "platform/qt/qtframesink.h"
#include "support/files.h"

namespace {

// Plays a demo map in the game window without waiting on real time, and works the map info, sound,
// palette and About windows through their own controls. The fixture opens the map, starts a game
// by command and keeps the window in gw, so Play has to come before Ticks or PressSpace. Time
// passes by moving the manual clock and calling the window's tick by hand. Dialogs block while
// they run, so each test queues its user actions first and they are carried out inside the
// dialog's event loop.
class GameWindowWorld : public EditorWorld {
protected:
    // The assertions here leave only this helper when they fail, so a test would then go on with
    // gw still null.
    void Play(int command) {
        Start();
        Frame().show();
        Client().OpenMapFile(MapPath("demo1.map"));
        ASSERT_TRUE(app->Router().Run(command));
        gw = Client().GetGameWindow();
        ASSERT_NE(gw, nullptr);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the tick, so each tick finds 20 units gone by: Ticks(10)
            // covers 200.
            clock.Advance(20);
            gw->Tick().Tick();
        }
    }
    // Holds Space down for exactly one tick, which is enough to leave the wait for Space and start
    // the level.
    void PressSpace() {
        KeyState::Press(KeyState::Keys::Space);
        Ticks(1);
        KeyState::Release(KeyState::Keys::Space);
        KeyState::Query(KeyState::Keys::Space);
    }

    ManualClock clock{100000};
    // Declared after the clock it refers to, so it is destroyed first and the clock outlives its
    // use as the time source.
    Clock::ScopedSource useClock{clock};
    // Set by Play. After the window has closed, tests must ask the client for its window, as this
    // pointer is not reset.
    GameWindow* gw = nullptr;
};

TEST_F(GameWindowWorld, PlaysTheMapAndShowsA3DView) {
    Play(Cmd::GameWindow);
    EXPECT_EQ(GameMode, 1);
    EXPECT_TRUE(gw->TimerActive());
    Ticks(2);
    EXPECT_EQ(gw->Tick().Phase(), GameTick::WaitForSpace);
    PressSpace();
    EXPECT_TRUE(gw->Tick().GameStarted());
    const int before = FrameDib().Presented();
    Ticks(10);
    EXPECT_GE(FrameDib().Presented(), before + 10);
    // The frame holds one byte per pixel, a palette index. More than 20 different indices mean a
    // drawn scene and not a flat fill.
    std::set<uint8_t> colours;
    const QImage& f = FrameDib().Frame();
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) colours.insert(f.constScanLine(y)[x]);
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(FrameDib().Scaled(QSize(640, 480)).size(), QSize(640, 480));

    // The Game Edit Win command while the game runs only brings it forward.
    app->Router().Run(Cmd::GameEditWin);
    // Starting a game with this command gives mode 2, so a mode still at 1 shows that the running
    // game was kept.
    EXPECT_EQ(GameMode, 1);
    // While a game of mode 1 runs, the map cannot be saved.
    Frame().UpdateCommandStates();
    EXPECT_FALSE(app->Router().State(Cmd::FileSaveAs).enabled);
}

TEST_F(GameWindowWorld, ClosingWhilePausedStopsTheGame) {
    Play(Cmd::GameWindow);
    Ticks(1);
    PressSpace();
    Ticks(30);
    gw->Pause();
    EXPECT_EQ(gw->Tick().GetState(), GameTick::Paused);
    EXPECT_FALSE(gw->TimerActive());
    // Without a started level the close below would not exercise the stopping of a running game.
    ASSERT_TRUE(gw->Tick().GameStarted());
    KeyState::Press(KeyState::Keys::Esc);  // the level ends at the next tick, but none comes
    KeyState::Release(KeyState::Keys::Esc);
    app->Router().Run(Cmd::CloseAll);
    // Deletions put off with deleteLater wait for an event loop, and none runs here, so they are
    // delivered by hand before the window is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Client().GetGameWindow(), nullptr);
    EXPECT_FALSE(SessionSeam::GameRunning());
    // The map can be played again from its start.
    ASSERT_TRUE(app->Router().Run(Cmd::GameWindow));
    EXPECT_EQ(Client().GetGameWindow()->Tick().Phase(), GameTick::StartScreen);
}

TEST_F(GameWindowWorld, AbortPostsTheEndOfTheLevelAndTheClientClosesTheWindow) {
    Play(Cmd::GameWindow);
    Ticks(1);
    PressSpace();
    Ticks(3);
    // The flag is read at the next tick. That tick ends the level but leaves the window open; it
    // goes only when the client handles the posted message.
    GameAbort = 1;
    Ticks(1);
    EXPECT_EQ(gw->Tick().GetState(), GameTick::NotStarted);
    ASSERT_NE(Client().GetGameWindow(), nullptr);
    Client().DeliverPosted();
    EXPECT_EQ(Client().GetGameWindow(), nullptr);
    // The flag is global, so it is cleared for whichever test runs next.
    GameAbort = 0;
}

TEST_F(GameWindowWorld, SizesAndFullScreenFollowTheModes) {
    Play(Cmd::GameEditWin);
    EXPECT_EQ(GameMode, 2);
    Frame().UpdateCommandStates();
    EXPECT_FALSE(app->Router().State(Cmd::FullScreen).enabled);
    EXPECT_FALSE(app->Router().State(Cmd::PauseToggle).enabled);
    struct Case {
        int command;
        int mode;
        QSize size;
    };
    // Double size comes first so that the step to 320 by 240 is a real change. It also leaves
    // Original as the mode that the refused full screen must keep.
    const Case cases[] = {
        {Cmd::DoubleSize, GameWindow::Double, {640, 480}},
        {Cmd::OriginalSize, GameWindow::Original, {320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gw->RunCommand(c.command);
        EXPECT_EQ(gw->GetSizeMode(), c.mode);
        EXPECT_EQ(gw->size(), c.size);
        EXPECT_TRUE(gw->CommandEnabler(c.command)->checked);
        EXPECT_EQ(gw->Stretched(), c.size != QSize(320, 240));
    }
    // No screen to have offscreen: the box, and nothing changes.
    prompts.Clear();
    gw->SetSizeMode(GameWindow::FullScreen);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Function not supported");
    EXPECT_FALSE(gw->IsFullScreen());
    EXPECT_EQ(gw->GetSizeMode(), GameWindow::Original);
}

TEST(FramePoint, ClientPointsMapIntoTheFrame) {
    struct Case {
        QSize client;
        QPoint point;
        std::optional<QPoint> cell;
    };
    // Frame rows count up from the bottom. In a 640 by 480 client the point (0, 479) lies 1 above
    // the bottom edge, which halves and rounds down to row 0; y 0 gives 480 / 2 = 240 and is held
    // at 239. A client with no width or no height has no cell at all.
    const Case cases[] = {
        {{0, 240}, {0, 0}, std::nullopt},
        {{320, 0}, {0, 0}, std::nullopt},
        {{320, 240}, {160, 120}, QPoint(160, 120)},
        {{640, 480}, {0, 479}, QPoint(0, 0)},
        {{640, 480}, {639, 0}, QPoint(319, 239)},  // the top row would be 240
        {{640, 480}, {321, 240}, QPoint(160, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height() << " at " << c.point.x()
                                        << "," << c.point.y());
        EXPECT_EQ(GameWindow::FramePoint(c.client, c.point), c.cell);
    }
}

TEST_F(GameWindowWorld, MapInfoStoresTheSongCutToItsLengthAndMarksTheMapChanged) {
    Start();
    Client().OpenMapFile(MapPath("demo1.map"));
    // The map must start unmodified, or the flag checked after Ok would prove nothing.
    ASSERT_FALSE(TheGameMap().IsModified());
    const std::string old = MusicFileName;
    {
        MapInfoDlg dlg(&Client());
        QMetaObject::invokeMethod(&dlg, [&] { dlg.reject(); }, Qt::QueuedConnection);
        dlg.Execute();
        // The dialog lives in this block, so its controls can still be read after Execute returns.
        EXPECT_EQ(Control<QLineEdit>(dlg, 10)->text().toStdString(), old);
    }
    EXPECT_EQ(MusicFileName, old);
    EXPECT_FALSE(TheGameMap().IsModified());
    {
        MapInfoDlg dlg(&Client());
        QMetaObject::invokeMethod(
            &dlg,
            [&] {
                Control<QLineEdit>(dlg, 10)->setText(QString(200, 'a'));
                dlg.accept();
            },
            Qt::QueuedConnection);
        EXPECT_EQ(dlg.Execute(), DialogId::Ok);
    }
    // Of the 200 letters typed, the first 127 are kept.
    EXPECT_EQ(MusicFileName, std::string(127, 'a'));
    EXPECT_TRUE(TheGameMap().IsModified());
    // The song name is global and outlives the test, so the old one is put back.
    MusicFileName = old;
}

TEST(MapInfo, ChosenSongsAreKeptRelativeToTheProgramsDirectory) {
    struct Case {
        const char* dir;
        const char* path;
        std::optional<std::string> shown;
    };
    // The directory matches without regard to case and with or without a final slash, and the rest
    // comes back with backslashes. It must match as a whole folder: /data/gamemusic begins with
    // the letters of /data/game but is not inside it, so there is no result.
    const Case cases[] = {
        {"/data/game", "/data/game/music/song.mus", "music\\song.mus"},
        {"/data/game", "/DATA/Game/music/song.mus", "music\\song.mus"},
        {"/data/game/", "/data/game/song.mus", "song.mus"},
        {"/data/game", "/data/gamemusic/song.mus", std::nullopt},
        {"/data/game", "/elsewhere/song.mus", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MapInfoDlg::RelativeTo(c.dir, c.path), c.shown);
    }
}

}  // namespace

namespace {

using SoundDialogs = EditorWorld;

// Runs a dialog and does what the user does once it shows.
template <typename Dialog, typename Act>
int RunDialog(QWidget* parent, Act act) {
    Dialog dlg(parent);
    // Capturing by reference is sound because Execute runs the queued call before this function
    // returns, while dlg and act still exist.
    QMetaObject::invokeMethod(&dlg, [&] { act(dlg); }, Qt::QueuedConnection);
    return dlg.Execute();
}

TEST_F(SoundDialogs, SoundSettingsChangeTheVolumesLiveAndCancelPutsThemBack) {
    Start();
    SetWaveVolume(0x4000);
    SetMusicVolume(0x5000);
    RunDialog<SoundSettingsDlg>(&Client(), [](SoundSettingsDlg& d) {
        EXPECT_EQ(Control<QScrollBar>(d, 11)->value(), 0x4000);
        EXPECT_EQ(Control<QScrollBar>(d, 13)->value(), 0x5000);
        Control<QScrollBar>(d, 11)->setValue(0x1000);
        Control<QScrollBar>(d, 13)->setValue(0x2000);
        // Read while the dialog is still open, so the new volume cannot come from closing it.
        EXPECT_EQ(EqualizeWaveVolume(), 0x1000);
        EXPECT_EQ(GetMusicVolume(), 0x2000);
        d.reject();
    });
    // Cancel returns to the values from before the dialog opened, not to the last bar positions
    // 0x1000 and 0x2000.
    EXPECT_EQ(EqualizeWaveVolume(), 0x4000);
    EXPECT_EQ(GetMusicVolume(), 0x5000);
    RunDialog<SoundSettingsDlg>(&Client(), [](SoundSettingsDlg& d) {
        Control<QScrollBar>(d, 13)->setValue(0x3000);
        d.accept();
    });
    EXPECT_EQ(GetMusicVolume(), 0x3000);
}

TEST_F(SoundDialogs, SetSoundsChoosesEachEventsFileAndItsSwitch) {
    Start();
    ASSERT_NE(TheSoundConfig, nullptr);
    RunDialog<SoundDialog>(&Client(), [](SoundDialog& d) {
        auto* events = Control<QListWidget>(d, 101);
        auto* files = Control<QListWidget>(d, 102);
        ASSERT_EQ(events->count(), 18);
        EXPECT_EQ(events->item(17)->text(), "Close Door");
        ASSERT_GT(files->count(), 2);
        // Slot 0's file is selected.
        EXPECT_TRUE(files->currentItem()->text().startsWith(QString(DefaultSoundFiles[0]), Qt::CaseInsensitive));
        // Rows match slots by number: row 3 edits Slot(3), whose default is DefaultSoundFiles[3].
        events->setCurrentRow(3);
        // MatchFixedString compares the whole text without regard to case, and value(0) yields
        // null when nothing matches.
        QListWidgetItem* other = files->findItems("explo.wav", Qt::MatchFixedString).value(0);
        ASSERT_NE(other, nullptr);
        files->setCurrentItem(other);
        EXPECT_EQ(QString::fromStdString(TheSoundConfig->Slot(3).Name()).toLower(), "explo.wav");
        Control<QCheckBox>(d, 103)->click();
        // Compared with the box itself, since the click toggles whatever state the slot had
        // before.
        EXPECT_EQ(TheSoundConfig->Slot(3).Enabled(), Control<QCheckBox>(d, 103)->isChecked());
        Control<QPushButton>(d, 104)->click();  // Default
        EXPECT_EQ(QString::fromStdString(TheSoundConfig->Slot(3).Name()).toLower(), DefaultSoundFiles[3]);
        d.accept();
    });
}

}  // namespace

namespace {

TEST_F(SoundDialogs, PaletteWindowsShowTheDisplayPaletteAsAGrid) {
    Start();
    Frame().show();
    ASSERT_TRUE(app->Router().Run(Cmd::GamePalette));
    ASSERT_TRUE(app->Router().Run(Cmd::GamePalette));
    ASSERT_EQ(Client().subWindowList().size(), 2);  // a new one each time
    QWidget* view = Client().subWindowList().front()->widget();
    // A 16 by 16 grid in 480 by 320 gives cells of 30 by 20 pixels, the sizes used for the sample
    // points below.
    view->resize(480, 320);
    const QImage shot = view->grab().toImage();
    struct Case {
        int index;
    };
    for (const Case c : {Case{0}, Case{10}, Case{137}, Case{245}, Case{255}}) {
        SCOPED_TRACE(c.index);
        // The middle of the cell, away from its edges. Index 137 is column 9, row 8, so the point
        // is (285, 170).
        const QPoint centre((c.index % 16) * 30 + 15, (c.index / 16) * 20 + 10);
        // The mask drops the alpha byte, leaving only red, green and blue to compare.
        EXPECT_EQ(shot.pixel(centre) & 0xFFFFFF, ScreenPalette[size_t(c.index)] & 0xFFFFFF);
    }
}

}  // namespace

namespace {

TEST_F(GameWindowWorld, LosingTheFocusPausesAndGettingItBackResumes) {
    Play(Cmd::GameWindow);
    Ticks(1);
    PressSpace();
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers at once, so the pause can be checked on the next line without an event
    // loop.
    QApplication::sendEvent(gw, &out);
    EXPECT_EQ(gw->Tick().GetState(), GameTick::Paused);
    EXPECT_FALSE(gw->TimerActive());
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(gw, &in);
    EXPECT_EQ(gw->Tick().GetState(), GameTick::Running);
    EXPECT_TRUE(gw->TimerActive());
}

TEST_F(GameWindowWorld, ClicksInTheEditModePickForTheEditPanel) {
    Play(Cmd::GameEditWin);
    Ticks(1);
    ASSERT_TRUE(gw->Tick().GameStarted());  // the edit mode starts at once
    std::vector<std::pair<DrawObj, int>> picked;
    GameWindow::SetEditPanelHook([&](const DrawObj& d, int flag) { picked.emplace_back(d, flag); });
    // Twice the frame's size each way, so client coordinates are halved on the way to a picked
    // cell.
    gw->resize(640, 480);
    gw->PickInEditMode(1, 8, QPoint(320, 240));
    gw->PickInEditMode(1, 0x10, QPoint(100, 40));
    // The hook is static and holds a reference to picked, so it is removed before the first
    // assertion that could leave the test.
    GameWindow::SetEditPanelHook({});
    ASSERT_EQ(picked.size(), 2u);  // the demo's view is walls, floor and ceiling everywhere
    EXPECT_NE(picked[0].first.object, nullptr);
    EXPECT_EQ(picked[0].first.X1, 160);
    EXPECT_EQ(picked[0].first.Z1, 120);
    EXPECT_EQ(picked[0].second, 8);
    // The point (100, 40) gives 100 / 2 = 50 across and (480 - 40) / 2 = 220 up from the bottom.
    EXPECT_EQ(picked[1].first.X1, 50);
    EXPECT_EQ(picked[1].first.Z1, 220);
    EXPECT_EQ(picked[1].second, 0x10);
}

}  // namespace

namespace {

TEST_F(SoundDialogs, AboutShowsTheProductNameVersionAndNotice) {
    Start();
    bool shown = false;
    // The command creates the dialog itself, so the call is queued on the client and finds the
    // dialog as the active modal widget.
    QMetaObject::invokeMethod(
        &Client(),
        [&] {
            auto* dlg = dynamic_cast<EditAboutDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // Proves that the checks ran: if the queued call never found the dialog, the test
            // fails at its end.
            shown = true;
            EXPECT_EQ(dlg->windowTitle(), "About Wendrovik");
            EXPECT_EQ(Control<QLabel>(*dlg, 22001)->text(), "Wendrovik Version 1.0");
            EXPECT_EQ(Control<QLabel>(*dlg, 22002)->text(), "Copyright the Wendrovik developers");
            EXPECT_EQ(Control<QLabel>(*dlg, 22003)->text(), "");  // no special build
            dlg->accept();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(app->Router().Run(Cmd::About));
    EXPECT_TRUE(shown);
}

}  // namespace
