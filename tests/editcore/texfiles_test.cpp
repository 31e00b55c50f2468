/*
 * These tests follow texture file names through the editor: the file-type filter built from a
 * selector, paths split and checked against TexturesDirectory, frame names counted up from a first
 * frame, and bitmaps converted into texture files. TexturesDirectory is a global, so the
 * TextureNames fixture points it at a temporary tree and puts the old value back afterwards.
 * Convert extends that tree with source pictures and a scripted prompter, which records the
 * messages ConvertBitmaps shows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "editcore/bitmap.h"
#include "editcore/bmpconv.h"
#include "editcore/newtexture.h"
#include "editcore/texfiles.h"
#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txload.h"
#include "foundation/stream.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// A selector has a mode bit and type bits. With 0x1000 a usage bit picks a ready list, and 0x10E0,
// which holds all three usages, gives the list of 0x1020. With 0x2000 each low bit adds one type:
// 0x2211 is 0x200 + 0x10 + 0x1, so bitmap, sprite and image. The output keeps a fixed order that
// is not the order of the bits, since the bitmap comes first.
TEST(TextureFilter, EverySelector) {
    struct Case {
        const char* name;
        uint32_t selector;
        const char* filter;
    } cases[] = {
        {"room inspector", 0x1040, "Image (*.IMG)|*.img|Sky Image (*.SMG)|*.smg|"},
        {"wall inspector", 0x1080,
         "Image (*.IMG)|*.img|Wall Sprite (*.WSP)|*.wsp|Sky Image (*.SMG)|*.smg|ImageSeq (*.IMS)|*.ims|"},
        {"thing inspector", 0x1020, "Sprite (*.SPT)|*.spt|SpriteSeq (*.AND)|*.and|Sprite3D (*.ANM)|*.anm|"},
        {"the last usage present wins", 0x10E0,
         "Sprite (*.SPT)|*.spt|SpriteSeq (*.AND)|*.and|Sprite3D (*.ANM)|*.anm|"},
        {"usage mode without a usage", 0x1000, ""},
        {"effect dialogs", 0x2008, "ImageSeq (*.IMS)|*.ims|"},
        {"frames of an image sequence", 0x2001, "Image (*.IMG)|*.img|"},
        {"frames of a sprite sequence", 0x2010, "Sprite (*.SPT)|*.spt|"},
        {"converter destination", 0x2417,
         "Image (*.IMG)|*.img|Wall Sprite (*.WSP)|*.wsp|Sky Image (*.SMG)|*.smg|Sprite (*.SPT)|*.spt|"
         "Pixmap (*.PMP)|*.pmp|"},
        {"converter source", 0x2211, "Bitmap (*.BMP)|*.bmp|Image (*.IMG)|*.img|Sprite (*.SPT)|*.spt|"},
        {"every kind in order", 0x267F,
         "Bitmap (*.BMP)|*.bmp|Image (*.IMG)|*.img|Wall Sprite (*.WSP)|*.wsp|Sky Image (*.SMG)|*.smg|"
         "ImageSeq (*.IMS)|*.ims|Sprite (*.SPT)|*.spt|SpriteSeq (*.AND)|*.and|Sprite3D (*.ANM)|*.anm|"
         "Pixmap (*.PMP)|*.pmp|"},
        {"neither mode", 0x0417, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildTextureFilter(c.selector), c.filter);
    }
}

class TextureNames : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = TexturesDirectory;
        root_ = tmp_.str();
        fs::create_directories(root_ + "/tex/walls");
        // This folder lies beside tex, as the target for paths that must be refused.
        fs::create_directories(root_ + "/other");
        // The trailing slash matters to the tests: the refusal message quotes the directory
        // exactly as it is set here.
        TexturesDirectory = root_ + "/tex/";
    }
    void TearDown() override { TexturesDirectory = saved_; }
    TempDir tmp_;
    std::string root_;
    std::string saved_;
};

TEST_F(TextureNames, SplitPathJoinsTheTexturesDirectory) {
    // Texture names are written with backslashes, while the directory that comes back uses forward
    // slashes and has no slash at its end.
    const SplitName s = SplitPath("walls\\brick.img");
    EXPECT_EQ(s.dir, root_ + "/tex/walls");
    EXPECT_EQ(s.file, "brick.img");
    EXPECT_EQ(s.ext, "img");
    const SplitName none = SplitPath("walls\\noext");
    EXPECT_EQ(none.file, "noext");
    EXPECT_EQ(none.ext, "");
    // Without a textures directory nothing is put in front of the name. The type is what follows
    // the last dot, so a.b.spt gives spt.
    TexturesDirectory.clear();
    const SplitName bare = SplitPath("a.b.spt");
    EXPECT_EQ(bare.dir, "");
    EXPECT_EQ(bare.file, "a.b.spt");
    EXPECT_EQ(bare.ext, "spt");
}

// The path is resolved before it is compared, so walls/../b.img is accepted as b.img, while
// walls/../../other/a.img ends outside. The comparison must respect the folder boundary, because
// /texture begins with the same letters as /tex. Types match without regard to case, but the name
// keeps the case it was given.
TEST_F(TextureNames, CheckTextureNameTable) {
    const std::string rooms = BuildTextureFilter(0x1040);
    const std::string outside = "File must be under the texture base directory:\n" + TexturesDirectory;
    struct Case {
        const char* name;
        std::string path;
        std::string filter;
        bool ok;
        std::string result;  // the relative name or the message
    } cases[] = {
        {"upper-case type under the directory", root_ + "/tex/walls/BRICK.IMG", rooms, true, "walls\\BRICK.IMG"},
        {"directly in the directory", root_ + "/tex/sky.smg", rooms, true, "sky.smg"},
        {"outside the directory", root_ + "/other/a.img", rooms, false, outside},
        {"a sibling whose name starts alike", root_ + "/texture/a.img", rooms, false, outside},
        {"dot-dot out of the directory", root_ + "/tex/walls/../../other/a.img", rooms, false, outside},
        {"dot-dot staying inside", root_ + "/tex/walls/../b.img", rooms, true, "b.img"},
        {"no type", root_ + "/tex/walls/brick", rooms, false, "You must supply a type.\n"},
        {"dot only in a folder name", root_ + "/tex/a.b/brick", rooms, false, "You must supply a type.\n"},
        {"wall sprite refused by the floor filter", root_ + "/tex/walls/x.wsp", rooms, false,
         "Type (*.wsp) is not allowed !\nYou can only use types listed in file-types list"},
        {"wall sprite taken by the wall filter", root_ + "/tex/walls/x.wsp", BuildTextureFilter(0x1080), true,
         "walls\\x.wsp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureNameCheck r = CheckTextureName(c.path, c.filter);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(c.ok ? r.name : r.message, c.result);
    }
}

// As written, this path lies under the textures directory; only following the link shows that the
// file would be in the other folder.
TEST_F(TextureNames, LinksOutOfTheDirectoryAreRefused) {
    fs::create_directory_symlink(root_ + "/other", root_ + "/tex/link");
    const TextureNameCheck r = CheckTextureName(root_ + "/tex/link/a.img", BuildTextureFilter(0x1040));
    EXPECT_FALSE(r.ok);
}

TEST_F(TextureNames, TypeCheckAloneTakesAnyDirectory) {
    const TextureNameCheck r = CheckTextureType(root_ + "/other/a.BMP", BuildTextureFilter(0x2211));
    EXPECT_TRUE(r.ok);
    // The type check hands the full path back unchanged, where CheckTextureName would make it
    // relative.
    EXPECT_EQ(r.name, root_ + "/other/a.BMP");
    EXPECT_FALSE(CheckTextureType(root_ + "/other/a.wsp", BuildTextureFilter(0x2211)).ok);
}

// The character before the dot counts the frames, starting from the digit given: w1.img with two
// frames gives w1 and w2. A Sprite3D name has two counters, the view and then the frame. It runs
// through views 0 to 4 with the frames inside each, so two frames make 5 * 2 = 10 names.
TEST(AnimFrames, NamesFromTheFirstFrame) {
    struct Case {
        const char* name;
        TextureKind kind;
        const char* first;
        int count;
        std::vector<std::string> names;
    } cases[] = {
        {"sprite sequence", TxKind::SpriteSeq, "anim\\run0.spt", 3, {"anim\\run0.spt", "anim\\run1.spt", "anim\\run2.spt"}},
        {"image sequence", TxKind::ImageSeq, "w1.img", 2, {"w1.img", "w2.img"}},
        {"eight-direction sprite", TxKind::Sprite3D, "g00.spt", 2,
         {"g00.spt", "g01.spt", "g10.spt", "g11.spt", "g20.spt", "g21.spt", "g30.spt", "g31.spt", "g40.spt",
          "g41.spt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto names = AnimFrameNames(c.kind, c.first, c.count);
        ASSERT_TRUE(names);
        EXPECT_EQ(*names, c.names);
    }
}

// A count must lie in 1..127. The name must also have room for its counters: 0.spt has one
// character before the dot, but a Sprite3D needs two.
TEST(AnimFrames, RefusesBadCountsAndShortNames) {
    struct Case {
        const char* name;
        TextureKind kind;
        const char* first;
        int count;
    } cases[] = {
        {"no frames", TxKind::SpriteSeq, "run0.spt", 0},
        {"negative", TxKind::SpriteSeq, "run0.spt", -4},
        {"above 127", TxKind::ImageSeq, "run0.img", 128},
        {"too short for a frame counter", TxKind::SpriteSeq, "a.b", 2},
        {"too short for a view counter", TxKind::Sprite3D, "0.spt", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AnimFrameNames(c.kind, c.first, c.count));
    }
    // The highest count still accepted, one below the refused 128.
    EXPECT_EQ(AnimFrameNames(TxKind::SpriteSeq, "run0.spt", 127)->size(), 127u);
}

class Convert : public TextureNames {
protected:
    void SetUp() override {
        TextureNames::SetUp();
        RegisterAllClasses();
        fs::create_directories(root_ + "/art");
        WriteBmp(root_ + "/art/a.bmp");
        // The upper-case type checks that the pattern *.bmp finds files without regard to case.
        WriteBmp(root_ + "/art/B.BMP");
        WriteText(root_ + "/art/notes.txt", "not a picture");
    }
    static void WriteBmp(const std::string& path) {
        BitMap bm(8, 8, 24);
        // With eight steps the largest component is 7 * 30 = 210, which still fits in a byte.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) bm.SetRGB(x, y, {uint8_t(x * 30), uint8_t(y * 30), 90});
        obstream os;
        os << bm;
        WriteBytes(path, os.Bytes());
    }
    // The request is taken by value, so a test can change one field of its own copy and run it
    // again.
    std::string Run(NewTextureData d) {
        ConvertHooks h;
        h.caption = [this](const std::string& c) { captions_.push_back(c); };
        return ConvertBitmaps(d, h);
    }
    ScriptedPrompter prompter_;
    // The scope holds the address of prompter_ and so must be declared after it: members are built
    // in order and destroyed in reverse, which keeps the prompter alive for as long as the scope.
    PrompterScope scope_{&prompter_};
    std::vector<std::string> captions_;
};

TEST_F(Convert, PatternIntoADirectory) {
    NewTextureData d;
    d.source = root_ + "/art/*.bmp";
    // The star in the destination stands for the name of each source file, so a.bmp becomes a.img.
    d.destination = "walls\\*.img";
    d.accuracy = "3";
    d.red = "300";
    d.green = "x";
    d.blue = "7";
    // The answer names the last file converted. Sorting goes by character code, which puts the
    // capital B before the small a.
    EXPECT_EQ(Run(d), "walls\\a.img") << "sorted: B.BMP first, then a.bmp";
    EXPECT_TRUE(prompter_.Asked().empty());
    EXPECT_TRUE(fs::is_regular_file(root_ + "/tex/walls/a.img"));
    EXPECT_TRUE(fs::is_regular_file(root_ + "/tex/walls/B.img"));
    EXPECT_EQ(BitmapKeyTolerance, 3);
    // Only the low byte of the number is kept: 300 - 256 = 44.
    EXPECT_EQ(BitmapKeyColor.red, 300 & 0xFF);
    EXPECT_EQ(BitmapKeyColor.green, 0) << "text that is not a number reads as 0";
    EXPECT_EQ(BitmapKeyColor.blue, 7);
    ASSERT_FALSE(captions_.empty());
    EXPECT_EQ(captions_.front(), "Converting: B.BMP");
    // Once the files are done, the caption goes back to the plain title.
    EXPECT_EQ(captions_.back(), "New Texture");
}

TEST_F(Convert, BackupReplacesAnOlderBackup) {
    const std::string target = root_ + "/tex/walls/x.img";
    WriteText(target, "previous");
    // A backup takes the target's name with the last letter of the type replaced by a dollar sign.
    // This one already exists, so the conversion has to overwrite it.
    WriteText(root_ + "/tex/walls/x.im$", "oldest");
    NewTextureData d;
    d.source = root_ + "/art/a.bmp";
    d.destination = "walls\\x.img";
    EXPECT_EQ(Run(d), "walls\\x.img");
    EXPECT_EQ(ReadText(root_ + "/tex/walls/x.im$"), "previous");
    EXPECT_NE(ReadText(target), "previous");
    d.makeBackup = false;
    // The same source and settings must give the same bytes, so this first output serves as the
    // expected content after the second run.
    const std::string first = ReadText(target);
    WriteText(target, "again");
    Run(d);
    EXPECT_EQ(ReadText(root_ + "/tex/walls/x.im$"), "previous") << "without Make Backup no backup is made";
    EXPECT_EQ(ReadText(target), first);
}

TEST_F(Convert, FailuresTellWhy) {
    struct Case {
        const char* name;
        std::string source, destination, message;
    } cases[] = {
        {"no destination type", root_ + "/art/a.bmp", "walls\\x", "You must supply a destination type !"},
        {"source kind not convertible", root_ + "/art/a.wsp", "walls\\x.img", "Not a valid extension !"},
        {"nothing matches", root_ + "/art/*.spt", "walls\\x.img", "Can't open file!\nCheck source name"},
        {"image to wall sprite", root_ + "/art/a.bmp", "walls\\x.wsp", ""},
        {"missing destination folder", root_ + "/art/a.bmp", "nowhere\\x.pmp", "Can't open file!\nCheck destination name"},
    };
    WriteText(root_ + "/art/x.img", "an image");
    // The x.img case is completed by its row number, so a case inserted above it means changing
    // the index here and in the next line.
    cases[3].source = root_ + "/art/x.img";
    cases[3].message = "Can't translate!\nCheck source name and type";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is shared by all cases and must be emptied each time, or the count of one
        // message below would include earlier ones.
        prompter_.Clear();
        NewTextureData d;
        d.source = c.source;
        d.destination = c.destination;
        EXPECT_EQ(Run(d), "");
        ASSERT_EQ(prompter_.Asked().size(), 1u);
        EXPECT_EQ(prompter_.Asked()[0].text, c.message);
    }
}

TEST_F(Convert, WrittenPicturesLoadByTheirRelativeName) {
    NewTextureData d;
    d.source = root_ + "/art/a.bmp";
    d.destination = "walls\\x.img";
    ASSERT_EQ(Run(d), "walls\\x.img");
    // The loader takes the relative name just as ConvertBitmaps answered it and finds the file
    // through TexturesDirectory.
    std::unique_ptr<Texture> t = LoadTextureFile("walls\\x.img");
    ASSERT_TRUE(t);
    EXPECT_NE(dynamic_cast<Image*>(t.get()), nullptr);
}

TEST_F(Convert, SequencesStartFromTheRelativeFirstFrame) {
    // The frame need not be a real sprite, because the hook below builds the sequence from the
    // name alone.
    WriteText(root_ + "/tex/walls/run0.spt", "a sprite");
    NewTextureData d;
    d.source = root_ + "/tex/walls/run0.spt";
    d.destination = "walls\\run.and";
    ConvertHooks h;
    std::vector<std::pair<TextureKind, std::string>> asked;
    h.makeSequence = [&](TextureKind kind, const std::string& first) -> std::unique_ptr<Texture> {
        asked.push_back({kind, first});
        auto seq = std::make_unique<SpriteSeq>();
        seq->frameNames.Add(TxName(first));
        return seq;
    };
    EXPECT_EQ(ConvertBitmaps(d, h), "walls\\run.and");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, TxKind::SpriteSeq);
    // The source was given as a full path, but the hook receives it relative to the textures
    // directory, in the form stored in frameNames.
    EXPECT_EQ(asked[0].second, "walls\\run0.spt");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/tex/walls/run.and"));

    // A pattern cannot name a sequence's first frame.
    d.source = root_ + "/tex/walls/run*.spt";
    asked.clear();
    prompter_.Clear();
    EXPECT_EQ(ConvertBitmaps(d, h), "");
    // The pattern is refused before the hook is called, so no sequence is begun.
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(prompter_.Asked().size(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, "Can't translate!\nCheck source name and type");
}

}  // namespace
