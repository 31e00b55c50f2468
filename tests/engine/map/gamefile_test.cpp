/*
 * Checks how GameFile turns a text list of maps into paths and steps through them with a cursor.
 * Each test writes a list into a temporary directory, loads it, and compares the names, the cursor
 * and the count of refused names. The last test also changes the working directory, because the
 * paths are relative to it, and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/map/gamefile.h"
#include "support/tempdir.h"

namespace {

// Reads by index instead of calling Next, so a later check still sees the cursor where Load left
// it.
std::vector<std::string> Names(const GameFile& g) {
    std::vector<std::string> v;
    for (uint32_t i = 0; i < g.Count(); ++i) v.push_back(*g[i]);
    return v;
}

class GameFileTest : public ::testing::Test {
protected:
    // Binary mode keeps \r\n and the other control characters exactly as the cases give them. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // the path goes to Load.
    std::string Write(const std::string& text, const std::string& name = "game.gam") {
        std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir;
};

TEST_F(GameFileTest, NamesAreTokensSeparatedByWhiteSpace) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"A.MAP\n\n  B.MAP  \n", {"maps\\A.MAP", "maps\\B.MAP"}},
        {"LEVEL1.MAP LEVEL2.MAP", {"maps\\LEVEL1.MAP", "maps\\LEVEL2.MAP"}},
        {"\tone.map\r\ntwo.map\r\n\fthree.map\v", {"maps\\one.map", "maps\\two.map", "maps\\three.map"}},
        {"sub\\deep.map", {"maps\\sub\\deep.map"}},
        {"", {}},
        {" \n\t\r\n ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameFile g;
        g.Load(Write(c.text));
        EXPECT_EQ(Names(g), c.names);
        EXPECT_EQ(g.cursor, 0u);
        if (c.names.empty()) {
            EXPECT_EQ(g.Current(), nullptr);
        }
    }
}

TEST_F(GameFileTest, CursorWalksTheListAndStopsPastTheEnd) {
    GameFile g;
    g.Load(Write("a.map b.map"));
    ASSERT_NE(g.Current(), nullptr);
    EXPECT_EQ(*g.Current(), "maps\\a.map");
    // Next moves first and then answers the new entry. At the end it stays there, so calling it
    // again still answers null.
    ASSERT_NE(g.Next(), nullptr);
    EXPECT_EQ(*g.Current(), "maps\\b.map");
    EXPECT_EQ(g.Next(), nullptr);
    EXPECT_EQ(g.Next(), nullptr);
    EXPECT_EQ(g.Current(), nullptr);
    g.Rewind();
    ASSERT_NE(g.Current(), nullptr);
    EXPECT_EQ(*g.Current(), "maps\\a.map");
}

TEST_F(GameFileTest, GrowsByOneAndLoadingReplacesTheList) {
    GameFile g;
    EXPECT_EQ(g.limit, 5u);
    // Six names pass the starting limit of 5 by one, and the limit becomes exactly 6.
    g.Load(Write("1 2 3 4 5 6"));
    EXPECT_EQ(g.Count(), 6u);
    EXPECT_EQ(g.limit, 6u);
    // Moves the cursor off 0, so the check below proves that Load resets it.
    g.Next();
    g.Load(Write("x.map", "other.gam"));
    EXPECT_EQ(Names(g), std::vector<std::string>{"maps\\x.map"});
    EXPECT_EQ(g.cursor, 0u);
    g.Load((dir / "missing.gam"));
    EXPECT_EQ(g.Count(), 0u);
    EXPECT_EQ(g.Current(), nullptr);
}

TEST_F(GameFileTest, LongAndEscapingNamesAreRefused) {
    const std::string longest(GameFile::MaxName, 'L');
    const std::string tooLong(GameFile::MaxName + 1, 'T');
    GameFile g;
    // Six of the eight names are refused: the two that are too long, the absolute path, the drive
    // path and the two that climb out with "..". The length limit applies before "maps\" is added,
    // and ok.map shows that reading resumes after an oversized name.
    g.Load(Write(longest + " " + tooLong + " ..\\up.map /etc/passwd C:\\x.map a\\..\\..\\b.map " +
                 std::string(100000, 'H') + " ok.map"));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"maps\\" + longest, "maps\\ok.map"}));
    EXPECT_EQ(g.Refused(), 6u);
}

TEST_F(GameFileTest, CurrentPathFindsTheMapUnderMapsIgnoringCase) {
    std::filesystem::create_directories(dir.path() / "Maps");
    std::ofstream(dir / "Maps/Level1.map") << "x";
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    GameFile g;
    g.Load("game.gam");  // not there yet: empty list
    EXPECT_EQ(g.Count(), 0u);
    g.Load(Write("LEVEL1.MAP nothere.map"));
    auto p = g.CurrentPath();
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(std::filesystem::equivalent(*p, dir.path() / "Maps/Level1.map"));
    g.Next();
    // The name is in the list but no such file exists. The next step goes past the end of the
    // list, and both cases answer no path.
    EXPECT_FALSE(g.CurrentPath().has_value());
    g.Next();
    EXPECT_FALSE(g.CurrentPath().has_value());
    std::filesystem::current_path(old);
}

}  // namespace
