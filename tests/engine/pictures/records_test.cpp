// Picture records: byte-exact bodies, round trips, kinds and hostile input.
#include <gtest/gtest.h>

#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/spriteseq.h"
#include "fixture.h"
#include "foundation/frame.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the host's byte order: 0x77B7 becomes B7 77.
void Append16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The three bytes that start a record: the class id, then version 0.
Bytes Frame(uint16_t id) {
    Bytes b;
    Append16(b, id);
    b.push_back(0);
    return b;
}

// The length is a single byte and no terminator follows, so this helper is good for names of up to
// 255 characters.
Bytes NameRecord(const std::string& s) {
    Bytes b = Frame(0xE8BF);
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// The 16-bit count is followed by complete name records, each with its own id and version.
Bytes NameList(const std::vector<std::string>& names) {
    Bytes b = Frame(0x271B);
    Append16(b, uint16_t(names.size()));
    for (const auto& n : names) {
        Bytes r = NameRecord(n);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// Reads a record back and checks that it writes the same bytes again.
std::unique_ptr<Texture> RoundTrip(const Bytes& bytes) {
    ibstream is(bytes);
    std::unique_ptr<Texture> t = ReadTexture(is);
    // The reader must use up exactly the bytes of the record. In a list the next record follows
    // directly, so one byte too many or too few would spoil everything after it.
    EXPECT_TRUE(is.AtEnd());
    EXPECT_EQ(RecordOf(*t), bytes);
    return t;
}

class RecordTest : public PictureTest {};

TEST_F(RecordTest, ClassIdsVersionsAndFactories) {
    // The literal ids are the values that stand in stored records; a class whose id changes can no
    // longer read its old files. A false in the last column marks a class that is registered but
    // that the generic reader cannot create.
    const struct {
        const char* name;
        uint16_t id;
        bool factory;
    } table[] = {
        {"Texture", ClassId("Texture"), false}, {"Image", 0x77B7, true},        {"WallSprite", 0xE4E3, true},
        {"SkyImage", 0xE4F0, true},             {"ImageSeq", 0x861F, true},     {"Sprite", 0x7574, true},
        {"SpriteSeq", 0x81C7, true},            {"Sprite3D", 0xEAF3, true},     {"PixMap", 0x9022, true},
        {"Poly", 0x0741, true},                 {"ReferenceTexture", 0xA55F, true}, {"ScaledTexture", 0x58F2, true},
        {"NullTexture", 0x6945, true},          {"NullSprite", 0x6E75, true},   {"TxName", 0xE8BF, false},
        {"TxNameFile", 0x271B, false},          {"TxFile", ClassId("TxFile"), false},
        {"TextureFile", 0x5AFB, false},
    };
    for (const auto& c : table) {
        const StreamableClass* r = ClassRegistry::FindByName(c.name);
        // This has to be an ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->id, c.id) << c.name;
        EXPECT_EQ(r->version, 0) << c.name;
        EXPECT_EQ(r->factory != nullptr, c.factory) << c.name;
    }
}

TEST_F(RecordTest, KindFromName) {
    // Letter case is ignored and the last extension counts, so "a.b.spt" is a sprite. A dot in a
    // directory part gives no kind, and neither does a Poly name: ParsePolyName recognises those.
    const struct {
        const char* name;
        TextureKind kind;
    } table[] = {
        {"WALL.IMG", 1}, {"a.b.spt", 0x10}, {"sky.Smg", 4},   {"nodot", 0},     {"x.txt", 0},
        {"x.bmp", 0x200}, {"w.wsp", 2},     {"s.ims", 8},     {"d.and", 0x20},  {"d.ANM", 0x40},
        {"p.pmp", 0x400}, {"Poly 3.ply", 0}, {"dir.img\\x", 0}, {"trailing.", 0}, {"", 0},
    };
    for (const auto& c : table) EXPECT_EQ(TextureKindFromName(c.name), c.kind) << c.name;
}

TEST_F(RecordTest, PolyNames) {
    // The colour is the low byte of the number: 300 gives 300 - 256 = 44 and -1 gives 255. A
    // leading 0x means hexadecimal and a leading 0 octal, so 010 is 8. The word Poly must start
    // the name in exactly this case, but what follows the number does not matter.
    const struct {
        const char* name;
        bool ok;
        uint8_t colour;
    } table[] = {
        {"Poly 200.ply", true, 200}, {"Poly 300.ply", true, 44}, {"Poly 0x20.ply", true, 32},
        {"Poly 010.ply", true, 8},   {"Poly -1.ply", true, 255}, {"Poly5", true, 5},
        {"Poly   7.xyz", true, 7},   {"poly 5.ply", false, 0},   {"Poly x.ply", false, 0},
        {"Poly .ply", false, 0},     {"APoly 5.ply", false, 0},  {"Poly 99999999999999999999.ply", true, 255},
    };
    for (const auto& c : table) {
        uint8_t colour = 0;
        EXPECT_EQ(ParsePolyName(c.name, colour), c.ok) << c.name;
        // For a refused name the table's 0 is only a filler; what ParsePolyName leaves in the
        // colour is not fixed here.
        if (c.ok) {
            EXPECT_EQ(colour, c.colour) << c.name;
        }
    }
}

TEST_F(RecordTest, ImageBodyIsByteExact) {
    auto img = MakeImage(64, 32);
    img->repColour = 17;
    Bytes b = RecordOf(*img);
    Bytes head = Frame(0x77B7);
    // The width is stored as a mask, 64 - 1 = 63, and the height as its power of two, 2^5 = 32.
    // This form can only describe sizes that are powers of two.
    Append16(head, 63);
    Append16(head, 5);
    head.push_back(17);
    // 64 x 32 = 2048 pixel bytes follow the eight bytes of the head.
    ASSERT_EQ(b.size(), head.size() + 2048);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
    // Column by column, bottom row first: pixel (1, 0) is the 33rd pixel byte.
    EXPECT_EQ(b[head.size() + 32], img->At(1, 0));
    auto back = RoundTrip(b);
    auto* i2 = dynamic_cast<Image*>(back.get());
    ASSERT_NE(i2, nullptr);
    EXPECT_EQ(i2->Width(), 64);
    EXPECT_EQ(i2->Height(), 32);
    // The mask is not in the record; it is worked out from the stored exponent as 2^5 - 1 = 31.
    EXPECT_EQ(i2->heightMask, 31);
    EXPECT_EQ(i2->log2Height, 5);
    EXPECT_TRUE(i2->IsOpaque());
    // A still picture is its own frame, so callers can treat it like a sequence.
    EXPECT_EQ(i2->GetFrame(0), i2);
}

TEST_F(RecordTest, WallSpriteAndSkyCarryTheImageVersion) {
    auto img = MakeImage(8, 4);
    WallSprite ws(8, 4);
    SkyImage sky(8, 4);
    // All three pictures get the same 8 x 4 = 32 pixels, so that their record bodies can be
    // compared directly.
    std::copy(img->Pixels(), img->Pixels() + 32, ws.Pixels());
    std::copy(img->Pixels(), img->Pixels() + 32, sky.Pixels());
    Bytes bi = RecordOf(*img), bw = RecordOf(ws), bs = RecordOf(sky);
    ASSERT_EQ(bw.size(), bi.size() + 1);
    EXPECT_EQ(bw[2], 0);  // own version
    EXPECT_EQ(bw[3], 0);  // the Image part's version
    // The plain record is compared from byte 3, the derived ones from byte 4, because theirs hold
    // two version bytes. The range starts at the width mask, so the size fields and repColour must
    // agree as well as the pixels.
    EXPECT_TRUE(std::equal(bi.begin() + 3, bi.end(), bw.begin() + 4));
    EXPECT_TRUE(std::equal(bi.begin() + 3, bi.end(), bs.begin() + 4));
    EXPECT_FALSE(RoundTrip(bw)->IsOpaque());
    EXPECT_TRUE(RoundTrip(bs)->IsOpaque());
    EXPECT_NE(dynamic_cast<SkyImage*>(RoundTrip(bs).get()), nullptr);
}

TEST_F(RecordTest, SpritePixMapPolyAndNullBodies) {
    auto s = MakeSprite(3, 5);
    Bytes bs = RecordOf(*s);
    Bytes head = Frame(0x7574);
    // Unlike an Image, a Sprite stores its width and height as they are, so sizes such as 3 x 5
    // are allowed.
    Append16(head, 3);
    Append16(head, 5);
    ASSERT_EQ(bs.size(), head.size() + 15);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bs.begin()));
    // Pixels go column by column here too: with 5 rows, column 0 takes bytes 0 to 4 and pixel (1,
    // 0) is byte 5.
    EXPECT_EQ(bs[head.size() + 5], s->At(1, 0));
    RoundTrip(bs);

    PixMap pm(7, 3);
    pm.At(6, 2) = 9;
    Bytes bp = RecordOf(pm);
    // Three bytes of id and version, four of size and 7 x 3 = 21 pixels. The pixel set above is
    // the last one, so it must also be the last byte.
    EXPECT_EQ(bp.size(), 3u + 4 + 21);
    EXPECT_EQ(bp.back(), 9);
    RoundTrip(bp);

    Poly poly(200);
    // One colour byte is the whole body of a Poly, and the null pictures below have no body at
    // all.
    EXPECT_EQ(RecordOf(poly), (Bytes{0x41, 0x07, 0, 200}));
    NullTexture nt;
    EXPECT_EQ(RecordOf(nt), (Bytes{0x45, 0x69, 0}));
    NullSprite ns;
    EXPECT_EQ(RecordOf(ns), (Bytes{0x75, 0x6E, 0}));
    EXPECT_FALSE(RoundTrip(RecordOf(ns))->IsOpaque());
    EXPECT_TRUE(RoundTrip(RecordOf(poly))->IsOpaque());
}

TEST_F(RecordTest, SequencesStoreTheirFrameNames) {
    // A sequence's body is just a name list. Frame names keep their letter case in the record;
    // otherwise "B.img" would not survive the byte comparison.
    Bytes b = Frame(0x861F);
    Bytes list = NameList({"a.img", "B.img"});
    b.insert(b.end(), list.begin(), list.end());
    auto t = RoundTrip(b);
    auto* seq = dynamic_cast<ImageSeq*>(t.get());
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->NumFrames(), 2u);
    EXPECT_EQ(seq->GetFrame(0), nullptr);  // not linked

    Bytes b3 = Frame(0xEAF3);
    std::vector<std::string> names;
    // Sprite3D needs five views for each frame, so 12 names make 12 / 5 = 2 whole frames. The two
    // names left over are still kept and written back.
    for (int i = 0; i < 12; ++i) names.push_back("f" + std::to_string(i) + ".spt");
    list = NameList(names);
    b3.insert(b3.end(), list.begin(), list.end());
    auto t3 = RoundTrip(b3);
    auto* s3 = dynamic_cast<Sprite3D*>(t3.get());
    ASSERT_NE(s3, nullptr);
    EXPECT_EQ(s3->FrameCount(), 2u);
    EXPECT_FALSE(s3->HasFrame(DefaultSprite));
}

