// The map picture list: defaults, Poly colours, stored pictures, missing files,
// lookups, removal and its record.
#include <gtest/gtest.h>

#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/spriteseq.h"
#include "fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Write(const TextureFile& tf) {
    obstream os;
    os << tf;
    return os.Bytes();
}

// A list record with the given names (without the defaults) and stored records.
Bytes ListRecord(const std::vector<std::string>& names, const std::vector<Bytes>& stored = {}) {
    // Id and version of the list, then those of the name list and a 16-bit count, all low byte
    // first.
    Bytes b{0xFB, 0x5A, 0, 0x1B, 0x27, 0, uint8_t(names.size()), uint8_t(names.size() >> 8)};
    for (const auto& n : names) {
        b.insert(b.end(), {0xBF, 0xE8, 0, uint8_t(n.size())});
        b.insert(b.end(), n.begin(), n.end());
    }
    // Stored records follow the names without a count of their own. A name that starts with '*'
    // says that one belongs to it, so they must come in the order of those names.
    for (const auto& s : stored) b.insert(b.end(), s.begin(), s.end());
    return b;
}

// Reads a list and checks that nothing is left over. It does not link, so references and sequences
// are still without their pictures afterwards.
void Read(TextureFile& tf, const Bytes& b) {
    ibstream is(b);
    is >> tf;
    EXPECT_TRUE(is.AtEnd());
}

class TextureFileTest : public PictureTest {};

TEST_F(TextureFileTest, OnlyTheDefaultsWriteAnEmptyList) {
    TextureFile tf;
    ASSERT_EQ(tf.Count(), 2u);
    EXPECT_EQ(tf.At(0), DefaultTexture);
    EXPECT_EQ(tf.At(1), DefaultSprite);
    EXPECT_EQ(tf.NameAt(0).str(), "default.img");
    // The defaults take places 0 and 1 in each list but are left out of the record, so a list with
    // nothing else writes a count of 0.
    EXPECT_EQ(Write(tf), ListRecord({}));
}

TEST_F(TextureFileTest, FilePolyAndStoredPictureRoundTrip) {
    auto img = MakeImage(8, 4, 3);
    Put("a.img", *img);
    {
        // A stored scaled reference to index 2 (a.img), exponent 2.
        Bytes rec{0xF2, 0x58, 0, 0, 2, 0, 2, 0, 0, 0};
        // Only "*scaled" has a stored record. The image comes from its file and the Poly is made
        // from its name alone.
        Bytes list = ListRecord({"a.img", "Poly 200.ply", "*scaled"}, {rec});
        TextureFile back;
        Read(back, list);
        ASSERT_EQ(back.Count(), 5u);
        EXPECT_STREQ(back.At(2)->ClassName(), "Image");
        auto* poly = dynamic_cast<Poly*>(back.At(3));
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->colour, 200);
        auto* sc = dynamic_cast<ScaledTexture*>(back.At(4));
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(sc->scale, 2);
        EXPECT_EQ(sc->GetTarget(), nullptr);  // linked later
        back.Link();
        // Stored indices count the two defaults as well, so index 2 is the first name in the
        // record.
        EXPECT_EQ(sc->GetTarget(), back.At(2));
        back.Link();  // linking again changes nothing
        EXPECT_EQ(sc->GetTarget(), back.At(2));
        EXPECT_EQ(back.Count(), 5u);
        EXPECT_TRUE(back.IsUsed(back.At(2)));
        EXPECT_FALSE(back.IsUsed(back.At(3)));
        // Linking replaced the index with a pointer, so writing has to find the target's place
        // again to arrive at the same bytes.
        EXPECT_EQ(Write(back), list);
        EXPECT_TRUE(prompter.Asked().empty());
    }
}

