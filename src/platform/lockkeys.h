// The keyboard's lock modes as the system shows them on the keyboard's
// lights: Caps Lock, Num Lock and Scroll Lock.
//
// The program installs a reader at start-up (on X11, one that asks the X
// server); with none installed, or when the reader cannot tell, every lock
// reads as off. Tests install a scripted one (see null/scripted_lockkeys.h).
// Readers are asked on the window thread only.
#pragma once

namespace LockKeyState {

struct Locks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const Locks&) const = default;
};

class Reader {
public:
    virtual ~Reader() = default;
    // The locks now, read fresh; false when they cannot be read.
    virtual bool Read(Locks& out) = 0;
};

// Installs a reader (none: every lock off) and returns the one it replaces.
// The reader is not owned and must outlive its installation.
Reader* Install(Reader* reader);
Reader* Current();

// Through the installed reader: every lock off without one or when it fails.
Locks Read();

}  // namespace LockKeyState
