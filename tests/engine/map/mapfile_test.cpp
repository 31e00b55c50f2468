/*
 * Checks that a map survives being written and read back, and that a refused read or write leaves
 * the running map as it was. A map is built in memory, turned into bytes by Save and read by Load
 * into the same or another map; equality is mostly judged by saving again and comparing bytes.
 * Reading also changes globals (the current lists, the start player, the music name), so the
 * fixture resets them around each test, and tests alter the music name before a read to see where
 * the later value came from. Hand-built or damaged byte strings cover the old version and the bad
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/classes.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/render/camera.h"
#include "support/goldenmap.h"
#include "support/tempdir.h"

namespace {

// The map is not const because a successful write clears its modified bits. A test that needs the
// map modified afterwards has to set the bit again. A refused write throws out of here, so no
// partial bytes reach the caller.
std::vector<uint8_t> Save(GameMap& map) {
    obstream os;
    os << map;
    return os.Bytes();
}

// Reads over whatever the map already holds. Bytes left after the map are not looked at here, so a
// test that cares about them compares a fresh Save with the input instead.
void Load(GameMap& map, const std::vector<uint8_t>& bytes) {
    ibstream is(bytes, "test.map");
    is >> map;
}

// Everything a failed read must leave as it was.
struct Published {
    // The initialisers run at construction, so making a Published takes the snapshot: one made
    // before the reads and a temporary made later can simply be compared. Pointers compare by
    // identity, so an equal copy of a list at another address counts as a change.
    GameMap* map = CurrentMap;
    RoomFile* rooms = CurrentRooms;
    WallFile* walls = CurrentWalls;
    BSPTree* tree = CurrentBSPTree;
    ThingFile* things = CurrentThings;
    BlockMap* blockMap = CurrentBlockMap;
    SndMaps* sndMaps = CurrentSndMaps;
    HookVector* hooks = CurrentHooks;
    TextureFile* textures = CurrentTextures;
    Player* player = CurrentPlayer;
    std::string music = MusicFileName;
    bool operator==(const Published&) const = default;
};

class MapFileTest : public ::testing::Test {
protected:
    // The globals are cleared first and the map made last, so nothing its constructor may set is
    // wiped again.
    void SetUp() override {
        RegisterAllClasses();
        ResetGameState();
        ResetCurrentLists();
        MusicFileName = "music\\default.mus";
        map = std::make_unique<GameMap>();
    }
    // Maps local to a test body are already gone here. The fixture's map goes next, and only then
    // are the current lists reset, so no pointer to either is left for the next test.
    void TearDown() override {
        map.reset();
        ResetCurrentLists();
        MusicFileName = "music\\default.mus";
    }

    std::unique_ptr<GameMap> map;
};

TEST_F(MapFileTest, GoldenMapWritesReadsAndWritesTheSameBytes) {
    golden::BuildGolden(*map);
    EXPECT_TRUE(map->IsModified());
    const std::vector<uint8_t> first = Save(*map);
    EXPECT_FALSE(map->IsModified());
    // A record starts with a 16-bit class id and then one version byte, which puts the version at
    // offset 2.
    EXPECT_EQ(first[2], 1);  // GameMap version

    // The global still holds the golden name after the save. Changing it makes the check below
    // prove that the name came out of the bytes.
    MusicFileName = "other";
    auto back = std::make_unique<GameMap>();
    Load(*back, first);
    EXPECT_EQ(MusicFileName, "music\\level1.mus");
    EXPECT_EQ(back->Count(), 2);
    EXPECT_EQ(back->reserved, 0x1234);
    EXPECT_FALSE(back->IsModified());
    EXPECT_TRUE(back->IsReady());
    EXPECT_EQ(CurrentMap, back.get());
    EXPECT_EQ(CurrentPlayer, &back->StartPlayer());
    EXPECT_EQ(CurrentTextures, &back->Pictures());
    EXPECT_EQ(CurrentRooms, &back->SubMapAt(0).rooms);
    EXPECT_EQ(Save(*back), first);

    // The objects are linked to each other across the whole map.
    SubMap& s0 = back->SubMapAt(0);
    SubMap& s1 = back->SubMapAt(1);
    ASSERT_EQ(back->hooks.Count(), 2u);
    EXPECT_EQ(back->hooks[0].source, s0.walls[1]);
    EXPECT_EQ(back->hooks[0].target, s0.rooms[1]);
    // 0xFFFFFFF6 is -10 as a signed 32-bit number, so this also shows that the upper half of the
    // parameter is kept.
    EXPECT_EQ(back->hooks[0].parameter, 0xFFFFFFF6u);
    EXPECT_EQ(back->hooks[1].source, s0.rooms[0]);
    EXPECT_EQ(back->hooks[1].target, s1.things[1]);
    EXPECT_EQ(back->hooks[1].targetSubMap, 1u);
    auto* mid = dynamic_cast<StdWall*>(s1.walls[1]);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->front, s1.rooms[0]);
    EXPECT_EQ(mid->back, s1.rooms[1]);
    // The picture is looked up in the list of the map just read: the link must lead there and not
    // to the map that was saved, which is still alive.
    EXPECT_EQ(mid->middle, back->Pictures().Find("Poly 5.ply"));
    EXPECT_EQ(s1.tree.root->wall, mid);
    // The two points lie on either side of the root's wall, so the walk down the tree has to take
    // a different branch for each.
    EXPECT_EQ(s1.tree.Locate(1024 + 100, 100), s1.rooms[0]);
    EXPECT_EQ(s1.tree.Locate(1024 + 400, 100), s1.rooms[1]);
    EXPECT_EQ(s1.blockMap.FirstWall(1, 0), mid);
    EXPECT_EQ(s1.rooms[0]->sndMap, s1.sndMaps[0]);
    auto* thing = dynamic_cast<Decoration*>(s0.things[0]);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->sprite, back->Pictures().Find("*barrel"));
    EXPECT_EQ(back->StartPlayer().subMap, 1);
    EXPECT_EQ(back->StartPlayer().pitch, 1000);
    EXPECT_EQ(back->StartPlayer().role, 0x80);

    // Seeds for the map fuzzer, when asked for.
    if (const char* dir = std::getenv("WR_MAP_SEEDS")) {
        std::ofstream(std::string(dir) + "/golden.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
    }
}

TEST_F(MapFileTest, ReadingReplacesTheWholeMapAndKeepsTheCurrentIndex) {
    golden::BuildGolden(*map);
    const std::vector<uint8_t> golden = Save(*map);
    GameMap other;
    other.SetSubMapCount(3);
    // The golden map has two sub-maps, so index 1 is still valid after the read and stays, while
    // the index 2 set further down is not and falls back to 0.
    other.SetCurrentIndex(1);
    golden::AddRoom(other.SubMapAt(2), 0, 10, DefaultTexture);
    Load(other, golden);
    EXPECT_EQ(other.CurrentIndex(), 1);
    EXPECT_EQ(other.CurrentSubMap(), &other.SubMapAt(1));
    EXPECT_EQ(other.SubMapAt(2).rooms.Count(), 0u);  // slot past the count cleared

    other.SetSubMapCount(3);
    other.SetCurrentIndex(2);
    Load(other, golden);
    EXPECT_EQ(other.CurrentIndex(), 0);  // past the new count
}

// A version-0 map built by hand: no music name, a version-0 sub-map (no
// sound maps), a version-0 player and a version-0 hook.
std::vector<uint8_t> VersionZeroMap(uint32_t flags) {
    // Built field by field because the normal writer puts out version 1. The order of the calls is
    // the file format: moving one shifts what the reader takes for the fields after it.
    obstream os;
    os.WriteU16(static_cast<uint16_t>(GameMap::Class.id));
    os.WriteU8(0);
    os.WriteS16(-2);  // reserved
    WriteFrame(os, HookVector::Class);
    os.WriteS16(1);
    os.WriteU16(static_cast<uint16_t>(EventHook::Class.id));
    os.WriteU8(0);
    os.WriteU32(HookReference(HookKindRoom, 0, 0));
    os.WriteU32(HookReference(HookKindRoom, 0, 0));
    // The upper 16 bits carry the event: 0x0001 here is read back as event 1.
    os.WriteU32(0x00010002);
    TextureFile pictures;
    os << pictures;
    os.WriteU16(static_cast<uint16_t>(Player::Class.id));
    os.WriteU8(0);
    // Position x, y, z in 16.16 fixed point, then heading 100 and pitch 4. This version holds no
    // sub-map or role, so the values the test finds for those are set by the reader.
    for (int32_t v : {5 << 16, 6 << 16, 7 << 16, 100, 4}) os.WriteS32(v);
    os.WriteS16(1);
    os.WriteU16(static_cast<uint16_t>(SubMap::Class.id));
    os.WriteU8(0);
    os.WriteU32(flags);
    WriteFrame(os, RoomFile::Class);
    os.WriteU16(1);
    Room room;
    {
        // The room is written while the same picture list is current that already went into the
        // stream; the braces end that right after the room.
        CurrentTexturesScope scope(&pictures);
        os << room;
    }
    WriteFrame(os, WallFile::Class);
    os.WriteU16(0);
    BSPTree tree;
    os << tree;
    WriteFrame(os, ThingFile::Class);
    os.WriteU16(0);
    BlockMap blocks;
    os << blocks;
    return os.Bytes();
}

TEST_F(MapFileTest, VersionZeroMapReadsAndSavesAsVersionOne) {
    MusicFileName = "music\\kept.mus";
    const std::vector<uint8_t> v0 = VersionZeroMap(SubMap::FlagCompiled);
    if (const char* dir = std::getenv("WR_MAP_SEEDS")) {
        std::ofstream(std::string(dir) + "/version0.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(v0.data()), static_cast<std::streamsize>(v0.size()));
    }
    Load(*map, v0);
    EXPECT_EQ(MusicFileName, "music\\kept.mus");
    EXPECT_EQ(map->reserved, -2);
    EXPECT_TRUE(map->SubMapAt(0).IsReady());  // compiled as the flags say
    EXPECT_EQ(map->SubMapAt(0).sndMaps.Count(), 0u);
    EXPECT_EQ(map->SubMapAt(0).rooms.Count(), 1u);
    const Player& p = map->StartPlayer();
    EXPECT_EQ(p.x, 5 << 16);
    EXPECT_EQ(p.y, 6 << 16);
    EXPECT_EQ(p.z, 7 << 16);
    EXPECT_EQ(p.heading, 100);
    EXPECT_EQ(p.pitch, 4);
    EXPECT_EQ(p.subMap, 0);
    EXPECT_EQ(p.role, 0x80);
    ASSERT_EQ(map->hooks.Count(), 1u);
    EXPECT_EQ(map->hooks[0].event, 1u);
    EXPECT_EQ(map->hooks[0].source, map->SubMapAt(0).rooms[0]);

    // Saving lifts the map to version 1, which does hold a music name. The name kept from the
    // global is therefore written now and must win over "changed" on the next read.
    const std::vector<uint8_t> v1 = Save(*map);
    EXPECT_EQ(v1[2], 1);
    GameMap again;
    MusicFileName = "changed";
    Load(again, v1);
    EXPECT_EQ(MusicFileName, "music\\kept.mus");
    EXPECT_EQ(Save(again), v1);
}

TEST_F(MapFileTest, WritingClearsModifiedBitsAndWritesAnEmptyMusicNameAsOneByte) {
    map->SubMapAt(0).SetModified(true);
    MusicFileName.clear();
    const std::vector<uint8_t> bytes = Save(*map);
    EXPECT_FALSE(map->SubMapAt(0).IsModified());
    GameMap back;
    MusicFileName = "x";
    Load(back, bytes);
    EXPECT_EQ(MusicFileName, "");
    // The flags are part of the record, so this makes sure the modified bit is not carried through
    // the file into a fresh map.
    EXPECT_EQ(back.SubMapAt(0).flags & SubMap::FlagModified, 0u);
}

TEST_F(MapFileTest, WritingRefusesWhatTheFileCannotHold) {
    golden::BuildGolden(*map);
    map->SubMapAt(0).SetModified(true);
    MusicFileName = std::string(128, 'm');
    EXPECT_THROW(Save(*map), XStrmObj);
    // A valid name again, so that the second refusal can only come from the block map. 40000 does
    // not fit a signed 16-bit number, which ends at 32767.
    MusicFileName = "ok";
    map->SubMapAt(1).blockMap.x0 = 40000;
    EXPECT_THROW(Save(*map), XStrmObj);
    // A failed write marks nothing saved and leaves the selection.
    EXPECT_TRUE(map->SubMapAt(0).IsModified());
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(0).rooms);
}

TEST_F(MapFileTest, SaveFileAndLoadFileGoThroughTheDisk) {
    TempDir dir;
    golden::BuildGolden(*map);
    const std::string path = dir.str() + "/level.map";
    map->SaveFile(path);
    EXPECT_FALSE(map->IsModified());
    GameMap back;
    back.LoadFile(path);
    EXPECT_EQ(Save(back), Save(*map));
    EXPECT_THROW(back.LoadFile(dir.str() + "/missing.map"), xmsg);
}

// Byte offsets of fields in the golden file, found by writing its parts.
struct GoldenLayout {
    size_t subMapCount;  // the s16 sub-map count
    size_t musicLength;  // the u8 length of the music name
};

// The sub-map count follows the name directly and the length byte stands before it: for the 16
// characters found at i, the count is at i + 16 and the length at i - 1. Both are 0 if the name is
// not found, which the caller checks before using them.
GoldenLayout LayoutOf(const std::vector<uint8_t>& bytes) {
    // The music name is the only place the text stands.
    const std::string name = "music\\level1.mus";
    for (size_t i = 0; i + name.size() < bytes.size(); ++i)
        if (std::equal(name.begin(), name.end(), bytes.begin() + static_cast<long>(i)))
            return {i + name.size(), i - 1};
    return {0, 0};
}

TEST_F(MapFileTest, BadFilesAreRefusedAndLeaveThePreviousMapUsable) {
    golden::BuildGolden(*map);
    const std::vector<uint8_t> golden = Save(*map);
    const GoldenLayout at = LayoutOf(golden);
    ASSERT_NE(at.subMapCount, 0u);

    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = golden;
        for (size_t i = 0; i < bytes.size(); ++i) out[offset + i] = bytes[i];
        return out;
    };
    auto count = [&](int16_t n) {
        // Low byte first: 9 becomes 09 00 and -1 becomes FF FF.
        return with(at.subMapCount, {static_cast<uint8_t>(n), static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8)});
    };
    std::vector<uint8_t> longName = golden;
    // Takes out the length byte with the name and puts in a length of 128 with 128 letters. The
    // rest of the file still lines up, so the length alone is wrong.
    longName.erase(longName.begin() + static_cast<long>(at.musicLength), longName.begin() + static_cast<long>(at.subMapCount));
    std::vector<uint8_t> name(1, 128);
    name.insert(name.end(), 128, 'a');
    longName.insert(longName.begin() + static_cast<long>(at.musicLength), name.begin(), name.end());
    std::vector<uint8_t> newer = golden;
    newer[2] = 2;
    std::vector<uint8_t> badSubMapId = golden;
    badSubMapId[at.subMapCount + 2] ^= 0xFF;
    std::vector<uint8_t> startPlayerElsewhere = golden;
    // The player's sub-map byte stands right before the music name length.
    startPlayerElsewhere[at.musicLength - 1] = 5;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The hook list id is at offset 5, after two bytes of map id, one of version and two of the
    // reserved field.
    const Case cases[] = {
        {"wrong map id", with(0, {0x12, 0x34})},
        {"wrong hook list id", with(5, {0x12, 0x34})},
        {"newer map version", newer},
        {"sub-map count 0", count(0)},
        {"sub-map count 9", count(9)},
        {"sub-map count -1", count(-1)},
        {"music name of 128", longName},
        {"wrong sub-map id", badSubMapId},
        {"start player in a missing sub-map", startPlayerElsewhere},
        {"empty file", {}},
    };

    // The map the program has: a different one, modified, linked.
    GameMap& live = *map;
    live.Clear();
    golden::BuildSquare(live.SubMapAt(0), 0, 0, DefaultTexture, DefaultTexture, DefaultSprite);
    live.SubMapAt(0).SetModified(true);
    MusicFileName = "music\\live.mus";
    live.SelectSubMap(-1);
    SubMap* liveSub = &live.SubMapAt(0);
    Room* liveRoom = live.SubMapAt(0).rooms[0];
    // Taken after the music name and the selection are set, since both are part of what is
    // compared.
    const Published before;
    const std::vector<uint8_t> liveBytes = [&] {
        obstream os;
        os << live;
        // The write just cleared the bit; it is set again because the untouched map is expected to
        // be modified. The check below does the same so that it can run repeatedly.
        live.SubMapAt(0).SetModified(true);
        return os.Bytes();
    }();

    auto expectUntouched = [&] {
        EXPECT_EQ(Published{}, before);
        EXPECT_EQ(&live.SubMapAt(0), liveSub);
        EXPECT_EQ(live.SubMapAt(0).rooms[0], liveRoom);
        EXPECT_TRUE(live.IsModified());
        EXPECT_EQ(live.SubMapAt(0).tree.Locate(100, 100), liveRoom);
        obstream os;
        os << live;
        live.SubMapAt(0).SetModified(true);
        EXPECT_EQ(os.Bytes(), liveBytes);
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Load(live, c.bytes), XStrmObj);
        expectUntouched();
    }
    // Tries each length up to 64 bytes, where the headers stand, then every seventh. A cut file
    // must always throw, and lasting damage from any of the cuts would still show in the check
    // after the loop.
    for (size_t cut = 0; cut < golden.size(); cut += (cut < 64 ? 1 : 7)) {
        SCOPED_TRACE(cut);
        ibstream is(golden.data(), cut);
        EXPECT_THROW(is >> live, XStrmObj);
        if (cut % 49 == 0) expectUntouched();
    }
    expectUntouched();
    // And the map still reads a good file afterwards.
    Load(live, golden);
    EXPECT_EQ(Save(live), golden);
}

TEST_F(MapFileTest, ReadingLeavesTheCameraAlone) {
    golden::BuildGolden(*map);
    const std::vector<uint8_t> golden = Save(*map);
    map->StartPlayer().UpdateCamera();
    const Camera before = TheCamera;
    GameMap other;
    Load(other, golden);
    EXPECT_EQ(TheCamera.eyeX, before.eyeX);
    EXPECT_EQ(TheCamera.viewAngle, before.viewAngle);
    EXPECT_EQ(TheCamera.pitch, before.pitch);
}

}  // namespace
