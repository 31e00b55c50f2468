/*
 * Runs the map checks and the clean-up on small hand-built sub-maps. CheckMap files its findings
 * per object in the global MapCheckErrors, where the tests read them back as code and other-object
 * pairs; Check sums up the sub-maps in one message, and CleanMap repairs the map in place. The
 * fixture puts a scripted prompter in place for the length of a test, so message boxes are
 * recorded and can be compared.
 */
#include "editcore/mapcheck.h"

#include "editcore/editworld.h"
#include "editcore/mapedit.h"
#include "engine/objects/decoration.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "platform/null/scripted_prompter.h"

namespace {

// Can be created and listed like other pictures but reports only the base class name; CleanMap
// does not accept it for a floor.
class PlainPicture : public Texture {
public:
    PlainPicture() : Texture(nullptr, Opaque) {}
    const char* ClassName() const override { return "Texture"; }
};

class MapCheckTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        scope = std::make_unique<PrompterScope>(&prompts);
    }
    void TearDown() override {
        // The scope holds a pointer to prompts, so it is released here, while prompts still exists
        // and before the base fixture is torn down.
        scope.reset();
        EditWorld::TearDown();
    }
    // The findings of an object as (code, other) pairs.
    std::vector<std::pair<int32_t, GameObj*>> Findings(const GameObj* o) {
        std::vector<std::pair<int32_t, GameObj*>> out;
        const int32_t i = MapCheckErrors.IndexOf(o);
        // An object without findings has no entry at all, so a negative index means an empty
        // result and not an error.
        if (i < 0) return out;
        for (const MapError* e : MapCheckErrors[static_cast<uint32_t>(i)]->errors) out.emplace_back(e->code, e->other);
        return out;
    }
    // Passing nullptr for one side makes a one-sided wall, and for both a wall that belongs to no
    // room.
    Wall* W(int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* f, Room* b) {
        Wall* w = NewWall(x1, z1, x2, z2);
        w->SetRoom(Wall::FrontSide, f);
        w->SetRoom(Wall::BackSide, b);
        return w;
    }

    ScriptedPrompter prompts;
    std::unique_ptr<PrompterScope> scope;
};

using FindingList = std::vector<std::pair<int32_t, GameObj*>>;

TEST_F(MapCheckTest, AConsistentRoomHasNoFindings) {
    SquareRoom(0, 0, 1000);
    NewThing(500, 500);
    EXPECT_EQ(CheckMap(1), 0);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "  SubMap data  ");
    EXPECT_EQ(prompts.Asked()[0].text, "  4 walls\n  1 rooms\n  1 things\n  2 textures\n");
    // With 1 the check shows only the statistics box; with 0 it adds a closing result box, so the
    // count goes from one to three.
    EXPECT_EQ(CheckMap(0), 0);
    ASSERT_EQ(prompts.Asked().size(), 3u);
    EXPECT_EQ(prompts.Asked()[2].text, "No Errors!");
    EXPECT_EQ(prompts.Asked()[2].caption, "Map Check");
    EXPECT_TRUE(prompts.Asked()[0].noOwner);
    EXPECT_TRUE(prompts.Asked()[2].noOwner);
}

TEST_F(MapCheckTest, OneFixturePerFinding) {
    Room* r = SquareRoom(0, 0, 1000);
    // Floor 300 over ceiling 50. Against lo both comparisons are inverted: 300 is above lo's
    // ceiling of 200, and lo's floor of 100 is above 50. That is what earns the wall between them
    // code 2.
    Room* hi = NewRoom(300, 50);
    Room* lo = NewRoom(100, 200);
    // Free walls outside the room, each showing its faults.
    Wall* bare = W(2000, 0, 2100, 0, nullptr, nullptr);
    Wall* same = W(2000, 500, 2100, 500, r, r);
    Wall* heights = W(2000, 800, 2100, 800, hi, lo);
    Wall* cross1 = W(3000, 0, 3100, 100, r, nullptr);
    Wall* cross2 = W(3000, 100, 3100, 0, r, nullptr);
    Thing* outside = NewThing(5000, 5000);
    EXPECT_GT(CheckMap(1), 0);
    // The lists are compared whole, so order counts: the fault a wall was built for comes first,
    // then code 1, which all four free walls checked here get. None of them shares an end with
    // another wall.
    EXPECT_EQ(Findings(bare), (FindingList{{0, nullptr}, {1, nullptr}}));
    EXPECT_EQ(Findings(same), (FindingList{{8, nullptr}, {1, nullptr}}));
    EXPECT_EQ(Findings(heights), (FindingList{{2, nullptr}, {1, nullptr}}));
    EXPECT_EQ(Findings(cross1), (FindingList{{6, cross2}, {1, nullptr}}));
    EXPECT_EQ(Findings(outside), (FindingList{{9, nullptr}}));
    EXPECT_EQ(MapCheckErrors.IndexOf((*CurrentWalls)[0]), -1);  // the room's walls are fine
    EXPECT_EQ(Selection.Count(), 0u);
}

TEST_F(MapCheckTest, HeightsFailOnlyWhenBothRangesAreInverted) {
    Room* a = NewRoom(0, 100);
    // Only one comparison is inverted here: this floor of 200 is above a's ceiling of 100, but a's
    // floor of 0 is below this ceiling of 300. The opening is shut, yet code 2 must not appear.
    Room* b = NewRoom(200, 300);
    Wall* w = W(0, 0, 100, 0, a, b);
    CheckMap(1);
    for (auto [code, other] : Findings(w)) EXPECT_NE(code, 2);
}

