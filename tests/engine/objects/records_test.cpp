// Golden records of walls, rooms, effects and sound maps, in every version,
// and the refusals when reading or writing cannot be done faithfully.
#include "objworld.h"

#include "engine/objects/roomeffect.h"
#include "engine/objects/walleffect.h"

namespace {

using Records = ObjWorld;

// The wall part and StdWall fields up to the room indices.
Rec WallHead(int version) {
    Rec r;
    // Version 0 and version 1 walls share this layout. Only the version in the frame differs, and
    // what follows the offsets is left to the caller.
    r.frame("StdWall", version).u8(0);
    r.u16(10).u16(0xFFF6).u16(200).u16(30);  // x1 z1 x2 z2 (z1 = -10)
    r.u16(0xFFFE).u32(0x00031024).u16(5);    // light -2, flags, angle
    r.u16(3).u16(0xFFFC);                    // offsets 3, -4
    return r;
}

TEST_F(Records, StdWallVersion1RoundTripsByteForByte) {
    FakePicture* seq = AddPicture(3);
    Rec rec = WallHead(1);
    // After linking, the test below expects index 2 to give seq, index 1 to give the second room
    // and 65535 to give no room.
    rec.u16(2).u16(0).u16(2).u16(1).u16(65535);  // middle lower upper front back
    // The count byte comes first, then that many effect records, each with its own frame and
    // version. WEFlashLight has no body, so the next frame follows it directly.
    rec.u8(3);
    rec.frame("WEFlashLight", 0);
    rec.frame("WEAnimateTex", 1).u8(1).u16(IndexOfPicture(seq));
    rec.frame("WESwitch", 2).u8(0x21).u16(2);

    ibstream is(rec.bytes());
    std::unique_ptr<StdWall> w(ReadTyped<StdWall>(is).release());
    EXPECT_TRUE(is.AtEnd());
    EXPECT_EQ(w->x1, 10);
    EXPECT_EQ(w->z1, -10);
    EXPECT_EQ(w->light, -2);
    EXPECT_EQ(w->flags, 0x00031024u);
    EXPECT_EQ(w->angle, 5);
    EXPECT_EQ(w->offsetY, -4);
    ASSERT_NE(w->effects, nullptr);
    EXPECT_EQ(w->effects->Count(), 3u);
    // The effects form a chain in record order, so two steps from the head reach the switch.
    auto* sw = dynamic_cast<WESwitch*>(w->effects->next->next);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->Key(), 2);
    EXPECT_EQ(sw->Kind(), WESwitch::Toggle);

    // Unlinked, the stored indices are written back as read.
    EXPECT_EQ(Written(*w), rec.bytes());

    // Front is stored as index 1, so two rooms must exist before Link can resolve it.
    AddRoom();
    AddRoom();
    w->Link();
    EXPECT_EQ(w->middle, seq);
    EXPECT_EQ(w->front, rooms[1]);
    EXPECT_EQ(w->back, nullptr);
    // Link has now turned the indices into pointers, so this write has to find the same indices
    // again from the pointers. The write before Link had only the stored numbers to go by.
    EXPECT_EQ(Written(*w), rec.bytes());
}

TEST_F(Records, StdWallVersion0HasNoEffectsAndIsWrittenAsVersion1) {
    Rec v0 = WallHead(0);
    // A version 0 record ends with the back room index. There is no effect count byte, and AtEnd
    // below would fail if the reader took one.
    v0.u16(0).u16(0).u16(0).u16(65535).u16(65535);
    ibstream is(v0.bytes());
    std::unique_ptr<StdWall> w(ReadTyped<StdWall>(is).release());
    EXPECT_TRUE(is.AtEnd());
    EXPECT_EQ(w->effects, nullptr);
    Rec v1 = WallHead(1);
    // Apart from the version in the frame, the rewritten record gains only the zero effect count
    // at its end.
    v1.u16(0).u16(0).u16(0).u16(65535).u16(65535).u8(0);
    EXPECT_EQ(Written(*w), v1.bytes());
}

