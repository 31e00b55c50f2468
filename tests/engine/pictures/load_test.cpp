// Loading picture files by name and asking for a replacement when one is missing.
#include <gtest/gtest.h>

#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "fixture.h"
#include "platform/prompt.h"

namespace {

class LoadTest : public PictureTest {};

// The file is stored with lower-case names and a forward slash, yet is asked for with capitals and
// a backslash, so the loader has to convert the name before opening it. The corner pixel (7, 7)
// shows that the pixels came through as well as the class.
TEST_F(LoadTest, BackslashMixedCaseNamesOpen) {
    auto img = MakeImage(8, 8, 5);
    Put("walls/brick.img", *img);
    auto t = LoadTextureFile("WALLS\\Brick.IMG");
    auto* got = dynamic_cast<Image*>(t.get());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->At(7, 7), img->At(7, 7));
}

// The record's class id decides what is built, not the extension: "odd.img" holds a Sprite and
// loads as one, while an Image stored as "wall.spt" is refused by LoadSprite with WrongId.
TEST_F(LoadTest, TheClassInTheFileDecides) {
    auto s = MakeSprite(3, 3);
    Put("odd.img", *s);
    auto t = LoadTextureFile("odd.img");
    EXPECT_STREQ(t->ClassName(), "Sprite");
    EXPECT_NE(LoadSprite("odd.img"), nullptr);
    auto img = MakeImage(2, 2);
    Put("wall.spt", *img);
    try {
        LoadSprite("wall.spt");
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::WrongId);
    }
}

TEST_F(LoadTest, NamesOutsideTheDirectoryCannotOpen) {
    auto img = MakeImage(2, 2);
    Put("inside.img", *img);
    // This file really exists one level above the picture directory, so the two names that climb
    // to it must fail because of where they lead, not because nothing is there.
    PutBytes("../outside.img", RecordOf(*img));
    for (std::string name : std::vector<std::string>{"missing.img", "..\\outside.img", "sub/../../outside.img", "/etc/passwd",
                             "C:\\x.img", std::string(300, 'a') + ".img"}) {
        try {
            LoadTextureFile(name);
            FAIL() << name;
        } catch (const XStrmObj&) {
            // A stream error would mean that some file was opened and read, so it counts as a
            // failure here; these names must fail at the opening step with a plain xmsg.
            FAIL() << name;
        } catch (const xmsg& e) {
            // The message carries the name exactly as the caller gave it, backslashes included,
            // not its converted form.
            EXPECT_EQ(e.why(), "Can't open " + TexturesDirectory + name);
        }
    }
    // The file was put beside the test directory rather than in it, so the test removes it itself.
    std::filesystem::remove(dir.path().parent_path() / "outside.img");
}

TEST_F(LoadTest, DefaultsLoadAllOrNothing) {
    auto img = MakeImage(2, 2, 7);
    auto spr = MakeSprite(1, 1, 9);
    Put("t.img", *img);
    Put("s.spt", *spr);
    Texture* before = DefaultTexture;
    // The texture exists and only the sprite is missing. The unchanged pointer shows that the
    // first default is not replaced until the second file has loaded too.
    EXPECT_THROW(LoadDefaultPictures("t.img", "none.spt"), xmsg);
    EXPECT_EQ(DefaultTexture, before);
    LoadDefaultPictures("t.img", "s.spt");
    EXPECT_EQ(DefaultTextureName.str(), "t.img");
    EXPECT_EQ(DefaultSpriteName.str(), "s.spt");
    EXPECT_TRUE(DefaultTexture->IsProgramWide());
    // Width 1 tells the new sprite from the fixture's default sprite, which is 2 wide.
    EXPECT_EQ(DefaultSprite->width, 1);
}

// A name whose extension has no known kind gives the browser nothing to look for, so the user gets
// only an Ok notice, the name stays and the result is false.
TEST_F(LoadTest, UnknownKindGetsANoticeOnly) {
    TxName n("thing.xyz");
    EXPECT_FALSE(AskForTexture(n));
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].text, "Unknown texture type:\nthing.xyz\nDefault texture will get loaded instead !");
    EXPECT_EQ(prompter.Asked()[0].caption, "ERROR");
    EXPECT_EQ(prompter.Asked()[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompter.Asked()[0].icon, PromptIcon::Stop);
    EXPECT_TRUE(browseFlags.empty());
    EXPECT_EQ(n.str(), "thing.xyz");
}

TEST_F(LoadTest, AskingForAReplacement) {
    // No: the name stays, no browser.
    TxName n("gone.wsp");
    prompter.Answer(PromptAnswer::No);
    EXPECT_FALSE(AskForTexture(n));
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].text,
              "Can't open texture:\ngone.wsp.\nIf You don't select another texture the\ndefault texture will get "
              "loaded instead !\n\nSelect another texture ?");
    EXPECT_EQ(prompter.Asked()[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(browseFlags.empty());

    // Yes, but the browser picks nothing.
    prompter.Answer(PromptAnswer::Yes);
    EXPECT_FALSE(AskForTexture(n));
    // The low digit is the kind of the name asked about: .wsp is kind 2 and gives 0x2002, while an
    // .img name, kind 1, gives 0x2001.
    ASSERT_EQ(browseFlags, (std::vector<uint32_t>{0x2002}));

    // Yes and a file: the name becomes the choice.
    prompter.Answer(PromptAnswer::Yes);
    picks = {"other.wsp"};
    EXPECT_TRUE(AskForTexture(n));
    EXPECT_EQ(n.str(), "other.wsp");
}

TEST_F(LoadTest, NoPromptDuringAGameTick) {
    // An answer and a pick are both ready, so the false result below can come only from the guard
    // and not from an empty script.
    prompter.Answer(PromptAnswer::Yes);
    picks = {"x.img"};
    {
        NoModalPrompts tick;
        // Guards may overlap. Prompts stay off while either one lives and are allowed again once
        // both have gone at the closing brace.
        NoModalPrompts nested;
        TxName n("gone.img");
        EXPECT_FALSE(AskForTexture(n));
        EXPECT_EQ(ShowPrompt("q", "c", PromptButtons::YesNoCancel), PromptAnswer::Cancel);
    }
    // The direct ShowPrompt call is missing from the log too, so the block sits in ShowPrompt
    // itself and not just in AskForTexture.
    EXPECT_TRUE(prompter.Asked().empty());
    EXPECT_TRUE(browseFlags.empty());
    EXPECT_TRUE(ModalPromptsAllowed());
}

TEST(Prompt, SilentAnswers) {
    PrompterScope none(nullptr);
    // With no prompter, each button set yields its least committing answer: Cancel where there is
    // one, otherwise No, and Ok when that is the only button.
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::Ok), PromptAnswer::Ok);
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::YesNo), PromptAnswer::No);
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::OkCancel), PromptAnswer::Cancel);
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::YesNoCancel), PromptAnswer::Cancel);
    ScriptedPrompter p({PromptAnswer::Yes});
    PrompterScope s(&p);
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::YesNo), PromptAnswer::Yes);
    EXPECT_EQ(ShowPrompt("t", "c", PromptButtons::YesNo), PromptAnswer::No);  // script used up
    // Both questions are logged, although only the first had a scripted answer.
    EXPECT_EQ(p.Asked().size(), 2u);
}

}  // namespace
