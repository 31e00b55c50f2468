/*
 * Tests the object stream with small classes made for the purpose. A record is a two-byte class
 * id, a version byte and a body. The reader looks the id up in the registry, checks the type,
 * creates the object and then lets it read its body, so the fixture registers the classes before
 * each test. The cases follow that path through round trips, each kind of refusal, nested records
 * and bytes saved to a file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/stream.h"
#include "support/tempdir.h"

namespace {

class Base : public StreamableObject {
    WR_STREAMABLE(Base)
public:
    int32_t a = 0;
    void Read(ibstream& is, uint8_t) override { a = is.ReadS32(); }
    void Write(obstream& os) override { os.WriteS32(a); }
};
// The version differs from Derived's 1, so the two version bytes in a Derived record can be told
// apart.
WR_STREAMABLE_IMPL(Base, 3);

// Its body is the base part's version byte, the four bytes of a and then the two bytes of b. Read
// and Write must keep the same order.
class Derived : public Base {
    WR_STREAMABLE(Derived)
public:
    // Starts at a value no test record carries, so a 1 here must have come from the record's
    // header.
    uint8_t seen = 0xFF;
    int16_t b = 0;
    void Read(ibstream& is, uint8_t v) override {
        seen = v;
        // Takes the version byte that Write puts ahead of the base part. Without this step that
        // byte would be read as the first byte of a, and everything after it would shift by one.
        ReadPartVersion(is);
        Base::Read(is, 0);
        b = is.ReadS16();
    }
    void Write(obstream& os) override {
        WritePartVersion(os, Base::Class);
        Base::Write(os);
        os.WriteS16(b);
    }
};
WR_STREAMABLE_IMPL(Derived, 1);

// Registered and creatable but not derived from Base, so its records have a valid id of the wrong
// type.
class Other : public StreamableObject {
    WR_STREAMABLE(Other)
};
WR_STREAMABLE_IMPL(Other, 0);

// Registered without a way to create it, so its id is recognised but reading such a record fails.
class Abstract : public StreamableObject {
    WR_STREAMABLE(Abstract)
};
WR_STREAMABLE_ABSTRACT_IMPL(Abstract, 0);

// Records whose body was read; a type check must refuse a record before that.
int g_spyBodies = 0;
class Spy : public StreamableObject {
    WR_STREAMABLE(Spy)
public:
    void Read(ibstream& is, uint8_t) override {
        ++g_spyBodies;
        is.ReadU8();
    }
};
WR_STREAMABLE_IMPL(Spy, 0);

// A container of its own kind: u8 1 and a Box, or u8 0.
class Box : public StreamableObject {
    WR_STREAMABLE(Box)
public:
    std::unique_ptr<Box> inner;
    void Read(ibstream& is, uint8_t) override {
        // Each inner record goes back through ReadTyped on the same stream, so a chain of n boxes
        // is n calls deep. A zero byte ends the chain and leaves inner null.
        if (is.ReadU8()) inner = ReadTyped<Box>(is);
    }
};
WR_STREAMABLE_IMPL(Box, 0);

// Not a StreamableObject at all. It only supplies the class entry that ReadFrame checks a header
// against.
struct SelfFramed {
    static StreamableClass Class;
};
StreamableClass SelfFramed::Class("SelfFramed", nullptr, 4);

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same entries are registered again for each test, which must be accepted. Only a
        // different entry with an id already in use is an error.
        for (StreamableClass* c : {&Base::Class, &Derived::Class, &Other::Class, &Abstract::Class, &SelfFramed::Class,
                                  &Spy::Class, &Box::Class})
            ClassRegistry::Register(*c);
    }
};

TEST(ClassIdTest, KnownNames) {
    EXPECT_EQ(ClassId("GameMap"), 0x4B4D);
    EXPECT_EQ(ClassId("SubMap"), 0xB89C);
    EXPECT_EQ(ClassId("Room"), 0x1658);
    EXPECT_EQ(ClassId("Image"), 0x77B7);
    EXPECT_EQ(ClassId("Sprite"), 0x7574);
    EXPECT_EQ(ClassId(""), 0);
    // Bytes with the high bit set must still count towards the id.
    EXPECT_NE(ClassId("\x80"), ClassId("\x81"));
}

TEST_F(StreamTest, RoundTripKeepsIdVersionAndBody) {
    Derived d;
    d.a = -5;
    d.b = 1234;
    obstream os;
    os << d;
    // Id, record version, base part version, a and b, ten bytes in all.
    ASSERT_EQ(os.Bytes().size(), 2u + 1 + 1 + 4 + 2);
    EXPECT_EQ(os.Bytes()[0], ClassId("Derived") & 0xFF);
    EXPECT_EQ(os.Bytes()[2], 1);  // registered version
    EXPECT_EQ(os.Bytes()[3], 3);  // base part version
    ibstream is(os.Bytes());
    Base* p = nullptr;
    is >> p;
    // The stream hands over a newly created object by raw pointer, so it gets an owner before an
    // assertion can leave the test.
    std::unique_ptr<Base> owner(p);
    auto* back = dynamic_cast<Derived*>(p);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->seen, 1);
    EXPECT_EQ(back->a, -5);
    EXPECT_EQ(back->b, 1234);
}

TEST_F(StreamTest, ErrorsCarryReasonAndText) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::function<void(ibstream&)> read;
        uint32_t reason;
        std::string text;
    };
    // The ids are computed here because the byte lists below need them split, low byte first.
    uint16_t other = ClassId("Other"), abs = ClassId("Abstract"), der = ClassId("Derived");
    // The Derived record stops after one of the four bytes of a, and its error names Derived, the
    // record being read, although Base was asked for. The last case reads into an existing object
    // and must refuse a foreign type just as creation does.
    std::vector<Case> cases = {
        {{uint8_t(other), uint8_t(other >> 8), 0}, [](ibstream& s) { ReadTyped<Base>(s); }, 0,
         "StramableObject: Wrong ID expected Base read Other"},
        {{0x34, 0x12, 0}, [](ibstream& s) { ReadTyped<Base>(s); }, 3, "StramableObject: Unknown ID reading Base"},
        {{uint8_t(abs), uint8_t(abs >> 8), 0}, [](ibstream& s) { ReadTyped<Base>(s); }, 5,
         "StramableObject: Can't create abstract class Abstract"},
        {{uint8_t(other), uint8_t(other >> 8), 0}, [](ibstream& s) { ReadFrame(s, SelfFramed::Class); }, 2,
         "StramableObject: Bad ID reading SelfFramed"},
        {{uint8_t(der), uint8_t(der >> 8), 1, 3, 1}, [](ibstream& s) { ReadTyped<Base>(s); }, 5,
         "StramableObject: Unexpected end of file reading Derived"},
        {{uint8_t(other), uint8_t(other >> 8), 0}, [](ibstream& s) { Base b; s >> b; }, 0,
         "StramableObject: Wrong ID expected Base read Other"},
    };
    for (auto& c : cases) {
        ibstream is(c.bytes);
        try {
            c.read(is);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), c.reason);
            EXPECT_EQ(e.why(), c.text);
        }
    }
}

TEST_F(StreamTest, TypeIsCheckedBeforeTheBodyIsRead) {
    uint16_t spy = ClassId("Spy");
    std::vector<uint8_t> bytes = {uint8_t(spy), uint8_t(spy >> 8), 0, 7};
    g_spyBodies = 0;
    ibstream is(bytes);
    try {
        ReadTyped<Base>(is);
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.why(), "StramableObject: Wrong ID expected Base read Spy");
    }
    EXPECT_EQ(g_spyBodies, 0);
    // A fresh stream is needed because the refused read has already used up the header.
    ibstream again(bytes);
    EXPECT_NE(ReadTyped<Spy>(again), nullptr);
    // Shows that the counter does move when a body is read, which gives the zero above its
    // meaning.
    EXPECT_EQ(g_spyBodies, 1);
}

TEST_F(StreamTest, NestingIsCappedPerStream) {
    // depth Box records, each holding the next.
    auto chain = [](size_t depth) {
        uint16_t box = ClassId("Box");
        std::vector<uint8_t> b;
        for (size_t i = 0; i < depth; ++i) b.insert(b.end(), {uint8_t(box), uint8_t(box >> 8), 0, uint8_t(i + 1 < depth)});
        return b;
    };
    struct Case {
        const char* name;
        size_t depth;
        bool accepted;
    };
    const Case cases[] = {
        {"at the cap", ibstream::MaxDepth, true},
        {"one beyond", ibstream::MaxDepth + 1, false},
        {"a chain that would exhaust the stack", 200000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ibstream is(chain(c.depth));
        if (c.accepted) {
            EXPECT_NE(ReadTyped<Box>(is), nullptr);
            EXPECT_TRUE(is.AtEnd());
            continue;
        }
        try {
            ReadTyped<Box>(is);
            ADD_FAILURE();
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), XStrmObj::Other);
            EXPECT_EQ(e.why(), "StramableObject: Records nested too deeply reading Box");
        }
    }
    // The depth is of one record within another, not of records read one after another.
    std::vector<uint8_t> flat;
    // Each chain alone reaches the cap. If the depth were not wound back as records finish, the
    // second chain would be refused.
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> one = chain(ibstream::MaxDepth);
        flat.insert(flat.end(), one.begin(), one.end());
    }
    ibstream is(flat);
    for (int i = 0; i < 3; ++i) EXPECT_NE(ReadTyped<Box>(is), nullptr);
}

TEST_F(StreamTest, DuplicateIdAndUnregisteredWrite) {
    // A separate entry with the same name gets the same id, so it clashes with the registered
    // Base.
    StreamableClass twin("Base", nullptr, 0);
    try {
        ClassRegistry::Register(twin);
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.why(), "StramableObject: Dup ID Base, Base");
    }
    // Never registered, so the writer finds no id for it. It supplies its class name by hand, and
    // the error text uses that name.
    class Stray : public StreamableObject {
    public:
        const char* ClassName() const override { return "Stray"; }
    } stray;
    obstream os;
    try {
        os << stray;
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), 4u);
        EXPECT_EQ(e.why(), "StramableObject: Can't find ID for Stray");
    }
}

TEST(PanicTest, TextForm) {
    try {
        int x = 0;
        WR_ASSERT(x == 1, "GAMESRC\\PALETTE", 55);
    } catch (const panic& p) {
        EXPECT_EQ(p.why(), "Panic failed GAMESRC\\PALETTE 55: x == 1");
        // Returning here leaves the FAIL below for the case where nothing was thrown.
        return;
    }
    FAIL();
}

TEST(ObstreamTest, CheckedWritesAndAtomicSave) {
    obstream os;
    // 65536 is one more than sixteen bits can hold. These refused writes must add no bytes,
    // because the file read back below holds only the name.
    EXPECT_THROW(os.WriteU16Checked(65536, "count"), XStrmObj);
    EXPECT_THROW(os.WriteS16Checked(-40000, "x"), XStrmObj);
    EXPECT_THROW(os.WriteName(std::string(256, 'a')), XStrmObj);
    os.WriteName("abc");
    TempDir tmp;
    std::string path = tmp / "stream_save.bin";
    ASSERT_TRUE(os.SaveTo(path));
    ibstream is = ibstream::FromFile(path);
    EXPECT_EQ(is.ReadName(), "abc");
    EXPECT_TRUE(is.AtEnd());
    // A failed save is reported by the return value, while a failed open throws.
    EXPECT_FALSE(os.SaveTo("/nonexistent-dir/x.bin"));
    EXPECT_THROW(ibstream::FromFile("/nonexistent-dir/x.bin"), xmsg);
}

}  // namespace
