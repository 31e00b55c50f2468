// The built editor under a virtual X display, driven as a user would: open
// a demo map through the File menu, play it in the game window for 200
// ticks with the arrow key held, switch to full screen and grab the screen.
// Skips only when there is no X server to start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datakit/datakit.h"
#include "engine/classes.h"
#include "support/tempdir.h"
#include "support/xdisplay.h"

#include "platform/sdl/sdljoystick.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whether SDL finds a joystick on this machine, as the program will.
bool HasJoystick() { return SdlJoystick().Count() > 0; }

TEST(EditorUnderX, PlaysADemoMapInTheGameWindowAndFullScreen) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Display x;
    if (!x.Up()) GTEST_SKIP() << "Xvfb does not start here";

    TempDir dir;
    RegisterAllClasses();
    datakit::WriteDataSet(datakit::Output(dir.str()));
    std::vector<std::string> env = x.Env();
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("SDL_AUDIODRIVER=dummy");
    Child editor({WR_WROVIK_FILE}, env, dir.str());
    ASSERT_TRUE(editor.Started());

    // Every wait for a window is bounded, so a program that went away fails
    // the test instead of hanging it. Without a joystick the program says so
    // first, in a box of its own; Return is its OK.
    if (!HasJoystick()) {
        ASSERT_TRUE(x.Answer("^WARNING$", "Return"));
    }
    ASSERT_EQ(x.Run({"timeout", "60", "xdotool", "search", "--sync", "--name", "WENDROVIK"}), 0);
    std::this_thread::sleep_for(500ms);
    x.Run({"timeout", "30", "xdotool", "search", "--name", "WENDROVIK", "windowfocus", "--sync"});
    std::this_thread::sleep_for(300ms);
    // File, Open, the demo map, typed only once the file dialog is up and
    // focused: on a loaded machine it can take a while, and letters typed
    // before it would reach the menus instead.
    x.Keys({"alt+f", "o"});
    ASSERT_EQ(x.Run({"timeout", "60", "xdotool", "search", "--sync", "--name", "^Open$"}), 0);
    x.Run({"timeout", "30", "xdotool", "search", "--name", "^Open$", "windowfocus", "--sync"});
    std::this_thread::sleep_for(500ms);
    x.Run({"xdotool", "type", "--delay", "20", (dir.path() / "maps" / "demo1.map").string()});
    x.Keys({"Return"});
    ASSERT_EQ(x.Run({"timeout", "60", "xdotool", "search", "--sync", "--name", "demo1.map"}), 0);
    // View, Game Window; SPACE on the start screen.
    x.Keys({"alt+v", "g"});
    std::this_thread::sleep_for(800ms);
    x.Keys({"space"});
    // 200 ticks of 20 ms with the arrow key held.
    x.Run({"xdotool", "keydown", "Up"});
    std::this_thread::sleep_for(4000ms);
    x.Run({"xdotool", "keyup", "Up"});
    // W switches to full screen. It is polled twice a second and a tap
    // between two polls still counts; held longer it would toggle again.
    x.Run({"xdotool", "key", "w"});
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(editor.Running());

    const std::string shot = (fs::current_path() / "wrovik-xvfb-game.png").string();
    ASSERT_EQ(x.Run({"import", "-window", "root", shot}), 0);
    QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(1280, 1024));
    image = image.convertToFormat(QImage::Format_RGB32);

    // A 3-D view over the whole screen: many colours, none of them covering
    // much of it, and every band of rows textured (nothing left undrawn).
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x0 = 0; x0 < image.width(); ++x0) ++counts[image.pixel(x0, y)];
    EXPECT_GE(counts.size(), 12u);
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    EXPECT_LT(most, image.width() * image.height() * 2 / 5);
    for (int band = 0; band < image.height(); band += 64) {
        SCOPED_TRACE(band);
        std::set<QRgb> colours;
        for (int y = band; y < std::min(band + 64, image.height()); y += 4)
            for (int x0 = 0; x0 < image.width(); x0 += 4) colours.insert(image.pixel(x0, y));
        EXPECT_GE(colours.size(), 4u);
    }
    editor.Stop();
}

}  // namespace

namespace {

TEST(EditorUnderX, WithoutItsSettingsFileItShowsTheExceptionAndEnds) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Display x;
    if (!x.Up()) GTEST_SKIP() << "Xvfb does not start here";
    TempDir dir;  // no WRovik.ini
    std::vector<std::string> env = x.Env();
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // The toolkit's session bus library keeps memory to the end; a sanitizer
    // build must not turn that into the exit code checked here.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    Child editor({WR_WROVIK_FILE}, env, dir.str());
    ASSERT_TRUE(editor.Started());
    // The joystick is looked for before the settings are read.
    if (!HasJoystick()) {
        ASSERT_TRUE(x.Answer("^WARNING$", "Return"));
    }
    ASSERT_TRUE(x.Answer("^Exception$", "Return"));
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = !editor.Running();
        if (!ended) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(editor.ExitCode(), 255);  // -1
}

}  // namespace
