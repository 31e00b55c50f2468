// The status bar's mode indicators: the lock panes follow the lock-key
// reader, Insert toggles Overtype once per press, and the chords that share
// the Insert key leave it alone.
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include "editor/frame/modeindicators.h"
#include "editorworld.h"
#include "platform/null/scripted_lockkeys.h"

namespace {

using Mode = ModeIndicators::Mode;
using Locks = LockKeyState::Locks;

class ModeIndicatorsTest : public EditorWorld {
protected:
    void SetUp() override {
        Start();
        // Key events reach the program through a window, as from the user.
        Frame().winId();
        window = Frame().windowHandle();
        ASSERT_NE(window, nullptr);
    }
    ModeIndicators& Modes() { return *Frame().Indicators(); }
    std::string Text(Mode m) { return Modes().Pane(m)->text().toStdString(); }
    // What the four panes show, left to right.
    std::vector<std::string> Shown() {
        return {Text(ModeIndicators::CapsLock), Text(ModeIndicators::NumLock), Text(ModeIndicators::ScrollLock),
                Text(ModeIndicators::Overtype)};
    }
    void Send(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent e(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(window, &e);
    }

    ScriptedLockKeys locks;
    QWindow* window = nullptr;
};

TEST_F(ModeIndicatorsTest, LockPanesShowExactlyTheLocksThatAreOn) {
    struct Case {
        const char* name;
        Locks locks;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"none", {false, false, false}, {"", "", "", ""}},
        {"caps", {true, false, false}, {"CAPS", "", "", ""}},
        {"num", {false, true, false}, {"", "NUM", "", ""}},
        {"scroll", {false, false, true}, {"", "", "SCRL", ""}},
        {"caps and scroll", {true, false, true}, {"CAPS", "", "SCRL", ""}},
        {"all", {true, true, true}, {"CAPS", "NUM", "SCRL", ""}},
        {"none again", {false, false, false}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locks.Set(c.locks);
        // The lock key's own press is what changes the lights.
        Send(QEvent::KeyPress, Qt::Key_CapsLock);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Modes().IsOn(ModeIndicators::CapsLock), c.locks.caps);
        EXPECT_EQ(Modes().IsOn(ModeIndicators::NumLock), c.locks.num);
        EXPECT_EQ(Modes().IsOn(ModeIndicators::ScrollLock), c.locks.scroll);
        Send(QEvent::KeyRelease, Qt::Key_CapsLock);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ModeIndicatorsTest, LocksChangedElsewhereShowWithoutAKeyHere) {
    // As when the user changed them in another program: no key event
    // arrives, the slow refresh still picks them up.
    locks.Set({false, true, false});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(ModeIndicators::NumLock) == "NUM"; }, 5000));
    // And a reader that cannot tell shows every lock off, not what it left
    // in its answer.
    locks.SetFailing(true);
    Send(QEvent::KeyPress, Qt::Key_NumLock);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(ModeIndicatorsTest, InsertTogglesOvertypeOncePerPress) {
    // The key goes on from the window to the focus widget and its parents,
    // as many as there are; it still counts once.
    for (QWidget* focus : {static_cast<QWidget*>(&Frame()), static_cast<QWidget*>(&Client())}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        const bool before = Modes().IsOn(ModeIndicators::Overtype);
        QTest::keyClick(window, Qt::Key_Insert);
        EXPECT_EQ(Modes().IsOn(ModeIndicators::Overtype), !before);
    }
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_EQ(Text(ModeIndicators::Overtype), "OVR");
    EXPECT_TRUE(Modes().IsOn(ModeIndicators::Overtype));
    // Held down, the key repeats without toggling again.
    Send(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier, true);
    EXPECT_TRUE(Modes().IsOn(ModeIndicators::Overtype));
    Send(QEvent::KeyRelease, Qt::Key_Insert);
    // The keypad's Insert (0 with Num Lock off) is the same key.
    QTest::keyClick(window, Qt::Key_Insert, Qt::KeypadModifier);
    EXPECT_EQ(Text(ModeIndicators::Overtype), "");
    EXPECT_FALSE(Modes().IsOn(ModeIndicators::Overtype));

    // Copy, Paste and the other chords on Insert are not the mode key.
    for (Qt::KeyboardModifier mods : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(int(mods));
        Send(QEvent::KeyPress, Qt::Key_Insert, mods);
        Send(QEvent::KeyRelease, Qt::Key_Insert, mods);
        EXPECT_FALSE(Modes().IsOn(ModeIndicators::Overtype));
    }
    // Overtype is the status bar's own: the lock reader does not touch it.
    QTest::keyClick(window, Qt::Key_Insert);
    locks.Set({true, true, true});
    Modes().Refresh();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"CAPS", "NUM", "SCRL", "OVR"}));
}

TEST_F(ModeIndicatorsTest, PanesSitRecessedAtTheRightInTheBarsTenPointFont) {
    QStatusBar* bar = Frame().statusBar();
    EXPECT_EQ(bar->font().pointSize(), 10);
    Frame().resize(800, 600);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A long hint does not push them away or cover them.
    bar->showMessage("Inserts the clipboard contents at the insertion point and then some more words");
    QApplication::processEvents();
    const struct {
        Mode mode;
        const char* name;
    } panes[] = {{ModeIndicators::CapsLock, "CAPS"},
                 {ModeIndicators::NumLock, "NUM"},
                 {ModeIndicators::ScrollLock, "SCRL"},
                 {ModeIndicators::Overtype, "OVR"}};
    int left = bar->width() / 2;
    for (const auto& p : panes) {
        SCOPED_TRACE(p.name);
        QLabel* pane = Modes().Pane(p.mode);
        EXPECT_EQ(pane->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(pane->font().pointSize(), 10);
        EXPECT_TRUE(pane->isVisible());
        const QRect r(pane->mapTo(bar, QPoint(0, 0)), pane->size());
        EXPECT_GT(r.left(), left);
        left = r.right();
        // Wide enough for its name, blank or not, so the panes never move.
        EXPECT_GT(r.width(), pane->fontMetrics().horizontalAdvance(QLatin1String(p.name)));
    }
    EXPECT_LE(left, bar->width());
}

}  // namespace
