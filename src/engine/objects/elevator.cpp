#include "engine/objects/elevator.h"

#include <algorithm>

#include "engine/audio/soundfx.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/thing.h"
#include "engine/objects/walleffect.h"

WR_STREAMABLE_ABSTRACT_IMPL(Elevator, 0);
WR_STREAMABLE_ABSTRACT_IMPL(FElevator, 0);
WR_STREAMABLE_ABSTRACT_IMPL(CElevator, 0);
WR_STREAMABLE_IMPL(MFElevator, 0);
WR_STREAMABLE_IMPL(MCElevator, 0);
WR_STREAMABLE_IMPL(BFElevator, 0);
WR_STREAMABLE_IMPL(BCElevator, 0);
WR_STREAMABLE_IMPL(AFElevator, 0);
WR_STREAMABLE_IMPL(ACElevator, 0);

ElevatorList Elevators;

namespace {
// Elevators draw as rooms, whatever the renderer installed for rooms.
void ElevatorBuildTable(GameObj* obj, void* context) { Room::Behaviour.BuildTable(obj, context); }

// The key (1 red, 2 green, 3 blue) a key-testing elevator needs, 0 none.
int KeyOf(const Elevator& e) { return static_cast<int>((e.flags >> 16) & 3); }

// The current player's answer, the one switches ask too (it shows "Needs %s
// key" when the key is missing); without a player no key is held.
bool PlayerHasKey(int key) { return CurrentPlayer && CurrentPlayer->HasKey(key); }

using Motion = Elevator::Motion;

// Elevators that outlive the list at program exit have nothing to leave.
bool ElevatorListGone = false;

// What every kind does with a message. Returns 1 when it started a movement.
int Trigger(Elevator& e, uint32_t message, MsgParam1 p1, bool keyTest) {
    Room::HandleMessage(&e, message, p1, 0);
    const uint32_t accepted = e.trigger.Accepts(message);
    if (!accepted || e.startTime != 0) return 0;
    if (!e.CanMove()) return 0;
    if (keyTest) {
        const int key = KeyOf(e);
        if (key != 0 && !PlayerHasKey(key)) return 0;
    }
    int32_t direction = 0;
    if (e.GetMotion() == Motion::Bistable) {
        const int32_t s = e.Surface();
        // Already open or already closed.
        if (s == e.endB && (accepted & CmdOpen)) return 0;
        if (s == e.endA && (accepted & CmdClose)) return 0;
        direction = s == e.endB ? 0 : 1;
    }
    Elevators.Add(&e);
    // 0 marks an idle elevator, so a movement never starts at 0.
    e.startTime = GameClock != 0 ? GameClock : 1;
    if (e.GetMotion() == Motion::Bistable) e.waitTime = direction;
    MixSound(SndOpenDoor);
    e.MakeNoise();
    return 1;
}
}  // namespace

#define WR_ELEVATOR_BEHAVIOUR(Cls, keyTest)                                           \
    const GameObjBehaviour Cls::Behaviour{&ElevatorBuildTable, &Cls::HandleMessage};  \
    int Cls::HandleMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) { \
        return Trigger(*static_cast<Cls*>(obj), message, p1, keyTest);                \
    }

WR_ELEVATOR_BEHAVIOUR(MFElevator, false)
WR_ELEVATOR_BEHAVIOUR(MCElevator, true)
WR_ELEVATOR_BEHAVIOUR(BFElevator, false)
WR_ELEVATOR_BEHAVIOUR(BCElevator, true)
WR_ELEVATOR_BEHAVIOUR(AFElevator, false)
WR_ELEVATOR_BEHAVIOUR(ACElevator, false)

#undef WR_ELEVATOR_BEHAVIOUR

// ---------------------------------------------------------------- Elevator

Elevator::Elevator(const GameObjBehaviour& behaviour) : Room(behaviour) { trigger.mask = MapStart; }

Elevator::~Elevator() { Elevators.Remove(this); }

