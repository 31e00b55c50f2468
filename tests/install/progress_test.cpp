// The install steps headless: a fake dialog and window, disks and the
// installation in a temporary directory.
#include "install/core/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "install/core/gameini.h"
#include "install/core/lz.h"
#include "support/fakeinstallui.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// A test writes install.ini with Ini, puts files on the disks with DiskFile, calls Start and then
// lets the fake run the steps or ticks them itself. Ini has to come before Start, which reads the
// file, while disk files may still appear later, as the prompt test needs.
class InstallSteps : public ::testing::Test {
protected:
    // Writes install.ini with the given [FILES] lines; the installation goes
    // to <temp>/inst/app.
    void Ini(const std::string& files, const std::string& install = "TITLE=Maze\r\nPROGRAM=maze\r\n") {
        // The install text must end in a line break, or the [FILES] heading would be joined to its
        // last line and no longer start a section.
        fs::create_directories(src);
        WriteText(src + "/install.ini", "[INSTALL]\r\n" + install + "[FILES]\r\n" + files);
    }
    void DiskFile(int disk, const std::string& name, const std::string& text, bool compress = false) {
        // The disk number follows a fixed 0, so this is meant for disks 1 to 9: disk 2 becomes
        // Disk02.
        const std::string path = src + "/Disk0" + std::to_string(disk) + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        if (compress)
            WriteBytes(path, Lz::Compress(std::vector<uint8_t>(text.begin(), text.end()), Lz::Mode::Greedy));
        else
            WriteText(path, text);
    }
    InstallProgress& Start() {
        // The directory is replaced after reading and before the steps are made, so nothing is
        // installed outside the temporary folder. The fake is passed twice because it plays both
        // the dialog and the window.
        data = std::make_unique<InstallData>(src);
        data->directory = dest;
        steps = std::make_unique<InstallProgress>(ui, ui, *data, menu);
        steps->SetupWindow();
        return *steps;
    }
    std::string Installed(const std::string& name) { return ReadText(dest + "/" + name); }

    // The order of these members matters: the paths below are built from tmp, which must exist
    // first, and steps is destroyed before the data and the fake it was given.
    TempDir tmp;
    std::string src = tmp / "src";
    std::string dest = tmp / "inst/app";
    MenuPlace menu{tmp / "data", tmp / "config"};
    FakeInstallUi ui;
    std::unique_ptr<InstallData> data;
    std::unique_ptr<InstallProgress> steps;
};

// The order in install.ini doesn't count. Sorting by disk keeps the files of one disk together, so
// the user need not change back and forth: z and m from disk 1 come before a and b from disk 2,
// each pair by name.
TEST_F(InstallSteps, FilesGoByDiskThenByName) {
    Ini("b.txt= 2, 0, b.txt\r\nz.txt= 1, 0, z.txt\r\na.txt= 2, 0, a.txt\r\nm.txt= 1, 7, m.txt\r\n");
    InstallProgress& s = Start();
    // One tick reads the keys and each later one takes up to two entries, so four entries are
    // through by the fourth tick.
    for (int i = 0; i < 4; ++i) s.EvTimer();
    ASSERT_EQ(s.State(), 2);
    std::vector<std::string> order;
    for (const LZFile& f : s.Files()) order.push_back(std::to_string(f.disk) + ":" + f.name);
    EXPECT_EQ(order, (std::vector<std::string>{"1:m.txt", "1:z.txt", "2:a.txt", "2:b.txt"}));
    EXPECT_EQ(s.Files()[0].number, 7u);
}

TEST_F(InstallSteps, GaugeAfterTheFirstTickOfParsing) {
    Ini("a= 1, 0, a\r\nb= 1, 0, b\r\nc= 1, 0, c\r\n");
    InstallProgress& s = Start();
    s.EvTimer();  // the keys
    EXPECT_EQ(ui.statuses.back(), "Processing Install.ini");
    EXPECT_EQ(ui.gauge, 0);
    s.EvTimer();  // two entries
    // Two of three entries make 200 / 3, cut to 66. The next tick takes the last entry and meets
    // the end, and it leaves the gauge where it is.
    EXPECT_EQ(ui.gauge, 66);
    EXPECT_EQ(s.State(), 1);
    s.EvTimer();  // the third alone, then the end
    EXPECT_EQ(ui.gauge, 66);
    EXPECT_EQ(s.State(), 2);
    // The end of parsing also sets the timer period for the steps that follow.
    EXPECT_EQ(ui.period, 10);
}

