// Elevators: rooms whose floor or ceiling moves between two heights.
//
// Six kinds cross the moving surface (floor F, ceiling C) with the behaviour
// over time: monostable M (goes, waits, comes back), bistable B (goes to the
// other end and stays), astable A (runs back and forth until the game stops).
// A message triggers an elevator when its event mask accepts it; a triggered
// elevator joins the program-wide list Elevators, which steps every moving
// elevator once per game tick by the game clock.
//
// An elevator whose speed is not positive, whose ends are reversed, or (the
// astable kinds) whose period is 0 cannot move: triggers do not start it and
// the file still reads.
#pragma once

#include <cstdint>

#include "engine/events/eventhandler.h"
#include "engine/objects/room.h"
#include "foundation/vector.h"

class Elevator : public Room {
    WR_STREAMABLE(Elevator)

public:
    // Leaves the moving list; the things standing in it are in no room.
    ~Elevator() override;

    // After the kind's version byte: u8 Elevator version, the Room part, the
    // event mask part, endA, endB, speed (s16) and waitTime (u16). Reading
    // computes travelTime and takes the surface as read as the rest height.
    void Read(ibstream& is, uint8_t version) override;
    // Stores the surface at its rest height, so a map saved while the
    // elevator moves keeps the rest position. With no game running the
    // surface is the rest height (an edit of it is kept).
    void Write(obstream& os) override;
    // The game stopped: surface back to the rest height, idle.
    void Unlink() override;
    void RemoveFromMap() override;

    enum class Motion { Monostable, Bistable, Astable };
    virtual Motion GetMotion() const = 0;

    // One step of the movement; true when it has ended and the elevator
    // leaves the moving list.
    virtual bool Step() = 0;
    // The surface goes to endB when it is at endA, else to endA; the rest
    // height stays.
    virtual void ToggleEnd();

    // The moving surface (floorHeight or ceilingHeight) and the notice its
    // things get at every step (FloorMoved or CeilingMoved).
    virtual int32_t& Surface() = 0;
    virtual uint32_t MovedNotice() const = 0;

    // (endB - endA) * 1000 / speed; 0 when the speed is 0.
    void ComputeTravelTime();
    // A speed, a positive travel time and (astable) a period: a movement.
    bool CanMove() const;

    // Which messages start the elevator (MapStart unless set otherwise).
    EventHandler trigger;
    int32_t restHeight = 0;
    int32_t endA = 0;
    int32_t endB = 256;
    int32_t travelTime = 256;
    // Monostable and astable: the wait at an end in ms; bistable: the
    // direction of the current movement (0 toward endA, 1 toward endB).
    int32_t waitTime = 0;
    int32_t speed = 1000;
    // Game clock when the current movement started; 0 = idle.
    int32_t startTime = 0;

protected:
    explicit Elevator(const GameObjBehaviour& behaviour);

    // The surface at height h, and the room's things told so.
    void SetSurface(int64_t h);
    // The three behaviours' steps.
    bool StepMonostable();
    bool StepBistable();
    bool StepAstable();
    // Ends a monostable or bistable cycle: idle again unless "One Trigg".
    bool EndCycle();
    // Puts the surface where a round trip puts it t ms after the travel
    // towards end B ends (t < 0: still on the way there): waiting at B, the
    // travel back, then at end A. True once the trip is over.
    bool FollowRoundTrip(int64_t t);
};

class FElevator : public Elevator {
    WR_STREAMABLE(FElevator)

public:
    int32_t& Surface() override { return floorHeight; }
    uint32_t MovedNotice() const override { return FloorMoved; }

protected:
    using Elevator::Elevator;
};

class CElevator : public Elevator {
    WR_STREAMABLE(CElevator)

public:
    int32_t& Surface() override { return ceilingHeight; }
    uint32_t MovedNotice() const override { return CeilingMoved; }

protected:
    using Elevator::Elevator;
};

// The six kinds. Each has its own message handler on the Room's drawing.
#define WR_ELEVATOR_KIND(Cls, Base, MotionKind)                                              \
    class Cls : public Base {                                                                \
        WR_STREAMABLE(Cls)                                                                   \
                                                                                             \
    public:                                                                                  \
        static const GameObjBehaviour Behaviour;                                             \
        static int HandleMessage(GameObj* elevator, uint32_t message, MsgParam1 p1, MsgParam2 p2); \
        using GameObj::HandleMessage;                                                        \
        Cls() : Base(Behaviour) {}                                                           \
        explicit Cls(const GameObjBehaviour& behaviour) : Base(behaviour) {}                 \
        Motion GetMotion() const override { return Motion::MotionKind; }                     \
        bool Step() override { return Step##MotionKind(); }                                  \
    };

WR_ELEVATOR_KIND(MFElevator, FElevator, Monostable)
WR_ELEVATOR_KIND(MCElevator, CElevator, Monostable)
WR_ELEVATOR_KIND(BFElevator, FElevator, Bistable)
WR_ELEVATOR_KIND(BCElevator, CElevator, Bistable)
WR_ELEVATOR_KIND(AFElevator, FElevator, Astable)
WR_ELEVATOR_KIND(ACElevator, CElevator, Astable)

#undef WR_ELEVATOR_KIND

// The program-wide list of moving elevators (initial room 10, growth 5). It
// owns nothing; an elevator that is deleted takes itself out.
class ElevatorList : public IVector<Elevator> {
public:
    ElevatorList() : IVector<Elevator>(10, 5) { OwnsElements(false); }
    ~ElevatorList();
    ElevatorList(const ElevatorList&) = delete;
    ElevatorList& operator=(const ElevatorList&) = delete;

    // Steps every elevator once. One the player has just entered pauses for
    // this tick instead (the entered bit is consumed); one whose movement
    // ended leaves the list.
    void Tick();
    // Empties the list without deleting.
    void Clear() { Flush(myShouldDelete::NoDelete); }
    // Takes an elevator out, wherever it stands.
    void Remove(Elevator* e);
};

extern ElevatorList Elevators;
