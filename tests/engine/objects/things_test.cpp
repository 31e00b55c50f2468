#include <gtest/gtest.h>

#include <algorithm>

#include "engine/objects/decoration.h"
#include "engine/objects/mapdraw.h"
#include "engine/pictures/txload.h"
#include "support/thingworld.h"

using thingworld::ChainThings;

namespace {

class Things : public thingworld::World {
protected:
    bool InRoom(Room* r, Thing* t) { return r->things.Find(t) != NotFound; }
    size_t CountInRoom(Room* r, Thing* t) { return std::count(r->things.begin(), r->things.end(), t); }
};

// ---------------------------------------------------------------- records

// The bytes of a Decoration-family record: id, class version, the Thing part.
struct RecordBytes {
    obstream os;
    RecordBytes(const StreamableClass& cls, uint8_t version, uint8_t thingVersion, int16_t x, int16_t z, int16_t y) {
        os.WriteU16(static_cast<uint16_t>(cls.id));
        os.WriteU8(version);
        os.WriteU8(thingVersion);
        os.WriteS16(x);
        os.WriteS16(z);
        os.WriteS16(y);
    }
    ibstream In() { return ibstream(os.Bytes()); }
};

struct DecodeCase {
    uint8_t decoVersion, thingVersion;
    uint32_t flagsV0;  // the u32 of Thing version 0
    uint8_t role;      // the role byte of versions 1 and 2
    int16_t heading;
    uint8_t wantRole, wantAttr;
    int32_t wantHeading;
    uint8_t wantLevel;
};

TEST_F(Things, RecordDecodesPerVersion) {
    const DecodeCase cases[] = {
        // Thing version 0: one u32, role and attr from its low bytes; 0x10 is read as 1.
        {2, 0, 0x00000310, 0, 5, 1, 3, 5, 7},
        // 0x20 before version 2 is an actor.
        {2, 1, 0, 0x20, 5, 4, 9, 5, 7},
        // From version 2 the role is taken as it is.
        {2, 2, 0, 0x20, 5, 0x20, 9, 5, 7},
        {2, 2, 0, 0x10, 5, 0x10, 9, 5, 7},
        // Decoration version 0: no heading, no level; version 1: heading only.
        {0, 2, 0, 3, 0, 3, 9, 0, 0},
        {1, 2, 0, 3, 700, 3, 9, 700, 0},
        // A heading outside 0..1023 is masked.
        {2, 2, 0, 3, -1, 3, 9, 1023, 7},
        {2, 2, 0, 3, 1500, 3, 9, 1500 & 1023, 7},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "versions " << int(c.decoVersion) << "/" << int(c.thingVersion));
        RecordBytes r(Decoration::Class, c.decoVersion, c.thingVersion, -5, 7, 40);
        if (c.thingVersion == 0) {
            r.os.WriteU32(c.flagsV0);
        } else {
            r.os.WriteU8(2);  // state
            r.os.WriteU8(c.role);
            r.os.WriteU8(9);  // attr
            r.os.WriteU8(1);  // options
        }
        r.os.WriteS16(-12);       // light
        r.os.WriteU32(0x18000);   // scale
        r.os.WriteU16(spriteIndex);
        if (c.decoVersion >= 1) r.os.WriteS16(c.heading);
        if (c.decoVersion >= 2) {
            r.os.WriteU8(7);
            r.os.WriteU8(8);
        }
        ibstream in = r.In();
        auto d = ReadTyped<Decoration>(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(d->x, -5 * 65536);
        EXPECT_EQ(d->z, 7 * 65536);
        EXPECT_EQ(d->y, 40 * 65536);
        EXPECT_EQ(d->role, c.wantRole);
        EXPECT_EQ(d->attr, c.wantAttr);
        EXPECT_EQ(d->state, c.thingVersion == 0 ? 0 : 2);
        EXPECT_EQ(d->options, c.thingVersion == 0 ? 0 : 1);
        EXPECT_EQ(d->light, -12);
        EXPECT_EQ(d->scale, 0x18000);
        EXPECT_EQ(d->heading, c.wantHeading);
        EXPECT_EQ(d->level, c.wantLevel);
        EXPECT_EQ(d->option2, c.decoVersion >= 2 ? 8 : 0);
        d->Link();
        EXPECT_EQ(d->sprite, sprite);
    }
}

TEST_F(Things, RecordsRoundTripAndRefuseWhatDoesNotFit) {
    MovableDecor m;
    m.CopyFrom(nullptr, 0);
    m.sprite = sprite;
    m.x = (-300 << 16) | 0x8000;  // the fraction is not stored
    m.z = 1200 << 16;
    m.y = 64 << 16;
    m.state = 1;
    m.role = 4;
    m.attr = 2;
    m.options = 3;
    m.light = -7;
    m.scale = 0x20000;
    m.heading = 900;
    m.level = 4;
    m.option2 = 5;
    obstream os;
    os << m;
    ibstream in(os.Bytes());
    auto back = ReadTyped<MovableDecor>(in);
    EXPECT_TRUE(in.AtEnd());
    back->Link();
    EXPECT_EQ(back->x, -300 << 16);
    EXPECT_EQ(back->z, m.z);
    EXPECT_EQ(back->y, m.y);
    EXPECT_EQ(back->state, 1);
    EXPECT_EQ(back->role, 4);
    EXPECT_EQ(back->attr, 2);
    EXPECT_EQ(back->options, 3);
    EXPECT_EQ(back->light, -7);
    EXPECT_EQ(back->scale, 0x20000);
    EXPECT_EQ(back->heading, 900);
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->option2, 5);
    EXPECT_EQ(back->sprite, sprite);
    // The class's version byte is 10, the Thing part's 2.
    EXPECT_EQ(os.Bytes()[2], 10);
    EXPECT_EQ(os.Bytes()[3], 2);

