// The X11 lock-key reader against a real X server: the locks the server
// turns on and off are the ones it reads, each by its own name.
#include <gtest/gtest.h>

#include "platform/qt/x11lockkeys.h"
#include "support/xdisplay.h"

namespace {

using Locks = LockKeyState::Locks;

TEST(X11LockKeys, ReadsEachLockTheServerTurnsOnAndOff) {
    if (!X11LockKeys::Supported()) GTEST_SKIP() << "built without libX11";
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Display x;
    if (!x.Up()) GTEST_SKIP() << "Xvfb does not start here";
    std::unique_ptr<X11LockKeys> reader = X11LockKeys::Connect(x.Name());
    ASSERT_NE(reader, nullptr);

    struct Step {
        const char* key;  // pressed and let go before the read; none for the first
        Locks after;
    };
    const Step steps[] = {
        {nullptr, {false, false, false}},
        {"Caps_Lock", {true, false, false}},
        {"Num_Lock", {true, true, false}},
        {"Caps_Lock", {false, true, false}},
        // A key that is no lock changes none.
        {"a", {false, true, false}},
        {"Num_Lock", {false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key ? s.key : "at start");
        if (s.key) {
            ASSERT_EQ(x.Run({"xdotool", "key", s.key}), 0);
        }
        Locks locks{true, true, true};
        ASSERT_TRUE(reader->Read(locks));
        EXPECT_EQ(locks.caps, s.after.caps);
        EXPECT_EQ(locks.num, s.after.num);
        EXPECT_EQ(locks.scroll, s.after.scroll);
    }
}

TEST(X11LockKeys, NoReaderWithoutAServer) {
    // Nothing listens on this display: no reader, and no crash on the way.
    EXPECT_EQ(X11LockKeys::Connect(":987"), nullptr);
}

}  // namespace
