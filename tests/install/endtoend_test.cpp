// From the default data set to a started program: make the disks, install
// them headless into a temporary directory with the menu there too, check the
// installed tree against the data set and the settings file, validate the
// menu entries and start the installed program from its entry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "datakit/datakit.h"
#include "engine/classes.h"
#include "engine/game/gameini.h"
#include "foundation/except.h"
#include "install/core/gameini.h"
#include "mkdisks/mkdisks.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/fakeinstallui.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "support/xdisplay.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the guard.
class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string Key(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 2;
    return text.substr(from, text.find('\n', from) - from);
}

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        datakit::WriteDataSet(datakit::Output(tmp / "data"));
        mkdisks::Options o;
        o.data = tmp / "data";
        o.out = tmp / "disks";
        o.installer = WR_INSTALLER_FILE;
#ifdef WR_WROVIK_FILE
        o.programs.push_back({WR_WROVIK_FILE, "WRovik"});
#endif
        o.programs.push_back({WR_SORVELIN_FILE, "libSorvelin.so"});
        o.capacity = 64 * 1024;  // small disks, so the files spread over several
        disks = mkdisks::MakeDisks(o);
    }

    TempDir tmp;
    std::vector<mkdisks::DiskFile> disks;
};

TEST_F(EndToEnd, InstallsTheDisksAndStartsTheProgram) {
    ASSERT_GT(disks.back().disk, 1);
    EXPECT_TRUE(Executable(tmp / "disks/install"));
    EXPECT_TRUE(fs::is_regular_file(tmp / "disks/install.lgo"));

    EnvScope data("XDG_DATA_HOME", tmp / "xdg/data");
    EnvScope config("XDG_CONFIG_HOME", tmp / "xdg/config");
    FakeInstallUi ui;
    InstallData settings(tmp / "disks");
    EXPECT_EQ(settings.title, "3D Game Editor");
    EXPECT_EQ(settings.program, "WRovik");
    ASSERT_EQ(ApplyOptions(settings, tmp / "installed/Wendrovik/", "Wendrovik"), "");
    InstallProgress steps(ui, ui, settings);
    steps.SetupWindow();
    ui.Run(steps);
    ASSERT_EQ(ui.done, 1) << (ui.failures.empty() ? "" : ui.failures[0]);
    EXPECT_TRUE(ui.diskPrompts.empty());
    const std::string dir = tmp / "installed/Wendrovik";

    // Every file of the data set, expanded, under its installed name.
    for (fs::recursive_directory_iterator it(tmp / "data"), end; it != end; ++it) {
        if (!it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), tmp / "data").generic_string();
        const std::string name = mkdisks::InstalledName(rel);
        if (name.empty()) continue;
        SCOPED_TRACE(rel);
        EXPECT_EQ(ReadText(Paths::Join(dir, Paths::Slashes(name))), ReadText(it->path().string()));
    }
    EXPECT_TRUE(Executable(dir + "/libSorvelin.so"));

    // The settings file, and every file and folder it names is there.
    const std::string ini = dir + "/" + GameIniName;
    EXPECT_EQ(ReadText(ini), GameIniText(dir + "/"));
    auto value = [&](const char* section, const char* key) {
        return Profile::Lookup(ini.c_str(), section, key).value_or("");
    };
    for (const char* key : {"BMPLOGO", "FONT", "PALETTE", "SHADEMAP"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(fs::is_regular_file(Paths::Resolve(value("FILES", key))));
    }
    EXPECT_TRUE(fs::is_directory(Paths::Resolve(value("MAPS", "DIRECTORY"))));
    const std::string textures = value("TEXTURES", "DIRECTORY");
    EXPECT_TRUE(fs::is_regular_file(Paths::Resolve(textures + value("TEXTURES", "DEFAULT"))));
    EXPECT_TRUE(fs::is_regular_file(Paths::Resolve(textures + value("SPRITES", "DEFAULT"))));

    // The menu entries validate and start the program in its directory.
    const std::string entry = tmp / "xdg/data/applications/wendrovik-wendrovik-3d-game-editor.desktop";
    const std::string group = tmp / "xdg/data/desktop-directories/wendrovik-wendrovik.directory";
    EXPECT_TRUE(fs::is_regular_file(tmp / "xdg/config/menus/applications-merged/wendrovik-wendrovik.menu"));
    for (const std::string& f : {entry, group}) {
        SCOPED_TRACE(f);
        if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
            EXPECT_EQ(std::system(("desktop-file-validate '" + f + "'").c_str()), 0);
        }
    }
    const std::string text = ReadText(entry);
    const std::string path = Key(text, "Path");
    EXPECT_EQ(path, dir);
    EXPECT_EQ(Key(text, "Exec"), "\"" + dir + "/WRovik\"");

    // The program's own start-up reading loads everything the settings file
    // names (palette, font, default sprite and texture) from that directory.
    {
        const fs::path before = fs::current_path();
        fs::current_path(path);
        std::string why;
        try {
            ReadGameIni("WRovik.ini");
        } catch (const xmsg& e) {
            why = e.why();
        }
        fs::current_path(before);
        EXPECT_EQ(why, "");
    }

#ifndef WR_WROVIK_FILE
    GTEST_SKIP() << "the editor WRovik is not built yet (no src/editor/main.cpp), so the installed program "
                    "could not be started";
#else
    const std::string program = path + "/WRovik";
    ASSERT_TRUE(Executable(program));
    {
        // Offscreen from the entry's directory it comes up and keeps running.
        Child wrovik({program}, {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"}, path);
        ASSERT_TRUE(wrovik.Started());
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_TRUE(wrovik.Running()) << "the installed WRovik ended at once";
    }
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are not installed: the installed WRovik ran offscreen, but its main "
                        "window was not looked for";
    Display x;
    if (!x.Up()) GTEST_SKIP() << "Xvfb does not start here: the installed WRovik ran offscreen only";
    // On a display its main window (the MDI frame with its first caption)
    // appears; a start-up failure would show only a message box.
    std::vector<std::string> env = x.Env();
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("SDL_AUDIODRIVER=dummy");
    Child wrovik({program}, env, path);
    ASSERT_TRUE(wrovik.Started());
    // Without a joystick the program first says so in a box of its own,
    // which Return answers.
    bool shown = false, warned = false;
    for (int i = 0; i < 300 && !shown && wrovik.Running(); ++i) {  // up to 30 s on a loaded machine
        if (!warned && x.Run({"xdotool", "search", "--name", "^WARNING$"}) == 0)
            warned = x.Answer("^WARNING$", "Return", 10);
        shown = x.Run({"xdotool", "search", "--name", "^WENDROVIK - \\[UNTITLED\\]$"}) == 0;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(shown) << "no main window of the installed WRovik appeared";
    wrovik.Stop();
#endif
}

}  // namespace