TEST_F(TextureFileTest, DeclinedMissingFilesFallBackToTheDefaults) {
    TextureFile tf;
    // No answer is scripted, so each question gets No. The extension then chooses the default:
    // .img and .ims fall back to the texture, .spt and .anm to the sprite, and an unknown one also
    // to the sprite.
    Bytes list = ListRecord({"gone.img", "gone.ims", "gone.spt", "gone.anm", "gone.zzz"});
    Read(tf, list);
    ASSERT_EQ(tf.Count(), 7u);
    EXPECT_EQ(tf.At(2), DefaultTexture);
    EXPECT_EQ(tf.At(3), DefaultTexture);
    EXPECT_EQ(tf.At(4), DefaultSprite);
    EXPECT_EQ(tf.At(5), DefaultSprite);
    EXPECT_EQ(tf.At(6), DefaultSprite);
    EXPECT_EQ(tf.NameAt(2).str(), "default.img");
    EXPECT_EQ(tf.NameAt(4).str(), "default.spt");
    EXPECT_EQ(prompter.Asked().size(), 5u);
    // The entries took over the names of the defaults, so the names of the missing files do not
    // come back when the list is written.
    EXPECT_EQ(Write(tf),
              ListRecord({"default.img", "default.img", "default.spt", "default.spt", "default.spt"}));
    // Removing or resetting never frees the defaults, wherever they stand.
    tf.RemoveAt(3);
    tf.Reset();
    EXPECT_EQ(DefaultTexture->NumFrames(), 1u);
    EXPECT_EQ(DefaultSprite->width, 2);
}

TEST_F(TextureFileTest, AReplacementFileIsLoaded) {
    auto img = MakeImage(2, 2, 40);
    Put("sub/new.img", *img);
    prompter.Answer(PromptAnswer::Yes);
    picks = {"SUB\\New.img"};
    TextureFile tf;
    Read(tf, ListRecord({"old.img"}));
    ASSERT_EQ(tf.Count(), 3u);
    // The entry takes the name exactly as it was picked, although the file was found under its
    // lower-case form.
    EXPECT_EQ(tf.NameAt(2).str(), "SUB\\New.img");
    EXPECT_EQ(static_cast<Image*>(tf.At(2))->At(1, 1), img->At(1, 1));
    EXPECT_EQ(browseFlags, (std::vector<uint32_t>{0x2001}));
}

TEST_F(TextureFileTest, AReplacementThatCannotOpenPanics) {
    prompter.Answer(PromptAnswer::Yes);
    // The chosen file is missing too. The user is not asked a second time; the load panics with
    // the name of the replacement.
    picks = {"also-gone.img"};
    TextureFile tf;
    try {
        Read(tf, ListRecord({"old.img"}));
        FAIL();
    } catch (const panic& p) {
        EXPECT_EQ(p.Condition(), "Can't open " + TexturesDirectory + "also-gone.img");
        EXPECT_EQ(p.Source(), "GAMESRC\\TXFILE");
        // The line number tells the two callers apart: 315 for reading a list, 103 for Get below.
        EXPECT_EQ(p.Line(), 315);
    }
    EXPECT_EQ(tf.Count(), 2u);

    // The first attempt used up the answer and the pick, so both are set again.
    prompter.Answer(PromptAnswer::Yes);
    picks = {"also-gone.img"};
    try {
        tf.Get("old.img");
        FAIL();
    } catch (const panic& p) {
        EXPECT_EQ(p.Line(), 103);
    }
    EXPECT_EQ(tf.Count(), 2u);
}

TEST_F(TextureFileTest, AFailedReadLeavesOnlyTheDefaults) {
    auto img = MakeImage(2, 2);
    Put("a.img", *img);
    TextureFile tf;
    tf.Get("a.img");
    ASSERT_EQ(tf.Count(), 3u);
    // Each record breaks at a different point: before the names, among them, or in a stored
    // picture after some entries have already been built.
    const Bytes bad[] = {
        ListRecord({"a.img", "*stored"}),                   // the stored record is missing
        ListRecord({"a.img", "*stored"}, {{0x41, 0x07}}),   // cut short
        ListRecord({"*stored"}, {{0xB7, 0x77, 0, 0xFF}}),   // a broken image
        ListRecord({"*stored"}, {{0x58, 0x16, 0}}),         // an unknown class
        {0xFC, 0x5A, 0},                                    // not a list record
        {0xFB, 0x5A, 0, 0x1B, 0x27, 0, 0xFF, 0xFF},         // 65535 names promised
    };
    for (const Bytes& b : bad) {
        // The previous round emptied the list, so it gets a picture again. The count of 2 below
        // then shows that old entries go as well as those half read.
        tf.Get("a.img");
        ibstream is(b);
        EXPECT_THROW(is >> tf, XStrmObj);
        ASSERT_EQ(tf.Count(), 2u);
        EXPECT_EQ(tf.At(0), DefaultTexture);
        EXPECT_EQ(tf.At(1), DefaultSprite);
    }
}

