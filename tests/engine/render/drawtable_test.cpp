// Draw tables: holes, the pools, the column sweep and picking.
#include <cstdlib>
#include <vector>

#include "engine/render/columns.h"
#include "engine/render/drawtable.h"
#include "foundation/except.h"
#include "foundation/fixed.h"
#include "fixture.h"

namespace {

class DrawTableTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        DepthShift = 30;  // no distance shading: row 0 is the identity
        PortalTablesUsed = 0;
        main().Clear();
        TheObjPool.ResetStatistics();
        TheObjPtrPool.ResetStatistics();
    }
    static DrawTable& main() { return DrawTables[0]; }

    // A wall piece of constant depth whose middle band is rows bottom..top-1.
    DrawObj* Piece(int32_t first, int32_t last, int32_t depthUnits, int32_t bottom, int32_t top, Poly* pic,
                   uint32_t extra = DrawFlag::Closes) {
        DrawObj* o = TheObjPool.Take();
        if (!o) return nullptr;
        o->flags = DrawFlag::WallPiece | DrawFlag::Middle | extra;
        o->firstColumn = o->column = first;
        o->lastColumn = last;
        o->Z1 = o->Z2 = o->depth = depthUnits << 16;
        o->relAngle = 0;
        o->rows[LowerBottom] = o->rows[MiddleBottom] = IntToFixed(bottom);
        o->rows[MiddleTop] = o->rows[UpperTop] = IntToFixed(top);
        o->middle = {0, pic, Columns::PolyWallShaded};
        o->drawRoutine = PartRoutine(o->flags);
        return o;
    }
    DrawObj* SpriteRec(int32_t first, int32_t last, int32_t depthUnits, int32_t bottom, int32_t top, Poly* pic) {
        DrawObj* o = Piece(first, last, depthUnits, bottom, top, pic, 0);
        if (o) {
            o->flags = DrawFlag::SpritePiece | DrawFlag::Middle;
            o->drawRoutine = PartRoutine(o->flags);
        }
        return o;
    }
    static std::vector<std::pair<int32_t, int32_t>> Holes(const DrawTable& t) {
        std::vector<std::pair<int32_t, int32_t>> v;
        t.ForEachHole([&](int32_t a, int32_t b) { v.emplace_back(a, b); });
        return v;
    }
    using Runs = std::vector<std::pair<int32_t, int32_t>>;

    Poly red{10}, green{20}, blue{30};
};

TEST_F(DrawTableTest, SolidPiecesSplitShortenAndCloseHoles) {
    ViewWindow = ViewWindows[3];  // columns 16..303
    main().Clear();
    EXPECT_EQ(Holes(main()), (Runs{{16, 303}}));
    EXPECT_EQ(main().InsertSolid(Piece(100, 120, 10, 0, 100, &red)), 1);
    EXPECT_EQ(Holes(main()), (Runs{{16, 99}, {121, 303}}));
    EXPECT_EQ(main().InsertSolid(Piece(0, 20, 10, 0, 100, &red)), 1);  // left end
    EXPECT_EQ(main().InsertSolid(Piece(290, 400, 10, 0, 100, &red)), 1);  // right end
    EXPECT_EQ(Holes(main()), (Runs{{21, 99}, {121, 289}}));
    EXPECT_EQ(main().InsertSolid(Piece(121, 289, 10, 0, 100, &red)), 1);  // exactly one hole
    EXPECT_EQ(Holes(main()), (Runs{{21, 99}}));
    EXPECT_EQ(main().InsertSolid(Piece(50, 200, 10, 0, 100, &red)), 1);  // across a closed run
    EXPECT_EQ(Holes(main()), (Runs{{21, 49}}));

    // A piece whose columns are all closed is refused and its record goes back.
    const size_t used = TheObjPool.Used();
    DrawObj* o = Piece(60, 90, 10, 0, 100, &red);
    EXPECT_EQ(main().InsertSolid(o), 0);
    TheObjPool.GiveBack(o);
    EXPECT_EQ(TheObjPool.Used(), used);
    EXPECT_EQ(main().InsertTransparent(Piece(300, 310, 10, 0, 100, &red)), 0);
    EXPECT_TRUE(main().AnyColumnOpen());
    EXPECT_EQ(main().InsertSolid(Piece(21, 49, 10, 0, 100, &red)), 1);
    EXPECT_FALSE(main().AnyColumnOpen());

    // Clearing gives every hole back.
    const size_t free = TheHolePool.Free();
    main().Clear();
    EXPECT_EQ(TheHolePool.Free(), free - 1 + 0);  // one hole again: the whole window
    EXPECT_EQ(Holes(main()), (Runs{{16, 303}}));
}

