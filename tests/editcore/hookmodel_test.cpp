/*
 * Exercises the editor's event-hook model: the text line shown for a hook, the chain commands that
 * edit the current hook, the record form of event flags, the send buttons and the numeric field
 * parser. The fixture builds objects in the current sub-map, and EventChainModel then edits
 * map->hooks through whichever hook is selected. ChainSource and ChainTarget are globals that
 * outlive a test, so SetUp clears them. The flag, button and parser tests call plain functions and
 * need no map.
 */
#include "editcore/hookmodel.h"

#include <gtest/gtest.h>

#include "editcore/mapedit.h"
#include "editcore/objwatch.h"
#include "editcore/editworld.h"
#include "engine/objects/decoration.h"

namespace {

// Leaves sourceSubMap at its default, so a case whose source lies in another sub-map has to set it
// afterwards.
EventHook Hook(GameObj* s, GameObj* t, uint32_t event) {
    EventHook h;
    h.source = s;
    h.target = t;
    h.event = event;
    return h;
}

class HookModelTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        ChainSource = ChainTarget = nullptr;
    }
    // Rooms 0..3 and walls 0..7 of the current sub-map.
    void Fill() {
        // An object's list index follows creation order, so rooms[i] and walls[i] print as index i
        // only if Fill runs while the sub-map is still empty.
        for (int i = 0; i < 4; ++i) rooms[i] = NewRoom(0, 128);
        for (int i = 0; i < 8; ++i) walls[i] = NewWall(i * 10, 0, i * 10 + 5, 5);
    }
    Room* rooms[4]{};
    Wall* walls[8]{};
};

TEST_F(HookModelTest, LinesNameClassSubMapIndexAndWord) {
    Fill();
    // Lives on the stack and is in no sub-map's list, so its index prints as -1.
    Room stray;
    ASSERT_EQ(map->AddSubMap(), 1);
    map->SelectSubMap(1);
    Room* far = NewRoom(0, 64);
    Room* far2 = NewRoom(0, 64);
    map->SelectSubMap(0);
    (void)far;
    struct Case {
        const char* name;
        EventHook hook;
        const char* line;
    } cases[] = {
        {"room to wall", Hook(rooms[3], walls[7], 0x20000004), "Room[0:3] -> StdWall [0:7] : 0x20000004"},
        {"new hook", EventHook{}, "undefined -> undefined"},
        {"no target", Hook(walls[0], nullptr, 5), "StdWall[0:0] -> undefined"},
        {"not in its list", Hook(&stray, rooms[1], 0x10), "Room[0:-1] -> Room [0:1] : 0x10"},
        {"wrong sub-map recorded", Hook(rooms[2], rooms[0], 0), "Room[1:-1] -> Room [0:0] : 0x0"},
        {"source in sub-map 1", Hook(far2, walls[1], 0x80001), "Room[1:1] -> StdWall [0:1] : 0x80001"},
    };
    // The recorded sub-map decides which list is searched. rooms[2] is in sub-map 0, so looking it
    // up in sub-map 1 gives [1:-1], while far2 is the second room there and gives [1:1].
    cases[4].hook.sourceSubMap = 1;
    cases[5].hook.sourceSubMap = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HookLine(*map, c.hook), c.line);
    }
}

TEST_F(HookModelTest, ChainCommandsActOnTheCurrentHookOnly) {
    Fill();
    EventChainModel chain(*map);
    chain.SetTrigger(4);  // no hook: nothing
    chain.Delete();
    EXPECT_EQ(map->hooks.Count(), 0u);
    for (int i = 0; i < 5; ++i) {
        chain.New();
        // The fifth hook takes rooms[4 % 4], which is why ChainSource ends at rooms[0].
        chain.SetSource(rooms[i % 4]);
        chain.SetTrigger(static_cast<uint32_t>(i + 1));
    }
    EXPECT_EQ(chain.Current(), 4);
    EXPECT_EQ(ChainSource, rooms[0]);
    // Deleting hook 2 of five moves the former hook 3 down to index 2 and makes hook 0 current,
    // not the neighbour of the deleted one.
    chain.Select(2);
    chain.Delete();
    EXPECT_EQ(chain.Current(), 0);
    const auto lines = chain.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Room[0:3] -> undefined");  // the former hook 3
    chain.Select(1);
    chain.SetSend(0x2000, -7);
    // The trigger is cut to its low 16 bits, so 0x1FFFF stores 0xFFFF and bit 16 cannot spill into
    // the send command 0x2000 in the upper half.
    chain.SetTrigger(0x1FFFF);
    EXPECT_EQ(map->hooks[1].event, 0x2000FFFFu);
    EXPECT_EQ(static_cast<int32_t>(map->hooks[1].parameter), -7);
    EXPECT_TRUE(Sub().IsModified());
}