TEST_F(InstallSteps, DirectoryPlan) {
    Ini("a= 1, 0, Maps\\Sub\\a.map\r\nb= 1, 0, Maps\\b.map\r\nc= 1, 0, c.txt\r\nd= 1, 0, Textures\\d.img\r\n");
    for (const char* n : {"a", "b", "c", "d"}) DiskFile(1, n, n);
    InstallProgress& s = Start();
    ui.Run(s);
    ASSERT_EQ(ui.done, 1) << (ui.failures.empty() ? "" : ui.failures[0]);
    // Each folder is listed once, in the order in which the sorted files first need it, and c.txt
    // adds none. Maps\Sub comes before Maps, so making it has to create its parents too, here even
    // the missing inst.
    EXPECT_EQ(s.Directories(), (std::vector<std::string>{"Maps\\Sub", "Maps", "Textures"}));
    // The steps add the closing separator that the confirmed directory lacks, so file names can be
    // appended directly.
    EXPECT_EQ(s.Directory(), dest + "/");
    for (const char* d : {"inst", "inst/app", "inst/app/Maps", "inst/app/Maps/Sub", "inst/app/Textures"})
        EXPECT_TRUE(fs::is_directory(tmp / d)) << d;
    EXPECT_EQ(Installed("Maps/Sub/a.map"), "a");
    EXPECT_EQ(Installed("c.txt"), "c");
    EXPECT_EQ(ui.statuses.back(), "Done.");
    EXPECT_TRUE(ui.failures.empty());
}

TEST_F(InstallSteps, FoldersMatchExistingOnesWithoutCase) {
    fs::create_directories(dest + "/maps");
    Ini("a= 1, 0, Maps\\a.map\r\n");
    DiskFile(1, "A", "a");  // the source name matches without case too
    ui.Run(Start());
    ASSERT_EQ(ui.done, 1);
    EXPECT_EQ(Installed("maps/a.map"), "a");
    // This needs a file system that tells case apart; on another one the folder maps would also
    // answer to Maps.
    EXPECT_FALSE(fs::exists(dest + "/Maps"));
}

TEST_F(InstallSteps, SettingsFileMatchesTheGoldenFile) {
    // The golden file fixes the wording for one known directory. The installed copy names the
    // temporary folder, which changes from run to run, so below it is compared with the text made
    // for that path.
    EXPECT_EQ(GameIniText("/opt/Wendrovik/"), ReadText(WR_TEST_DATA_DIR "/golden/WRovik.ini"));
    Ini("a= 1, 0, a\r\n");
    DiskFile(1, "a", "a");
    ui.Run(Start());
    ASSERT_EQ(ui.done, 1);
    EXPECT_EQ(Installed(GameIniName), GameIniText(dest + "/"));
}

TEST_F(InstallSteps, ExpandsCompressedFilesAndKeepsTheExecuteBit) {
    // One file for each way to the execute bit: maze gets it because PROGRAM names it, tool
    // because its disk file has it, and data.txt must stay without it.
    Ini("maze= 1, 0, maze\r\ntool.ex_= 1, 0, tool\r\ndata.tx_= 1, 0, data.txt\r\n");
    const std::string text(5000, 'w');
    DiskFile(1, "maze", "#!/bin/sh\n");  // the program, though its disk file lost its mode
    DiskFile(1, "tool.ex_", "tool", true);
    // The mode is set after the file is written, as it has to exist by then. It must reach the
    // installed file even though the contents are expanded and not just copied.
    fs::permissions(src + "/Disk01/tool.ex_", fs::perms(0755));
    DiskFile(1, "data.tx_", text, true);
    ui.Run(Start());
    ASSERT_EQ(ui.done, 1);
    EXPECT_EQ(Installed("data.txt"), text);
    EXPECT_EQ(Installed("tool"), "tool");
    auto exec = [&](const char* n) {
        return (fs::status(dest + "/" + n).permissions() & fs::perms::owner_exec) != fs::perms::none;
    };
    EXPECT_TRUE(exec("maze"));
    EXPECT_TRUE(exec("tool"));
    EXPECT_FALSE(exec("data.txt"));
}