TEST_F(DrawTableTest, OnlyTheRecordTakenLastGoesBack) {
    DrawObj* a = TheObjPool.Take();
    DrawObj* b = TheObjPool.Take();
    TheObjPool.GiveBack(a);
    EXPECT_EQ(TheObjPool.Used(), 2u);
    TheObjPool.GiveBack(b);
    EXPECT_EQ(TheObjPool.Used(), 1u);
    EXPECT_EQ(TheObjPool.Take(), b);
}

TEST_F(DrawTableTest, PoolsThatRunOutStopInsertingAndCountDrops) {
    size_t entered = 0;
    for (int i = 0; i < 10000; ++i) {
        DrawObj* o = SpriteRec(i % 300, i % 300 + 10, 10 + i % 50, 0, 50, &green);
        if (!o) continue;
        if (main().InsertSprite(o))
            ++entered;
        else
            TheObjPool.GiveBack(o);
    }
    EXPECT_EQ(entered, ObjPool::Size);  // 2048 records need 4096 of the 8192 links
    EXPECT_EQ(TheObjPool.HighWater(), ObjPool::Size);
    EXPECT_EQ(TheObjPool.Drops(), 10000u - ObjPool::Size);
    main().DrawColumns();  // stays within the records entered

    // Links run out before records with pieces split by many holes.
    main().Clear();
    for (int32_t x = 0; x < 320; x += 2) main().InsertSolid(Piece(x, x, 5, 0, 10, &red));
    size_t refused = 0;
    for (int i = 0; i < 2000; ++i) {
        DrawObj* o = Piece(0, 319, 20, 0, 100, &blue, 0);
        if (!o) break;
        if (!main().InsertTransparent(o)) {
            ++refused;
            TheObjPool.GiveBack(o);
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(TheObjPtrPool.Drops(), 0u);
    EXPECT_LE(TheObjPtrPool.HighWater(), ObjPtrPool::Size);
    main().DrawColumns();
}

TEST_F(DrawTableTest, SweepDrawsFarToNearAndStopsAtClosingWalls) {
    ViewWindow = ViewWindows[0];
    main().Clear();
    // A see-through band in front: near piece with its middle band open
    // (rows 40..59 belong to what is behind) and a far wall covering all.
    DrawObj* nearP = Piece(100, 110, 10, 40, 60, &red, 0);
    nearP->flags &= ~DrawFlag::Middle;  // an opening: lower and upper only
    nearP->flags |= DrawFlag::Lower | DrawFlag::Upper;
    nearP->rows[LowerBottom] = IntToFixed(0);
    nearP->rows[UpperTop] = IntToFixed(240);
    nearP->lower = {0, &red, Columns::PolyWallShaded};
    nearP->upper = {0, &red, Columns::PolyWallShaded};
    nearP->drawRoutine = PartRoutine(nearP->flags);
    ASSERT_EQ(main().InsertTransparent(nearP), 1);
    ASSERT_EQ(main().InsertSolid(Piece(0, 319, 50, 0, 240, &green)), 1);
    // A sprite behind the green wall in columns 200..210 is entered anyway
    // but never drawn.
    ASSERT_EQ(main().InsertSprite(SpriteRec(200, 210, 80, 0, 100, &blue)), 1);
    main().DrawColumns();
    EXPECT_EQ(At(105, 10), 10);
    EXPECT_EQ(At(105, 50), 20);  // through the opening
    EXPECT_EQ(At(105, 70), 10);
    EXPECT_EQ(At(205, 50), 20);
    EXPECT_EQ(At(50, 50), 20);
}

TEST_F(DrawTableTest, EmptyColumnsDrawNothingAndEqualDepthsPutTheNewOneInFront) {
    ViewWindow = ViewWindows[0];
    main().Clear();
    ASSERT_EQ(main().InsertSprite(SpriteRec(10, 20, 30, 0, 100, &red)), 1);
    ASSERT_EQ(main().InsertSprite(SpriteRec(15, 20, 30, 0, 100, &blue)), 1);
    main().DrawColumns();
    EXPECT_EQ(At(12, 50), 10);
    EXPECT_EQ(At(17, 50), 30);  // started later at the same depth: in front
    EXPECT_EQ(At(30, 50), Sentinel);
}

TEST_F(DrawTableTest, PicksPassThroughOpenBandsAndHitWallParts) {
    ViewWindow = ViewWindows[0];
    enum Which { Opening, Far, TheSprite, None };
    struct Case {
        int32_t y;
        int mode;
        Which expect;
    };
    const Case cases[] = {
        {10, 1, Opening},  // lower part
        {70, 1, Opening},  // upper part
        {50, 1, Far},      // through the opening, past the sprite in mode 1
        {50, 3, TheSprite},
        {42, 3, None},     // beside the sprite: mode 3 takes no middle parts
        {42, 2, Far},      // an opaque middle picture
    };
    for (const Case& c : cases) {
        main().Clear();
        DrawObj* opening = Piece(100, 110, 10, 40, 60, &red, 0);
        opening->flags = DrawFlag::WallPiece | DrawFlag::Lower | DrawFlag::Upper;
        opening->rows[LowerBottom] = IntToFixed(0);
        opening->rows[UpperTop] = IntToFixed(240);
        opening->lower = opening->upper = {0, &red, Columns::PolyWallShaded};
        opening->drawRoutine = PartRoutine(opening->flags);
        main().InsertTransparent(opening);
        DrawObj* far = Piece(0, 319, 50, 0, 240, &green);
        main().InsertSolid(far);
        DrawObj* sprite = SpriteRec(100, 110, 30, 45, 55, &blue);
        main().InsertSprite(sprite);
        const DrawObj none;
        const DrawObj* expect[] = {opening, far, sprite, &none};
        DrawObj out;
        main().DrawColumnsAndPick(out, 105, c.y, c.mode);
        EXPECT_EQ(out.depth, expect[c.expect]->depth) << c.y << " mode " << c.mode;
        EXPECT_EQ(out.flags, expect[c.expect]->flags) << c.y << " mode " << c.mode;
    }
    DrawObj out;
    out.object = reinterpret_cast<GameObj*>(1);
    main().Clear();
    main().DrawColumnsAndPick(out, 105, 50, 1);
    EXPECT_EQ(out.object, nullptr);
    EXPECT_EQ(out.flags, 0u);
}

TEST_F(DrawTableTest, RowsSteppedPastTheIntegerRangeStopAtItsEnds) {
    ViewWindow = ViewWindows[0];
    main().Clear();
    DrawObj* o = Piece(0, 3, 10, 0, 240, &red, 0);
    // One case a row; the sweep moves the rows three columns on.
    const int32_t start[4] = {INT32_MIN + 5, IntToFixed(10), INT32_MAX - 150, INT32_MAX - 1};
    const int32_t step[4] = {-100, IntToFixed(1), 100, INT32_MIN};
    // Down past the bottom; plain; up to the top on the second step; down
    // to -2 and then past the bottom.
    const int32_t expect[4] = {INT32_MIN, IntToFixed(13), INT32_MAX, INT32_MIN};
    for (int i = 0; i < 4; ++i) {
        o->rows[i] = start[i];
        o->rowSteps[i] = step[i];
    }
    ASSERT_EQ(main().InsertTransparent(o), 1);
    main().DrawColumns();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o->rows[i], expect[i]) << "row " << i;
}

TEST_F(DrawTableTest, WallsSharingAnEndAreOrderedWhereTheRayMeetsThem) {
    ViewWindow = ViewWindows[0];
    // Column 170's ray meets the straight wall (red) before the slanted one
    // (green) beside their shared end, although the records' depths say the
    // opposite. Once at the far edges of the 16.16 range, once small.
    struct Case {
        int32_t ex, ez, farX, farZ;
    };
    const Case cases[] = {{0x7FFFFF00, 0x3F000000, INT32_MIN, 0x70000000}, {131071, 64512, -131072, 131071}};
    for (const Case& c : cases) {
        for (bool straightFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.ex << (straightFirst ? " straight first" : " slanted first"));
            main().Clear();
            std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
            // See-through pieces: the farther one is drawn first, the nearer over it.
            DrawObj* straight = Piece(170, 170, 0, 0, 240, &red, 0);
            straight->X1 = c.ex;
            straight->Z1 = straight->Z2 = straight->depth = c.ez;
            straight->X2 = c.farX;
            DrawObj* slanted = Piece(170, 170, 0, 0, 240, &green, 0);
            slanted->X1 = c.ex;
            slanted->Z1 = c.ez;
            slanted->X2 = c.farX;
            slanted->Z2 = c.farZ;
            // Depth c.ez - 16 units in column 170 (offset 2560).
            slanted->invSlope = 0;
            slanted->lineConst = (int64_t(c.ez) - 0x100000) * 2560;
            ASSERT_EQ(main().InsertTransparent(straightFirst ? straight : slanted), 1);
            ASSERT_EQ(main().InsertTransparent(straightFirst ? slanted : straight), 1);
            main().DrawColumns();
            EXPECT_EQ(At(170, 100), 10);
        }
    }
}
TEST_F(DrawTableTest, TheOrderOfWallsSharingAnEndChangesInTheColumnWhereItShould) {
    ViewWindow = ViewWindows[0];
    main().Clear();
    // Two walls from one end straight ahead: the eye's ray through that end
    // (column 160) and the ray along the first wall (between 236 and 237)
    // change which line the rays meet first. The records' depths say
    // nothing (0 in every column).
    constexpr int32_t U = 65536;
    DrawObj* first = Piece(100, 300, 0, 0, 240, &red, 0);
    DrawObj* second = Piece(100, 300, 0, 0, 240, &green, 0);
    for (DrawObj* o : {first, second}) {
        o->X1 = 0;
        o->Z1 = 100 * U;
        o->invSlope = 0;
        o->lineConst = 0;
    }
    first->X2 = 30 * U;
    first->Z2 = 200 * U;
    second->X2 = 100 * U;
    second->Z2 = 50 * U;
    ASSERT_EQ(main().InsertTransparent(first), 1);
    ASSERT_EQ(main().InsertTransparent(second), 1);
    main().DrawColumns();
    struct Run {
        int32_t from, to;
        uint8_t colour;
    };
    for (const Run& r : {Run{100, 159, 10}, Run{160, 236, 20}, Run{237, 300, 10}})
        for (int32_t x = r.from; x <= r.to; ++x) EXPECT_EQ(At(x, 100), r.colour) << "column " << x;
}

