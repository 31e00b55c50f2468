// Wall geometry, preparation, copies, links with hostile indices and the
// map-view drawing.
#include "objworld.h"

#include "engine/objects/mapdraw.h"
#include "engine/objects/walleffect.h"

namespace {

using Walls = ObjWorld;

// SetPoints puts the end with the lower x first, or the lower z when both x values match. Front
// and back swap together with the ends, so each room stays on its own side of the wall. Angles
// count 1024 to the full turn: straight along z gives 256, and a falling slope wraps to 896 rather
// than going to -128.
TEST_F(Walls, NormalizeOrdersEndsKeepsSidesAndSetsTheAngle) {
    Room *f = AddRoom(), *b = AddRoom();
    StdWall w;
    w.front = f;
    w.back = b;
    w.SetPoints(10, 0, 0, 0);
    EXPECT_EQ((std::array{w.x1, w.z1, w.x2, w.z2}), (std::array{0, 0, 10, 0}));
    EXPECT_EQ(w.front, b);
    EXPECT_EQ(w.back, f);
    EXPECT_EQ(w.angle, 0);
    w.SetPoints(0, 10, 0, 0);
    EXPECT_EQ((std::array{w.x1, w.z1, w.x2, w.z2}), (std::array{0, 0, 0, 10}));
    EXPECT_EQ(w.angle, 256);
    w.SetPoints(0, 0, 10, 10);
    EXPECT_EQ(w.angle, 128);
    w.SetPoints(0, 0, 10, -10);
    EXPECT_EQ(w.angle, 1024 - 128);
    // The slope is about 0.57 degrees, which is 1.63 of the 1024 units; the fraction is dropped.
    w.SetPoints(0, 0, 100, 1);
    EXPECT_EQ(w.angle, 1);  // toward zero
    EXPECT_EQ(w.WhichEnd(100, 1), 2);
    EXPECT_EQ(w.WhichEnd(5, 5), 0);
}

TEST_F(Walls, AbstractWallRefuses) {
    // Link and Clone are overridden just to make the class instantiable. GetRoom and the behaviour
    // table stay those of Wall.
    class Bare : public Wall {
    public:
        void Link() override {}
        GameObj* Clone(uint32_t) const override { return nullptr; }
    } bare;
    EXPECT_THROW(bare.GetRoom(Wall::FrontSide), xmsg);
    EXPECT_THROW(Wall::Behaviour.BuildTable(&bare, nullptr), xmsg);
    EXPECT_EQ(Wall::Behaviour.HandleMessage(&bare, Open, 0, 0), 0);
}

TEST_F(Walls, PrepareDecidesTheMiddle) {
    Texture* def = pictures.At(0);
    FakePicture* pic = AddPicture();
    Room *a = AddRoom(), *b = AddRoom();
    a->floorTexture = nullptr;
    struct Case {
        Room *front, *back;
        Texture* middle;
        bool drawn;
    };
    // Between two rooms the default picture means an open middle, while another picture gets
    // drawn. With a room on one side even the default is drawn. A null middle is replaced but
    // still counts as not drawn in these cases.
    const Case cases[] = {
        {a, b, def, false}, {a, b, pic, true}, {a, nullptr, def, true}, {a, b, nullptr, false}, {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        StdWall w;
        w.front = c.front;
        w.back = c.back;
        w.middle = c.middle;
        // Starts as the opposite of the expected result, so a Prepare that left the flag alone
        // would fail in each case.
        w.flags = c.drawn ? 0u : uint32_t(Wall::DrawMiddle);
        w.Prepare();
        EXPECT_EQ((w.flags & Wall::DrawMiddle) != 0, c.drawn);
        EXPECT_NE(w.middle, nullptr);
        EXPECT_EQ(w.upper, def);
    }
    // Prepare also reaches into the adjoining rooms: the floor set to null above now has the
    // default picture.
    EXPECT_EQ(a->floorTexture, def);
}

TEST_F(Walls, CopyFromByPart) {
    FakePicture* pic = AddPicture();
    Room* r = AddRoom();
    StdWall src;
    src.SetPoints(1, 2, 30, 4);
    src.light = 9;
    src.flags = 0x20;
    src.offsetX = 5;
    src.middle = src.upper = src.lower = pic;
    src.front = r;
    std::unique_ptr<StdWall> c0(static_cast<StdWall*>(src.Clone(0)));
    EXPECT_EQ(c0->x2, 0);
    EXPECT_EQ(c0->middle, pictures.At(0));
    // In the low digit, 1 brings the end points and 2 brings light, offsets and pictures. What is
    // not asked for keeps the value of a fresh wall.
    std::unique_ptr<StdWall> c1(static_cast<StdWall*>(src.Clone(0x21)));
    EXPECT_EQ(c1->x2, 30);
    EXPECT_EQ(c1->light, 0);
    EXPECT_EQ(c1->middle, pictures.At(0));
    std::unique_ptr<StdWall> c2(static_cast<StdWall*>(src.Clone(0x22)));
    EXPECT_EQ(c2->light, 9);
    EXPECT_EQ(c2->middle, pic);
    EXPECT_EQ(c2->offsetX, 5);
    // Flags and rooms are not part of 0x22; they arrive with 0x23 below.
    EXPECT_EQ(c2->flags, 0u);
    EXPECT_EQ(c2->front, nullptr);
    std::unique_ptr<StdWall> c3(static_cast<StdWall*>(src.Clone(0x23)));
    EXPECT_EQ(c3->flags, 0x20u);
    EXPECT_EQ(c3->front, r);

    StdWall m;
    m.SetPoints(0, 0, 10, 0);
    // The 2 selects the second end, so 10,0 becomes 15,5 and the first end stays; the 1 further
    // down selects the first end.
    m.Move(5, 5, 4 | 2);
    EXPECT_EQ((std::array{m.x1, m.z1, m.x2, m.z2}), (std::array{0, 0, 15, 5}));
    m.Move(-1, -2, 1);
    EXPECT_EQ((std::array{m.x1, m.z1}), (std::array{-1, -2}));
}

TEST_F(Walls, LinkWithHostileIndices) {
    AddRoom();
    FakePicture* pic = AddPicture();
    Rec rec;
    rec.frame("StdWall", 1).u8(0).u16(0).u16(0).u16(10).u16(0).u16(0);
    rec.u32(Wall::PortalMiddle | 0x700).u16(0).u16(0).u16(0);
    // Of the three picture indices just the third is real, and neither room index exists, since
    // the map holds one room. Bad pictures must become the default and bad rooms null.
    rec.u16(65535).u16(4000).u16(IndexOfPicture(pic)).u16(1).u16(65534);
    // The single effect carries a bad picture index as well, so Link has to pass through the
    // effect chain to repair it.
    rec.u8(1).frame("WESwitch", 2).u8(0).u16(9999);
    ibstream is(rec.bytes());
    std::unique_ptr<StdWall> w(ReadTyped<StdWall>(is).release());
    w->Link();
    EXPECT_EQ(w->middle, pictures.At(0));
    EXPECT_EQ(w->lower, pictures.At(0));
    EXPECT_EQ(w->upper, pic);
    EXPECT_EQ(w->front, nullptr);
    EXPECT_EQ(w->back, nullptr);
    EXPECT_EQ(static_cast<WESwitch*>(w->effects)->texture, pictures.At(0));
    EXPECT_EQ(w->flags & Wall::PortalParts, 0u);  // sub-map 7 does not exist

    // Linking again changes nothing.
    w->upper = pictures.At(0);
    // Resolving the saved index a second time would put pic back into upper.
    w->Link();
    EXPECT_EQ(w->upper, pictures.At(0));
}

TEST_F(Walls, DrawInMapViews) {
    Room* low = AddRoom(0, 100);
    Room* high = AddRoom(20, 80);
    StdWall w;
    w.SetPoints(0, 0, 64, 0);
    RecordingMapDraw dc(-2);
    w.DrawInMap(dc, 0);
    EXPECT_EQ(dc.Text(), "line 0,0 64,0 rgb(0,0,0)\n");

    dc.Clear();
    // View 1 adds a handle at each end, reaching from 4 before the point to 8 past it. At zoom -5
    // the handles are left out and one line remains.
    w.DrawInMap(dc, 1);
    EXPECT_EQ(dc.Text(), "line 0,0 64,0 rgb(0,0,0)\nrect -4,-4 8,8 rgb(0,0,0)\nrect 60,-4 72,8 rgb(0,0,0)\n");
    dc.Clear();
    dc.SetZoom(-5);
    w.DrawInMap(dc, 1);
    EXPECT_EQ(dc.Ops().size(), 1u);

    dc.SetZoom(1);
    dc.Clear();
    w.front = low;
    // The tick marking the room's side starts at the middle of the wall, 64 / 2 = 32. For a room
    // at the back, view 2 points it the other way.
    w.DrawInMap(dc, 2);
    EXPECT_EQ(dc.Text(), "line 0,0 64,0 rgb(0,0,0)\nline 32,0 32,2 rgb(0,0,0)\n");
    dc.Clear();
    w.front = nullptr;
    w.back = low;
    w.DrawInMap(dc, 5 | 0x10);
    EXPECT_EQ(dc.Text(), "line 0,0 64,0 rgb(0,0,0)\nline 32,0 32,2 rgb(0,0,0)\n");
    dc.Clear();
    w.DrawInMap(dc, 2);
    EXPECT_EQ(dc.Text(), "line 0,0 64,0 rgb(0,0,0)\nline 32,0 32,-2 rgb(0,0,0)\n");

    // Coloured by rooms, the pen put back after.
    for (auto [f, b, colour] : {std::tuple{(Room*)nullptr, (Room*)nullptr, MapRed}, std::tuple{low, (Room*)nullptr, MapBlack},
                                std::tuple{low, high, MapBlue}}) {
        dc.Clear();
        // Green is none of the colours expected from the drawing, so a pen that was not put back
        // would show.
        dc.SetPen({MapGreen, 1});
        w.front = f;
        w.back = b;
        w.DrawInMap(dc, 3);
        ASSERT_EQ(dc.Ops().size(), 1u);
        EXPECT_EQ(dc.Ops()[0].pen.colour, colour);
        EXPECT_EQ(dc.Pen().colour, MapGreen);
    }

    // Side view: two faces from floor to floor and ceiling to ceiling.
    dc.Clear();
    // The loop above leaves the pen green, but three edges of each face below are expected in
    // black.
    dc.SetPen({});
    w.SetPoints(0, 16, 64, 16);  // shifted by 16 * 9 >> 4 = 9
    w.front = low;
    w.back = high;
    // Heights are added to z: the floors 0 and 20 give 16 and 36, the ceilings 100 and 80 give 116
    // and 96. The shift of 9 moves x from 0 and 64 to 9 and 73.
    w.DrawInMap(dc, 4);
    EXPECT_EQ(dc.Text(),
              "line 9,16 73,16 rgb(0,0,255)\nline 73,16 73,36 rgb(0,0,0)\nline 73,36 9,36 rgb(0,0,0)\nline 9,36 9,16 rgb(0,0,0)\n"
              "line 9,116 73,116 rgb(0,0,255)\nline 73,116 73,96 rgb(0,0,0)\nline 73,96 9,96 rgb(0,0,0)\nline 9,96 9,116 rgb(0,0,0)\n");
}

TEST_F(Walls, ListOperations) {
    Room* r = AddRoom();
    StdWall* a = AddWall(r, nullptr);
    AddWall(nullptr, r);
    FakePicture* pic = AddPicture();
    EXPECT_FALSE(walls.Uses(pic));
    a->lower = pic;
    EXPECT_TRUE(walls.Uses(pic));

    obstream os;
    walls.Save(os);
    WallFile copy;
    ibstream is(os.Bytes());
    copy.Load(is);
    EXPECT_TRUE(is.AtEnd());
    ASSERT_EQ(copy.Count(), 2u);
    // The file holds indices, so the loaded walls get their pointers here. They resolve against
    // the same rooms and pictures as the originals, which is why the pointers can be compared.
    copy.LinkAll();
    EXPECT_EQ(static_cast<StdWall*>(copy[0])->lower, pic);
    EXPECT_EQ(static_cast<StdWall*>(copy[1])->back, r);

    StdWall* extra = new StdWall();
    extra->AddToMap();
    EXPECT_EQ(walls.Count(), 3u);
    // Taking a wall off the map does not delete it; the caller has to.
    extra->RemoveFromMap();
    EXPECT_EQ(walls.Count(), 2u);
    delete extra;
}

}  // namespace
