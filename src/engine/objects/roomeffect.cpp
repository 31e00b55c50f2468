/*
 * Keeps a room's effects as a linked chain and implements one of them, a light that flickers. The
 * flash light saves the room's light in Start, recomputes it in Tick and puts it back in Stop, so
 * Start has to run before the first Tick.
 */
#include "engine/objects/roomeffect.h"

#include "engine/objects/objlist.h"
#include "engine/objects/room.h"
#include "engine/objects/walleffect.h"

WR_STREAMABLE_ABSTRACT_IMPL(RoomEffect, 0);
WR_STREAMABLE_IMPL(REFlashLight, 1);

RoomEffect* RoomEffect::Tick(Room&) { return next; }

void RoomEffect::Start(Room& room) {
    if (next) next->Start(room);
}

void RoomEffect::Stop(Room& room) {
    if (next) next->Stop(room);
}

uint32_t RoomEffect::Count() const { return ChainCount(this); }

void RoomEffect::Append(RoomEffect* effect) {
    RoomEffect* head = this;
    ChainAppend(head, effect);
}

RoomEffect* RoomEffect::ReadPtr(ibstream& is) { return ReadTyped<RoomEffect>(is).release(); }

void RoomEffect::WritePtr(obstream& os, RoomEffect* effect) { WriteObject(os, *effect); }

void REFlashLight::Read(ibstream& is, uint8_t version) {
    // A version-0 body is empty and keeps the speed 1.
    setting = version >= 1 ? is.ReadU8() : 1;
}

void REFlashLight::Write(obstream& os) { os.WriteU8Checked(setting, "the flash light setting"); }

void REFlashLight::Start(Room& room) {
    savedLight = room.light;
    phase = 0;
    RoomEffect::Start(room);
}

RoomEffect* REFlashLight::Tick(Room& room) {
    // With speed 1 the table index, bits 1 to 3 of phase, moves on every second tick; speed 0
    // holds the phase still.
    phase = (phase + static_cast<int32_t>(setting & 15)) & 0xFFFF;
    // Adding to savedLight rather than the current light keeps the offsets from piling up.
    room.light = savedLight + FlashLightTable[(phase >> 1) & 7];
    return next;
}

void REFlashLight::Stop(Room& room) {
    room.light = savedLight;
    RoomEffect::Stop(room);
}
