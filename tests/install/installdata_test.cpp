// install.ini: the [INSTALL] values, the checks before it is read, the
// [FILES] entries, the read-me and the options the user confirms.
#include "install/core/installdata.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/except.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// Turns what CheckInstallIni throws into its text, so that a test can compare messages; an empty
// string means that nothing was thrown. Only xmsg is caught, so an exception of another type still
// fails the test.
std::string CheckError(const std::string& folder) {
    try {
        CheckInstallIni(folder);
    } catch (const xmsg& e) {
        return e.why();
    }
    return "";
}

TEST(InstallData, DefaultsWithoutAnInstallSection) {
    TempDir dir;
    WriteText(dir / "install.ini", "[FILES]\r\na.txt= 1, 0, a.txt\r\n");
    InstallData d(dir.str());
    EXPECT_EQ(d.title, "Program");
    EXPECT_EQ(d.directory, "Application");
    EXPECT_EQ(d.group, "Program Group");
    EXPECT_EQ(d.program, "program.exe");
}

TEST(InstallData, IniNamesMatchWithoutCase) {
    for (const char* name : {"install.ini", "Install.ini", "INSTALL.INI"}) {
        SCOPED_TRACE(name);
        // Each spelling gets a folder of its own. In a shared one the second round would find two
        // files whose names differ only in case.
        TempDir dir;
        WriteText(dir / name, "[INSTALL]\nTITLE=Maze\nDIRECTORY=~/games/maze\n");
        // The return value is the file's size in bytes, line breaks included: 10 for the section
        // line, 11 for TITLE and 23 for DIRECTORY make 44.
        EXPECT_EQ(CheckInstallIni(dir.str()), 44u);
        InstallData d(dir.str());
        EXPECT_EQ(d.title, "Maze");
        // The leading ~ is expanded while the values are read. The expected path goes through
        // ExpandHome too, so the test holds for whatever account runs it.
        EXPECT_EQ(d.directory, ExpandHome("~") + "/games/maze");
    }
}

TEST(InstallData, UnusableIniIsAClearError) {
    TempDir dir;
    EXPECT_EQ(CheckError(dir.str()), "Can't find INSTALL.INI");
    WriteText(dir / "install.ini", "");
    // Only the first 21 characters are compared, up to and including the line break, because the
    // rest depends on the temporary folder.
    EXPECT_EQ(CheckError(dir.str()).substr(0, 21), "INSTALL.INI is empty\n");
    std::filesystem::remove(dir / "install.ini");
    // A folder under the right name is found but can't be read as a file, so its message differs
    // from the one for a missing file. The slash that ends the compared part is the start of an
    // absolute path.
    std::filesystem::create_directory(dir / "INSTALL.INI");
    EXPECT_EQ(CheckError(dir.str()).substr(0, 24), "Can't read INSTALL.INI\n/");
}

// For a refused entry the last three fields are fillers: the loop goes on to the next case before
// it compares them.
struct EntryCase {
    const char* name;
    const char* key;
    const char* value;
    bool ok;
    uint16_t disk;
    uint32_t number;
    const char* destination;
};

