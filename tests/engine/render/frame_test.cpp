// Whole frames of a small hand-built map: a closed room leaves no pixel
// undrawn from any direction at any detail level, and the eye's sub-map is
// selected again however a frame ends.
#include <memory>
#include <vector>

#include "engine/combat/missilelock.h"
#include "engine/game/gamestate.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/aianim.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/render/drawtable.h"
#include "engine/render/framerenderer.h"
#include "alloccount.h"
#include "fixture.h"
#include "foundation/except.h"

namespace {

// Draws frames of square rooms built in code and reads the result back from the frame buffer, the
// renderer's view count, the pick and the missile lock. SetUp makes an empty map; a test then adds
// rooms with SquareRoom, sets the view window and camera, and draws. Wall pictures have base
// colours at least 10 apart and shading adds the depth level to them, so a single pixel tells both
// which wall was drawn and how far away it was. Tests that look for gaps fill the buffer with
// Sentinel first. Things and players local to a test must be detached before it returns, because
// the map outlives them until TearDown.
class FrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        InstallRenderer();
        ResetGameState();
        map = std::make_unique<GameMap>();
        map->SelectSubMap(0);
    }
    void TearDown() override {
        // Members are destroyed in reverse order of declaration, which would leave the map until
        // after the pictures its walls point to. Resetting it here destroys it while they still
        // exist.
        map.reset();
        ResetGameState();
        RenderTest::TearDown();
    }

    // A square room 0..size on both axes, floor 0, ceiling 128, in sub-map
    // s, with its four walls chained in a BSP tree.
    Room* SquareRoom(int32_t s, int32_t size, Poly* pics = nullptr, uint32_t topWallFlags = 0) {
        // Picture i goes on wall i, in the order bottom, left, top, right, so pics[2] is the wall
        // at z = size.
        if (!pics) pics = wallPics;
        // Must come before anything is added: the room, the walls and CurrentBSPTree below all go
        // by the selected sub-map.
        map->SelectSubMap(s);
        Room* r = new Room();
        r->floorHeight = 0;
        r->ceilingHeight = 128;
        r->floorTexture = &floorPic;
        r->ceilingTexture = &ceilingPic;
        r->AddToMap();
        const int32_t pts[4][4] = {{0, 0, size, 0}, {0, 0, 0, size}, {0, size, size, size}, {size, 0, size, size}};
        // Each wall runs towards greater x or z, and its front is on the left of that direction.
        // The room is therefore in front of the bottom and right walls and behind the left and top
        // ones.
        const bool roomInFront[4] = {true, false, false, true};
        BSPNode* prev = nullptr;
        bool prevFront = false;
        for (int i = 0; i < 4; ++i) {
            auto* w = new StdWall();
            w->SetPoints(pts[i][0], pts[i][1], pts[i][2], pts[i][3]);
            w->SetRoom(roomInFront[i] ? Wall::FrontSide : Wall::BackSide, r);
            w->middle = w->upper = w->lower = &pics[i];
            w->flags |= Wall::DrawMiddle;
            // Only the wall at z = size takes the extra flags; it is the one a camera at angle 256
            // faces.
            if (i == 2) w->flags |= topWallFlags;
            w->AddToMap();
            auto* n = new BSPNode();
            n->SetFromWall(w);
            // Both sides get the whole square as their box, so the boxes are no tight fit to what
            // lies behind a wall.
            n->frontBox = n->backBox = Rect{0, size, size, 0};
            CurrentBSPTree->Add(n);
            // The next wall hangs on the side of the previous one where the room lies, since the
            // remaining walls are on that side too: left in front of bottom, top behind left,
            // right behind top.
            if (prev)
                (prevFront ? prev->front : prev->back) = n;
            else
                CurrentBSPTree->root = n;
            prev = n;
            prevFront = roomInFront[i];
        }
        map->SelectSubMap(-1);
        return r;
    }

    std::unique_ptr<GameMap> map;
    Poly floorPic{50}, ceilingPic{60};
    Poly wallPics[4] = {Poly(10), Poly(20), Poly(30), Poly(40)};
    Poly otherPics[4] = {Poly(110), Poly(120), Poly(130), Poly(140)};
};

// Counts Sentinel pixels inside the window, edges included. It means something only if the buffer
// was filled with Sentinel before the frame and no picture shades to that value.
size_t Undrawn(const ViewRect& v) {
    size_t n = 0;
    for (int32_t r = v.bottom; r <= v.top; ++r)
        for (int32_t x = v.left; x <= v.right; ++x)
            if (FrameBuffer[size_t(r) * FrameWidth + size_t(x)] == Sentinel) ++n;
    return n;
}