TEST_F(HookModelTest, PickingInSubMapOneRecordsIt) {
    Fill();
    ASSERT_EQ(map->AddSubMap(), 1);
    EventChainModel chain(*map);
    chain.New();
    map->SetCurrentIndex(1);
    map->SelectSubMap(1);
    // Takes index 0, so the picked wall gets index 1 and the expected [1:1] cannot pass by
    // accident.
    NewWall(0, 0, 5, 5);
    Wall* w = NewWall(10, 0, 15, 5);
    chain.SetTarget(w);
    map->SetCurrentIndex(0);
    map->SelectSubMap(0);
    // Cleared so that only the following SetSource can set it again.
    Sub().SetModified(false);
    chain.SetSource(rooms[2]);
    EXPECT_TRUE(Sub().IsModified());  // a pick is a change to save
    EXPECT_EQ(ChainTarget, w);
    EXPECT_EQ(chain.Lines()[0], "Room[0:2] -> StdWall [1:1] : 0x0");
}

TEST_F(HookModelTest, DeletedAndReplacedObjectsLeaveChainEndsAndWatchers) {
    Fill();
    WatchedObject inspected;
    inspected.Set(walls[3]);
    ChainSource = walls[3];
    ChainTarget = rooms[1];
    DeleteObject(*map, walls[3]);
    EXPECT_EQ(inspected.Get(), nullptr);
    EXPECT_EQ(ChainSource, nullptr);
    Room* neu = NewRoom(0, 64);
    WatchedObject followsRooms([](const GameObj* o) { return dynamic_cast<const Room*>(o) != nullptr; });
    followsRooms.Set(rooms[1]);
    // NewRoom already listed neu. It is detached first because ReplaceObject puts it in the slot
    // of rooms[1], and it would otherwise be listed twice.
    Sub().rooms.DetachAt(Sub().rooms.Find(neu));
    ReplaceObject(*map, rooms[1], neu);
    EXPECT_EQ(followsRooms.Get(), neu);
    EXPECT_EQ(ChainTarget, neu);
    NotifyMapReset();
    EXPECT_EQ(followsRooms.Get(), nullptr);
    EXPECT_EQ(ChainTarget, nullptr);
}

TEST(EventFlags, RecordOrderAndRoundTrip) {
    // Record slot 1 is box 9110 (bit 9), slot 8 box 9102 (bit 1).
    const EventFlagsRecord r = EventFlagsToRecord(0x0202);
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], i == 1 || i == 8) << i;
    for (uint32_t mask : {0u, 0x4u, 0x400u, 0xFFFFu, 0x8001u}) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(EventFlagsFromRecord(EventFlagsToRecord(mask)), mask);
    }
    EXPECT_EQ(EventFlagsFromRecord(EventFlagsToRecord(0x12345)), 0x2345u);  // upper bits dropped
}

TEST(SendEvent, ButtonsAndCommands) {
    // With two command bits set the lower button number wins: 0x6000 holds 0x2000 and 0x4000 and
    // gives 0, 0x9000 holds 0x8000 and 0x1000 and gives 2. No bit gives -1.
    struct Case {
        uint32_t command;
        int32_t button;
    } cases[] = {{0x2000, 0}, {0x4000, 1}, {0x8000, 2}, {0x1000, 3}, {0, -1}, {0x6000, 0}, {0x9000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(SendEventButton(c.command), c.button);
    }
    const uint32_t expected[] = {0x2000, 0x4000, 0x8000, 0x1000, 0, 0, 0};
    for (int32_t b = 0; b < 7; ++b) EXPECT_EQ(SendEventCommand(b), expected[b]) << b;
}

TEST(ParseField, PrefixDigitsAndRange) {
    // Parsing stops at the first character that is not a digit, and text without digits counts as
    // 0. A number outside the bounds gives no value instead of being clamped.
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"123", 123},         {"  -45", -45},  {"12abc", 12},           {"abc", 0},
        {"", 0},              {"+7", 7},       {"32767", 32767},        {"32768", std::nullopt},
        {"-32769", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseField(c.text, -32768, 32767), c.value);
    }
}

}  // namespace
