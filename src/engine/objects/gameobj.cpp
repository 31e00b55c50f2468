#include "engine/objects/gameobj.h"

#include "engine/events/hooks.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"

WR_STREAMABLE_ABSTRACT_IMPL(GameObj, 0);

void GameObj::Read(ibstream&, uint8_t) {}
void GameObj::Write(obstream&) {}

GameObj* GameObj::CloneInto(GameObj* fresh, uint32_t flags) const {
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

void GameObj::NotifyHooks(GameObj* obj, uint32_t message) {
    const uint32_t mask = message & 0xFFFF;
    if (!mask || !obj) return;
    // The count is read again at every step: a handler may add or remove hooks.
    for (uint32_t i = 0; CurrentHooks && i < CurrentHooks->Count(); ++i) {
        const EventHook h = (*CurrentHooks)[i];
        if (h.source != obj || !(h.event & mask) || !h.target) continue;
        const uint32_t command = HookBit | (h.event >> 16);
        const MsgParam1 p1 = static_cast<int32_t>(h.parameter);
        const MsgParam2 p2 = reinterpret_cast<MsgParam2>(obj);
        GameMap* map = CurrentMap;
        if (map && h.targetSubMap < static_cast<uint32_t>(map->Count()) &&
            map->CurrentSubMap() != &map->SubMapAt(static_cast<int32_t>(h.targetSubMap))) {
            SelectionGuard keep(*map);
            map->SelectSubMap(static_cast<int32_t>(h.targetSubMap));
            h.target->HandleMessage(command, p1, p2);
        } else {
            h.target->HandleMessage(command, p1, p2);
        }
    }
}