    // A light beyond its s16 field is refused, not cut.
    Decoration d;
    d.CopyFrom(nullptr, 0);
    d.light = 70000;
    obstream o;
    EXPECT_THROW(o << d, XStrmObj);
}

TEST_F(Things, LinkTakesOnlySpritesAndFallsBackToTheDefault) {
    // Index 0 is the default texture (not a sprite), the last is past the list.
    const uint16_t indices[] = {0, spriteIndex, static_cast<uint16_t>(map->Pictures().Count()), 65535};
    Sprite* want[] = {DefaultSprite, sprite, DefaultSprite, DefaultSprite};
    for (int i = 0; i < 4; ++i) {
        RecordBytes r(Decoration::Class, 2, 2, 0, 0, 0);
        for (int k = 0; k < 4; ++k) r.os.WriteU8(0);
        r.os.WriteS16(0);
        r.os.WriteU32(0x10000);
        r.os.WriteU16(indices[i]);
        r.os.WriteS16(0);
        r.os.WriteU16(0);
        ibstream in = r.In();
        auto d = ReadTyped<Decoration>(in);
        d->Link();
        EXPECT_EQ(d->sprite, want[i]) << "index " << indices[i];
    }
}

TEST_F(Things, ThingFileLoadsSavesAndRefusesForeignRecords) {
    ThingFile& things = map->SubMapAt(0).things;
    AddThing(10, 20);
    AddThing<MovableDecor>(-30, 40);
    obstream os;
    things.Save(os);

    ThingFile loaded;
    ibstream in(os.Bytes());
    loaded.Load(in);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_STREQ(loaded[0]->ClassName(), "Decoration");
    EXPECT_STREQ(loaded[1]->ClassName(), "MovableDecor");
    EXPECT_EQ(loaded[1]->x, -30 << 16);

    // Another list's id: reason 2; the list keeps its things.
    obstream bad;
    bad.WriteU16(static_cast<uint16_t>(RoomFile::Class.id));
    bad.WriteU8(0);
    bad.WriteU16(0);
    ibstream badIn(bad.Bytes());
    try {
        loaded.Load(badIn);
        FAIL() << "loaded a room list";
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::BadId);
    }
    EXPECT_EQ(loaded.Count(), 2u);

    // An element that is not a thing: reason 0.
    obstream notThing;
    WriteFrame(notThing, ThingFile::Class);
    notThing.WriteU16(1);
    Room room;
    room.CopyFrom(nullptr, 0);
    notThing << room;
    ibstream ntIn(notThing.Bytes());
    try {
        loaded.Load(ntIn);
        FAIL() << "loaded a room as a thing";
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::WrongId);
    }
    EXPECT_EQ(loaded.Count(), 2u);

    // Cut short: an error, the list as it was.
    std::vector<uint8_t> cut(os.Bytes().begin(), os.Bytes().end() - 3);
    ibstream cutIn(cut);
    EXPECT_THROW(loaded.Load(cutIn), XStrmObj);
    EXPECT_EQ(loaded.Count(), 2u);
}

