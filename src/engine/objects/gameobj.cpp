/*
 * The record body that stores nothing, the last step of cloning, and the guarded route from sender
 * to handler.
 */
#include "engine/objects/gameobj.h"

#include "engine/events/hooks.h"
#include "engine/game/gamestate.h"

WR_STREAMABLE_ABSTRACT_IMPL(GameObj, 0);

void GameObj::Read(ibstream&, uint8_t) {}
void GameObj::Write(obstream&) {}

GameObj* GameObj::CloneInto(GameObj* fresh, uint32_t flags) const {
    // Flags 0x23 copy part 3, everything; 0x03 lacks the copy bit, so defaults are set.
    if (flags & 0x20)
        fresh->CopyFrom(this, static_cast<int>(flags & 15));
    else
        fresh->CopyFrom(nullptr, 0);
    return fresh;
}

int GameObj::SendMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    if (GameMode != 1 || !obj) return 0;
    NotifyHooks(obj, message);
    return obj->HandleMessage(message, p1, p2);
}
