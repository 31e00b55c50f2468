/*
 * Exercises reading and writing of ini profiles and the file lookup beneath them, on real files in
 * temporary directories. Paths may mix slashes and backslashes and differ in case from the names
 * on disk. The tests cover building the path, finding the file, reading numbers and strings with
 * defaults, and writing values back, where the whole file text is compared.
 */
#include "foundation/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "support/tempdir.h"

namespace {

// Runs the test inside its temporary directory.
class InCurrentDir {
public:
    // The old directory is saved in the initialiser, before the body changes it. Declare the
    // object after the TempDir: it is then destroyed first, and the process has left the directory
    // before that goes away.
    explicit InCurrentDir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InCurrentDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Gives the text of the xmsg that f throws, or a fixed marker when it returns normally. An
// exception of another type passes through and fails the test.
template <class F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const xmsg& e) {
        return e.why();
    }
    return "(no exception)";
}

TEST(Ini, ProfilePathJoinsCurrentDirectoryWithBackslash) {
    TempDir dir;
    // A directory name far beyond 256 characters is kept whole.
    std::filesystem::path deep = dir.path();
    // Six levels of 60 characters pass 256 in total while each single name stays short enough for
    // the file system.
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    InCurrentDir cd(deep);
    std::string cwd = std::filesystem::current_path().string();
    ASSERT_GT(cwd.size(), 256u);
    EXPECT_EQ(ProfilePath(nullptr, true), cwd + "\\profile.ini");
    EXPECT_EQ(ProfilePath("WRovik.ini", true), cwd + "\\WRovik.ini");
    EXPECT_EQ(ProfilePath("WRovik.ini", false), "WRovik.ini");
    EXPECT_EQ(ProfilePath(nullptr, false), "profile.ini");

    // The joined path reaches the file whatever the case of its name.
    WriteText("WRovik.ini", "[SCREEN]\nSize=2\n");
    // The path holds the slashes of the current directory and one backslash before the file name,
    // so the lookup has to accept both. Section and key also match in another case.
    EXPECT_EQ(ProfileGetInt(ProfilePath("WRovik.Ini", true).c_str(), "screen", "size", 0, 0, 9), 2);
    EXPECT_EQ(FindFile(ProfilePath("WROVIK.INI", true).c_str()), 0);
}

TEST(Ini, FindFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Sound/sub");
    WriteText(dir / "Sound/Sound.CFG", "x");
    WriteText(dir / "README", "x");
    std::string d = dir.str();
    EXPECT_EQ(FindFile((d + "\\sound\\sound.cfg").c_str()), 0);
    EXPECT_EQ(FindFile((d + "/Sound/missing.cfg").c_str()), -1);
    EXPECT_EQ(FindFile((d + "/Sound/sub").c_str()), -1);  // directories do not count
    EXPECT_EQ(FindFile((d + "\\Sound").c_str()), -1);
    // Wildcards apply to the last part of the path and ignore case too.
    EXPECT_EQ(FindFile((d + "\\SOUND\\*.cfg").c_str()), 0);
    EXPECT_EQ(FindFile((d + "\\SOUND\\s?und.*").c_str()), 0);
    EXPECT_EQ(FindFile((d + "\\SOUND\\*.wav").c_str()), -1);
    EXPECT_EQ(FindFile((d + "\\Sound\\su*").c_str()), -1);  // only the sub-directory matches
    EXPECT_EQ(FindFile((d + "\\*.*").c_str()), 0);          // "README" has no extension
    EXPECT_EQ(FindFile(""), -1);
    EXPECT_EQ(FindFile(nullptr), -1);
}