// ---------------------------------------------------------------- heights

TEST_F(Things, FitHeightKeepsTheSpriteBetweenFloorAndCeiling) {
    struct Case {
        int32_t floor, ceiling, spriteHeight, y, want;
    } cases[] = {
        {0, 40, 60, 100, 10},    // lower than the sprite: hangs 30 below the ceiling
        {0, 40, 60, -50, 10},
        {0, 256, 60, 0, 30},     // raised onto the floor
        {0, 256, 60, 300, 226},  // lowered under the ceiling
        {0, 256, 60, 100, 100},  // fits: unchanged
        {0, 256, 61, 0, 31},     // half rounds up
        {-100, 50, 20, -200, -90},
    };
    for (const Case& c : cases) {
        Decoration d;
        Sprite s(4, c.spriteHeight);
        Room r;
        r.floorHeight = c.floor;
        r.ceilingHeight = c.ceiling;
        d.sprite = &s;
        d.room = &r;
        d.y = c.y << 16;
        d.FitHeight();
        EXPECT_EQ(d.y, c.want << 16) << c.floor << ".." << c.ceiling << " sprite " << c.spriteHeight << " y " << c.y;
        d.room = nullptr;
    }
    // Without a room or a sprite nothing changes.
    Decoration d;
    d.y = -5 << 16;
    d.sprite = sprite;
    d.FitHeight();
    EXPECT_EQ(d.y, -5 << 16);
}

// ---------------------------------------------------------------- game

TEST_F(Things, ChainsStayWholeThroughStartHitsAndEnd) {
    Decoration* a = AddThing(10, 10);
    Decoration* b = AddThing(20, 20);
    Decoration* c = AddThing(30, 30);
    MovableDecor* m = AddThing<MovableDecor>(-100, 10);
    Decoration* outside = AddThing(5000, 0);
    int explosions = 0;
    static int* counter;
    counter = &explosions;
    ThingExplosion = [](MovableDecor&, int kind) {
        EXPECT_EQ(kind, 3);
        ++*counter;
    };

    map->StartGame();
    EXPECT_EQ(ChainThings(Cells()).size(), 4u);
    // a, b and c share cell (4, 4); the last one linked heads it.
    EXPECT_EQ(Cells().GetThings(4, 4), c);
    EXPECT_TRUE(InRoom(right, a) && InRoom(right, b) && InRoom(right, c) && InRoom(left, m));
    EXPECT_EQ(a->room, right);
    EXPECT_EQ(m->room, left);
    EXPECT_EQ(outside->room, nullptr);
    EXPECT_FALSE(outside->InBlockMap());

    // Hit and Sound together is not a hit for a decoration...
    GameObj::SendMessage(b, Hit | Sound, 10, 0);
    EXPECT_TRUE(InRoom(right, b));
    EXPECT_TRUE(b->InBlockMap());
    // ...but is one for a movable decoration, which also explodes.
    GameObj::SendMessage(m, Hit | Sound, 10, 0);
    EXPECT_FALSE(InRoom(left, m));
    EXPECT_FALSE(m->InBlockMap());
    EXPECT_EQ(explosions, 1);
    // The middle of a chain leaves it; the others stay linked both ways.
    GameObj::SendMessage(b, Hit, 10, 0);
    EXPECT_FALSE(InRoom(right, b));
    EXPECT_EQ(b->room, nullptr);
    std::vector<Decoration*> linked = ChainThings(Cells());
    EXPECT_EQ(linked, (std::vector<Decoration*>{c, a}));

    map->StopGame();
    EXPECT_TRUE(ChainThings(Cells()).empty());
    EXPECT_EQ(right->things.Count(), 0u);
    EXPECT_EQ(left->things.Count(), 0u);

    // A thing that was hit is back in the next game.
    map->StartGame();
    EXPECT_EQ(ChainThings(Cells()).size(), 4u);
    EXPECT_TRUE(InRoom(right, b));
    EXPECT_TRUE(InRoom(left, m));
    map->StopGame();
    ThingExplosion = nullptr;
}

