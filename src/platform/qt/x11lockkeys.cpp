/*
 * Reads the lock keys' lights from an X server, or compiles to stubs without WR_HAVE_X11. Open
 * borrows Qt's connection and Connect makes its own; both hand the constructor a live display and
 * say whether the destructor must close it. The constructor settles once whether XKB is there and
 * looks up the indicator names, and Read then asks the server anew at every call.
 */
#include "platform/qt/x11lockkeys.h"

#include <QGuiApplication>

#ifdef WR_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
// The X headers come last: their macros (None, KeyPress, Bool...) would
// break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#ifdef WR_HAVE_X11

bool X11LockKeys::Supported() { return true; }

std::unique_ptr<X11LockKeys> X11LockKeys::Open() {
    // qGuiApp is null until the application object exists.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return nullptr;
    return std::unique_ptr<X11LockKeys>(new X11LockKeys(x11->display(), false));
}

std::unique_ptr<X11LockKeys> X11LockKeys::Connect(const std::string& display) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return nullptr;
    return std::unique_ptr<X11LockKeys>(new X11LockKeys(d, true));
}

X11LockKeys::X11LockKeys(_XDisplay* display, bool owned) : display_(display), owned_(owned) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    xkb_ = XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor);
    if (xkb_) {
        // Only names the server already knows: a name no keymap uses is no
        // indicator, and need not be made into an atom.
        caps_ = XInternAtom(display_, "Caps Lock", True);
        num_ = XInternAtom(display_, "Num Lock", True);
        scroll_ = XInternAtom(display_, "Scroll Lock", True);
    }
}

X11LockKeys::~X11LockKeys() {
    if (owned_) XCloseDisplay(display_);
}

bool X11LockKeys::Read(LockKeyState::Locks& out) {
    if (xkb_) {
        auto on = [this](Atom name) {
            // None stands for a name the server did not know when the reader was made; that lock
            // reads as off without a request.
            if (name == None) return false;
            int index = 0;
            Bool state = False, real = False;
            XkbIndicatorMapRec map{};
            // The call fails when no indicator has the name, which also counts as off.
            return XkbGetNamedIndicator(display_, name, &index, &state, &map, &real) && state;
        };
        out.caps = on(caps_);
        out.num = on(num_);
        out.scroll = on(scroll_);
        return true;
    }
    XKeyboardState keyboard{};
    XGetKeyboardControl(display_, &keyboard);
    // LED n is bit n - 1 of the mask: a mask of 5 means Caps and Scroll Lock on, Num Lock off.
    out.caps = (keyboard.led_mask & 1u) != 0;
    out.num = (keyboard.led_mask & 2u) != 0;
    out.scroll = (keyboard.led_mask & 4u) != 0;
    return true;
}

#else

bool X11LockKeys::Supported() { return false; }
std::unique_ptr<X11LockKeys> X11LockKeys::Open() { return nullptr; }
std::unique_ptr<X11LockKeys> X11LockKeys::Connect(const std::string&) { return nullptr; }
X11LockKeys::X11LockKeys(_XDisplay* display, bool owned) : display_(display), owned_(owned) {}
X11LockKeys::~X11LockKeys() = default;
bool X11LockKeys::Read(LockKeyState::Locks&) { return false; }

#endif