TEST_F(RecordTest, ReferencesStoreIndicesAndScale) {
    Bytes b = Frame(0xA55F);
    // There is no picture list here to look index 7 up in, so the reference must hold on to the
    // number until it is linked.
    Append16(b, 7);
    RoundTrip(b);  // an unlinked reference writes the index it read

    Bytes sb = Frame(0x58F2);
    // This extra byte is the version of the ReferenceTexture part, which stands before the target
    // index.
    sb.push_back(0);
    Append16(sb, 3);
    for (uint8_t v : {0xFE, 0xFF, 0xFF, 0xFF}) sb.push_back(v);  // s = -2
    auto t = RoundTrip(sb);
    auto* sc = dynamic_cast<ScaledTexture*>(t.get());
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->scale, -2);
    EXPECT_TRUE(sc->IsScaled());

    // Exponents beyond the dialog's range are kept as stored and write back
    // the same; drawing uses them clamped.
    struct Case {
        int32_t stored, used;
    };
    for (const Case& c : {Case{100, 8}, {9, 8}, {-9, -8}, {-100, -8}, {INT32_MIN, -8}, {INT32_MAX, 8}, {0, 0}}) {
        SCOPED_TRACE(c.stored);
        Bytes x = Frame(0x58F2);
        x.push_back(0);
        // 65535 is the index written for a reference without a target.
        Append16(x, 65535);
        // The value goes through uint32_t so that negative exponents split into bytes by plain
        // shifts: -9 becomes F7 FF FF FF.
        for (int k = 0; k < 4; ++k) x.push_back(uint8_t(uint32_t(c.stored) >> (8 * k)));
        auto r = RoundTrip(x);
        auto* s = static_cast<ScaledTexture*>(r.get());
        EXPECT_EQ(s->scale, c.stored);
        EXPECT_EQ(s->Exponent(), c.used);
        EXPECT_EQ(s->IsScaled(), c.used != 0);
        // Reading keeps the odd value but SetScale clamps it, so 100 is stored as 8 from here on.
        s->SetScale(c.stored);  // the dialog's setting stays within its range
        EXPECT_EQ(s->scale, c.used);
    }
    ReferenceTexture plain;
    EXPECT_FALSE(plain.IsScaled());
    // A reference made in code starts on the default texture, whereas one read from a record has
    // no target until it is linked.
    EXPECT_EQ(plain.GetTarget(), DefaultTexture);
}

