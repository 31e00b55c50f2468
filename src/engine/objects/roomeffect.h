// Room effects: a chain of animations that a room owns and runs while it is
// drawn during a game. Start and Stop pass along the whole chain; the tick
// returns `next` and the room's loop ticks that one. The room owns the chain.
#pragma once

#include <cstdint>

#include "foundation/stream.h"

class Room;

class RoomEffect : public StreamableObject {
    WR_STREAMABLE(RoomEffect)
public:
    RoomEffect() = default;
    RoomEffect(const RoomEffect&) = delete;
    RoomEffect& operator=(const RoomEffect&) = delete;

    virtual RoomEffect* Tick(Room& room);
    virtual void Start(Room& room);
    virtual void Stop(Room& room);

    uint32_t Count() const;
    void Append(RoomEffect* effect);

    static RoomEffect* ReadPtr(ibstream& is);
    static void WritePtr(obstream& os, RoomEffect* effect);

    RoomEffect* next = nullptr;
};

// A flickering light. The low four bits of `setting` are the speed; the upper
// four are kept as stored.
class REFlashLight : public RoomEffect {
    WR_STREAMABLE(REFlashLight)
public:
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
    RoomEffect* Tick(Room& room) override;
    void Start(Room& room) override;
    void Stop(Room& room) override;

    int32_t savedLight = 0;
    int32_t phase = 0;
    uint32_t setting = 1;
};
