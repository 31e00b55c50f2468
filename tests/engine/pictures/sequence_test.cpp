// Animated textures and sprite animations: linking, rejection, frame choice.
#include <gtest/gtest.h>

#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/spriteseq.h"
#include "fixture.h"

namespace {

// Passes the names through a stream and Read, so the result is in the same state as a sequence
// loaded from a file: it knows its frame names but is not linked to any picture.
template <class Seq>
std::unique_ptr<Seq> MakeSeq(const std::vector<std::string>& names) {
    auto s = std::make_unique<Seq>();
    obstream os;
    for (const auto& n : names) s->frameNames.Add(TxName(n));
    s->frameNames.Write(os);
    ibstream is(os.Bytes());
    s->Read(is, 0);
    return s;
}

// Records every call of a draw entry.
std::vector<std::pair<const Texture*, int>> g_calls;
template <int I>
void Record(const Texture& t, DrawObj&, int32_t, int32_t, int32_t) {
    g_calls.push_back({&t, I});
}
const TextureDrawTable RecordingTable = {
    {Record<0>, Record<1>, Record<2>, Record<3>, Record<4>, Record<5>, Record<6>, Record<7>}};

class SequenceTest : public PictureTest {};

TEST_F(SequenceTest, ImageSeqLinksItsFramesThroughTheList) {
    auto a = MakeImage(2, 2, 1), b = MakeImage(2, 2, 2);
    Put("anim/a.img", *a);
    Put("anim/b.img", *b);
    // The first and third names are equal and the second differs from its file in letter case, so
    // linking has to reuse one picture and ignore case.
    auto seq = MakeSeq<ImageSeq>({"anim\\a.img", "ANIM\\B.img", "anim\\a.img"});
    Put("water.ims", *seq);

    TextureFile tf;
    // Get loads the sequence, links it and brings its frames into the same list, so no separate
    // Link call is needed here.
    Texture* t = tf.Get("water.ims");
    auto* s = dynamic_cast<ImageSeq*>(t);
    ASSERT_NE(s, nullptr);
    // The two defaults make up the rest of the five.
    EXPECT_EQ(tf.Count(), 5u);  // the sequence and its two distinct frames
    EXPECT_EQ(s->NumFrames(), 3u);
    EXPECT_EQ(s->GetFrame(0), tf.Find("anim\\a.img"));
    EXPECT_EQ(s->GetFrame(1), tf.Find("anim\\b.img"));
    EXPECT_EQ(s->GetFrame(2), s->GetFrame(0));
    EXPECT_EQ(s->GetFrame(99), s->GetFrame(2));  // clamped
    EXPECT_TRUE(s->Uses(s->GetFrame(1)));
    EXPECT_TRUE(tf.IsUsed(s->GetFrame(1)));
    // Linking again must neither add the frames a second time nor change the pointers already
    // found.
    tf.Link();
    tf.Link();
    EXPECT_EQ(tf.Count(), 5u);
    EXPECT_EQ(s->GetFrame(1), tf.Find("anim\\b.img"));

    // Its frame deleted, the sequence lets go of it.
    tf.Remove(s->GetFrame(1));
    // Frame 0 is still in the list, yet it reads as null too: losing one frame makes the whole
    // sequence unlinked.
    EXPECT_EQ(s->GetFrame(0), nullptr);
    // The removed frame's file is still on disk, so linking loads it again and the sequence
    // recovers.
    tf.Link();
    EXPECT_NE(s->GetFrame(1), nullptr);
}

TEST_F(SequenceTest, AWallGivenASequenceDrawsItsFirstFrame) {
    TextureFile tf;
    // The list takes over the picture; the raw pointer is kept only for comparing.
    auto* frame = new Image(2, 2, &RecordingTable);
    tf.Add("f.img", frame);
    auto seq = MakeSeq<ImageSeq>({"f.img"});
    g_calls.clear();
    seq->Draw(0, AnyDrawObj(), 0, 0, 0x10000);  // unlinked: nothing
    EXPECT_TRUE(g_calls.empty());
    {
        // This sequence stands outside any list, so Link needs the scope to tell it which list to
        // look its names up in.
        CurrentTexturesScope scope(&tf);
        seq->Link();
    }
    for (int e = 0; e < 8; ++e) seq->Draw(e, AnyDrawObj(), 0, 0, 0x10000);
    ASSERT_EQ(g_calls.size(), 8u);
    // The draw entry receives the frame, not the sequence, and entry e of the sequence leads to
    // entry e of the frame.
    for (int e = 0; e < 8; ++e) EXPECT_EQ(g_calls[size_t(e)], (std::pair<const Texture*, int>{frame, e}));

    // A reference hands every entry to its target.
    g_calls.clear();
    ReferenceTexture ref;
    ref.SetTarget(frame);
    for (int e = 0; e < 8; ++e) ref.Draw(e, AnyDrawObj(), 0, 0, 0x10000);
    EXPECT_EQ(g_calls.size(), 8u);
}

TEST_F(SequenceTest, BadSequencesAreRejectedAtLink) {
    auto spr = MakeSprite(2, 2);
    auto img = MakeImage(2, 2);
    Put("s.spt", *spr);
    Put("i.img", *img);
    // Each file breaks one rule: a sequence that contains itself, two that contain each other, one
    // without frames, a sprite in an ImageSeq, an image in a SpriteSeq, and a SpriteSeq inside
    // another.
    auto selfSeq = MakeSeq<ImageSeq>({"i.img", "self.ims"});
    Put("self.ims", *selfSeq);
    auto a = MakeSeq<ImageSeq>({"b.ims"});
    auto b = MakeSeq<ImageSeq>({"a.ims"});
    Put("a.ims", *a);
    Put("b.ims", *b);
    auto empty = MakeSeq<ImageSeq>({});
    Put("empty.ims", *empty);
    auto spriteFrame = MakeSeq<ImageSeq>({"s.spt"});
    Put("sf.ims", *spriteFrame);
    auto imageFrame = MakeSeq<SpriteSeq>({"s.spt", "i.img"});
    Put("if.and", *imageFrame);
    auto nested = MakeSeq<SpriteSeq>({"if.and"});
    Put("nested.and", *nested);
    // With five views for each frame, four names give 4 / 5 = 0 whole frames, so this counts as
    // empty.
    auto empty3d = MakeSeq<Sprite3D>({"s.spt", "s.spt", "s.spt", "s.spt"});  // fewer than 5 names
    Put("e.anm", *empty3d);

    for (const char* name : {"self.ims", "a.ims", "empty.ims", "sf.ims", "if.and", "nested.and", "e.anm"}) {
        // A new list for each name, so that nothing left over from one failure can affect the
        // next.
        TextureFile tf;
        try {
            tf.Get(name);
            FAIL() << name;
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), XStrmObj::Other);
            EXPECT_NE(e.why().find("Bad picture sequence"), std::string::npos) << e.why();
        }
        // A rejected sequence must not stay behind in the list, where a later Find would return it
        // unlinked.
        EXPECT_EQ(tf.Find(name), nullptr) << name;
    }

    // The same sequences stored in a map: the map's link step rejects them.
    TextureFile tf;
    // The bytes are a list header, a name list with a count of 1, and one name record of length 8
    // for "self.ims". Reading this succeeds, because the frames are not looked at before Link.
    std::vector<uint8_t> list{0xFB, 0x5A, 0, 0x1B, 0x27, 0, 1, 0, 0xBF, 0xE8, 0, 8};
    for (char c : std::string("self.ims")) list.push_back(uint8_t(c));
    ibstream is(list);
    is >> tf;
    EXPECT_THROW(tf.Link(), XStrmObj);
}