TEST_F(FrameTest, AClosedRoomLeavesNoPixelUndrawn) {
    SquareRoom(0, 256);
    for (int32_t view : {0, 2, 4}) {
        ViewWindow = ViewWindows[view];
        for (int32_t detail = 0; detail < 4; ++detail) {
            Detail = detail;
            // Steps of 37 give 28 directions, 0 to 999, and none but the first lies along an axis.
            // With three views, four detail levels and three pitches that makes 1008 frames.
            for (int32_t angle = 0; angle < 1024; angle += 37) {
                for (int32_t pitch : {0, 40, -40}) {
                    SetCamera(TheCamera, (100 << 16) + 0x1234, (60 << 16) + 0x8000, 40 << 16, angle, pitch);
                    // Refilled for each frame, or pixels left from the previous one would hide a
                    // gap.
                    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
                    TheFrameRenderer.Draw();
                    ASSERT_EQ(Undrawn(ViewWindow), 0u)
                        << "view " << view << " detail " << detail << " angle " << angle << " pitch " << pitch;
                }
            }
        }
    }
}

TEST_F(FrameTest, WallsShowTheirPicturesAndThePickFindsThem) {
    SquareRoom(0, 256);
    Detail = 0;
    ViewWindow = ViewWindows[0];
    // From z = 20 the top wall is 256 - 20 = 236 units deep, which is the depth in the centre
    // pixel's expected shade.
    SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);  // facing the top wall (+z)
    DrawObj out;
    TheFrameRenderer.DrawAndPick(out, 160, 120, 1);
    ASSERT_NE(out.object, nullptr);
    const auto* w = static_cast<const StdWall*>(out.object);
    // Only the top wall has both ends at z = 256; the others have at least one end at 0.
    EXPECT_EQ(w->z1, 256);
    EXPECT_EQ(w->z2, 256);
    // Centre column: ceiling above, wall between, floor below.
    EXPECT_EQ(At(160, 120), 30 + (236 << 16 >> DepthShift));
    EXPECT_GE(At(160, 239), 60);  // the ceiling, shaded by its depth
    EXPECT_LT(At(160, 239), 60 + int(TestShadeRows));
    EXPECT_GE(At(160, 0), 50);  // the floor
    EXPECT_LT(At(160, 0), 50 + int(TestShadeRows));
}

TEST_F(FrameTest, AnEmptyTreeAbortsTheGameAndLeavesTheEyesSubMapSelected) {
    map->AddSubMap();
    // Only sub-map 1 gets a room, so the tree of sub-map 0, where the eye is, stays empty.
    SquareRoom(1, 256);
    map->SetCurrentIndex(0);
    // Selects the wrong sub-map on purpose, so the checks below fail unless drawing selects the
    // eye's own again.
    map->SelectSubMap(1);
    SetCamera(TheCamera, 100 << 16, 100 << 16, 40 << 16, 0, 0);
    EXPECT_THROW(TheFrameRenderer.Draw(), xmsg);
    EXPECT_EQ(GameAbort, 1);
    EXPECT_EQ(map->CurrentSubMap(), &map->SubMapAt(0));
    EXPECT_EQ(CurrentDrawTable, &DrawTables[0]);
}

TEST_F(FrameTest, APortalWallShowsTheOtherSubMap) {
    map->AddSubMap();
    // The bits from 8 up name the sub-map the portal shows, here 1.
    SquareRoom(0, 256, wallPics, Wall::PortalMiddle | (1u << 8));
    // Same size and place as the first room, so depths agree and only the base colour, 130 against
    // 30, tells which sub-map a pixel came from.
    SquareRoom(1, 256, otherPics);
    ViewWindow = ViewWindows[0];
    Detail = 0;
    SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);  // facing the portal wall
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    TheFrameRenderer.Draw();
    EXPECT_EQ(Undrawn(ViewWindow), 0u);
    EXPECT_EQ(TheFrameRenderer.count, 1);
    EXPECT_EQ(TheFrameRenderer.ViewOf(1), 0);
    // The portal view's copy of the wall, at the same place, is what shows.
    EXPECT_EQ(At(160, 120), 130 + (236 << 16 >> DepthShift));
    EXPECT_EQ(map->CurrentSubMap(), &map->SubMapAt(0));
}

