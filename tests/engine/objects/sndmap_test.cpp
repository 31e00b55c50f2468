// Sound maps built from rooms and walls, and their alerts.
#include "objworld.h"

#include "engine/map/gamemap.h"
#include "engine/map/submap.h"

#include <algorithm>
#include <random>

namespace {

using SoundMaps = ObjWorld;

// Gives the first word of the room's map, which covers rooms 0 to 31. A room without a map yields
// 0xDEAD, which matches none of the small masks expected here, so the check fails without
// following a null pointer.
uint32_t Word(const Room* r) { return r->sndMap ? r->sndMap->bits.at(0) : 0xDEADu; }

TEST_F(SoundMaps, OpenRoomsShareOneMap) {
    Room* a = AddRoom();
    Room* b = AddRoom();
    Room* c = AddRoom();
    AddWall(a, b);
    // The shared room b is the back side of both walls, so c can only hear a if noise crosses a
    // wall in either direction.
    AddWall(c, b);
    AddWall(a, nullptr);  // one-sided walls carry nothing
    BuildSndMap::Build();
    ASSERT_EQ(sndMaps.Count(), 1u);
    EXPECT_EQ(a->sndMap, sndMaps[0]);
    EXPECT_EQ(c->sndMap, sndMaps[0]);
    // Bit i stands for the room at index i, so three joined rooms give 0b111.
    EXPECT_EQ(Word(a), 0b111u);
    EXPECT_EQ(sndMaps[0]->bitCount, 3);
}

TEST_F(SoundMaps, BlockingWallSplitsUnlessAnotherPathJoins) {
    Room* a = AddRoom();
    Room* b = AddRoom();
    Room* c = AddRoom();
    // Room c has no wall at all yet, so with a and b cut off from each other every room ends up
    // with a map of its own.
    AddWall(a, b, Wall::BlockSound);
    BuildSndMap::Build();
    EXPECT_EQ(Word(a), 0b001u);
    EXPECT_EQ(Word(b), 0b010u);
    EXPECT_EQ(Word(c), 0b100u);
    EXPECT_EQ(sndMaps.Count(), 3u);

    // The blocking wall stays in place. Noise now goes round it from a through c to b, and one
    // shared map replaces the three.
    AddWall(a, c);
    AddWall(c, b);
    BuildSndMap::Build();
    EXPECT_EQ(sndMaps.Count(), 1u);
    EXPECT_EQ(Word(b), 0b111u);
}

TEST_F(SoundMaps, ClosedDoorStopsNoiseButIsHeardFrom) {
    Room* a = AddRoom();
    // Floor and ceiling at the same height make the room closed.
    Room* door = AddRoom(64, 64);
    Room* c = AddRoom();
    AddWall(a, door);
    AddWall(door, c);
    BuildSndMap::Build();
    EXPECT_EQ(Word(a), 0b001u);
    // Only the room being entered has to be open. A flood starting in the door room therefore
    // reaches a and c, while floods from a or c cannot enter it.
    EXPECT_EQ(Word(door), 0b111u);
    EXPECT_EQ(Word(c), 0b100u);
    // Order of first use: a's map, the door's, c's.
    EXPECT_EQ(sndMaps.IndexOf(c->sndMap), 2);
}

TEST_F(SoundMaps, RebuildReplacesAndDroppingClearsTheRooms) {
    Room* a = AddRoom();
    BuildSndMap::Build();
    BuildSndMap::Build();
    EXPECT_EQ(sndMaps.Count(), 1u);
    EXPECT_EQ(a->sndMap, sndMaps[0]);
    // Rooms hold plain pointers to the maps, so dropping the maps must reset those pointers or
    // they would dangle.
    sndMaps.Flush();
    EXPECT_EQ(a->sndMap, nullptr);
}

TEST_F(SoundMaps, LinkedRoomsAreClearedWhenTheMapsAreDropped) {
    // Here the room gets its map through Link from stored index 0 and not from the builder.
    // Dropping the maps has to clear it just the same.
    sndMaps.Add(new SndMap(1, 0));
    Rec rec;
    rec.frame("Room", 2).u32(0).u16(0).u16(0).u16(0).u16(0).u16(128).u16(0).u16(0).u16(0).u8(0);
    ibstream is(rec.bytes());
    rooms.Add(ReadTyped<Room>(is).release());
    rooms[0]->Link();
    EXPECT_EQ(rooms[0]->sndMap, sndMaps[0]);
    sndMaps.Flush();
    EXPECT_EQ(rooms[0]->sndMap, nullptr);
}

TEST_F(SoundMaps, BitsAndEquality) {
    Room* a = AddRoom();
    // 40 bits are kept in two words. Bit 39 is bit 7 of the second word (39 - 32), hence 0x80
    // below.
    SndMap m(40, 0);
    Room stranger;
    m.SetBit(&stranger);  // not in the list: nothing
    EXPECT_EQ(m.bits, (std::vector<uint32_t>{0, 0}));
    m.SetBit(a);
    m.SetBitAt(39);
    m.SetBitAt(40);  // past the count
    EXPECT_EQ(m.bits, (std::vector<uint32_t>{1, 0x80}));

    // A count of 33 also takes two words, so shorter holds the very same words as m. Only the
    // differing bit count makes it unequal.
    SndMap same(40, 0), otherSub(40, 1), shorter(33, 0);
    same.bits = m.bits;
    otherSub.bits = m.bits;
    shorter.bits = m.bits;
    EXPECT_TRUE(m.Equals(&same));
    EXPECT_FALSE(m.Equals(&otherSub));
    EXPECT_FALSE(m.Equals(&shorter));
    EXPECT_FALSE(m.Equals(nullptr));
}

TEST_F(SoundMaps, AlertIsBoundedByTheRoomsThereAre) {
    Room* a = AddRoom();
    SndMap m(64, 0);
    m.bits = {0xFFFFFFFFu, 0xFFFFFFFFu};  // more bits than rooms
    m.Alert();
    EXPECT_EQ(a->flags & Room::Alerted, Room::Alerted);
    // The flag is cleared by hand, so if the second Alert marked rooms again it would show. The
    // map itself remembers that it has already alerted.
    a->flags = 0;
    m.Alert();  // once per game
    EXPECT_EQ(a->flags, 0u);
}

}  // namespace