TEST(InstallData, FileEntries) {
    // A value reads as disk, number, destination: " 2, 6, Maps\\demo1.map" gives disk 2, number 6
    // and a destination that keeps its backslash. The disk is held in 16 bits, so 65535 is the
    // last one accepted; 65536 would wrap to 0 and has to be refused.
    const EntryCase cases[] = {
        {"the written form", "demo1.ma_", " 2, 6, Maps\\demo1.map", true, 2, 6, "Maps\\demo1.map"},
        {"no blanks, a trailing word ignored", "a", "1,0,a.txt extra", true, 1, 0, "a.txt"},
        {"blanks before the commas", "a", "3 , 4 ,\tb\\c", true, 3, 4, "b\\c"},
        {"largest disk number", "a", "65535, 0, a", true, 65535, 0, "a"},
        {"a disk number past 16 bits", "a", "65536, 0, a", false, 0, 0, ""},
        {"no destination", "a", "1, 0, ", false, 0, 0, ""},
        {"a missing number", "a", "1, , a", false, 0, 0, ""},
        {"text", "a", "disk one", false, 0, 0, ""},
        {"a destination going up", "a", "1, 0, ..\\..\\etc\\passwd", false, 0, 0, ""},
        {"a destination going up in the middle", "a", "1, 0, Maps\\..\\..\\x", false, 0, 0, ""},
        {"an absolute destination", "a", "1, 0, /etc/passwd", false, 0, 0, ""},
        {"an absolute destination with a backslash", "a", "1, 0, \\etc\\passwd", false, 0, 0, ""},
        {"a drive", "a", "1, 0, C:\\autoexec.bat", false, 0, 0, ""},
        {"a source going up", "..\\secret", "1, 0, a", false, 0, 0, ""},
        {"a destination naming a folder", "a", "1, 0, Maps\\", false, 0, 0, ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        std::optional<LZFile> f = ParseFileEntry(c.key, c.value, why);
        ASSERT_EQ(f.has_value(), c.ok) << why;
        if (!f) {
            // A refusal has to quote the entry as key=value with the value untouched, blanks
            // included, so that the user can find the line in the file.
            EXPECT_NE(why.find(std::string(c.key) + "=" + c.value), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(f->disk, c.disk);
        EXPECT_EQ(f->number, c.number);
        EXPECT_EQ(f->destination, c.destination);
    }
}

TEST(InstallData, ReadMe) {
    TempDir dir;
    // A backward search that starts at position 0 can match only there, which makes this a test of
    // the beginning. No install.txt exists yet, so the built-in text is returned.
    EXPECT_EQ(ReadMeText(dir.str()).rfind("Install program in specified directory and group.\r\n\r\n", 0), 0u);
    // An empty read-me counts as present: it gives an empty text and not the built-in one.
    WriteText(dir / "install.txt", "");
    EXPECT_EQ(ReadMeText(dir.str()), "");
    std::filesystem::remove(dir / "install.txt");
    WriteText(dir / "Install.TXT", "Line one\r\nLine two");
    EXPECT_EQ(ReadMeText(dir.str()), "Line one\r\nLine two");
    // Ten characters over the limit: the first MaxReadMeSize are kept and a note that something is
    // not shown follows them, so the result is not simply cut.
    WriteText(dir / "Install.TXT", std::string(MaxReadMeSize + 10, 'x'));
    const std::string capped = ReadMeText(dir.str());
    EXPECT_EQ(capped.substr(0, MaxReadMeSize), std::string(MaxReadMeSize, 'x'));
    EXPECT_NE(capped.find("not shown"), std::string::npos);
}

struct OptionCase {
    const char* name;
    std::string directory, group;
    std::string stored;  // the directory kept, or "" when refused
};

TEST(InstallData, Options) {
    // One trailing separator at most is removed, so "/opt/maze//" keeps one, and "/" stays because
    // nothing would be left of it. The length cases sit on both sides of the limit: the slash and
    // MaxDirectoryLength - 1 letters just fit, one letter more is refused.
    const OptionCase cases[] = {
        {"a trailing separator goes", "/opt/maze/", "Games", "/opt/maze"},
        {"only one of them", "/opt/maze//", "Games", "/opt/maze/"},
        {"a backslash too", "maze\\", "Games", "maze"},
        {"the root stays", "/", "Games", "/"},
        {"home", "~/maze", "Games", ExpandHome("~") + "/maze"},
        {"the longest directory", "/" + std::string(MaxDirectoryLength - 1, 'd'), "Games",
         "/" + std::string(MaxDirectoryLength - 1, 'd')},
        {"a directory too long is refused, not cut", "/" + std::string(MaxDirectoryLength, 'd'), "Games", ""},
        {"a group too long is refused", "/opt", std::string(MaxGroupLength + 1, 'g'), ""},
        {"no directory", "", "Games", ""},
        {"no group", "/opt", "", ""},
        {"a line break", "/opt/a\nb", "Games", ""},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        InstallData d(dir.str());
        const std::string why = ApplyOptions(d, c.directory, c.group);
        if (c.stored.empty()) {
            EXPECT_FALSE(why.empty());
            // A refused group must leave the directory alone as well, so the options are taken
            // together or not at all.
            EXPECT_EQ(d.directory, "Application");
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(d.directory, c.stored);
            EXPECT_EQ(d.group, c.group);
        }
    }
}

}  // namespace
