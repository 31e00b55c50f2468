// The event mask an elevator carries: which messages it reacts to.
#pragma once

#include <cstdint>

#include "foundation/stream.h"

struct EventHandler {
    // Record "EventHandler", version 0; inside an elevator it is an embedded
    // part (u8 version, then the u32 mask).
    static StreamableClass Class;

    uint32_t mask = 0;

    // Non-zero when the owner reacts. A message an event hook delivered
    // (HookBit set) is accepted only as CmdOpen, CmdClose or CmdToggle
    // (message & 0xE000); any other message by the mask.
    uint32_t Accepts(uint32_t message) const;

    // u8 version, then the mask / u8 0, then the mask.
    void ReadVersioned(ibstream& is);
    void WriteVersioned(obstream& os) const;
};

// The record with its frame (another id raises XStrmObj reason 2).
ibstream& operator>>(ibstream& is, EventHandler& h);
obstream& operator<<(obstream& os, const EventHandler& h);