TEST_F(Records, EffectBodiesOfOlderVersions) {
    struct Case {
        const char* cls;
        int version;
        std::vector<uint8_t> body;
        std::vector<uint8_t> rewritten;  // body as written in the current version
    };
    // Fields an older version lacks take a default on reading and are written out in full.
    // WESwitch version 1 has only 0x12, so a zero u16 key is added. The default is not zero
    // everywhere: a REFlashLight of version 0 comes back with setting 1.
    const Case cases[] = {
        {"WEAnimateTex", 0, {}, {0, 0, 0}},
        {"WEAnimateTex", 1, {1, 7, 0}, {1, 7, 0}},
        {"WESwitch", 0, {}, {0, 0, 0}},
        {"WESwitch", 1, {0x12}, {0x12, 0, 0}},
        {"WESwitch", 2, {0x12, 4, 1}, {0x12, 4, 1}},
        {"WEFlashLight", 0, {}, {}},
        {"WEScrollTex", 0, {}, {}},
        {"REFlashLight", 0, {}, {1}},
        {"REFlashLight", 1, {0xA3}, {0xA3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " v" + std::to_string(c.version));
        Rec in;
        in.frame(c.cls, c.version).add(c.body);
        ibstream is(in.bytes());
        std::unique_ptr<StreamableObject> o = ReadObject(is, c.cls);
        EXPECT_TRUE(is.AtEnd());
        // The frame version is taken from the registry, while the rewritten bodies are fixed
        // above. A new class version that changes the body needs its case updated here.
        const int current = ClassRegistry::FindByName(c.cls)->version;
        Rec out;
        out.frame(c.cls, current).add(c.rewritten);
        EXPECT_EQ(Written(*o), out.bytes());
    }
}

TEST_F(Records, RoomInEveryVersion) {
    auto head = [](int version) {
        Rec r;
        // Signed fields are given as 16-bit two's complement: 0xFFFB is light -5, 0xFFFF is
        // ceiling light -1 and 0xFFC0 is floor height -64 (65472 - 65536). The last two values are
        // the floor and ceiling picture indices.
        r.frame("Room", version).u32(0x00012345).u16(0xFFFB).u16(2).u16(0xFFFF).u16(0xFFC0).u16(300).u16(3).u16(0);
        return r;
    };
    // Two maps are needed because the version 1 and 2 records name sound map 1, which must differ
    // from the first entry.
    sndMaps.Add(new SndMap(4, 0));
    sndMaps.Add(new SndMap(4, 0));
    AddPicture();
    AddPicture();

    Rec v0 = head(0);
    Rec v1 = head(1);
    // Version 1 appends the sound map index. Version 2 keeps that and appends an effect count with
    // the effect records.
    v1.u16(1);
    Rec v2 = head(2);
    v2.u16(1).u8(2).frame("REFlashLight", 1).u8(2).frame("REFlashLight", 1).u8(0x13);

    for (const Rec* r : {&v0, &v1, &v2}) {
        ibstream is(r->bytes());
        std::unique_ptr<Room> room(ReadTyped<Room>(is).release());
        EXPECT_TRUE(is.AtEnd());
        EXPECT_EQ(room->flags, 0x00012345u);
        EXPECT_EQ(room->light, -5);
        EXPECT_EQ(room->ceilingLight, -1);
        EXPECT_EQ(room->floorHeight, -64);
        EXPECT_EQ(room->ceilingHeight, 300);
        room->Link();
        EXPECT_EQ(room->floorTexture, pictures.At(3));
        EXPECT_EQ(room->ceilingTexture, pictures.At(0));
        // Version 0 stores no index, so its room must stay without a map even though maps exist to
        // link to.
        EXPECT_EQ(room->sndMap, r == &v0 ? nullptr : sndMaps[1]);
        EXPECT_EQ(room->effects ? room->effects->Count() : 0u, r == &v2 ? 2u : 0u);
    }
    // Only the version 2 bytes can come back unchanged, since a room is written in that version
    // whatever it was read from. This room is not linked, so its stored indices are what gets
    // written.
    ibstream is(v2.bytes());
    std::unique_ptr<Room> room(ReadTyped<Room>(is).release());
    EXPECT_EQ(Written(*room), v2.bytes());
}

TEST_F(Records, SoundMaps) {
    Rec empty;
    // A map of no bits ends after its count: neither a sub-map index nor any words follow.
    empty.frame("SndMap", 0).u16(0);
    Rec full;
    // 33 bits take two 32-bit words. 0x80000001 sets bits 0 and 31 of the first, and 1 in the
    // second sets bit 32.
    full.frame("SndMap", 0).u16(33).u16(2).u32(0x80000001u).u32(1);
    Rec list;
    list.frame("SndMaps", 0).u16(2).add(empty).add(full);

    ibstream is(list.bytes());
    std::unique_ptr<SndMaps> maps(ReadTyped<SndMaps>(is).release());
    EXPECT_TRUE(is.AtEnd());
    ASSERT_EQ(maps->Count(), 2u);
    EXPECT_EQ((*maps)[0]->bitCount, 0);
    EXPECT_EQ((*maps)[1]->subMapIndex, 2);
    EXPECT_TRUE((*maps)[1]->TestBit(0));
    EXPECT_TRUE((*maps)[1]->TestBit(31));
    EXPECT_TRUE((*maps)[1]->TestBit(32));
    EXPECT_FALSE((*maps)[1]->TestBit(1));
    EXPECT_EQ(Written(*maps), list.bytes());
}

TEST_F(Records, ListsKeepTheirContentOnABadRecord) {
    Rec good;
    good.id("RoomFile").u8(0).u16(1).frame("Room", 2).u32(0).u16(0).u16(0).u16(0).u16(0).u16(128).u16(0).u16(0).u16(65535).u8(0);
    ibstream is(good.bytes());
    rooms.Load(is);
    ASSERT_EQ(rooms.Count(), 1u);
    Room* kept = rooms[0];

    // Truncated inside the second room: nothing of the new list is taken.
    Rec cut;
    cut.id("RoomFile").u8(0).u16(2).frame("Room", 2).u32(0).u16(0).u16(0).u16(0).u16(0).u16(128).u16(0).u16(0).u16(65535).u8(0).frame("Room", 2).u32(0);
    ibstream bad(cut.bytes());
    EXPECT_THROW(rooms.Load(bad), XStrmObj);
    ASSERT_EQ(rooms.Count(), 1u);
    // Comparing the pointer shows that the very same room object survived, not an equal one read
    // again from the cut file.
    EXPECT_EQ(rooms[0], kept);

    Rec wrongId;
    wrongId.id("WallFile").u8(0).u16(0);
    ibstream w(wrongId.bytes());
    try {
        rooms.Load(w);
        FAIL();
    } catch (const XStrmObj& e) {
        // A wrong id on the list itself gives BadId. A wrong type of element inside a correct list
        // gives WrongId, as the wall case below shows.
        EXPECT_EQ(e.Reason(), XStrmObj::BadId);
        EXPECT_EQ(e.why(), "StramableObject: Bad ID reading RoomFile");
    }

    // A room where a wall is expected.
    Rec notWall;
    notWall.id("WallFile").u8(0).u16(1).add(Rec().frame("Room", 2).u32(0).u16(0).u16(0).u16(0).u16(0).u16(128).u16(0).u16(0).u16(65535).u8(0));
    ibstream nw(notWall.bytes());
    try {
        walls.Load(nw);
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::WrongId);
    }
    // An abstract wall record.
    Rec abstractWall;
    abstractWall.id("WallFile").u8(0).u16(1).frame("Wall", 0);
    ibstream aw(abstractWall.bytes());
    EXPECT_THROW(walls.Load(aw), XStrmObj);
}