namespace {

// With the real map: sound maps carry their sub-map, alert that sub-map's
// rooms from wherever the noise is made, and go when the sub-map's geometry
// changes.
class SoundMapsInAMap : public ::testing::Test {
protected:
    // This fixture works on a real GameMap and does not derive from ObjWorld, so it registers the
    // classes and resets the global state itself, once more on the way out for later tests.
    SoundMapsInAMap() {
        RegisterAllClasses();
        ResetGameState();
        GameMode = 1;
    }
    ~SoundMapsInAMap() override { ResetGameState(); }
};

TEST_F(SoundMapsInAMap, BuiltForTheSelectedSubMapAndDroppedWithItsGeometry) {
    GameMap map;
    map.AddSubMap();
    // AddToMap puts objects into the selected sub-map, so sub-map 1 must be selected before the
    // rooms and the wall are added and the maps are built.
    map.SelectSubMap(1);
    Room* a = new Room();
    Room* b = new Room();
    a->AddToMap();
    b->AddToMap();
    StdWall* w = new StdWall();
    w->front = a;
    w->back = b;
    w->AddToMap();
    BuildSndMap::Build();
    ASSERT_NE(a->sndMap, nullptr);
    EXPECT_EQ(a->sndMap->subMapIndex, 1);

    // A noise made while another sub-map is selected alerts sub-map 1's rooms.
    map.SelectSubMap(0);
    a->MakeNoise();
    EXPECT_EQ(b->flags & Room::Alerted, Room::Alerted);

    // Marking the geometry as no longer compiled drops the sub-map's sound maps and clears the
    // pointers in its rooms.
    map.SubMapAt(1).SetCompiled(false);
    EXPECT_EQ(a->sndMap, nullptr);
    EXPECT_EQ(b->sndMap, nullptr);
    EXPECT_EQ(map.SubMapAt(1).sndMaps.Count(), 0u);
}

}  // namespace

namespace {

// The builder against the flood as described, on random small sub-maps.
TEST_F(SoundMaps, BuilderMatchesALiteralFloodOnRandomSubMaps) {
    // A fixed seed repeats the same sub-maps on each run, so a reported round can be reproduced.
    std::mt19937 rng(77);
    for (int round = 0; round < 150; ++round) {
        // Walls point at rooms, so they go first. The old sound maps need no flush here because
        // Build replaces them.
        walls.Flush();
        rooms.Flush();
        const int n = 1 + static_cast<int>(rng() % 12);
        // About one room in four is closed, with floor and ceiling both at 32.
        for (int i = 0; i < n; ++i) rng() % 4 ? AddRoom(0, 64) : AddRoom(32, 32);
        const int m = static_cast<int>(rng() % 20);
        for (int i = 0; i < m; ++i) {
            // Each side is missing about one time in five, and both sides may be the same room, so
            // one-sided and self-joined walls are covered too.
            Room* f = rng() % 5 ? rooms[rng() % n] : nullptr;
            Room* b = rng() % 5 ? rooms[rng() % n] : nullptr;
            AddWall(f, b, rng() % 4 ? 0u : uint32_t(Wall::BlockSound));
        }
        BuildSndMap::Build();

        std::vector<std::vector<uint32_t>> expectedMaps;
        for (int r = 0; r < n; ++r) {
            std::vector<Room*> toVisit, visited;
            Room* current = rooms[r];
            auto has = [](const std::vector<Room*>& v, Room* x) { return std::find(v.begin(), v.end(), x) != v.end(); };
            for (;;) {
                if (!has(visited, current)) visited.push_back(current);
                for (Wall* w : walls) {
                    Room* f = w->GetRoom(Wall::FrontSide);
                    Room* b = w->GetRoom(Wall::BackSide);
                    if ((w->flags & Wall::BlockSound) || !f || !b) continue;
                    if (f == current && b->floorHeight < b->ceilingHeight && !has(toVisit, b)) toVisit.push_back(b);
                    if (b == current && f->floorHeight < f->ceilingHeight && !has(toVisit, f)) toVisit.push_back(f);
                }
                // Dropping visited rooms is what ends the loop: each turn visits one new room, and
                // there are at most 12.
                std::erase_if(toVisit, [&](Room* x) { return has(visited, x); });
                if (toVisit.empty()) break;
                current = toVisit.front();
                toVisit.erase(toVisit.begin());
            }
            std::vector<uint32_t> bits(1, 0);
            for (Room* v : visited) bits[0] |= 1u << rooms.Find(v);
            // Distinct maps are collected in the order rooms first need them. The builder must
            // produce the same order, because the final loop compares the maps index by index.
            if (std::find(expectedMaps.begin(), expectedMaps.end(), bits) == expectedMaps.end()) expectedMaps.push_back(bits);
            ASSERT_NE(rooms[r]->sndMap, nullptr);
            ASSERT_EQ(rooms[r]->sndMap->bits, bits) << "round " << round << " room " << r;
        }
        ASSERT_EQ(sndMaps.Count(), expectedMaps.size()) << "round " << round;
        for (uint32_t i = 0; i < sndMaps.Count(); ++i) ASSERT_EQ(sndMaps[i]->bits, expectedMaps[i]) << "round " << round;
    }
}

}  // namespace