TEST_F(InstallSteps, MissingFilePromptsUntilItAppears) {
    Ini("a.txt= 2, 0, a.txt\r\n");
    InstallProgress& s = Start();
    ui.onDiskPrompt = [&](int n) {
        // The file is put on the disk during the third prompt, so the first two tries find
        // nothing. A missing file leads to another prompt and never to a failure.
        if (n == 3) DiskFile(2, "a.txt", "late");
    };
    ui.Run(s);
    ASSERT_EQ(ui.done, 1);
    ASSERT_EQ(ui.diskPrompts.size(), 3u);
    EXPECT_EQ(ui.diskPrompts[0], "Insert Disk 2\n\nInstall is looking for\n" + fs::path(src).string() +
                                     "/Disk02/a.txt");
    EXPECT_EQ(Installed("a.txt"), "late");
}

TEST_F(InstallSteps, DiskPromptCancelled) {
    Ini("a.txt= 1, 0, a.txt\r\n");
    InstallProgress& s = Start();
    // Cancel, abort declined: the prompt comes again; Cancel, confirmed: the
    // steps stop where they are.
    ui.diskAnswers = {false, false};
    ui.abortAnswers = {0, 1};
    ui.Run(s);
    EXPECT_EQ(ui.diskPrompts.size(), 2u);
    EXPECT_EQ(ui.aborts, 2);
    EXPECT_FALSE(ui.timerOn);
    // A confirmed abort is neither success nor failure: the timer is off and neither end is
    // reported to the dialog.
    EXPECT_EQ(ui.done + ui.failed, 0);
    EXPECT_FALSE(fs::exists(dest + "/a.txt"));
}

TEST_F(InstallSteps, CancelButtonDeclinedGoesOnSlower) {
    Ini("a= 1, 0, a\r\n");
    InstallProgress& s = Start();
    // No answer is queued, so the fake declines the abort. The steps must then start the timer
    // again, or the installation would stand still.
    s.CmCancel();
    EXPECT_EQ(ui.aborts, 1);
    EXPECT_TRUE(ui.timerOn);
    EXPECT_EQ(ui.period, 40);
}

struct FailCase {
    const char* name;
    std::string files;
    std::string message;  // the start of what the user is shown
};

TEST_F(InstallSteps, FailuresAreShownAndNeverReportedDone) {
    const FailCase cases[] = {
        {"no entries", "", "No files to install"},
        {"a destination outside the directory", "a= 1, 0, ..\\..\\escape.txt\r\n", "Refused entry in INSTALL.INI"},
        {"an absolute destination", "a= 1, 0, /tmp/escape.txt\r\n", "Refused entry in INSTALL.INI"},
        {"a source outside its disk", "..\\..\\x= 1, 0, a\r\n", "Refused entry in INSTALL.INI"},
        {"an unreadable value", "a= one, two, a\r\n", "Bad entry in INSTALL.INI\na=one, two, a"},
        {"a compressed file cut short", "bad.tx_= 1, 0, bad.txt\r\n", "Can't expand "},
        {"a destination that is a folder", "a= 1, 0, Maps\r\nb= 1, 0, Maps\\b\r\n", "Can't create "},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied in place and not replaced by a new TempDir, because src, dest and
        // menu already hold its path. What one case installed must not be there for the next.
        fs::remove_all(tmp.path());
        fs::create_directories(tmp.path());
        ui = FakeInstallUi();
        // With the folder emptied each time, only the last case can meet something in its
        // destination's place: b needs Maps as a folder while a is to be written there as a file.
        ui.overwriteAnswers = {Overwrite::Yes};
        Ini(c.files);
        DiskFile(1, "a", "a");
        DiskFile(1, "b", "b");
        // Literal mode keeps the stream longer than 40 bytes, so the resize really cuts it: the
        // header still promises 100 bytes and only 26 follow it. Greedy matching would pack the
        // run into about 28 bytes, and the resize would add zeros at the end.
        std::vector<uint8_t> cut = Lz::Compress(std::vector<uint8_t>(100, 'x'), Lz::Mode::Literal);
        cut.resize(40);
        fs::create_directories(src + "/Disk01");
        WriteBytes(src + "/Disk01/bad.tx_", cut);
        InstallProgress& s = Start();
        ui.Run(s);
        EXPECT_EQ(s.State(), -1);
        EXPECT_EQ(ui.done, 0);
        EXPECT_EQ(ui.failed, 1);
        ASSERT_EQ(ui.failures.size(), 1u);
        EXPECT_EQ(ui.failures[0].substr(0, c.message.size()), c.message);
        // The closing sentence with its two line breaks is 27 characters long, so this compares
        // the end of the message while the test before it compares the beginning.
        EXPECT_EQ(ui.failures[0].substr(ui.failures[0].size() - 27), "\n\nInstall will be aborted !");
        // Two steps up from inst/app lead to the temporary folder itself, which is where the
        // refused entry would have put its file.
        EXPECT_FALSE(fs::exists(tmp / "escape.txt"));
        EXPECT_FALSE(fs::exists("/tmp/escape.txt"));
    }
}