TEST_F(SequenceTest, SpriteSeqFrameTiming) {
    TextureFile tf;
    std::vector<Sprite*> frames;
    for (int i = 0; i < 4; ++i) {
        // The sizes run from 1 x 4 to 4 x 1, so the widest and the tallest frame are different
        // sprites and both maxima must come from the whole sequence.
        frames.push_back(MakeSprite(1 + i, 4 - i).release());
        tf.Add("f" + std::to_string(i) + ".spt", frames.back());
    }
    SpriteSeq* seq = MakeSeq<SpriteSeq>({"f0.spt", "f1.spt", "f2.spt", "f3.spt"}).release();
    tf.Add("walk.and", seq);
    EXPECT_FALSE(seq->HasFrame(frames[0]));  // not linked
    tf.Link();
    EXPECT_TRUE(seq->HasFrame(frames[2]));
    EXPECT_TRUE(tf.IsUsed(frames[2]));
    EXPECT_EQ(seq->FrameCount(), 4u);
    EXPECT_EQ(seq->MaxWidth(), 4);
    EXPECT_EQ(seq->MaxHeight(), 4);

    SpriteAnim a;
    a.frameTime = 100;
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        Sprite* f = seq->FrameFor(a);
        shown.push_back(int(std::find(frames.begin(), frames.end(), f) - frames.begin()));
    }
    // Each call picks a frame from the counter and then adds frameTime. A frame lasts 128, so the
    // counters 0, 100, 200, 300, 400 and 500 give 0, 0, 1, 2, 3 and 3, and 600 is past the end at
    // 4 x 128 = 512 and starts over.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 2, 3, 3, 0}));

    // A held animation shows its stored counter's frame, clamped to the last.
    a.state = 1;
    // 261 / 128 gives frame 2. The check after the call shows that a held animation leaves its
    // counter alone.
    a.animCounter = 2 * 128 + 5;
    EXPECT_EQ(seq->FrameFor(a), frames[2]);
    EXPECT_EQ(a.animCounter, 2u * 128 + 5);
    a.animCounter = 1000000;
    EXPECT_EQ(seq->FrameFor(a), frames[3]);
    EXPECT_EQ(a.mirror, 0u);
}