TEST(Ini, GetIntParsesKeywordsAndClamps) {
    TempDir dir;
    std::string f = dir / "wr.ini";
    WriteText(f,
              "[S]\r\nhex=0x10\r\noct=010\r\nyes=yes\r\nOn=ON\r\ntrue=True\r\noff=off\r\nno=No\r\n"
              "false=FALSE\r\nmaybe=maybe\r\nbig=500\r\nneg=-3\r\nempty=\r\ntrail=12abc\r\n"
              "huge=99999999999999999999\r\nnhuge=-99999999999999999999\r\nnhex=-0x10\r\n");
    struct Case {
        const char* key;
        int want;
    } cases[] = {
        {"hex", 16}, {"oct", 8},   {"yes", 1},    {"On", 1},     {"true", 1},  {"off", 0},
        {"no", 0},   {"false", 0}, {"maybe", 42}, {"absent", 42}, {"big", 100}, {"neg", 0},
        {"empty", 42}, {"trail", 12}, {"huge", 100}, {"nhuge", 0},
    };
    // The default 42 differs from the keyword values and the limits, so it shows which texts count
    // as no number: unknown words and empty values. Digits followed by letters are read as far as
    // they go, and 500 is cut to the limit of 100.
    for (const Case& c : cases) EXPECT_EQ(ProfileGetInt(f.c_str(), "S", c.key, 42, 0, 100), c.want) << c.key;
    // Overflow saturates rather than wrapping.
    EXPECT_EQ(ProfileGetInt(f.c_str(), "S", "huge", 0, INT_MIN, INT_MAX), INT_MAX);
    EXPECT_EQ(ProfileGetInt(f.c_str(), "S", "nhuge", 0, INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(ProfileGetInt(f.c_str(), "S", "nhex", 0, INT_MIN, INT_MAX), -16);
    // A default outside the range is clamped too; min wins over max when they cross.
    EXPECT_EQ(ProfileGetInt(f.c_str(), "S", "absent", -5, 0, 100), 0);
    EXPECT_EQ(ProfileGetInt(f.c_str(), "S", "absent", 7, 10, 5), 5);
    // A missing file acts like a missing key and gives the default.
    EXPECT_EQ(ProfileGetInt((dir / "none.ini").c_str(), "S", "hex", 3, 0, 100), 3);
}

TEST(Ini, GetString) {
    TempDir dir;
    std::string f = dir / "wr.ini";
    WriteText(f, "[FILES]\nPALETTE=game.pal\n");
    char buf[16] = "junk";
    EXPECT_EQ(ProfileGetString(f.c_str(), "FILES", "PALETTE", "x", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "game.pal");
    // The buffer still holds "game.pal" from the call before, so an empty result proves that a
    // null default clears it. The return value is 1 even when the default is used.
    EXPECT_EQ(ProfileGetString(f.c_str(), "FILES", "FONT", nullptr, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(ProfileGetString(f.c_str(), "FILES", "FONT", "font.fnt", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "font.fnt");
    // The size counts the terminator: 5 bytes leave room for "game" and the closing zero.
    EXPECT_EQ(ProfileGetString(f.c_str(), "FILES", "PALETTE", nullptr, buf, 5), 1);
    EXPECT_STREQ(buf, "game");
}

// A null section, key, output buffer or value to write throws, unlike the null default accepted
// when reading a string.
TEST(Ini, MissingArgumentsRaiseProfileError) {
    char buf[8];
    const char* f = "any.ini";
    EXPECT_EQ(ErrorText([&] { ProfileGetString(f, nullptr, "k", "", buf, 8); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileGetString(f, "s", nullptr, "", buf, 8); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileGetString(f, "s", "k", "", nullptr, 8); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileGetInt(f, nullptr, "k", 0, 0, 1); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileWriteString(f, nullptr, "k", "v"); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileWriteString(f, "s", nullptr, "v"); }), "Profile ERROR");
    EXPECT_EQ(ErrorText([&] { ProfileWriteString(f, "s", "k", nullptr); }), "Profile ERROR");
    EXPECT_EQ(ProfileError.why(), "Profile ERROR");
}

TEST(Ini, WriteStringAndLong) {
    TempDir dir;
    std::string f = dir / "WRovik.ini";
    WriteText(f, "[FILES]\r\nPALETTE=game.pal\r\n[JOYSTICK]\r\nXMin=1\r\n");
    // The last argument is the number base. An existing key is replaced in place, a new one goes
    // to the end of its section, and a new section to the end of the file, all with the CRLF line
    // ends kept.
    EXPECT_EQ(ProfileWriteLong(f.c_str(), "JOYSTICK", "XMin", -40, 10), 1);
    EXPECT_EQ(ProfileWriteLong(f.c_str(), "JOYSTICK", "XMax", 255, 16), 1);
    // In base 16 a negative number is written as its 32-bit pattern without a sign, while base 10
    // above keeps the minus.
    EXPECT_EQ(ProfileWriteLong(f.c_str(), "JOYSTICK", "Bits", -1, 16), 1);
    EXPECT_EQ(ProfileWriteLong(f.c_str(), "JOYSTICK", "Oct", 8, 8), 1);
    EXPECT_EQ(ProfileWriteString(f.c_str(), "CONTROLS", "Fire", "Ctrl"), 1);
    EXPECT_EQ(ReadText(f),
              "[FILES]\r\nPALETTE=game.pal\r\n[JOYSTICK]\r\nXMin=-40\r\nXMax=ff\r\nBits=ffffffff\r\nOct=10\r\n"
              "[CONTROLS]\r\nFire=Ctrl\r\n");
    EXPECT_EQ(ProfileGetInt(f.c_str(), "joystick", "xmin", 0, -100, 100), -40);
    // A file that cannot be created is reported by 0, not by an exception.
    EXPECT_EQ(ProfileWriteString((dir / "no/dir/x.ini").c_str(), "s", "k", "v"), 0);
}

}  // namespace
