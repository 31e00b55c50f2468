/*
 * Checks the hooks that turn an event at one map object into a command for another, and how they
 * are stored. SendMessage fires the matching hooks before the object's own handler runs, while
 * NotifyHooks fires the hooks alone. Each log entry also holds the room list selected at that
 * moment, which shows in which sub-map a target was handled. In a stream a hook's ends are
 * numbers; after reading, Link must be called with the map to turn them into pointers.
 */
#include <gtest/gtest.h>

#include "engine/events/hooks.h"
#include "engine/objects/player.h"
#include "support/mapfakes.h"

using fakes::Log;

namespace {

// The map is destroyed before the base class resets the fakes. GameMode is 1 because SendMessage
// delivers nothing in other modes.
class HookTest : public fakes::MapTest {
protected:
    void SetUp() override {
        fakes::MapTest::SetUp();
        map = std::make_unique<GameMap>();
        GameMode = 1;
    }
    void TearDown() override {
        map.reset();
        fakes::MapTest::TearDown();
    }
    std::unique_ptr<GameMap> map;
};

// ----------------------------------------------------------------- firing

TEST_F(HookTest, EventBitsTriggerAndTheTargetGetsHookBitCommandParameterAndSource) {
    GameObj* sw = AddWall(*map, 0);
    GameObj* door = AddRoom(*map, 0);
    // Events go into the low 16 bits and the command into the high 16. The parameter is stored
    // unsigned but delivered signed, so 0xFFFFFFF6 arrives as -10.
    AddHook(*map, sw, 0, door, 0, Open | CmdOpen << 16, 0xFFFFFFF6u);

    // One shared event bit is enough, so Open | Hit fires a hook on Open. The hook's command half
    // takes no part in the match.
    struct Case {
        uint32_t message;
        bool fires;
    };
    const Case cases[] = {
        {Open, true},
        {Open | Hit, true},
        {CmdOpen, false},  // commands never trigger
        {HookBit | Open, true},
        {Hit, false},
        {FloorMoved | 0x10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message);
        Log().clear();
        // The answer is that of the object's own handler, which runs whether or not a hook fired.
        EXPECT_EQ(GameObj::SendMessage(sw, c.message, 3, 4), 1);
        ASSERT_EQ(Log().size(), c.fires ? 2u : 1u);
        if (c.fires) {
            EXPECT_EQ(Log()[0].obj, door) << "the hook fires before the source's own handler";
            EXPECT_EQ(Log()[0].message, HookBit | CmdOpen);
            EXPECT_EQ(Log()[0].p1, -10);
            // The second parameter carries the address of the source, so the target can tell who
            // triggered it.
            EXPECT_EQ(Log()[0].p2, reinterpret_cast<intptr_t>(sw));
        }
        EXPECT_EQ(Log().back().obj, sw);
        EXPECT_EQ(Log().back().message, c.message);
        EXPECT_EQ(Log().back().p1, 3);
    }
}

TEST_F(HookTest, OutsidePlayNothingReachesAnyObject) {
    GameObj* sw = AddWall(*map, 0);
    AddHook(*map, sw, 0, AddRoom(*map, 0), 0, Open | CmdToggle << 16);
    for (int32_t mode : {0, 2}) {
        GameMode = mode;
        EXPECT_EQ(GameObj::SendMessage(sw, Open, 0, 0), 0);
        EXPECT_TRUE(Log().empty());
    }
    // The mode is checked in SendMessage, not in the handler.
    EXPECT_EQ(sw->HandleMessage(Open, 0, 0), 1) << "the handler called directly still works";
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(GameObj::SendMessage(nullptr, Open, 0, 0), 0);
}

TEST_F(HookTest, HooksDoNotChain) {
    GameObj* a = AddWall(*map, 0);
    GameObj* b = AddRoom(*map, 0);
    GameObj* c = AddRoom(*map, 0);
    AddHook(*map, a, 0, b, 0, Open | CmdOpen << 16);
    // This hook listens to all 16 event bits, and still the command b receives from the first hook
    // does not set it off. That is what keeps hooks pointing at each other from running in
    // circles.
    AddHook(*map, b, 0, c, 0, 0xFFFF | CmdOpen << 16);
    GameObj::SendMessage(a, Open, 0, 0);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].obj, b);
    EXPECT_EQ(Log()[1].obj, a);
}