TEST_F(Things, StartingAgainWithoutAnEndLinksEveryThingOnce) {
    Decoration* a = AddThing(10, 10);
    Decoration* b = AddThing(20, 20);
    map->StartGame();
    map->StartGame();  // the chains and rooms were emptied under the things
    EXPECT_EQ(ChainThings(Cells()), (std::vector<Decoration*>{b, a}));
    EXPECT_EQ(CountInRoom(right, a), 1u);
    EXPECT_EQ(CountInRoom(right, b), 1u);
    map->StopGame();
    EXPECT_TRUE(ChainThings(Cells()).empty());
}

TEST_F(Things, LinkingTwiceLinksOnceAndUnlinkingNothingDoesNothing) {
    Decoration* a = AddThing(10, 10);
    Decoration* b = AddThing(12, 10);
    a->LinkToRoom(right);
    a->LinkToRoom(right);
    EXPECT_EQ(CountInRoom(right, a), 1u);
    a->LinkToBlockMap();
    b->LinkToBlockMap();
    a->LinkToBlockMap();
    EXPECT_EQ(ChainThings(Cells()), (std::vector<Decoration*>{b, a}));
    // Into another room: out of the first.
    a->LinkToRoom(left);
    EXPECT_EQ(CountInRoom(right, a), 0u);
    EXPECT_EQ(CountInRoom(left, a), 1u);
    a->ChangeRoom(nullptr);
    EXPECT_EQ(a->room, nullptr);
    EXPECT_EQ(left->things.Count(), 0u);
    // In no room and no cell: nothing happens.
    Decoration* c = AddThing(0, 0);
    c->UnlinkFromRoom();
    c->UnlinkFromBlockMap();
    EXPECT_EQ(ChainThings(Cells()), (std::vector<Decoration*>{b, a}));
    // Outside the grid nothing is linked.
    c->LinkToBlockMapAt(-2000 << 16, 0);
    EXPECT_FALSE(c->InBlockMap());
}

TEST_F(Things, UpdateBlockMapFollowsTheThingToItsNewCell) {
    Decoration* a = AddThing(10, 10);
    Decoration* b = AddThing(20, 10);
    map->StartGame();
    EXPECT_EQ(a->cellX, 4);
    a->Move(300, 0, 4);
    a->UpdateBlockMap();
    EXPECT_EQ(a->cellX, 5);
    EXPECT_EQ(Cells().GetThings(4, 4), b);
    EXPECT_EQ(Cells().GetThings(5, 4), a);
    EXPECT_EQ(b->prevInCell, nullptr);
    EXPECT_EQ(b->nextInCell, nullptr);
    // Cells of points below the origin truncate toward zero.
    a->Place((-1024 - 100) * 65536, -1024 * 65536, 0, 0);
    a->LinkToBlockMap();
    EXPECT_EQ(a->cellX, 0);
    map->StopGame();
}

TEST_F(Things, ThingsLinkIntoTheirOwnSubMapsBlockMap) {
    Room* r = nullptr;
    Decoration* d = AddSecondSubMap(r);
    SubMap& other = map->SubMapAt(1);
    map->StartGame();
    EXPECT_EQ(d->subMap, 1);
    EXPECT_EQ(other.blockMap.GetThings(1, 0), d);
    // Unlinking with sub-map 0 current still leaves sub-map 1's chain.
    map->SelectSubMap(0);
    d->UnlinkFromBlockMap();
    EXPECT_EQ(other.blockMap.GetThings(1, 0), nullptr);
    map->StopGame();
}

