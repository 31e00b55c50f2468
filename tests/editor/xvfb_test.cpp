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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A child process with its own environment and directory; never a shell.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& dir = "") {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            bool replaced = false;
            for (const std::string& o : env)
                if (kv.substr(0, kv.find('=') + 1) == o.substr(0, o.find('=') + 1)) replaced = true;
            if (!replaced) all.push_back(kv);
        }
        all.insert(all.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Waits for the process to end; its exit code, or -1.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && Running(); ++i) std::this_thread::sleep_for(20ms);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

private:
    pid_t pid_ = -1;
};

class Display {
public:
    Display() {
        for (int n = 91; n < 140 && !server_; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name_ = ":" + std::to_string(n);
            auto s = std::make_unique<Child>(
                std::vector<std::string>{"Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                std::vector<std::string>{});
            for (int i = 0; i < 100 && s->Running(); ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    server_ = std::move(s);
                    break;
                }
                std::this_thread::sleep_for(30ms);
            }
        }
    }
    bool Up() const { return server_ != nullptr; }
    const std::string& Name() const { return name_; }
    std::vector<std::string> Env() const { return {"DISPLAY=" + name_}; }

    // Runs an X tool to its end; its exit code.
    int Run(std::vector<std::string> args) const { return Child(args, Env()).Wait(); }
    void Keys(std::initializer_list<const char*> keys) const {
        for (const char* k : keys) {
            Run({"xdotool", "key", k});
            std::this_thread::sleep_for(300ms);
        }
    }

private:
    std::string name_;
    std::unique_ptr<Child> server_;
};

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

    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", "WENDROVIK"}), 0);
    std::this_thread::sleep_for(500ms);
    x.Run({"xdotool", "search", "--name", "WENDROVIK", "windowfocus", "--sync"});
    std::this_thread::sleep_for(300ms);
    // File, Open, the demo map.
    x.Keys({"alt+f", "o"});
    std::this_thread::sleep_for(500ms);
    x.Run({"xdotool", "type", "--delay", "20", (dir.path() / "maps" / "demo1.map").string()});
    x.Keys({"Return"});
    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", "demo1.map"}), 0);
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