TEST_F(RecordTest, ImageConstructorNeedsPowersOfTwo) {
    // Returns the line number carried by the panic, or 0 if the size was accepted. The width is
    // tested first and reports 41; the height reports 44.
    auto lineOf = [](int32_t w, int32_t h) {
        try {
            Image i(w, h);
        } catch (const panic& p) {
            EXPECT_EQ(p.Condition(), "i < 0");
            EXPECT_EQ(p.Source(), "GAMESRC\\IMAGE");
            return p.Line();
        }
        return 0;
    };
    EXPECT_EQ(lineOf(64, 48), 44);
    EXPECT_EQ(lineOf(0, 64), 41);
    EXPECT_EQ(lineOf(-8, 64), 41);
    // 1 << 16 is a power of two, but the exponent 16 is above the limit; the same height is
    // refused in a record below.
    EXPECT_EQ(lineOf(64, 1 << 16), 44);
    EXPECT_EQ(lineOf(1, 1), 0);
    // An Image made without a size is a shell for Read to fill. Writing one would produce a record
    // without pixels, so Write panics instead.
    Image empty;
    obstream os;
    EXPECT_THROW(empty.Write(os), panic);  // no pixels
}

// Hostile or short bodies give the stream's error, never a crash or a huge
// allocation.
TEST_F(RecordTest, BadBodiesAreErrors) {
    auto withBody = [](uint16_t id, std::initializer_list<uint8_t> body) {
        Bytes b = Frame(id);
        b.insert(b.end(), body);
        return b;
    };
    // Most of these promise more than they hold. "image short pixels" has mask 3 and exponent 2,
    // which means 4 x 4 = 16 pixels, but only three follow. The size cap cases ask for about 2^31
    // pixels or more, so the size must be checked before memory is taken for it.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"log2 height 16", withBody(0x77B7, {0, 0, 16, 0, 1})},
        {"image over the size cap", withBody(0x77B7, {0xFF, 0xFF, 15, 0, 1})},
        {"image short pixels", withBody(0x77B7, {3, 0, 2, 0, 1, 1, 2, 3})},
        {"image short head", withBody(0x77B7, {3, 0})},
        {"wall sprite without body", withBody(0xE4E3, {0})},
        {"sprite over the size cap", withBody(0x7574, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"sprite short", withBody(0x7574, {2, 0, 2, 0, 1, 2, 3})},
        {"pixmap over the size cap", withBody(0x9022, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"poly empty", withBody(0x0741, {})},
        {"sequence with many names and no data", withBody(0x861F, {0x1B, 0x27, 0, 0xFF, 0xFF})},
        {"sequence with a bad list id", withBody(0x861F, {0x1C, 0x27, 0, 0, 0})},
        {"scaled short", withBody(0x58F2, {0, 1, 0, 2})},
        {"unknown class", withBody(0x1234, {})},
        {"abstract class", withBody(ClassId("Texture"), {})},
    };
    for (const auto& c : cases) {
        ibstream is(c.bytes);
        // A panic or a failed allocation would not pass: bad data has to surface as XStrmObj,
        // which callers can catch.
        EXPECT_THROW(ReadTexture(is), XStrmObj) << c.what;
    }
}

TEST_F(RecordTest, ReadIsAllOrNothing) {
    auto img = MakeImage(4, 4);
    Bytes bad = Frame(0x77B7);
    Append16(bad, 7);
    Append16(bad, 3);
    bad.push_back(1);  // 64 pixels promised, none there
    ibstream is(bad);
    // Read expects the stream to stand at the body and gets the version as an argument, so the id
    // and version bytes are skipped first.
    is.Skip(3);
    EXPECT_THROW(img->Read(is, 0), XStrmObj);
    // The picture keeps its old size and pixels, so Read may not touch its own fields until the
    // whole body has arrived.
    EXPECT_EQ(img->Width(), 4);
    EXPECT_EQ(img->At(3, 3), MakeImage(4, 4)->At(3, 3));
}

TEST_F(RecordTest, WrongClassIsReasonZeroAndFreed) {
    auto img = MakeImage(2, 2);
    Bytes b = RecordOf(*img);
    ibstream is(b);
    try {
        ReadTyped<Sprite>(is);
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::WrongId);
        // The text is compared letter for letter and names the expected class before the one
        // found.
        EXPECT_EQ(e.why(), "StramableObject: Wrong ID expected Sprite read Image");
    }
    // A Palette record is not a picture at all.
    Bytes rect = Frame(ClassId("Rect"));
    ibstream ir(rect);
    EXPECT_THROW(ReadTexture(ir), XStrmObj);
}

TEST_F(RecordTest, PixMapDrawClipsToTheFrame) {
    PixMap pm(16, 2);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) pm.At(x, y) = uint8_t(x == 0 ? 0 : 10 + x);
    // 99 is not a colour of the picture, which uses 0 and 11 to 25, so an untouched frame byte is
    // easy to tell from a drawn one.
    std::fill(FrameBuffer, FrameBuffer + FrameSize, uint8_t(99));
    pm.Draw(310, 0, 0);
    EXPECT_EQ(FrameBuffer[309], 99);
    EXPECT_EQ(FrameBuffer[310], 0);  // colour 0 is written like any other
    // From x = 310 only ten of the 16 columns fit in the row. Position 319 shows column 9, whose
    // colour is 10 + 9 = 19.
    EXPECT_EQ(FrameBuffer[319], 19);
    EXPECT_EQ(FrameBuffer[FrameWidth + 319], 19);
    EXPECT_EQ(FrameBuffer[FrameWidth + 0], 99);  // nothing wraps into the next row
    EXPECT_EQ(FrameBuffer[2 * FrameWidth + 310], 99);
    pm.Draw(-20, -1, 0);  // wholly or partly outside: dropped
}

}  // namespace