TEST_F(HookTest, EveryMatchingHookFiresInListOrderAndNullEndsAreSkipped) {
    GameObj* src = AddThing(*map, 0);
    GameObj* t1 = AddRoom(*map, 0);
    GameObj* t2 = AddRoom(*map, 0);
    AddHook(*map, src, 0, nullptr, 0, Hit | CmdLight << 16);  // target not chosen yet
    AddHook(*map, nullptr, 0, t1, 0, 0xFFFF);                 // source not chosen yet
    AddHook(*map, src, 0, t2, 0, Hit | CmdLight << 16, 5);
    // Matches although only one of its two events occurs.
    AddHook(*map, src, 0, t1, 0, Hit | Enter | CmdClose << 16);
    NotifyHooks(src, Hit);
    // The source is absent from the log, since NotifyHooks does not call its own handler.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].obj, t2);
    EXPECT_EQ(Log()[0].message, HookBit | CmdLight);
    EXPECT_EQ(Log()[0].p1, 5);
    EXPECT_EQ(Log()[1].obj, t1);
    EXPECT_EQ(Log()[1].message, HookBit | CmdClose);
    Log().clear();
    NotifyHooks(nullptr, Hit);
    EXPECT_TRUE(Log().empty());
}

TEST_F(HookTest, HooksAddedOrRemovedByAHandlerAreSeenAtOnce) {
    GameObj* src = AddWall(*map, 0);
    GameObj* a = AddRoom(*map, 0);
    GameObj* b = AddRoom(*map, 0);
    AddHook(*map, src, 0, a, 0, Open);
    AddHook(*map, src, 0, b, 0, Open);
    // The handler adds another hook that leads back to a, so without this flag each delivery would
    // append the next one and the firing would not end.
    bool once = false;
    fakes::OnMessage() = [&](GameObj* obj, uint32_t) {
        if (obj == a && !once) {
            once = true;
            // Removes a hook the loop has not reached yet, so b must get nothing.
            map->hooks.RemoveObject(b);
            // Growing the list this far moves its storage, so a pointer or reference to a hook
            // held across the call would dangle. The loop has to look up the list and its count
            // anew each time.
            for (int i = 0; i < 200; ++i) AddHook(*map, nullptr, 0, nullptr, 0, 0);  // the array moves
            AddHook(*map, src, 0, a, 0, Open);
        }
    };
    NotifyHooks(src, Open);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].obj, a);
    EXPECT_EQ(Log()[1].obj, a) << "the hook appended while firing";
}

TEST_F(HookTest, TargetInAnotherSubMapHandlesWithItsOwnListsAndTheSelectionComesBack) {
    map->AddSubMap();
    map->AddSubMap();
    GameObj* sw = AddWall(*map, 0);
    GameObj* lift = AddRoom(*map, 2);
    GameObj* local = AddRoom(*map, 0);
    AddHook(*map, sw, 0, lift, 2, Open | CmdOpen << 16);
    AddHook(*map, sw, 0, local, 0, Open | CmdOpen << 16);
    AddHook(*map, sw, 0, lift, 7, Open | CmdOpen << 16);  // sub-map not in use: no switch
    // The block map is set to 1 while the room list stays at 0, so the two selections differ and
    // each can be seen to come back by itself.
    map->SelectBlockMap(1);

    GameObj::SendMessage(sw, Open, 0, 0);
    ASSERT_EQ(Log().size(), 4u);
    EXPECT_EQ(Log()[0].obj, lift);
    // While the lift handles the command, the lists of its own sub-map 2 are selected.
    EXPECT_EQ(Log()[0].rooms, &map->SubMapAt(2).rooms);
    // By the next hook the switch has been undone, and sub-map 7, which does not exist, causes
    // none.
    EXPECT_EQ(Log()[1].rooms, &map->SubMapAt(0).rooms);
    EXPECT_EQ(Log()[2].rooms, &map->SubMapAt(0).rooms);
    EXPECT_EQ(Log()[3].obj, sw);
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(0).rooms);
    // Restoring the block map from the current sub-map would give 0 here and not 1.
    EXPECT_EQ(CurrentBlockMap, &map->SubMapAt(1).blockMap);
    EXPECT_EQ(map->CurrentSubMap(), &map->SubMapAt(0));
}

