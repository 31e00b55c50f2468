// Reading and writing WRovik.ini, and the files it names.
#include "engine/game/gameini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/classes.h"
#include "engine/game/joystick.h"
#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "engine/render/rendervars.h"
#include "foundation/font.h"
#include "platform/null/scripted_joystick.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// A game directory with a palette, a font and default pictures, made the
// current directory for the test.
class GameIniTest : public ::testing::Test {
protected:
    // The fixture files are saved under relative names, so the move into dir has to come before
    // them. old_ is taken before the move, or TearDown would have no way back.
    void SetUp() override {
        RegisterAllClasses();
        old_ = fs::current_path();
        fs::current_path(dir.path());
        // ReadGameIni changes this global, so its value is kept for TearDown to put back.
        oldTextures_ = TexturesDirectory;
        fs::create_directories("pics");
        Palette pal;
        // A marker: 77 in colour 3 lets LoadsTheFilesItNames tell that GamePalette was filled from
        // game.pal.
        pal.Colours()[3] = 77;
        // Two shade levels of 256 bytes; the count passed to SetShadeMap has to match this size.
        const std::vector<uint8_t> shades(256 * 2, 0);
        pal.SetShadeMap(shades.data(), 2);
        obstream p;
        p << pal;
        ASSERT_TRUE(p.SaveTo("game.pal"));
        Font font;
        uint8_t glyphs[Font::GlyphBytes] = {};
        font.SetGlyphs(glyphs);
        Save(font, "game.fon");
        Image img(2, 2);
        Save(img, "pics/wall.img");
        Sprite spr(1, 1);
        Save(spr, "pics/thing.spt");
        // The tests reach through GameJoystick, so one must exist before an ini is read. The
        // scripted stick is a member and is already built by now.
        GameJoystick = std::make_unique<Joystick>(1);
    }
    void TearDown() override {
        GameJoystick.reset();
        FreeDefaultPictures();
        TexturesDirectory = oldTextures_;
        // 23 and 0 are the values the "defaults" case expects from an ini that sets neither.
        DepthShift = 23;
        Detail = 0;
        // Members are destroyed after TearDown, so the process leaves the directory while dir
        // still exists.
        fs::current_path(old_);
    }
    static void Save(StreamableObject& o, const std::string& path) {
        obstream os;
        WriteObject(os, o);
        ASSERT_TRUE(os.SaveTo(path));
    }
    // An ini that loads, with extra lines in the sections given.
    static std::string Ini(const std::string& maps = "", const std::string& screen = "",
                           const std::string& controls = "", const std::string& textures = "PICS\\") {
        return "[FILES]\r\nPALETTE=game.pal\r\nFONT=game.fon\r\n"
               "[MAPS]\r\n" + maps +
               "[TEXTURES]\r\nDIRECTORY=" + textures + "\r\nDEFAULT=wall.img\r\n"
               "[SPRITES]\r\nDEFAULT=thing.spt\r\n"
               "[SCREEN]\r\n" + screen + "[CONTROLS]\r\n" + controls;
    }

    TempDir dir;
    ScriptedJoystick stick;
    ScriptedPrompter prompter;
    // Declared after prompter and so destroyed before it; the scope holds a pointer to it.
    PrompterScope prompterScope{&prompter};

private:
    fs::path old_;
    std::string oldTextures_;
};

