/*
 * Checks how file names written with backslashes and in any case are matched to real files on a
 * case-sensitive disk. The fixture builds a small tree in a temporary directory, and the tests
 * resolve names against it, both freely and confined to a base directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.path();
        fs::create_directories(root / "sound");
        fs::create_directories(root / "Textures" / "System");
        std::ofstream(root / "sound" / "sound.cfg") << "x";
        std::ofstream(root / "WRovik.ini") << "x";
        std::ofstream(root / "Textures" / "System" / "Wall.IMG") << "x";
    }
    TempDir tmp;
    fs::path root;
};

TEST_F(PathsTest, BackslashAndCaseReachTheSameFile) {
    std::string base = root.string();
    struct Case {
        const char* name;
        const char* expect;
    } cases[] = {
        {"sound\\sound.cfg", "sound/sound.cfg"},
        {"SOUND\\Sound.CFG", "sound/sound.cfg"},
        {"wrovik.INI", "WRovik.ini"},
        {"textures\\system\\wall.img", "Textures/System/Wall.IMG"},
    };
    for (auto& c : cases) {
        auto p = Paths::ResolveUnder(base, c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(fs::path(*p), root / c.expect) << c.name;
    }
    // A name that does not exist keeps its tail as written, under the matched head.
    EXPECT_EQ(fs::path(Paths::Resolve(base + "/SOUND\\new.wav")), root / "sound" / "new.wav");
    // Nothing in the working directory is expected to match, so only the separator changes and the
    // case stays as written.
    EXPECT_EQ(Paths::Resolve("TEXTURES\\"), "TEXTURES/");
}

TEST_F(PathsTest, NamesFromFilesStayUnderTheirBase) {
    std::string base = (root / "Textures").string();
    // Refused are climbing out with "..", also from deeper inside, absolute names, drive letters,
    // the empty name, and "System", which exists but is a directory.
    for (const char* bad : {"..\\WRovik.ini", "/etc/passwd", "C:\\x.img", "System\\..\\..\\WRovik.ini", "", "System"})
        EXPECT_FALSE(Paths::ResolveUnder(base, bad)) << bad;
    EXPECT_TRUE(Paths::ResolveUnder(base, "system\\WALL.img"));
    EXPECT_FALSE(Paths::ResolveUnder(base, "system\\missing.img"));
}