// ------------------------------------------------------ remove and replace

TEST_F(HookTest, RemoveObjectDropsEveryHookNamingItAndKeepsTheOrder) {
    GameObj* o = AddRoom(*map, 0);
    GameObj* p = AddRoom(*map, 0);
    GameObj* q = AddWall(*map, 0);
    // The event numbers 1 to 6 serve as labels. Hooks 1, 2, 4 and 5 name o at one end or both, 1
    // and 2 directly after each other, so a removal that steps over its successor would show. 3
    // and 6 stay.
    AddHook(*map, o, 0, p, 0, 1);
    AddHook(*map, o, 0, q, 0, 2);
    AddHook(*map, p, 0, q, 0, 3);
    AddHook(*map, q, 0, o, 0, 4);
    AddHook(*map, o, 0, o, 0, 5);
    AddHook(*map, q, 0, p, 0, 6);
    map->hooks.RemoveObject(o);
    ASSERT_EQ(map->hooks.Count(), 2u);
    EXPECT_EQ(map->hooks[0].event, 3u);
    EXPECT_EQ(map->hooks[1].event, 6u);
    map->hooks.RemoveObject(nullptr);
    EXPECT_EQ(map->hooks.Count(), 2u);
}

TEST_F(HookTest, ReplaceObjectSwapsEndsAndKeepsSubMapNumbers) {
    GameObj* o = AddRoom(*map, 0);
    GameObj* n = AddRoom(*map, 0);
    GameObj* p = AddWall(*map, 0);
    // The sub-map numbers 3 and 5 do not match where the rooms are, so any recalculation during
    // the replacement would change them.
    AddHook(*map, o, 3, p, 0, 1);
    AddHook(*map, p, 0, o, 5, 2);
    map->hooks.ReplaceObject(o, n);
    EXPECT_EQ(map->hooks[0].source, n);
    EXPECT_EQ(map->hooks[0].sourceSubMap, 3u);
    EXPECT_EQ(map->hooks[1].target, n);
    EXPECT_EQ(map->hooks[1].targetSubMap, 5u);
    EXPECT_EQ(map->hooks[0].target, p);
}

TEST_F(HookTest, SearchingByValueFindsNoHook) {
    AddHook(*map, nullptr, 0, nullptr, 0, 0);
    // Has the same contents as the hook in the list, and still must not be found.
    EventHook zero;
    EXPECT_EQ(map->hooks.Find(zero), NotFound);
}

// -------------------------------------------------------------- file forms

ibstream In(const obstream& os) { return ibstream(os.Bytes(), "test"); }

// Builds a record by hand so that old versions can be tested: id, version, two references and the
// event word, with the parameter only from version 1 on.
void WriteHookRecord(obstream& os, uint8_t version, uint32_t src, uint32_t dst, uint32_t event, uint32_t param = 0) {
    os.WriteU16(static_cast<uint16_t>(EventHook::Class.id));
    os.WriteU8(version);
    os.WriteU32(src);
    os.WriteU32(dst);
    os.WriteU32(event);
    if (version >= 1) os.WriteU32(param);
}