TEST_F(DrawTableTest, TextureColumnsAreTheWholeUnitsAlongTheWallForEveryDistance) {
    // The texture column of a wall not seen edge-on is the truncated
    // quotient of its depth past end 1 by the cosine of its angle, whatever
    // the size of that difference (it reaches 2^32 - 1) and for every angle.
    ASSERT_EQ(CosTable[0], 65536);
    const int64_t sizes[] = {0, 1, 4999, 5001, 65535, 65536, 65537, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
    for (uint32_t angle = 0; angle < uint32_t(AngleCount); ++angle) {
        const int32_t c = CosTable[angle];
        if (c > -5001 && c < 5001) continue;
        DrawObj o;
        o.relAngle = angle;
        o.texBase = 7;
        for (int64_t size : sizes) {
            for (int64_t n : {size, -size, size / std::abs(c) * std::abs(c), size / std::abs(c) * std::abs(c) - 1}) {
                if (n < -0xFFFFFFFFll || n > 0xFFFFFFFFll) continue;
                // depth - Z1 = n within the 32-bit range of both.
                o.Z1 = static_cast<int32_t>(n >= 0 ? INT32_MIN : INT32_MAX);
                o.depth = static_cast<int32_t>(int64_t(o.Z1) + n);
                UpdateTexColumn(o);
                const int64_t q = n / c;
                ASSERT_EQ(o.texColumn, static_cast<int32_t>(static_cast<uint32_t>(7 + (q < 0 ? -q : q))))
                    << "angle " << angle << " difference " << n;
            }
        }
    }
}

// A floor part whose rows are all outside the column paints nothing, but a
// picture that cannot be a floor is refused whether its rows are there or not.
TEST_F(DrawTableTest, AFloorThatCannotBeOneIsRefusedEvenWithoutRows) {
    ViewWindow = ViewWindows[0];
    WallSprite ws(16, 16);
    const int32_t floorStart = ViewWindow.bottom - 2;
    for (const int32_t bandBottom : {floorStart, floorStart + 30}) {  // no floor rows, then 30
        SCOPED_TRACE(bandBottom);
        DrawObj* o = Piece(100, 100, 10, bandBottom, 100, &red);
        ASSERT_NE(o, nullptr);
        o->clipBottom = 0;
        o->clipTop = FrameHeight - 1;
        o->flags |= DrawFlag::Floor;
        o->floor = {0, &ws, WallSprite::DrawTable.entry[4]};
        o->drawRoutine = PartRoutine(o->flags);
        EXPECT_THROW(o->drawRoutine(*o), panic);
        DrawingSurfacePart = false;
        o->floor = {0, &green, Columns::PolyFloorFlat};
        CurrentColumnOffset = o->column - 160;
        o->drawRoutine(*o);
        EXPECT_EQ(At(100, 10), bandBottom == floorStart ? 10 : 20);  // the wall, or the floor below it
        TheObjPool.GiveBack(o);
    }
}

}  // namespace