TEST_F(TextureFileTest, WritingNeverChangesTheList) {
    TextureFile tf;
    tf.Get("Poly 5.ply");
    // This entry makes the write fail part way through, after earlier parts have already gone to
    // the stream.
    tf.Add("*broken", new Image());  // no pixels: its record cannot be written
    Bytes names_before;
    for (uint32_t i = 0; i < tf.Count(); ++i) names_before.push_back(uint8_t(tf.NameAt(i).size()));
    obstream os;
    EXPECT_THROW(os << tf, panic);
    // Both defaults and both added pictures are still in place. Since the defaults are not
    // written, this also shows that they are not taken out of the list for the duration of the
    // write.
    ASSERT_EQ(tf.Count(), 4u);
    EXPECT_EQ(tf.NameAt(0).str(), "default.img");
    EXPECT_EQ(tf.NameAt(1).str(), "default.spt");
    EXPECT_EQ(tf.NameAt(2).str(), "Poly 5.ply");
    EXPECT_EQ(tf.NameAt(3).str(), "*broken");
}

TEST_F(TextureFileTest, FindGetAndRemove) {
    auto img = MakeImage(2, 2);
    Put("wall.img", *img);
    TextureFile tf;
    Texture* w = tf.Get("wall.img");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tf.Find("WALL.IMG"), w);
    // A name already in the list returns the picture it has, whatever the letter case, and adds
    // nothing. The entry keeps the spelling it was first added under.
    EXPECT_EQ(tf.Get("Wall.Img"), w);
    EXPECT_EQ(tf.Count(), 3u);
    EXPECT_EQ(tf.GetName(w)->str(), "wall.img");
    EXPECT_EQ(tf.GetName(nullptr), nullptr);

    Texture* p = tf.Get("Poly 0x20.ply");
    EXPECT_EQ(static_cast<Poly*>(p)->colour, 32);
    // The name is not rewritten in decimal, so it goes back into the record as it was given.
    EXPECT_EQ(tf.NameAt(3).str(), "Poly 0x20.ply");

    // A missing file declined: the default, and the list is not changed.
    EXPECT_EQ(tf.Get("gone.smg"), DefaultTexture);
    EXPECT_EQ(tf.Get("gone.and"), DefaultSprite);
    // A name that leads out of the picture directory is handled just like a missing file.
    EXPECT_EQ(tf.Get("..\\escape.img"), DefaultTexture);
    EXPECT_EQ(tf.Count(), 4u);

    // None of these five calls may remove anything: the first two places belong to the defaults,
    // 99 is past the end, and the last two pictures are a default and one the list does not hold.
    tf.RemoveAt(0);
    tf.RemoveAt(1);
    tf.RemoveAt(99);
    tf.Remove(DefaultTexture);
    // This picture lives on the stack, so a Remove that freed whatever it was given would fail
    // here.
    Image stranger(2, 2);
    tf.Remove(&stranger);
    EXPECT_EQ(tf.Count(), 4u);
    tf.Remove(w);
    EXPECT_EQ(tf.Count(), 3u);
    EXPECT_EQ(tf.Find("wall.img"), nullptr);
    // Later entries move down to close the gap: the Poly was at place 3 and is now at 2.
    EXPECT_EQ(tf.At(2), p);
}

