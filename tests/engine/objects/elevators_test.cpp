/*
 * Runs elevators against a clock the tests set themselves. A trigger passed to HandleMessage makes
 * an elevator record startTime and join the global Elevators list. Elevators.Tick() then places
 * the surface from GameClock minus startTime and drops elevators whose run is over. The tests
 * compare heights, list membership, sounds and notices at chosen moments, then check trigger
 * rules, removal and stored records. GameClock, Elevators, Notices and CurrentPlayer are globals,
 * so a test sets or clears what it relies on before it triggers anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/elevator.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "engine/objects/walleffect.h"
#include "support/thingworld.h"

namespace {

struct Notice {
    uint32_t message;
    int32_t height;
};
// The behaviour's callbacks are plain functions with no test object to write to, so the notices
// are kept in a static that outlives a single test.
std::vector<Notice>& Notices() {
    static std::vector<Notice> n;
    return n;
}
// For a moved surface the first parameter is the new height. The receiver is not recorded, so
// tests tell listeners apart by message and by order.
int RecordNotice(GameObj*, uint32_t message, MsgParam1 p1, MsgParam2) {
    Notices().push_back({message, p1});
    return 0;
}
void DrawsNothing(GameObj*, void*) {}
const GameObjBehaviour Listener{&DrawsNothing, &RecordNotice};

class Elevators_ : public thingworld::World {
protected:
    // Notices survive from one test to the next, so they are emptied before the test body runs.
    Elevators_() { Notices().clear(); }
    ~Elevators_() override {
        // Tests point CurrentPlayer at local players and give the panel a callback of their own;
        // neither may stay behind for the next test.
        CurrentPlayer = nullptr;
        ThePlayerPanel = {};
    }

    // An idle elevator of sub-map 0 at endA.
    template <class T>
    T* Make(int32_t endA, int32_t endB, int32_t speed, int32_t wait, uint32_t mask = MapStart) {
        T* e = new T();
        e->CopyFrom(nullptr, 0);
        e->endA = endA;
        e->endB = endB;
        e->speed = speed;
        e->waitTime = wait;
        e->trigger.mask = mask;
        // The travel time is derived from the ends and the speed, so it is computed after they are
        // set: (endB - endA) * 1000 / speed, for example 128 * 1000 / 256 = 500 ms.
        e->ComputeTravelTime();
        // Surface() refers to the floor or the ceiling height, depending on the kind. restHeight
        // is set to match, because Unlink and saving during a game go back to that value.
        e->Surface() = endA;
        e->restHeight = endA;
        map->SubMapAt(0).rooms.Add(e);
        return e;
    }
    bool Moving(Elevator* e) { return Elevators.Find(e) != NotFound; }
    // Sets the clock to startTime + t and ticks once.
    void TickAt(Elevator* e, int32_t t) {
        // The time counts from the elevator's own start, so this makes sense only while it runs:
        // an idle elevator has startTime 0.
        GameClock = e->startTime + t;
        Elevators.Tick();
    }
};

// ---------------------------------------------------------------- timelines

struct Point {
    int32_t t, height;
    bool moving;
};

// Plays the points in order, each measured from the start. A finished elevator resets startTime to
// 0, so a point with moving false has to be the last one. The height is a function of the clock,
// so points may be any distance apart.
void RunTimeline(Elevators_* w, Elevator* e, const std::vector<Point>& points) {
    for (const Point& p : points) {
        GameClock = e->startTime + p.t;
        Elevators.Tick();
        EXPECT_EQ(e->Surface(), p.height) << e->ClassName() << " at " << p.t;
        EXPECT_EQ(Elevators.Find(e) != NotFound, p.moving) << e->ClassName() << " at " << p.t;
    }
    (void)w;
}

TEST_F(Elevators_, MonostableGoesWaitsAndComesBack) {
    // 0 to 128 at 256 units a second, 1000 ms wait: 500 ms each way.
    const std::vector<Point> line = {{0, 0, true},      {250, 64, true},   {500, 128, true}, {1000, 128, true},
                                     {1500, 128, true}, {1750, 64, true},  {1996, 1, true},  {2000, 0, false}};
    // The floor and the ceiling kind share one timeline. Out until 500, waiting until 1500, back
    // until 2000; at 1996 there are 4 ms left, about 1.02 units, so the surface reads 1.
    for (int kind = 0; kind < 2; ++kind) {
        Elevator* e = kind == 0 ? static_cast<Elevator*>(Make<MFElevator>(0, 128, 256, 1000))
                                : static_cast<Elevator*>(Make<MCElevator>(0, 128, 256, 1000));
        EXPECT_EQ(e->travelTime, 500);
        sounds.mixed.clear();
        GameClock = 5000;
        ASSERT_EQ(e->HandleMessage(MapStart, 0, 0), 1);
        EXPECT_EQ(e->startTime, 5000);
        EXPECT_EQ(sounds.mixed, std::vector<int>{SndOpenDoor});
        RunTimeline(this, e, line);
        // The closing sound comes once, at the end of the whole cycle, and not when the far end is
        // reached.
        EXPECT_EQ(sounds.mixed, (std::vector<int>{SndOpenDoor, SndCloseDoor}));
        EXPECT_EQ(e->startTime, 0);  // idle again
        // The other surface stayed.
        EXPECT_EQ(kind == 0 ? e->ceilingHeight : e->floorHeight, kind == 0 ? 256 : 0);
    }
}

TEST_F(Elevators_, BistableGoesToTheOtherEndInBothDirections) {
    // A bistable elevator makes one trip per trigger and has no wait, so it uses waitTime to hold
    // its direction. The 0 passed here is overwritten at the start.
    BFElevator* e = Make<BFElevator>(0, 128, 256, 0);
    GameClock = 100;
    ASSERT_EQ(e->HandleMessage(MapStart, 0, 0), 1);
    EXPECT_EQ(e->waitTime, 1);  // toward endB
    // At 499 ms it has covered 127.7 units and already reads 128, but it leaves the list only when
    // the full 500 ms have passed.
    RunTimeline(this, e, {{250, 64, true}, {499, 128, true}, {500, 128, false}});
    EXPECT_EQ(sounds.mixed, (std::vector<int>{SndOpenDoor, SndCloseDoor}));

    GameClock = 2000;
    ASSERT_EQ(e->HandleMessage(MapStart, 0, 0), 1);
    EXPECT_EQ(e->waitTime, 0);  // toward endA
    RunTimeline(this, e, {{0, 128, true}, {250, 64, true}, {500, 0, false}});

    BCElevator* c = Make<BCElevator>(100, 300, 200, 0);
    ASSERT_EQ(c->HandleMessage(MapStart, 0, 0), 1);
    // 200 units at 200 a second take 1000 ms, so half the time gives 100 + 100 = 200.
    RunTimeline(this, c, {{500, 200, true}, {1000, 300, false}});
}

TEST_F(Elevators_, AstableRunsBackAndForthAndWraps) {
    // 0 to 100 at 100 a second: 1000 ms each way, 500 ms waits, period 3000.
    const std::vector<Point> line = {{0, 0, true},     {500, 50, true},   {1000, 100, true}, {1499, 100, true},
                                     {2000, 50, true}, {2500, 0, true},   {2999, 0, true},   {3000, 0, true},
                                     {3500, 50, true}, {7000, 100, true}, {9000 + 2250, 25, true}};
    for (int kind = 0; kind < 2; ++kind) {
        Elevator* e = kind == 0 ? static_cast<Elevator*>(Make<AFElevator>(0, 100, 100, 500))
                                : static_cast<Elevator*>(Make<ACElevator>(0, 100, 100, 500));
        ASSERT_EQ(e->HandleMessage(MapStart, 0, 0), 1);
        // The clock is reduced by the period of 1000 + 500 + 1000 + 500 ms. 7000 becomes 1000, the
        // far end; 11250 becomes 2250, which is 750 ms into the way back and so height 25.
        RunTimeline(this, e, line);
        EXPECT_EQ(sounds.mixed, std::vector<int>{SndOpenDoor});  // it never closes
        // The recorder is shared by both rounds, and the first elevator is still running, so its
        // opening sound must not count for the second.
        sounds.mixed.clear();
    }
}

TEST_F(Elevators_, LoweringLiftsRunLikeRisingOnes) {
    // End A above end B and a negative speed: 128 down to 0 at 256 a second,
    // 500 ms each way, as positive a travel time as a rising lift's.
    struct Case {
        const char* what;
        Elevator* e;
        std::vector<Point> line;
    } cases[] = {
        {"monostable floor", Make<MFElevator>(128, 0, -256, 1000),
         {{0, 128, true}, {250, 64, true}, {500, 0, true}, {1500, 0, true}, {1750, 64, true}, {2000, 128, false}}},
        {"monostable ceiling", Make<MCElevator>(128, 0, -256, 0),
         {{0, 128, true}, {250, 64, true}, {500, 0, true}, {750, 64, true}, {1000, 128, false}}},
        {"bistable floor, out to end B", Make<BFElevator>(128, 0, -256, 0),
         {{0, 128, true}, {250, 64, true}, {500, 0, false}}},
        {"astable ceiling", Make<ACElevator>(128, 0, -256, 500),
         {{0, 128, true}, {250, 64, true}, {500, 0, true}, {1000, 0, true}, {1250, 64, true}, {1500, 128, true},
          {2000, 128, true}, {2250, 64, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Distance and speed are both negative and their signs cancel: -128 * 1000 / -256 = 500.
        EXPECT_EQ(c.e->travelTime, 500);
        GameClock = 1000;
        ASSERT_EQ(c.e->HandleMessage(MapStart, 0, 0), 1);
        RunTimeline(this, c.e, c.line);
    }
}

TEST_F(Elevators_, StepsTellTheRoomsThingsTheNewHeight) {
    MFElevator* f = Make<MFElevator>(0, 128, 256, 0);
    ACElevator* c = Make<ACElevator>(0, 100, 100, 0);
    // Things linked to a room get its messages through their behaviour; the Listener only records
    // them.
    Decoration onFloor(Listener), onCeiling(Listener);
    onFloor.LinkToRoom(f);
    onCeiling.LinkToRoom(c);
    f->HandleMessage(MapStart, 0, 0);
    c->HandleMessage(MapStart, 0, 0);
    // Both were triggered at the same clock reading, so one setting serves both: the floor is at
    // 128 * 250 / 500 = 64 and the ceiling at 100 * 250 / 1000 = 25.
    GameClock = f->startTime + 250;
    Elevators.Tick();
    // Two notices in all means that starting sends none. They come in list order, which is the
    // order of the triggers.
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].message, FloorMoved);
    EXPECT_EQ(Notices()[0].height, 64);
    EXPECT_EQ(Notices()[1].message, CeilingMoved);
    EXPECT_EQ(Notices()[1].height, 25);
    // The things are locals and die before the fixture's map does, so they leave the rooms while
    // both sides still exist.
    onFloor.UnlinkFromRoom();
    onCeiling.UnlinkFromRoom();
}

// ---------------------------------------------------------------- acceptance

TEST_F(Elevators_, AcceptsByMaskHookCommandsAndKeys) {
    // Plain messages must be in the trigger mask. With HookBit set the mask is not consulted: the
    // open, close and toggle commands start the elevator even with mask 0, while the light command
    // and event bits do not, even when the mask has them.
    struct Case {
        const char* what;
        int kind;  // 0 MF, 1 MC, 2 AF
        uint32_t mask, message, keyBits;
        bool haveKey;
        int started;
    } cases[] = {
        {"open by mask", 0, Open, Open, 0, false, 1},
        {"open not in mask", 0, MapStart, Open, 0, false, 0},
        {"map start by default mask", 0, MapStart, MapStart, 0, false, 1},
        {"hook CmdOpen whatever the mask", 0, 0, HookBit | CmdOpen, 0, false, 1},
        {"hook CmdToggle whatever the mask", 0, 0, HookBit | CmdToggle, 0, false, 1},
        {"hook CmdClose whatever the mask", 2, 0, HookBit | CmdClose, 0, false, 1},
        {"hook CmdLight never", 0, 0xFFFF, HookBit | CmdLight, 0, false, 0},
        {"plain CmdLight not in mask", 0, Open, CmdLight, 0, false, 0},
        {"hook event bit never", 0, Open, HookBit | Open, 0, false, 0},
        {"ceiling without the key", 1, Open, Open, 2, false, 0},
        {"ceiling with the key", 1, Open, Open, 2, true, 1},
        {"ceiling needing no key", 1, Open, Open, 0, false, 1},
        {"floor never asks for keys", 0, Open, Open, 3, false, 1},
        {"astable never asks for keys", 2, Open, Open, 1, false, 1},
    };
    for (const Case& c : cases) {
        // Elevators started by earlier cases would otherwise stay in the list.
        Elevators.Clear();
        Elevator* e = c.kind == 0   ? static_cast<Elevator*>(Make<MFElevator>(0, 64, 64, 0, c.mask))
                      : c.kind == 1 ? static_cast<Elevator*>(Make<MCElevator>(0, 64, 64, 0, c.mask))
                                    : static_cast<Elevator*>(Make<AFElevator>(0, 64, 64, 0, c.mask));
        // The key an elevator needs is kept in its flags from bit 16 up, so 2 becomes 0x20000.
        // Only the monostable ceiling kind is seen to act on it here.
        e->flags |= c.keyBits << 16;
        // The player answers, and names the key it lacks.
        static std::string shown;
        shown.clear();
        // The lambda captures nothing, which is why the text goes to a static string that is
        // cleared for each case.
        ThePlayerPanel.ShowMessage = [](const char* text) { shown = text; };
        Player player;
        player.keys = c.haveKey ? 0x7 : 0;
        CurrentPlayer = &player;
        sounds.mixed.clear();
        EXPECT_EQ(e->HandleMessage(c.message, 0, 0), c.started) << c.what;
        EXPECT_EQ(Moving(e), c.started == 1) << c.what;
        // A refused trigger is silent, and a started one plays exactly one sound.
        EXPECT_EQ(sounds.mixed.size(), c.started ? 1u : 0u) << c.what;
        if (c.kind == 1 && c.keyBits && !c.haveKey) {
            EXPECT_EQ(shown, "Needs Green key") << c.what;
        }
        // The player ends with this round of the loop, so the pointer is cleared first.
        CurrentPlayer = nullptr;
    }
    // Without a player no key is held.
    MCElevator* locked = Make<MCElevator>(0, 64, 64, 0, Open);
    // CurrentPlayer is null here, and the elevator must refuse without reading any keys.
    locked->flags |= 2 << 16;
    EXPECT_EQ(locked->HandleMessage(Open, 0, 0), 0);
}

TEST_F(Elevators_, RoomHandlingRunsFirstAndMovingElevatorsIgnoreTriggers) {
    // CmdLight is in the mask, so one message does two jobs: the room part changes the light by
    // the parameter, 10 - 2 = 8, and the elevator part starts the lift.
    MFElevator* e = Make<MFElevator>(0, 64, 64, 0, Open | CmdLight);
    e->light = 10;
    // The room part sees the message whether or not the elevator starts.
    EXPECT_EQ(e->HandleMessage(CmdLight, -2, 0), 1);
    EXPECT_EQ(e->light, 8);
    // Idle means being off the list and having startTime 0, so both are put back by hand before
    // the next trigger.
    Elevators.Clear();
    e->startTime = 0;
    ASSERT_EQ(e->HandleMessage(Open, 0, 0), 1);
    const int32_t started = e->startTime;
    // The clock moves on so that a wrongly accepted second trigger would show as a changed
    // startTime.
    GameClock += 100;
    EXPECT_EQ(e->HandleMessage(Open, 0, 0), 0);
    EXPECT_EQ(e->startTime, started);
    EXPECT_EQ(Elevators.Count(), 1u);
    // A trigger when the clock reads 0 still marks the elevator busy.
    MFElevator* z = Make<MFElevator>(0, 64, 64, 0, Open);
    GameClock = 0;
    ASSERT_EQ(z->HandleMessage(Open, 0, 0), 1);
    // Because 0 stands for idle, a start at clock 0 has to store some other value, or a second
    // trigger would be accepted during the run.
    EXPECT_NE(z->startTime, 0);
}

TEST_F(Elevators_, BistableIgnoresCommandsForTheEndItIsAt) {
    struct Case {
        bool atEndB;
        uint32_t message;
        int started;
    } cases[] = {
        {false, HookBit | CmdClose, 0}, {false, HookBit | CmdOpen, 1}, {false, Open, 1},
        {true, HookBit | CmdOpen, 0},   {true, HookBit | CmdClose, 1}, {true, HookBit | CmdToggle, 1},
    };
    for (const Case& c : cases) {
        Elevators.Clear();
        BCElevator* e = Make<BCElevator>(0, 64, 64, 0, Open);
        // The surface height alone tells the elevator which end it is at; no separate flag is set
        // here. Open means going to end B and close going to end A, so a command for the end
        // already reached does nothing.
        if (c.atEndB) e->Surface() = 64;
        EXPECT_EQ(e->HandleMessage(c.message, 0, 0), c.started) << c.atEndB << " " << std::hex << c.message;
        if (c.started) {
            EXPECT_EQ(e->waitTime, c.atEndB ? 0 : 1);
        }
    }
}

TEST_F(Elevators_, OneTriggerRunsOncePerGame) {
    MFElevator* e = Make<MFElevator>(0, 64, 64, 0, Open);
    e->flags |= Room::OneTrigger;
    ASSERT_EQ(e->HandleMessage(Open, 0, 0), 1);
    // 64 units at 64 a second take 1000 ms each way, so at 2000 ms the cycle is over.
    TickAt(e, 2000);
    EXPECT_FALSE(Moving(e));
    EXPECT_EQ(e->Surface(), 0);
    // It is idle at its rest height again, yet the trigger is refused, because the one run has
    // been used up.
    EXPECT_EQ(e->HandleMessage(Open, 0, 0), 0);
    // The game's end frees it.
    e->Unlink();
    EXPECT_EQ(e->HandleMessage(Open, 0, 0), 1);
}

// ---------------------------------------------------------------- the list

TEST_F(Elevators_, TickRemovesFinishedElevatorsInPlaceAndPausesEnteredOnes) {
    MFElevator* a = Make<MFElevator>(0, 100, 100, 0, Open);  // 2000 ms cycle
    MFElevator* b = Make<MFElevator>(0, 10, 100, 0, Open);   // 200 ms cycle
    MFElevator* c = Make<MFElevator>(0, 100, 100, 0, Open);
    GameClock = 1000;
    // The order of the triggers fixes the list order a, b, c, which puts the one that finishes
    // first in the middle.
    for (Elevator* e : {static_cast<Elevator*>(a), static_cast<Elevator*>(b), static_cast<Elevator*>(c)})
        e->HandleMessage(Open, 0, 0);
    a->flags |= Room::Entered;
    // 500 ms after the start b's 200 ms cycle is over. Its removal moves c down to b's place, and
    // c must still be stepped in this same tick: a loop that went on to the next index would leave
    // c at 0.
    GameClock = 1500;
    Elevators.Tick();
    ASSERT_EQ(Elevators.Count(), 2u);
    EXPECT_EQ(Elevators[0], a);
    EXPECT_EQ(Elevators[1], c);
    // a paused for that tick (its bit consumed); c stepped.
    EXPECT_EQ(a->Surface(), 0);
    EXPECT_FALSE(a->flags & Room::Entered);
    EXPECT_EQ(c->Surface(), 50);
    // The clock has not moved, but a catches up to 50 at once. A pause skips a step without
    // delaying the cycle, since the height comes from the time since the start.
    Elevators.Tick();
    EXPECT_EQ(a->Surface(), 50);
    GameClock = 3000;
    Elevators.Tick();
    EXPECT_EQ(Elevators.Count(), 0u);
}

TEST_F(Elevators_, ElevatorsThatCannotMoveDoNotStartOrDivide) {
    // In these cases the travel time comes out as 0 or negative, or cannot be computed at all: 64
    // * 1000 / -5 is -12800, 1 * 1000 / 2000 truncates to 0, and speed 0 would divide by zero. The
    // astable case would also have a period of 0 to divide the clock by.
    struct Case {
        const char* what;
        int32_t endA, endB, speed, wait;
        bool astable;
    } cases[] = {
        {"speed 0", 0, 64, 0, 0, false},
        {"negative speed away from end B", 0, 64, -5, 0, false},
        {"positive speed away from end B", 64, 0, 100, 0, false},
        {"ends that meet, with a wait", 30, 30, 100, 200, false},
        {"astable period 0", 50, 50, 100, 0, true},
        {"a travel time truncated to 0", 0, 1, 2000, 0, false},
    };
    for (const Case& c : cases) {
        Elevator* e = c.astable ? static_cast<Elevator*>(Make<AFElevator>(c.endA, c.endB, c.speed, c.wait))
                                : static_cast<Elevator*>(Make<MFElevator>(c.endA, c.endB, c.speed, c.wait));
        EXPECT_EQ(e->HandleMessage(MapStart, 0, 0), 0) << c.what;
        EXPECT_FALSE(Moving(e)) << c.what;
        EXPECT_EQ(e->Surface(), c.endA) << c.what;
        // Stored that way, the record still reads.
        obstream os;
        os << *e;
        ibstream in(os.Bytes());
        auto back = ReadTyped<Elevator>(in);
        EXPECT_EQ(back->speed, c.speed) << c.what;
        EXPECT_EQ(back->endB, c.endB) << c.what;
        EXPECT_LE(back->travelTime, 0) << c.what;
    }
    // Made unmovable while it moves: it leaves the list where it stands.
    AFElevator* a = Make<AFElevator>(0, 100, 100, 0);
    ASSERT_EQ(a->HandleMessage(MapStart, 0, 0), 1);
    TickAt(a, 500);
    // Only the speed changes, and ComputeTravelTime is not called again. The next tick must notice
    // by itself and leave the surface at 50, where 600 ms would have given 60.
    a->speed = 0;
    TickAt(a, 600);
    EXPECT_FALSE(Moving(a));
    EXPECT_EQ(a->Surface(), 50);
}

TEST_F(Elevators_, DeletedOrRemovedElevatorsLeaveTheList) {
    MFElevator* a = Make<MFElevator>(0, 64, 64, 0);
    MFElevator* b = Make<MFElevator>(0, 64, 64, 0);
    a->HandleMessage(MapStart, 0, 0);
    b->HandleMessage(MapStart, 0, 0);
    Decoration* rider = AddThing(0, 0);
    rider->LinkToRoom(a);
    // Deleting the room also takes it out of the Elevators list and unlinks the things in it, so
    // neither keeps a pointer to freed memory.
    map->SubMapAt(0).rooms.Detach(a, myShouldDelete::Delete);
    EXPECT_EQ(rider->room, nullptr);
    ASSERT_EQ(Elevators.Count(), 1u);
    EXPECT_EQ(Elevators[0], b);
    // This takes the elevator out of the map and the moving list without destroying it, so the
    // test owns it afterwards and deletes it.
    b->RemoveFromMap();
    EXPECT_EQ(Elevators.Count(), 0u);
    EXPECT_EQ(map->SubMapAt(0).rooms.Find(b), NotFound);
    delete b;
    Elevators.Tick();  // nothing dangling to step
}

// ---------------------------------------------------------------- record

TEST_F(Elevators_, RecordsRoundTripEveryKindAtItsRestHeight) {
    std::vector<Elevator*> all = {Make<MFElevator>(-10, 90, 50, 300, Open), Make<MCElevator>(100, 200, 25, 0),
                                  Make<BFElevator>(0, 64, 64, 0),          Make<BCElevator>(0, 64, 64, 1),
                                  Make<AFElevator>(0, 100, 100, 500),      Make<ACElevator>(20, 40, 10, 65535)};
    for (Elevator* e : all) {
        // Flags and light belong to the room part, so this checks that the base class data is
        // stored too. 0x20004 combines a key number in the upper half with a low flag bit.
        e->flags = 0x20004;
        e->light = -3;
        obstream os;
        os << *e;
        // Class id, kind version 0, Elevator 0, Room 2.
        EXPECT_EQ(os.Bytes()[2], 0);
        EXPECT_EQ(os.Bytes()[3], 0);
        EXPECT_EQ(os.Bytes()[4], 2);
        ibstream in(os.Bytes());
        auto back = ReadTyped<Elevator>(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_STREQ(back->ClassName(), e->ClassName());
        EXPECT_EQ(back->endA, e->endA);
        EXPECT_EQ(back->endB, e->endB);
        EXPECT_EQ(back->speed, e->speed);
        EXPECT_EQ(back->waitTime, e->waitTime);
        EXPECT_EQ(back->trigger.mask, e->trigger.mask);
        EXPECT_EQ(back->travelTime, e->travelTime);
        // These elevators are idle at end A, so the surface and the rest height are the same.
        EXPECT_EQ(back->restHeight, e->Surface());
        EXPECT_EQ(back->flags, 0x20004u);
        EXPECT_EQ(back->light, -3);
        EXPECT_EQ(back->startTime, 0);
    }
    // A lift saved half way stores its rest height and keeps moving.
    MFElevator* lift = Make<MFElevator>(0, 128, 256, 1000);
    lift->HandleMessage(MapStart, 0, 0);
    // At 250 ms the floor is at 64 but the rest height is 0. The record must hold 0, or a loaded
    // lift would rest half way, and writing must not disturb the live floor.
    TickAt(lift, 250);
    ASSERT_EQ(lift->floorHeight, 64);
    obstream os;
    os << *lift;
    EXPECT_EQ(lift->floorHeight, 64);
    ibstream in(os.Bytes());
    EXPECT_EQ(ReadTyped<Elevator>(in)->floorHeight, 0);

    // With no game running, an edit of the surface is what is saved.
    GameMode = 0;
    lift->Unlink();
    lift->floorHeight = 40;
    obstream edited;
    edited << *lift;
    ibstream ein(edited.Bytes());
    EXPECT_EQ(ReadTyped<Elevator>(ein)->floorHeight, 40);
    EXPECT_EQ(lift->restHeight, 40);

    // Values beyond the record's fields are refused.
    lift->waitTime = 70000;
    obstream tooLong;
    EXPECT_THROW(tooLong << *lift, XStrmObj);
    EXPECT_EQ(lift->floorHeight, 40);
}

TEST_F(Elevators_, UnlinkToggleAndClone) {
    MCElevator* e = Make<MCElevator>(100, 200, 100, 0);
    // A rest height that is neither end shows that Unlink goes back to it and not to end A. The
    // tick at 300 ms had put the ceiling at 130.
    e->restHeight = 150;
    e->HandleMessage(MapStart, 0, 0);
    TickAt(e, 300);
    e->Unlink();
    EXPECT_EQ(e->ceilingHeight, 150);
    EXPECT_EQ(e->startTime, 0);
    e->ToggleEnd();  // not at endA: to endA
    EXPECT_EQ(e->ceilingHeight, 100);
    e->ToggleEnd();
    EXPECT_EQ(e->ceilingHeight, 200);
    // ToggleEnd moves only the surface; the rest height stays.
    EXPECT_EQ(e->restHeight, 150);
    // A clone is a plain room and cannot be triggered as an elevator.
    std::unique_ptr<GameObj> plain(e->Clone(0x23));
    EXPECT_STREQ(plain->ClassName(), "Room");
    EXPECT_EQ(dynamic_cast<Elevator*>(plain.get()), nullptr);
    MFElevator fresh;
    EXPECT_EQ(fresh.trigger.mask, uint32_t(MapStart));
    EXPECT_EQ(fresh.endB, 256);
    EXPECT_EQ(fresh.speed, 1000);
    // The defaults agree with each other: 256 units at 1000 a second take 256 ms.
    EXPECT_EQ(fresh.travelTime, 256);
}

TEST_F(Elevators_, ClassesAreRegisteredWithTheirFactories) {
    const char* abstract[] = {"Elevator", "FElevator", "CElevator"};
    const char* concrete[] = {"MFElevator", "MCElevator", "BFElevator", "BCElevator", "AFElevator", "ACElevator"};
    for (const char* n : abstract) {
        const StreamableClass* c = ClassRegistry::FindByName(n);
        ASSERT_NE(c, nullptr) << n;
        // A base class is registered so that its name and version are known, but it has no factory
        // because it cannot be created by itself.
        EXPECT_EQ(c->factory, nullptr) << n;
        EXPECT_EQ(c->version, 0) << n;
    }
    for (const char* n : concrete) {
        const StreamableClass* c = ClassRegistry::FindByName(n);
        ASSERT_NE(c, nullptr) << n;
        ASSERT_NE(c->factory, nullptr) << n;
        EXPECT_EQ(c->version, 0) << n;
        // The factory returns a new object that the caller owns.
        std::unique_ptr<StreamableObject> o(c->factory());
        EXPECT_STREQ(o->ClassName(), n);
    }
}

}  // namespace