TEST_F(FrameTest, PortalsThatSeeEachOtherEndAndNamesBeyondTheMapShowThePicture) {
    map->AddSubMap();
    SquareRoom(0, 256, wallPics, Wall::PortalMiddle | (1u << 8));
    SquareRoom(1, 256, otherPics, Wall::PortalMiddle | (0u << 8));
    ViewWindow = ViewWindows[0];
    for (int32_t detail = 0; detail < 4; ++detail) {
        Detail = detail;
        SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);
        std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
        TheFrameRenderer.Draw();
        EXPECT_EQ(Undrawn(ViewWindow), 0u) << detail;
        EXPECT_EQ(TheFrameRenderer.count, 2);  // the eye's sub-map seen back through sub-map 1
    }

    // A portal to sub-map 9 (no such sub-map) draws the wall's own picture.
    auto other = std::make_unique<GameMap>();
    // The assignment destroys the first map with both its rooms. The camera and view window set in
    // the loop stay in force for the next frame.
    map = std::move(other);
    map->SelectSubMap(0);
    SquareRoom(0, 256, wallPics, Wall::PortalMiddle | (9u << 8));
    Detail = 0;
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    TheFrameRenderer.Draw();
    // Also shows that the count starts afresh with a frame, as the last one left it at 2.
    EXPECT_EQ(TheFrameRenderer.count, 0);
    EXPECT_EQ(At(160, 120), 30 + (236 << 16 >> DepthShift));
}

TEST_F(FrameTest, SpritesAreDrawnAndPickedWithoutHeapAllocation) {
    Room* r = SquareRoom(0, 256);
    Sprite sp(8, 16);
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 16; ++y) sp.At(x, y) = 200;
    Decoration t;
    t.sprite = &sp;
    t.x = 128 << 16;
    t.z = 150 << 16;
    t.y = 40 << 16;  // centred at the eye's height
    t.room = r;
    r->LinkThing(&t);
    ViewWindow = ViewWindows[0];
    Detail = 0;
    SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);
    // The walk's stack is sized once; a room's things are drawn from the
    // frame after the one its effects were last run in.
    TheFrameRenderer.Draw();
    TheFrameRenderer.Draw();
    // The sprite is 150 - 20 = 130 units deep, nearer than the wall at 236.
    EXPECT_EQ(At(160, 120), 200 + (130 << 16 >> DepthShift));

    AllocationCount = 0;
    CountAllocations = true;
    for (int i = 0; i < 20; ++i) {
        SetCamera(TheCamera, (128 + i) << 16, 20 << 16, 40 << 16, 200 + i * 5, i - 10);
        TheFrameRenderer.Draw();
    }
    DrawObj out;
    SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);
    TheFrameRenderer.DrawAndPick(out, 160, 120, 3);
    // Counting stops before the checks, so nothing the test macros allocate is included.
    CountAllocations = false;
    EXPECT_EQ(AllocationCount.load(), 0u);
    EXPECT_EQ(out.object, &t);
    TheFrameRenderer.DrawAndPick(out, 160, 120, 1);  // mode 1 looks past sprites
    EXPECT_NE(out.object, &t);
    // The decoration is a local and dies before TearDown destroys the map, so the room must let go
    // of it here.
    r->UnlinkThing(&t);
}

TEST_F(FrameTest, ActorsUnderTheCrosshairAreOfferedToTheMissileLock) {
    Room* r = SquareRoom(0, 256);
    Sprite sp(8, 16);
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 16; ++y) sp.At(x, y) = 200;
    Player pilot;
    MovableDecor ship;
    pilot.ship = &ship;
    CurrentPlayer = &pilot;
    struct Case {
        const char* name;
        // Map units to the side of the eye. At depth 130, 40 units project to 40 * 256 / 130,
        // about 79 columns from the centre.
        int32_t dx;
        uint8_t role;
        bool offered;
    };
    const Case cases[] = {
        {"straight ahead", 0, Thing::Actor, true},
        {"beside the crosshair", 40, Thing::Actor, false},
        {"a projectile", 0, Thing::Actor | Thing::Projectile, false},
    };
    ViewWindow = ViewWindows[0];
    Detail = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiAnim a;
        a.sprite = &sp;
        a.role = c.role;
        a.x = (128 + c.dx) << 16;
        a.z = 150 << 16;
        a.y = 40 << 16;
        a.room = r;
        r->LinkThing(&a);
        // A lock left by the previous case would point to an actor that no longer exists, and the
        // new one may even have the same address.
        ClearMissileLock();
        SetCamera(TheCamera, 128 << 16, 20 << 16, 40 << 16, 256, 0);
        TheFrameRenderer.Draw();
        TheFrameRenderer.Draw();
        // A failure here does not end the test, so the actor is still unlinked before it goes out
        // of scope.
        EXPECT_EQ(MissileLock.current, c.offered ? &a : nullptr);
        r->UnlinkThing(&a);
        a.room = nullptr;
    }
    ClearMissileLock();
    // The pilot and its ship are locals; the global must not keep pointing to them.
    CurrentPlayer = nullptr;
}

}  // namespace
