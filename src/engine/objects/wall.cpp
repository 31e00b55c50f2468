#include "engine/objects/wall.h"

WR_STREAMABLE_ABSTRACT_IMPL(Wall, 0);
StreamableClass WallFile::Class("WallFile", nullptr, 0);

void WallFile::LinkAll() {
    for (Wall* w : *this) w->Link();
}

void WallFile::UnlinkAll() {
    for (Wall* w : *this) w->Unlink();
}

void WallFile::SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    for (uint32_t i = 0; i < Count(); ++i) GameObj::SendMessage((*this)[i], message, p1, p2);
}