TEST_F(TextureFileTest, RemovingATargetLeavesNoDanglingPointers) {
    auto img = MakeImage(2, 2);
    Put("t.img", *img);
    TextureFile tf;
    Texture* t = tf.Get("t.img");
    auto* ref = new ReferenceTexture();
    tf.Add("* t.img", ref);
    ref->SetTarget(t);
    EXPECT_TRUE(tf.IsUsed(t));
    tf.Remove(t);
    // Before the list lets a picture go it clears the pointers other entries hold to it, so the
    // reference ends up without a target.
    EXPECT_EQ(ref->GetTarget(), nullptr);
    ref->Draw(0, AnyDrawObj(), 0, 0, 0x10000);  // draws nothing
    Bytes b = Write(tf);
    // The stored reference writes "none".
    EXPECT_EQ(b[b.size() - 2], 0xFF);
    EXPECT_EQ(b[b.size() - 1], 0xFF);
}

TEST_F(TextureFileTest, ReferenceIndicesOutOfRangeAndCycles) {
    TextureFile tf;
    auto* a = new ReferenceTexture();
    auto* b = new ReferenceTexture();
    auto* c = new ReferenceTexture();
    tf.Add("*a", a);
    tf.Add("*b", b);
    tf.Add("*c", c);
    // a -> b, b -> a, c -> 999, written and read back.
    a->SetTarget(b);
    // SetTarget returns false when the new target would lead back to the reference, whether
    // through another one or directly.
    EXPECT_FALSE(b->SetTarget(a));
    EXPECT_FALSE(a->SetTarget(a));
    // "*a" is at place 2 and "*b" at 3, so they store each other's index. "*c" stores 0x03E7 =
    // 999, far beyond the five entries.
    Bytes rec = ListRecord({"*a", "*b", "*c"},
                           {{0x5F, 0xA5, 0, 3, 0}, {0x5F, 0xA5, 0, 2, 0}, {0x5F, 0xA5, 0, 0xE7, 0x03}});
    TextureFile back;
    Read(back, rec);
    back.Link();
    auto* ra = static_cast<ReferenceTexture*>(back.At(2));
    auto* rb = static_cast<ReferenceTexture*>(back.At(3));
    auto* rc = static_cast<ReferenceTexture*>(back.At(4));
    // Link goes through the list in order: a gets its target first, so b is the one that would
    // close the circle and stays without.
    EXPECT_EQ(ra->GetTarget(), rb);
    EXPECT_EQ(rb->GetTarget(), nullptr);  // would have closed the cycle
    EXPECT_EQ(rc->GetTarget(), nullptr);
    for (int e = 0; e < 8; ++e) ra->Draw(e, AnyDrawObj(), 0, 0, 0x10000);
    EXPECT_FALSE(ra->Uses(ra));
}

TEST_F(TextureFileTest, LongReferenceChainsAreCut) {
    TextureFile tf;
    std::vector<ReferenceTexture*> refs;
    // Each reference points to the one before it, so refs[i] would reach its picture through i + 1
    // references.
    for (int i = 0; i < ReferenceTexture::MaxChain + 4; ++i) {
        refs.push_back(new ReferenceTexture());
        tf.Add("*r" + std::to_string(i), refs.back());
        if (i) refs[size_t(i)]->SetTarget(refs[size_t(i) - 1]);
    }
    // No reference reaches its picture through more than MaxChain references.
    for (auto* r : refs) {
        int n = 0;
        // Counts the references on the way and stops at the first target that is not one, which
        // includes null.
        for (const Texture* t = r; auto* x = dynamic_cast<const ReferenceTexture*>(t); t = x->GetTarget()) ++n;
        EXPECT_LE(n, ReferenceTexture::MaxChain);
    }
    EXPECT_NE(refs[size_t(ReferenceTexture::MaxChain) - 1]->GetTarget(), nullptr);
    // This one would need MaxChain + 1 references. A refused target leaves null rather than the
    // default texture a new reference starts with, and the references after it begin a new short
    // chain.
    EXPECT_EQ(refs[size_t(ReferenceTexture::MaxChain)]->GetTarget(), nullptr);
}

}  // namespace