TEST_F(Records, HostileSoundMapCounts) {
    Rec negative;
    // As a signed 16-bit count, 0x8000 is -32768.
    negative.frame("SndMap", 0).u16(0x8000);
    ibstream n(negative.bytes());
    EXPECT_THROW(ReadObject(n, "SndMap"), XStrmObj);
    // A count larger than what follows: refused before any allocation.
    Rec big;
    // 0x7FFF is 32767 bits, which need 1024 words or 4096 bytes, but only one word follows.
    big.frame("SndMap", 0).u16(0x7FFF).u16(0).u32(1);
    ibstream b(big.bytes());
    EXPECT_THROW(ReadObject(b, "SndMap"), XStrmObj);
}

TEST_F(Records, SoundMapListsInsideSoundMapListsAreRefused) {
    // Each list holds one entry, another list: 7,000 deep, about 35 KB.
    Rec chain;
    // Each link takes 5 bytes: a 2-byte id, a version byte and a 2-byte count. If a list were
    // accepted as an entry, reading would nest as deep as the data does. The refusal must
    // therefore come at the second id, at offset 5 + 2.
    for (int i = 0; i < 7000; ++i) chain.frame("SndMaps", 0).u16(1);
    chain.frame("SndMaps", 0).u16(0);
    ibstream is(chain.bytes());
    try {
        ReadTyped<SndMaps>(is);
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.why(), "StramableObject: Wrong ID expected SndMap read SndMaps");
        EXPECT_EQ(is.Tell(), 5u + 2);  // refused on the second record's id, before its body
    }
}

TEST_F(Records, WritingRefusesValuesThatDoNotFit) {
    StdWall w;
    w.CopyFrom(nullptr, 0);
    // The field is a signed 16-bit number, so 40000 is above its limit of 32767, while -32768
    // below is the lowest value that still fits.
    w.x2 = 40000;
    EXPECT_THROW(Written(w), XStrmObj);
    w.x2 = -32768;
    EXPECT_NO_THROW(Written(w));
    // The effect count is one byte and holds at most 255. x2 is valid again by now, so the count
    // alone causes this refusal.
    for (int i = 0; i < 256; ++i) w.AddEffect(new WEFlashLight());
    EXPECT_THROW(Written(w), XStrmObj);

    Room r;
    // One above the largest signed 16-bit value.
    r.ceilingHeight = 32768;
    EXPECT_THROW(Written(r), XStrmObj);

    REFlashLight fl;
    // One above what the setting's single byte can hold.
    fl.setting = 256;
    EXPECT_THROW(Written(fl), XStrmObj);
}

}  // namespace