TEST_F(MapCheckTest, DuplicatesAndOverlaps) {
    Room* r = NewRoom(0, 128);
    Wall* a = W(0, 0, 100, 0, r, nullptr);
    Wall* b = W(0, 0, 100, 0, r, nullptr);
    Wall* c = W(500, 0, 600, 0, r, nullptr);
    Wall* d = W(500, 0, 550, 0, r, nullptr);  // same start and direction, shorter
    Wall* e = W(600, 0, 700, 0, r, nullptr);  // continues c
    CheckMap(1);
    // Looks for one pair anywhere in the list, so further findings on the same wall do not disturb
    // the test.
    auto has = [&](const Wall* w, int32_t code, GameObj* other) {
        for (auto f : Findings(w))
            if (f.first == code && f.second == other) return true;
        return false;
    };
    EXPECT_TRUE(has(a, 5, b));
    EXPECT_TRUE(has(a, 7, b));
    EXPECT_TRUE(has(b, 5, a));
    EXPECT_TRUE(has(b, 7, a));
    EXPECT_TRUE(has(c, 7, d));
    EXPECT_TRUE(has(d, 7, c));
    // c and e share only the point x = 600, which is a joint and not an overlap; c and d share the
    // stretch from 500 to 550.
    EXPECT_FALSE(has(c, 7, e));
    EXPECT_FALSE(has(e, 7, c));
    // Deleting a wall that another's finding names takes that whole entry out.
    DeleteObject(*map, b);
    EXPECT_EQ(MapCheckErrors.IndexOf(a), -1);
}

TEST_F(MapCheckTest, RoomMismatchAtAJoint) {
    Room* r = SquareRoom(0, 0, 1000);
    Room* other = NewRoom(0, 128);
    // Relies on the order in which SquareRoom creates its walls: index 0 is the bottom and index 2
    // the left one, and the two meet in a corner.
    Wall* bottom = (*CurrentWalls)[0];
    Wall* left = (*CurrentWalls)[2];
    bottom->SetRoom(Wall::FrontSide, other);
    (void)r;
    CheckMap(1);
    const FindingList f = Findings(bottom);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0], (std::pair<int32_t, GameObj*>{3, left}));
    EXPECT_EQ(MapErrorText(3), std::string("Left room not equal  with "));
    EXPECT_EQ(MapErrorText(7), std::string("Overlap   with "));
    EXPECT_EQ(DescribeObject(left), "StdWall 2:");
    EXPECT_EQ(DescribeObject(nullptr), "");
}

TEST_F(MapCheckTest, MapWideSummaryNamesTheSubMapsWithFindings) {
    ASSERT_EQ(map->AddSubMap(), 1);
    ASSERT_EQ(map->AddSubMap(), 2);
    SquareRoom(0, 0, 500);
    Sub(0).SetModified(true);
    // A lone wall without rooms is enough to give each of these sub-maps findings, while sub-map 0
    // holds a consistent room.
    for (int i : {1, 2}) {
        map->SelectSubMap(i);
        NewWall(0, 0, 10, 10);
        Sub(i).SetModified(true);
    }
    map->SelectSubMap(-1);
    EXPECT_EQ(Check(*map), "Errors in submap: 1 2 ");
    EXPECT_EQ(prompts.Asked().back().caption, "Check Map");
    EXPECT_TRUE(prompts.Asked().back().noOwner);
    // Check visits the other sub-maps and must leave sub-map 0 selected again.
    EXPECT_EQ(CurrentWalls, &Sub(0).walls);
    for (int i : {1, 2}) Sub(i).walls.Flush(myShouldDelete::Delete);
    EXPECT_EQ(Check(*map), "No Errors");
}

TEST_F(MapCheckTest, CleanRepairsPicturesRoomsAndTheList) {
    Room* r = SquareRoom(0, 0, 1000);
    Room* thin = NewRoom(0, 128);
    // w1 and w2 give thin exactly two sides, one front and one back, which is too few for CleanMap
    // to keep the room.
    Wall* w1 = NewWall(2000, 0, 2100, 0);
    w1->SetRoom(Wall::FrontSide, thin);
    Wall* w2 = NewWall(2000, 100, 2100, 100);
    w2->SetRoom(Wall::BackSide, thin);
    auto* floor = new PlainPicture;  // listed, but not a class a floor may have
    map->Pictures().Add("floor.pic", floor);
    auto* unused = new PlainPicture;
    map->Pictures().Add("unused.pic", unused);
    r->floorTexture = floor;
    r->ceilingTexture = nullptr;
    auto* sw = static_cast<StdWall*>((*CurrentWalls)[0]);
    sw->middle = nullptr;
    Sub().SetCompiled(true);

    CleanMap(*map);
    EXPECT_EQ(r->floorTexture, DefaultTexture);
    EXPECT_EQ(r->ceilingTexture, DefaultTexture);
    EXPECT_EQ(sw->middle, DefaultTexture);
    EXPECT_EQ(sw->upper, DefaultTexture);  // one room only
    // The room with two wall sides is gone, and its sides with it.
    EXPECT_EQ(CurrentRooms->Count(), 1u);
    EXPECT_EQ(w1->GetRoom(Wall::FrontSide), nullptr);
    EXPECT_EQ(w2->GetRoom(Wall::BackSide), nullptr);
    EXPECT_FALSE(Sub().IsReady());
    // Pictures nothing uses left the list; the defaults stay.
    EXPECT_EQ(map->Pictures().Count(), 2u);
    EXPECT_EQ(map->Pictures().At(0), DefaultTexture);
    EXPECT_TRUE(prompts.Asked().empty());
}

}  // namespace