// Writes only the list header. The count is signed and need not agree with the records that
// follow, which the tests of bad lists make use of.
obstream HookVectorRecord(int16_t count) {
    obstream os;
    os.WriteU16(static_cast<uint16_t>(HookVector::Class.id));
    os.WriteU8(0);
    os.WriteS16(count);
    return os;
}

TEST_F(HookTest, VersionZeroHooksReadWithoutParameter) {
    // Version 0 keeps only the low half of the event word, and there the value 2 becomes 1. The
    // whole value is compared, not a bit: 3 stays 3.
    struct Case {
        uint32_t stored, event;
    };
    const Case cases[] = {{0x00010002, 1}, {0x00040004, 4}, {0x00000002, 1}, {0x12340020, 0x20}, {0x00000003, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stored);
        obstream os = HookVectorRecord(1);
        WriteHookRecord(os, 0, 0, 0, c.stored);
        ibstream is = In(os);
        HookVector hv;
        is >> hv;
        ASSERT_EQ(hv.Count(), 1u);
        EXPECT_EQ(hv[0].event, c.event);
        EXPECT_EQ(hv[0].parameter, 0u);
        EXPECT_TRUE(is.AtEnd());
    }
}

TEST_F(HookTest, HooksKeepTheirReferencesThroughWritingAndReading) {
    while (map->Count() < 4) map->AddSubMap();
    AddRoom(*map, 0);
    GameObj* room = AddRoom(*map, 0);
    GameObj* wall = AddWall(*map, 3);
    AddThing(*map, 3);
    GameObj* thing = AddThing(*map, 3);
    // As the first thing of sub-map 1 the player gets index 0 and is referenced like any other
    // thing.
    auto* player = new Player;
    map->SubMapAt(1).things.Add(player);
    AddHook(*map, room, 0, wall, 3, Enter | CmdToggle << 16, 0x12345678);
    AddHook(*map, thing, 3, player, 1, Hit | CmdLight << 16, 0xFFFFFFFF);
    AddHook(*map, room, 0, nullptr, 2, Open);

    obstream os;
    os << map->hooks;
    // The first skip covers the list's id, version and count, 5 bytes, and the 3 bytes of id and
    // version that start the first hook.
    ibstream is = In(os);
    // The references as written: kind << 28 | sub-map << 16 | index.
    is.Skip(2 + 1 + 2 + 3);
    EXPECT_EQ(is.ReadU32(), HookReference(HookKindRoom, 0, 1));
    EXPECT_EQ(is.ReadU32(), HookReference(HookKindWall, 3, 0));
    EXPECT_EQ(is.ReadU32(), Enter | CmdToggle << 16);
    EXPECT_EQ(is.ReadU32(), 0x12345678u);
    is.Skip(3);
    EXPECT_EQ(is.ReadU32(), HookReference(HookKindThing, 3, 1));
    EXPECT_EQ(is.ReadU32(), HookReference(HookKindThing, 1, 0));
    // Passes the event and parameter of the second hook, the head of the third and its source.
    is.Skip(8 + 3 + 4);
    // A null target still records its sub-map 2, so that choice survives saving even before an
    // object is picked.
    EXPECT_EQ(is.ReadU32(), HookReference(HookKindThing, 2, HookNoIndex)) << "a null end";

    ibstream again = In(os);
    HookVector read;
    again >> read;
    // Until this call the hooks hold only numbers. It needs the map with its lists in the order
    // they had when written, because the references are indices.
    read.Link(*map);
    ASSERT_EQ(read.Count(), 3u);
    EXPECT_EQ(read[0].source, room);
    EXPECT_EQ(read[0].target, wall);
    EXPECT_EQ(read[0].sourceSubMap, 0u);
    EXPECT_EQ(read[0].targetSubMap, 3u);
    EXPECT_EQ(read[0].parameter, 0x12345678u);
    EXPECT_EQ(read[1].source, thing);
    EXPECT_EQ(read[1].target, player);
    EXPECT_EQ(read[1].targetSubMap, 1u);
    EXPECT_EQ(read[2].source, room);
    EXPECT_EQ(read[2].target, nullptr);
    EXPECT_EQ(read[2].targetSubMap, 2u);
}

