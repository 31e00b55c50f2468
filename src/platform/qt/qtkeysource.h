// Feeds the platform key state from a Qt window's key events.
//
// Installed as an event filter on the game window: key presses and releases
// set the keys' set-1 codes (platform/keystate.h), a key taken by a menu
// shortcut counts from its shortcut override, auto-repeated events are
// ignored, and every key goes up when the window loses the focus, is
// deactivated or hidden, so no key stays stuck down while another window has
// the keyboard. The events still reach the window.
//
// On X11 and Wayland a key is told by its native scan code (the evdev code
// plus 8), which names the physical key: left and right Shift, Ctrl and Alt,
// the grey editing keys and their keypad twins all stay apart, whatever the
// keyboard layout. Elsewhere, or when an event carries no scan code, the Qt
// key and its keypad flag decide (a US layout assumed for punctuation; right
// Shift and right Ctrl read as the left ones there).
#pragma once

#include <QObject>
#include <QPointer>
#include <Qt>
#include <cstdint>
#include <unordered_map>

#include "platform/keystate.h"

class QKeyEvent;
class QWidget;

class QtKeySource : public QObject {
public:
    enum class Codes { Auto, Native, QtKeys };

    // Watches window, whose child it becomes (so it goes with the window).
    // With Auto, native scan codes are used on the xcb and Wayland platforms.
    explicit QtKeySource(QWidget* window, Codes codes = Codes::Auto);
    // Stops watching; every key goes up.
    ~QtKeySource() override;

    // The set-1 code of an X11/evdev key code (evdev + 8), 0 for keys
    // without one.
    static KeyState::Key FromNativeScanCode(uint32_t scanCode);
    // The set-1 code of a Qt key, 0 for keys without one.
    static KeyState::Key FromQtKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyState::Key CodeOf(const QKeyEvent& e) const;
    void AllUp();

    QPointer<QWidget> window_;
    bool native_;
    // What each key still down was pressed as, so that its release lets go
    // of the same code even when the Qt key changed meanwhile (a Shift
    // pressed while a digit is held).
    std::unordered_map<uint32_t, KeyState::Key> down_;
};