TEST_F(Things, MovableThingsGoBackToTheirStart) {
    MovableDecor* m = AddThing<MovableDecor>(-100, 10, 0);
    m->heading = 100;
    m->pitch = 50;
    map->StartGame();
    const int32_t fittedY = m->y;
    EXPECT_EQ(fittedY, 30 << 16);  // sprite 60 high on a floor at 0
    EXPECT_EQ(m->pitch, 0);
    m->Move(50, 60, 0);
    m->heading = 512;
    GameObj::SendMessage(m, Hit, 100, 0);  // destroyed
    map->StopGame();
    EXPECT_EQ(m->x, -100 << 16);
    EXPECT_EQ(m->z, 10 << 16);
    EXPECT_EQ(m->y, fittedY);
    EXPECT_EQ(m->heading, 100);
    map->StartGame();
    EXPECT_TRUE(InRoom(left, m));
    map->StopGame();

    // One added during the game ends it where it is.
    map->StartGame();
    MovableDecor* late = AddThing<MovableDecor>(50, 50);
    late->Place(60 << 16, 70 << 16, 80 << 16, 0);
    map->StopGame();
    EXPECT_EQ(late->x, 60 << 16);
    EXPECT_EQ(late->z, 70 << 16);
}

TEST_F(Things, DeletingOrRemovingAThingTakesItOutOfRoomAndChain) {
    Decoration* a = AddThing(10, 10);
    Decoration* b = AddThing(20, 10);
    Decoration* c = AddThing(30, 10);
    map->StartGame();
    ThingFile& things = map->SubMapAt(0).things;
    things.Detach(b, myShouldDelete::Delete);
    EXPECT_EQ(ChainThings(Cells()), (std::vector<Decoration*>{c, a}));
    EXPECT_EQ(right->things.Count(), 2u);
    EXPECT_EQ(right->things.Find(b), NotFound);

    c->RemoveFromMap();
    EXPECT_EQ(things.Find(c), NotFound);
    EXPECT_EQ(ChainThings(Cells()), (std::vector<Decoration*>{a}));
    EXPECT_EQ(c->room, nullptr);
    delete c;
    map->StopGame();

    // A room deleted during a game leaves its things in no room.
    map->StartGame();
    ASSERT_EQ(a->room, right);
    RoomFile& rooms = map->SubMapAt(0).rooms;
    rooms.Detach(right, myShouldDelete::Delete);
    EXPECT_EQ(a->room, nullptr);

    // Clearing the sub-map during a game leaves no thing behind in a room.
    map->SubMapAt(0).Clear();
    SUCCEED();
}

// ---------------------------------------------------------------- editing

TEST_F(Things, MoveCopyAndUses) {
    Decoration d;
    d.CopyFrom(nullptr, 0);
    EXPECT_EQ(d.sprite, DefaultSprite);
    d.x = 5 << 16;
    d.z = 5 << 16;
    d.Move(1, -1, 4);
    EXPECT_EQ(d.x, (5 << 16) + 0x10000);
    EXPECT_EQ(d.z, (5 << 16) - 0x10000);
    d.Move(-7, 8, 0);
    EXPECT_EQ(d.x, -7 << 16);
    EXPECT_EQ(d.z, 8 << 16);
    // Moves stop at the edge of what the file stores instead of wrapping.
    d.Move(32000, -32000, 0);
    d.Move(1000, -1000, 4);
    EXPECT_EQ(d.x >> 16, 32767);
    EXPECT_EQ(d.z >> 16, -32768);
    d.Move(-40000, 40000, 0);
    EXPECT_EQ(d.x >> 16, -32768);
    EXPECT_EQ(d.z >> 16, 32767);
    obstream edge;
    EXPECT_NO_THROW(edge << d);

    MovableDecor src;
    src.x = 1 << 16;
    src.z = 2 << 16;
    src.y = 3 << 16;
    src.role = 4;
    src.light = 9;
    src.sprite = sprite;
    src.scale = 0x30000;
    src.heading = 300;
    src.pitch = 20;
    struct Case {
        int part;
        bool geometry, appearance;
    } cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {4, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        MovableDecor m;
        m.CopyFrom(nullptr, 0);
        m.CopyFrom(&src, c.part);
        EXPECT_EQ(m.x == src.x && m.z == src.z, c.geometry) << c.part;
        EXPECT_EQ(m.y == src.y && m.role == 4 && m.light == 9, c.appearance) << c.part;
        EXPECT_EQ(m.sprite == sprite && m.scale == 0x30000, c.appearance) << c.part;
        EXPECT_EQ(m.heading == 300 && m.pitch == 20, c.appearance) << c.part;
    }
    // A Decoration source gives a movable one no heading.
    Decoration plain;
    plain.heading = 77;
    MovableDecor m;
    m.CopyFrom(&plain, 3);
    EXPECT_EQ(m.heading, 0);
    std::unique_ptr<GameObj> clone(src.Clone(0x22));
    auto* mc = dynamic_cast<MovableDecor*>(clone.get());
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->sprite, sprite);

    // Only sprites count as used, through the thing's sprite.
    EXPECT_TRUE(src.Uses(sprite));
    EXPECT_FALSE(src.Uses(map->Pictures().At(0)));
    Sprite other(2, 2);
    EXPECT_FALSE(src.Uses(&other));
    Decoration none;
    EXPECT_FALSE(none.Uses(sprite));
    EXPECT_EQ(none.GetKind(), 0);
    EXPECT_EQ(src.GetKind(), -1);
}