void Elevator::ComputeTravelTime() {
    if (speed == 0) {
        travelTime = 0;
        return;
    }
    const int64_t t = (int64_t(endB) - endA) * 1000 / speed;
    travelTime = static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

// The sign of the speed goes with the order of the ends: end B below end A
// with a negative speed is a lowering lift, whose travel time is as positive
// as a rising one's. Only a speed of 0 (no travel time) and a travel time of
// 0 or below (ends that meet, or a speed away from end B) give no movement.
bool Elevator::CanMove() const {
    if (speed == 0 || travelTime <= 0) return false;
    // Only an astable elevator divides by its period.
    if (GetMotion() == Motion::Astable)
        return int64_t(travelTime) * 2 + int64_t(waitTime) * 2 > 0;
    return true;
}

void Elevator::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, ClassName());
    ReadPartVersion(is);  // Elevator
    Room::Read(is, ReadPartVersion(is));
    trigger.ReadVersioned(is);
    endA = is.ReadS16();
    endB = is.ReadS16();
    speed = is.ReadS16();
    waitTime = is.ReadU16();
    startTime = 0;
    ComputeTravelTime();
    restHeight = Surface();
}

void Elevator::Write(obstream& os) {
    if (GameMode == 0) restHeight = Surface();
    WritePartVersion(os, Elevator::Class);
    WritePartVersion(os, Room::Class);
    const int32_t current = Surface();
    Surface() = restHeight;
    try {
        Room::Write(os);
    } catch (...) {
        Surface() = current;
        throw;
    }
    Surface() = current;
    trigger.WriteVersioned(os);
    os.WriteS16Checked(endA, "an elevator's end A");
    os.WriteS16Checked(endB, "an elevator's end B");
    os.WriteS16Checked(speed, "an elevator's speed");
    os.WriteU16Checked(waitTime, "an elevator's wait time");
}

void Elevator::Unlink() {
    Room::Unlink();
    Surface() = restHeight;
    startTime = 0;
}

void Elevator::RemoveFromMap() {
    Elevators.Remove(this);
    Room::RemoveFromMap();
}

void Elevator::ToggleEnd() { Surface() = Surface() == endA ? endB : endA; }

void Elevator::SetSurface(int64_t h) {
    const int32_t s = static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
    Surface() = s;
    NotifyThings(MovedNotice(), s, 0);
}

bool Elevator::EndCycle() {
    if (!(flags & OneTrigger)) startTime = 0;
    MixSound(SndCloseDoor);
    return true;
}

bool Elevator::FollowRoundTrip(int64_t t) {
    if (t < 0) {
        SetSurface(endB + t * speed / 1000);
        return false;
    }
    t -= waitTime;
    if (t < 0) {
        SetSurface(endB);
        return false;
    }
    t -= travelTime;
    if (t < 0) {
        SetSurface(endA - t * speed / 1000);
        return false;
    }
    SetSurface(endA);
    return true;
}

bool Elevator::StepMonostable() {
    if (!CanMove()) return true;
    if (!FollowRoundTrip(int64_t(GameClock) - startTime - travelTime)) return false;
    return EndCycle();
}

bool Elevator::StepBistable() {
    if (!CanMove()) return true;
    const int64_t t = int64_t(GameClock) - startTime - travelTime;
    const bool towardA = waitTime == 0;
    if (t < 0) {
        SetSurface(towardA ? endA - t * speed / 1000 : endB + t * speed / 1000);
        return false;
    }
    SetSurface(towardA ? endA : endB);
    return EndCycle();
}

bool Elevator::StepAstable() {
    if (!CanMove()) return true;
    const int64_t period = int64_t(travelTime) * 2 + int64_t(waitTime) * 2;
    int64_t u = (int64_t(GameClock) - startTime) % period;
    if (u < 0) u += period;  // a clock set back before the start
    // The trip repeats for ever: its end is only the wait at end A.
    FollowRoundTrip(u - travelTime);
    return false;
}

// ---------------------------------------------------------------- Elevators

void ElevatorList::Tick() {
    uint32_t i = 0;
    while (i < Count()) {
        Elevator* e = (*this)[i];
        if (e->flags & Room::Entered) {
            e->flags &= ~Room::Entered;
            ++i;
        } else if (e->Step()) {
            DetachAt(i, myShouldDelete::NoDelete);
        } else {
            ++i;
        }
    }
}

ElevatorList::~ElevatorList() {
    Flush(myShouldDelete::NoDelete);
    ElevatorListGone = true;
}

void ElevatorList::Remove(Elevator* e) {
    if (ElevatorListGone) return;
    for (uint32_t i = Find(e); i != NotFound; i = Find(e)) DetachAt(i, myShouldDelete::NoDelete);
}
