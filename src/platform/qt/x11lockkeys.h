// The lock keys read from an X server.
//
// With the XKB extension the three locks are the server's indicators named
// "Caps Lock", "Num Lock" and "Scroll Lock", looked up by name, so the
// answer is right whatever LEDs the keymap drives; an indicator the keymap
// lacks reads as off. A server without XKB is asked for the core keyboard
// LED mask, where LEDs 1, 2 and 3 are the PC keyboard's Caps, Num and
// Scroll Lock lights.
//
// A build without the X11 development files has no reader: Supported() is
// false and both ways to make one give none.
#pragma once

#include <memory>
#include <string>

#include "platform/lockkeys.h"

struct _XDisplay;

class X11LockKeys final : public LockKeyState::Reader {
public:
    static bool Supported();
    // A reader on the connection of the running Qt application; none unless
    // the application runs on the xcb platform. The connection stays Qt's.
    static std::unique_ptr<X11LockKeys> Open();
    // A reader on a connection of its own to the named display; none when
    // it cannot connect.
    static std::unique_ptr<X11LockKeys> Connect(const std::string& display);
    ~X11LockKeys() override;
    X11LockKeys(const X11LockKeys&) = delete;
    X11LockKeys& operator=(const X11LockKeys&) = delete;

    bool Read(LockKeyState::Locks& out) override;

private:
    X11LockKeys(_XDisplay* display, bool owned);

    _XDisplay* display_;
    bool owned_;
    bool xkb_ = false;
    // The indicators' name atoms (0 where the server has no such name).
    unsigned long caps_ = 0, num_ = 0, scroll_ = 0;
};