TEST_F(GameIniTest, ReadsClampsAndSwitchWords) {
    struct Case {
        const char* name;
        std::string maps, screen, controls;
        int32_t depthShift, detail, joystick;
    };
    // The expected values show the ranges: DEPTHSHIFT 10 to 25, DETAIL 0 to 3, JOYSTICK 0 or 1.
    // Switch words become 1 or 0 before the clamp, so DEPTHSHIFT=yes is 1 and ends up as 10, while
    // an unknown word such as "deep" skips to the default 23. 0x14 is read as 20.
    const Case cases[] = {
        {"defaults", "", "", "", 23, 0, 1},
        {"clamped high", "DEPTHSHIFT=30\r\n", "DETAIL=9\r\n", "JOYSTICK=5\r\n", 25, 3, 1},
        {"clamped low", "DEPTHSHIFT=3\r\n", "DETAIL=-1\r\n", "", 10, 0, 1},
        {"switch words", "DEPTHSHIFT=yes\r\n", "DETAIL=ON\r\n", "JOYSTICK=off\r\n", 10, 1, 0},
        {"other words give the default", "DEPTHSHIFT=deep\r\n", "DETAIL=high\r\n", "JOYSTICK=maybe\r\n", 23, 0, 1},
        {"hex and plain", "DEPTHSHIFT=0x14\r\n", "DETAIL=2\r\n", "JOYSTICK=FALSE\r\n", 20, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "switch words" case leaves the stick off, and the case after it expects 1, so the
        // state is reset for every case.
        GameJoystick->enabled = 1;
        WriteText("WRovik.ini", Ini(c.maps, c.screen, c.controls));
        ReadGameIni("WRovik.ini");
        EXPECT_EQ(DepthShift, c.depthShift);
        EXPECT_EQ(Detail, c.detail);
        EXPECT_EQ(JoystickSwitch, c.joystick);
        EXPECT_EQ(GameJoystick->enabled, c.joystick);
    }
    // Clamped and unreadable values are accepted silently, without a message box.
    EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(GameIniTest, LoadsTheFilesItNames) {
    WriteText("WRovik.Ini", Ini("DIRECTORY=maps\r\n") + "[JOYSTICK]\r\nMAXPOS=4\r\n");
    ReadGameIni("WRovik.ini");  // the installer's spelling is the same file
    EXPECT_EQ(GamePalette.Colours()[3], 77);
    EXPECT_NE(GameFont.Glyphs(), nullptr);
    EXPECT_EQ(DefaultTextureName.str(), "wall.img");
    EXPECT_EQ(DefaultSpriteName.str(), "thing.spt");
    // Unlike the textures directory, this one gets no backslash added.
    EXPECT_EQ(MapsDirectory, "maps");
    // The ini names no shade map, so this is the default name.
    EXPECT_EQ(ShadeMapFileName, "shade.map");
    EXPECT_EQ(GameJoystick->MAXPOS, 4);
}

TEST_F(GameIniTest, TheTexturesDirectoryEndsInOneBackslash) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A run of trailing separators of either kind becomes one backslash, while separators inside
    // the path stay as written: a/b// gives a/b\. An empty name stays empty, since a lone
    // backslash would be a different path.
    const Case cases[] = {{"", ""}, {"pics", "pics\\"}, {"pics\\", "pics\\"}, {"pics/", "pics\\"},
                          {"pics\\\\", "pics\\"}, {"a/b//", "a/b\\"}, {"\\", "\\"}};
    for (const Case& c : cases) EXPECT_EQ(NormalisedDirectory(c.in), c.out) << c.in;
    WriteText("WRovik.ini", Ini("", "", "", "PICS/"));
    ReadGameIni("WRovik.ini");
    EXPECT_EQ(TexturesDirectory, "PICS\\");
}

TEST_F(GameIniTest, MissingFilesRaiseTheirNames) {
    struct Case {
        const char* name;
        std::string ini;  // none: no ini file
        std::string error;
    };
    // The error carries the path as it was put together, so DIRECTORY=pics and none.img give
    // pics\none.img. Without a PALETTE key the name falls back to game.pal, which the third case
    // relies on and the fourth finds missing.
    const Case cases[] = {
        {"no ini", "", "Can't open WRovik.ini"},
        {"no palette", "[FILES]\nPALETTE=none.pal\n", "Can't open none.pal"},
        {"no default texture", "[FILES]\nFONT=game.fon\n[TEXTURES]\nDIRECTORY=pics\nDEFAULT=none.img\n"
                               "[SPRITES]\nDEFAULT=thing.spt\n", "Can't open pics\\none.img"},
        {"default palette missing", "[FILES]\nFONT=game.fon\n", "Can't open game.pal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("WRovik.ini");
        if (!c.ini.empty()) WriteText("WRovik.ini", c.ini);
        // This deletes the fixture's own palette, so the case has to stay last: the one before it
        // must get past the palette to reach its texture error.
        if (c.error == "Can't open game.pal") fs::remove("game.pal");
        try {
            ReadGameIni("WRovik.ini");
            ADD_FAILURE() << "no exception";
        } catch (const xmsg& e) {
            EXPECT_EQ(e.why(), c.error);
        }
    }
    // Writing updates an existing ini and does not create one, so a missing file is an error here
    // too.
    fs::remove("WRovik.ini");
    try {
        WriteGameIni("WRovik.ini");
        ADD_FAILURE() << "no exception";
    } catch (const xmsg& e) {
        EXPECT_EQ(e.why(), "Can't open WRovik.ini");
    }
    // A directory is no ini.
    fs::create_directory("WRovik.ini");
    EXPECT_THROW(ReadGameIni("WRovik.ini"), xmsg);
}

TEST_F(GameIniTest, WritingKeepsTheOtherSectionsByteForByte) {
    const std::string head = "; game settings\r\n[FILES]\r\nPALETTE = game.pal ; colours\r\n\r\n";
    const std::string tail = "[SCREEN]\r\nDETAIL=2\r\n";
    // The section starts with two of its keys, one in lower case and both out of the usual order,
    // to show that existing lines are updated where they stand.
    WriteText("WRovik.ini", head + "[JOYSTICK]\r\nxscale=99\r\nMAXPOS=3\r\n" + tail);
    GameJoystick->MAXPOS = 8;
    GameJoystick->XSCALE = 1065;
    WriteGameIni("WRovik.ini");
    // xscale keeps its spelling and its place ahead of MAXPOS, with only the value changed from 99
    // to 1065. The keys that were absent follow in the usual order, with the file's \r\n line
    // ends, before the next section begins.
    EXPECT_EQ(ReadText("WRovik.ini"),
              head +
                  "[JOYSTICK]\r\nxscale=1065\r\nMAXPOS=8\r\nCENTERSIZE=100\r\nPROGRESSIVE=1\r\nXFILTER=1\r\n"
                  "YFILTER=1\r\nTFILTER=1\r\nXDIR=1\r\nYDIR=1\r\nYSCALE=0\r\nLSCALE=0\r\nRSCALE=0\r\nFSCALE=0\r\n"
                  "BSCALE=0\r\nLTHRES=0\r\nRTHRES=0\r\nFTHRES=0\r\nBTHRES=0\r\n" +
                  tail);
}

}  // namespace
