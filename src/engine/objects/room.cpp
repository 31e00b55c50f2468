#include "engine/objects/room.h"

WR_STREAMABLE_ABSTRACT_IMPL(Room, 2);
StreamableClass RoomFile::Class("RoomFile", nullptr, 0);

void RoomFile::LinkAll() {
    for (Room* r : *this) r->Link();
}

void RoomFile::UnlinkAll() {
    for (Room* r : *this) r->Unlink();
}

void RoomFile::StartGame() {
    for (Room* r : *this) r->StartGame();
}

void RoomFile::SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    for (uint32_t i = 0; i < Count(); ++i) GameObj::SendMessage((*this)[i], message, p1, p2);
}
