// The Qt key source: real key events sent to a widget must reach the key
// state as set-1 codes, without auto-repeats, and let go on focus loss.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "platform/null/scripted_keys.h"
#include "platform/qt/qtkeysource.h"

namespace {

namespace K = KeyState::Keys;

QApplication& App() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "qtkeys_test";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives for the process
    return *app;
}

class QtKeysTest : public ::testing::Test {
protected:
    // An X11 key event: the evdev code plus 8.
    void SendNative(QEvent::Type type, uint32_t xKeyCode, bool autoRepeat = false) {
        QKeyEvent e(type, Qt::Key_unknown, Qt::NoModifier, xKeyCode, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(&window, &e);
    }
    // The codes down now.
    static std::vector<int> Down() {
        std::vector<int> out;
        for (int k = 0; k < 256; ++k)
            if (KeyState::IsDown(KeyState::Key(k))) out.push_back(k);
        return out;
    }

    QApplication& app = App();  // before any widget
    ScriptedKeys keys;          // every key up before and after
    QWidget window;
};

TEST_F(QtKeysTest, NativeScanCodesGiveSetOneCodes) {
    QtKeySource source(&window, QtKeySource::Codes::Native);
    struct Case {
        const char* name;
        uint32_t xKeyCode;
        int code;
    };
    const Case cases[] = {
        {"Esc", 9, 0x01},         {"1", 10, 0x02},          {"0", 19, 0x0B},         {"Q", 24, 0x10},
        {"J", 44, 0x24},          {"left Shift", 50, 0x2A}, {"right Shift", 62, 0x36}, {"left Ctrl", 37, 0x1D},
        {"right Ctrl", 105, 0x9D}, {"left Alt", 64, 0x38},  {"right Alt", 108, 0xB8}, {"Space", 65, 0x39},
        {"F1", 67, 0x3B},         {"F10", 76, 0x44},        {"F12", 96, 0x58},       {"keypad 8", 80, 0x48},
        {"keypad 5", 84, 0x4C},   {"Up", 111, 0xC8},        {"Left", 113, 0xCB},     {"Home", 110, 0xC7},
        {"Page Up", 112, 0xC9},   {"Page Down", 117, 0xD1}, {"Delete", 119, 0xD3},   {"keypad Enter", 104, 0x9C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendNative(QEvent::KeyPress, c.xKeyCode);
        EXPECT_EQ(Down(), std::vector<int>{c.code});
        EXPECT_TRUE(KeyState::Query(KeyState::Key(c.code)).pressed);
        SendNative(QEvent::KeyRelease, c.xKeyCode);
        EXPECT_TRUE(Down().empty());
    }
    // Keys with no set-1 code change nothing.
    SendNative(QEvent::KeyPress, 127);  // Pause
    SendNative(QEvent::KeyPress, 3);
    EXPECT_TRUE(Down().empty());
}

TEST_F(QtKeysTest, QtKeysGiveSetOneCodesWithoutScanCodes) {
    QtKeySource source(&window, QtKeySource::Codes::QtKeys);
    window.show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 0x01}, {Qt::Key_A, Qt::NoModifier, 0x1E},
        {Qt::Key_F5, Qt::NoModifier, 0x3F},     {Qt::Key_Up, Qt::NoModifier, 0xC8},
        {Qt::Key_Up, Qt::KeypadModifier, 0x48}, {Qt::Key_5, Qt::KeypadModifier, 0x4C},
        {Qt::Key_Clear, Qt::KeypadModifier, 0x4C}, {Qt::Key_PageDown, Qt::NoModifier, 0xD1},
        {Qt::Key_Shift, Qt::NoModifier, 0x2A},  {Qt::Key_Control, Qt::NoModifier, 0x1D},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x9C}, {Qt::Key_Space, Qt::NoModifier, 0x39},
        {Qt::Key_9, Qt::NoModifier, 0x0A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTest::keyPress(&window, c.key, c.modifiers);
        EXPECT_EQ(Down(), std::vector<int>{c.code});
        QTest::keyRelease(&window, c.key, c.modifiers);
        EXPECT_TRUE(Down().empty());
    }
    // A key let go as another Qt key (a Shift or a layout change between
    // press and release) lets go of what it was pressed as.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 52, 0, 0);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(Down(), std::vector<int>{0x2C});
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, 52, 0, 0);
    QApplication::sendEvent(&window, &release);
    EXPECT_TRUE(Down().empty());
}

TEST_F(QtKeysTest, AKeyTakenByAShortcutStillCounts) {
    QtKeySource source(&window, QtKeySource::Codes::Native);
    SendNative(QEvent::ShortcutOverride, 68);  // F2
    EXPECT_EQ(Down(), std::vector<int>{0x3C});
    SendNative(QEvent::KeyPress, 68);  // not taken: the press follows
    EXPECT_TRUE(KeyState::Query(0x3C).pressed);
    EXPECT_FALSE(KeyState::Query(0x3C).pressed);
    SendNative(QEvent::KeyRelease, 68);
    EXPECT_TRUE(Down().empty());
}

TEST_F(QtKeysTest, AutoRepeatIsIgnored) {
    QtKeySource source(&window, QtKeySource::Codes::Native);
    SendNative(QEvent::KeyPress, 24);
    KeyState::Query(K::Q);
    // The toolkit repeats a held key as release and press pairs.
    for (int i = 0; i < 3; ++i) {
        SendNative(QEvent::KeyRelease, 24, true);
        SendNative(QEvent::KeyPress, 24, true);
    }
    const auto r = KeyState::Query(K::Q);
    EXPECT_TRUE(r.down);
    EXPECT_FALSE(r.pressed);
    SendNative(QEvent::KeyPress, 25, true);  // a repeat without a press
    EXPECT_FALSE(KeyState::IsDown(K::W));
}

TEST_F(QtKeysTest, LosingTheFocusLetsGoOfEveryKey) {
    for (QEvent::Type type : {QEvent::FocusOut, QEvent::WindowDeactivate}) {
        SCOPED_TRACE(type);
        QtKeySource source(&window, QtKeySource::Codes::Native);
        SendNative(QEvent::KeyPress, 111);  // Up
        SendNative(QEvent::KeyPress, 50);   // Shift
        ASSERT_EQ(Down().size(), 2u);
        if (type == QEvent::FocusOut) {
            QFocusEvent e(QEvent::FocusOut);
            QApplication::sendEvent(&window, &e);
        } else {
            QEvent e(QEvent::WindowDeactivate);
            QApplication::sendEvent(&window, &e);
        }
        EXPECT_TRUE(Down().empty());
        // A press not yet polled is still seen once.
        EXPECT_TRUE(KeyState::Query(K::Up).pressed);
        // The release that comes after the focus returns changes nothing.
        SendNative(QEvent::KeyRelease, 111);
        EXPECT_TRUE(Down().empty());
    }
}

}  // namespace
