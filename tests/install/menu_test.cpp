// The program group's freedesktop entries: escaping, file names and what
// desktop-file-validate (Debian package desktop-file-utils) says of them.
#include "install/core/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/files.h"
#include "support/tempdir.h"

namespace {

// One input and its two written forms: string for an ordinary text value, exec for a quoted
// argument of the Exec key.
struct EscapeCase {
    const char* name;
    std::string in, string, exec;
};

TEST(MenuEntries, Escaping) {
    // Exec is escaped in two rounds, first for the quotes and then as a string. A backslash
    // becomes two and then four; a quote gets one backslash, which the second round doubles. Each
    // line break or tab turns into a blank of its own, so "\r\t" leaves two. The expected "a?"
    // "?(" is written in two pieces because two question marks and a bracket in a row would form a
    // trigraph.
    const EscapeCase cases[] = {
        {"plain", "/opt/maze/WRovik", "/opt/maze/WRovik", "\"/opt/maze/WRovik\""},
        {"blanks", "/opt/my maze/WRovik", "/opt/my maze/WRovik", "\"/opt/my maze/WRovik\""},
        {"a field code is doubled in Exec only", "/opt/100%u/x", "/opt/100%u/x", "\"/opt/100%%u/x\""},
        {"quote, backtick and dollar", "/a\"b`c$d", "/a\"b`c$d", "\"/a\\\\\"b\\\\`c\\\\$d\""},
        {"a backslash is escaped twice in Exec", "/a\\b", "/a\\\\b", "\"/a\\\\\\\\b\""},
        {"line breaks and tabs become blanks", "one\ntwo\r\tthree", "one two  three", "\"one two  three\""},
        {"leading blanks are kept", "  x", "\\s\\sx", "\"  x\""},
        {"UTF-8 is kept", "Spiel \xc3\xbc", "Spiel \xc3\xbc", "\"Spiel \xc3\xbc\""},
        {"bytes that are not UTF-8 become '?'", "a\xff\xc3(", "a?" "?(", "\"a?" "?(\""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopString(c.in), c.string);
        EXPECT_EQ(DesktopExec(c.in), c.exec);
    }
}

TEST(MenuEntries, SafeFileNames) {
    // ASCII letters are made lower case and digits stay, while a run of anything else becomes one
    // hyphen, with none left at either end. "../../etc/passwd" thus loses its dots and slashes.
    // When nothing remains the name is "group", so an empty name and one without ASCII letters or
    // digits give the same result.
    const std::pair<const char*, const char*> cases[] = {
        {"Wendrovik", "wendrovik"},
        {"My Games", "my-games"},
        {"../../etc/passwd", "etc-passwd"},
        {"  --3D  Game   Editor!--", "3d-game-editor"},
        {"", "group"},
        {"\xc3\xbc\xc3\xbc", "group"},
        {"a\nb", "a-b"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(SafeFileName(in), out);
    }
    // The result is cut at 48 characters, which bounds the length of the file names built from it.
    EXPECT_EQ(SafeFileName(std::string(100, 'x')), std::string(48, 'x'));
}

// A title may have its odd bytes replaced, but a path changed in that way would point somewhere
// else. Such a directory gives a reason and no entry text.
TEST(MenuEntries, PathsThatNoEntryCanHoldAreRefused) {
    MenuFiles f = ProgramGroupFiles({"/d", "/c"}, "G", "T", "/opt/a\nb/", "WRovik", "WRovik.bmp");
    EXPECT_FALSE(f.why.empty());
    EXPECT_TRUE(f.desktopText.empty());
    f = ProgramGroupFiles({"/d", "/c"}, "G", "T", "/opt/\xff/", "WRovik", "WRovik.bmp");
    EXPECT_FALSE(f.why.empty());
}

// Runs the validator on one file and hands back its output for the failure message. The output is
// searched as well as the exit code checked, so that a warning also counts as a fault.
bool Valid(const std::string& path, std::string& said) {
    const std::string out = path + ".log";
    // The error stream is redirected after the output stream, so both end up in the log; in the
    // other order the errors would miss it.
    const int rc = std::system(("desktop-file-validate '" + path + "' > '" + out + "' 2>&1").c_str());
    said = ReadText(out);
    // Hints are advice; errors and warnings are faults.
    return rc == 0 && said.find("error:") == std::string::npos && said.find("warning:") == std::string::npos;
}

TEST(MenuEntries, HostileNamesStillValidate) {
    if (std::system("command -v desktop-file-validate >/dev/null") != 0)
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed";
    struct Names {
        const char* name;
        std::string group, title, directory;
    };
    // The third case holds a line break followed by "Exec=" and by a section heading. Written out
    // raw, they would add a key and a section of their own to the entry.
    const Names cases[] = {
        {"ordinary", "Wendrovik", "3D Game Editor", "/opt/Wendrovik/"},
        {"field codes, quotes and shell characters", "Games %f \"quoted\"", "Edit $HOME `id` %U",
         "/opt/a b/%c $x `y` \\z;|&<>*?#()'/"},
        {"line breaks and escapes in the texts", "Group\nExec=rm -rf ~\n[Desktop Entry]", "Title\\n\r\tX",
         "/opt/Wendrovik/"},
        {"not UTF-8", "\xff\xfe group", "title \xc3", "/opt/w/"},
    };
    for (const Names& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        MenuPlace place{tmp / "data", tmp / "config"};
        MenuFiles f = ProgramGroupFiles(place, c.group, c.title, c.directory, "WRovik", "WRovik.bmp");
        ASSERT_EQ(f.why, "");
        // Only these two are desktop entry files that the validator can read. The menu file has
        // another format, so just its place is checked, further down.
        for (const auto& [path, text] : {std::pair{f.desktopPath, f.desktopText}, {f.directoryPath, f.directoryText}}) {
            // ProgramGroupFiles only returns paths and texts. The folders and files have to be
            // made here before the validator can look at them.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteText(path, text);
            std::string said;
            EXPECT_TRUE(Valid(path, said)) << said << text;
            // Every key stays on its own line: nothing from the names adds a key.
            int lines = 0;
            // Counting line breaks catches an injected line even if the validator would accept it:
            // 8 lines for the program's entry, 4 for the folder's.
            for (char ch : text) lines += ch == '\n';
            EXPECT_EQ(lines, path == f.desktopPath ? 8 : 4) << text;
        }
        // The beginnings of the paths show that no group or title moves a file out of the folder
        // meant for it.
        EXPECT_EQ(f.desktopPath.substr(0, (tmp / "data/applications/").size()), tmp / "data/applications/");
        EXPECT_EQ(f.menuPath.substr(0, (tmp / "config/menus/applications-merged/").size()),
                  tmp / "config/menus/applications-merged/");
    }
}

}  // namespace
