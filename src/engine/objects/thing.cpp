#include "engine/objects/thing.h"

WR_STREAMABLE_ABSTRACT_IMPL(Thing, 2);
StreamableClass ThingFile::Class("ThingFile", nullptr, 0);

void Thing::CopyFrom(const GameObj* source, int part) {
    const auto* t = dynamic_cast<const Thing*>(source);
    if (!t || part < 1 || part > 3) return;
    x = t->x;
    z = t->z;
    if (part == 1) return;
    y = t->y;
    state = t->state;
    role = t->role;
    attr = t->attr;
    options = t->options;
    light = t->light;
}

void ThingFile::LinkAll() {
    for (Thing* t : *this) t->Link();
}

void ThingFile::UnlinkAll() {
    for (Thing* t : *this) t->Unlink();
}

void ThingFile::StartGame(int32_t subMapIndex) {
    for (Thing* t : *this) t->StartGame(subMapIndex);
}

void ThingFile::EndGame() {
    for (Thing* t : *this) t->EndGame();
}

void ThingFile::SendToAll(uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    for (uint32_t i = 0; i < Count(); ++i) GameObj::SendMessage((*this)[i], message, p1, p2);
}