TEST_F(InstallSteps, ExistingFilesAreReplacedOnlyWhenTheUserSaysSo) {
    Ini("a= 1, 0, a\r\nb= 1, 0, b\r\nc= 1, 0, c\r\n");
    for (const char* n : {"a", "b", "c"}) DiskFile(1, n, std::string("new ") + n);
    fs::create_directories(dest);
    for (const char* n : {"a", "b", "c", "wrovik.INI"}) WriteText(dest + "/" + n, "old");
    // a: keep; b: replace; c and everything after: replace all.
    ui.overwriteAnswers = {Overwrite::No, Overwrite::Yes, Overwrite::YesToAll};
    ui.Run(Start());
    ASSERT_EQ(ui.done, 1);
    // Three questions for four existing files: the answer for c also covers the settings file,
    // which is written without asking.
    EXPECT_EQ(ui.overwriteAsked, (std::vector<std::string>{dest + "/a", dest + "/b", dest + "/c"}));
    EXPECT_EQ(Installed("a"), "old");
    EXPECT_EQ(Installed("b"), "new b");
    EXPECT_EQ(Installed("c"), "new c");
    // The settings file of any case is the one the program opens: it is
    // replaced, no second one is made.
    EXPECT_EQ(Installed("wrovik.INI"), GameIniText(dest + "/"));
    EXPECT_FALSE(fs::exists(dest + "/" + GameIniName));
}

TEST_F(InstallSteps, OverwriteCancelledAsksAgainUntilTheAbortIsConfirmed) {
    Ini("a= 1, 0, a\r\n");
    DiskFile(1, "a", "new");
    fs::create_directories(dest);
    WriteText(dest + "/a", "old");
    ui.overwriteAnswers = {Overwrite::Cancel, Overwrite::Cancel};
    ui.abortAnswers = {0, 1};
    ui.Run(Start());
    // Cancel leads to the abort question, and declining that returns to the same file, so it is
    // asked about twice. The old file stays as it was throughout.
    EXPECT_EQ(ui.overwriteAsked.size(), 2u);
    EXPECT_EQ(ui.done + ui.failed, 0);
    EXPECT_EQ(Installed("a"), "old");
}

TEST_F(InstallSteps, MenuEntriesForTheGroup) {
    Ini("a= 1, 0, a\r\n", "TITLE=3D Game Editor\r\nPROGRAM=WRovik\r\nGROUP=Wendrovik\r\n");
    DiskFile(1, "a", "a");
    InstallProgress& s = Start();
    // The group is changed after Start, as the user's choice would be, and has to win over GROUP
    // in install.ini. The steps therefore must read it when they write the entries.
    data->group = "My Games";
    ui.Run(s);
    ASSERT_EQ(ui.done, 1);
    // The file name is a fixed start, then the group and the title in the form that SafeFileName
    // gives: "My Games" becomes my-games and "3D Game Editor" becomes 3d-game-editor.
    const std::string desktop = ReadText(tmp / "data/applications/wendrovik-my-games-3d-game-editor.desktop");
    EXPECT_NE(desktop.find("\nExec=\"" + dest + "/WRovik\"\n"), std::string::npos) << desktop;
    // The line breaks on both sides make this match a whole line. They also show that the path is
    // written without the closing separator that the steps keep.
    EXPECT_NE(desktop.find("\nPath=" + dest + "\n"), std::string::npos) << desktop;
    EXPECT_NE(ReadText(tmp / "data/desktop-directories/wendrovik-my-games.directory").find("\nName=My Games\n"),
              std::string::npos);
    // The menu picks its program by file name, so the name in it must equal that of the entry file
    // read above.
    EXPECT_NE(ReadText(tmp / "config/menus/applications-merged/wendrovik-my-games.menu")
                  .find("<Filename>wendrovik-my-games-3d-game-editor.desktop</Filename>"),
              std::string::npos);
}

}  // namespace