TEST_F(Things, DrawInMapShowsCrossesAndActorsWithHeadings) {
    using Op = RecordingMapDraw::Op;
    using K = RecordingMapDraw::Kind;
    Decoration d;
    d.x = 100 << 16;
    d.z = 200 << 16;
    RecordingMapDraw dc(0);
    d.DrawInMap(dc, 1);
    ASSERT_EQ(dc.Ops().size(), 2u);
    EXPECT_EQ(dc.Ops()[0].kind, K::Line);
    EXPECT_EQ(dc.Ops()[0].x1, 83);
    EXPECT_EQ(dc.Ops()[0].z2, 217);
    EXPECT_EQ(dc.Ops()[1].z1, 217);

    // At zoom -5 the box would be a pixel: 25 units instead of 17.
    dc.Clear();
    dc.SetZoom(-5);
    d.DrawInMap(dc, 0);
    EXPECT_EQ(dc.Ops()[0].x1, 75);

    struct Case {
        int32_t heading;
        int dx, dz;
    } cases[] = {{0, 30, 0}, {128, 30, 30}, {256, 0, 30}, {512, -30, 0}, {896, 30, -30}, {1023 + 1024, 30, -30}};
    d.role = Thing::Actor;
    for (const Case& c : cases) {
        dc.Clear();
        dc.SetZoom(0);
        d.heading = c.heading;
        d.DrawInMap(dc, 1);
        ASSERT_EQ(dc.Ops().size(), 2u);
        EXPECT_EQ(dc.Ops()[0].kind, K::Rectangle);
        const Op& l = dc.Ops()[1];
        EXPECT_EQ(l.x2 - l.x1, c.dx) << c.heading;
        EXPECT_EQ(l.z2 - l.z1, c.dz) << c.heading;
    }
    dc.Clear();
    d.DrawInMap(dc, 0);
    EXPECT_EQ(dc.Ops().size(), 1u);
}

TEST_F(Things, AbstractThingTableThrowsAndRegistryKnowsTheClasses) {
    Decoration d(Thing::AbstractBehaviour);
    try {
        d.BuildTable(nullptr);
        FAIL();
    } catch (const xmsg& e) {
        EXPECT_STREQ(e.why().c_str(), "Call of abstract Thing::BuildTable");
    }
    struct Reg {
        const char* name;
        uint8_t version;
        bool factory;
    } regs[] = {{"Thing", 2, false}, {"Decoration", 2, true}, {"MovableDecor", 10, true}, {"ThingFile", 0, false}};
    for (const Reg& r : regs) {
        const StreamableClass* c = ClassRegistry::FindByName(r.name);
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_EQ(c->version, r.version) << r.name;
        EXPECT_EQ(c->factory != nullptr, r.factory) << r.name;
    }
}

}  // namespace