TEST_F(SequenceTest, Sprite3DViews) {
    // Headings count 1024 to a full turn. A difference of 512 means the thing faces the viewer and
    // shows view 0; each 128 away from that is one view further, down to view 4 from behind. Views
    // 1 to 3 serve both sides: a difference of 384 gives view 1 mirrored, and -384 gives view 1 as
    // drawn.
    const struct {
        int32_t viewer, thing;
        uint32_t view, mirror;
    } table[] = {
        {512, 0, 0, 0},     {0, 0, 4, 0},   {384, 0, 1, 0x100}, {0, 384, 1, 0},
        {1000, 488, 0, 0},  {256, 0, 2, 0x100}, {0, 256, 2, 0},  {128, 0, 3, 0x100},
    };
    for (const auto& c : table) {
        uint32_t mirror = 0;
        EXPECT_EQ(Sprite3D::ViewFor(c.viewer, c.thing, mirror), c.view) << c.viewer << " " << c.thing;
        EXPECT_EQ(mirror, c.mirror) << c.viewer << " " << c.thing;
    }

    TextureFile tf;
    std::vector<std::string> names;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 12; ++i) {
        names.push_back("v" + std::to_string(i) + ".spt");
        sprites.push_back(MakeSprite(1, 1).release());
        tf.Add(names.back(), sprites.back());
    }
    auto s3 = MakeSeq<Sprite3D>(names);
    {
        CurrentTexturesScope scope(&tf);
        s3->Link();
    }
    EXPECT_EQ(s3->FrameCount(), 2u);
    EXPECT_TRUE(s3->HasFrame(sprites[9]));
    EXPECT_FALSE(s3->HasFrame(sprites[10]));  // only 5 x F names are used

    // Facing the viewer, frames advance every 256 ms.
    SpriteAnim a;
    a.viewerHeading = 512;
    a.frameTime = 200;
    EXPECT_EQ(s3->FrameFor(a), sprites[0]);
    EXPECT_EQ(s3->FrameFor(a), sprites[0]);
    // Names are stored view by view, so with two frames the second frame of view 0 is sprite 1.
    EXPECT_EQ(s3->FrameFor(a), sprites[1]);  // counter 400
    // Seen from behind on the mirrored side: view 3 mirrored.
    a.viewerHeading = 128;
    a.heading = 0;
    // The calls above moved the counter on, so it is reset to make frame 0 the expected one.
    a.animCounter = 0;
    EXPECT_EQ(s3->FrameFor(a), sprites[3 * 2 + 0]);
    EXPECT_EQ(a.mirror, Sprite::MirrorFlag);
}

}  // namespace