TEST_F(HookTest, ReferencesThatNameNothingLinkToNull) {
    map->AddSubMap();
    AddRoom(*map, 0);
    AddWall(*map, 1);
    const uint32_t bad[] = {
        HookReference(3, 0, 0),              // no such kind
        HookReference(15, 0, 0),
        HookReference(HookKindRoom, 2, 0),   // sub-map not in use
        HookReference(HookKindRoom, 9, 0),
        HookReference(HookKindRoom, 0, 1),   // past the list
        HookReference(HookKindWall, 0, 0),   // sub-map 0 has no walls
        HookReference(HookKindThing, 1, 0),
        HookReference(HookKindRoom, 0, HookNoIndex),
    };
    for (uint32_t ref : bad) {
        SCOPED_TRACE(testing::Message() << std::hex << ref);
        EventHook h;
        h.sourceRef = ref;
        // The other end is valid and must be linked all the same.
        h.targetRef = HookReference(HookKindWall, 1, 0);
        // Set by hand, because this hook was not read from a stream.
        h.refsPending = true;
        h.Link(*map);
        EXPECT_EQ(h.source, nullptr);
        EXPECT_EQ(h.target, map->SubMapAt(1).walls[0]);
    }
}

TEST_F(HookTest, BadHookListsAreRefusedAndLeaveTheListAsItWas) {
    GameObj* r = AddRoom(*map, 0);
    // The list is not empty beforehand, so a read that clears or fills it before failing would be
    // noticed.
    AddHook(*map, r, 0, r, 0, 1);
    struct Case {
        const char* name;
        obstream bytes;
        uint32_t reason;
    };
    std::vector<Case> cases;
    cases.push_back({"negative count", HookVectorRecord(-1), XStrmObj::Other});
    {
        // Announces two hooks but holds one.
        obstream os = HookVectorRecord(2);
        WriteHookRecord(os, 1, 0, 0, 1, 0);
        cases.push_back({"short", std::move(os), XStrmObj::Other});
    }
    cases.push_back({"a count far past the file", HookVectorRecord(32767), XStrmObj::Other});
    {
        obstream os = HookVectorRecord(1);
        // Another class's id where a hook should start, followed by enough bytes that only the id
        // can be the reason for refusal.
        os.WriteU16(static_cast<uint16_t>(SubMap::Class.id));
        os.WriteU8(1);
        os.WriteU32(0);
        os.WriteU32(0);
        os.WriteU32(0);
        os.WriteU32(0);
        cases.push_back({"not a hook record", std::move(os), XStrmObj::BadId});
    }
    {
        // Here the list's own id is wrong, while version and count are in order.
        obstream os;
        os.WriteU16(static_cast<uint16_t>(GameMap::Class.id));
        os.WriteU8(0);
        os.WriteS16(0);
        cases.push_back({"not a hook list", std::move(os), XStrmObj::BadId});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ibstream is = In(c.bytes);
        try {
            is >> map->hooks;
            ADD_FAILURE() << "read";
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), c.reason) << e.why();
        }
        // Checked after every case, as all of them read into the same list.
        ASSERT_EQ(map->hooks.Count(), 1u);
        EXPECT_EQ(map->hooks[0].source, r);
    }
}

TEST_F(HookTest, HookCountThatDoesNotFitIsNotWritten) {
    // Growing in steps of 8192 keeps the number of reallocations low for the many hooks added
    // next.
    map->hooks.delta = 8192;
    // The count is stored as a signed 16-bit number, whose largest value is 32767. This is one
    // more, and would read back as a negative count.
    for (int i = 0; i < 32768; ++i) AddHook(*map, nullptr, 0, nullptr, 0, 0);
    obstream os;
    EXPECT_THROW(os << map->hooks, XStrmObj);
}

}  // namespace
