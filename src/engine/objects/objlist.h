// The owning lists of a sub-map's walls, rooms and things (and their shared
// stream form): u16 class id of the list, u8 version (ignored), u16 count,
// then count registry objects of the element class or a class derived from it.
#pragma once

#include <cstdint>

#include "engine/objects/gameobj.h"
#include "foundation/stream.h"
#include "foundation/vector.h"

class MapDraw;
class Texture;

// List is the list class itself (WallFile, RoomFile, ThingFile): its static
// `Class` is the class id the record carries.
template <class T, class List>
class GameObjList : public IVector<T> {
public:
    GameObjList() : IVector<T>(0, 10) {}

    // Replaces the list's objects by those of the record; on a bad record the
    // list is left as it was. Another class id raises XStrmObj reason 2, an
    // element not of class T reason 0.
    void Load(ibstream& is) {
        const StreamableClass& cls = List::Class;
        ibstream::Reading r(is, cls.name);
        ReadFrame(is, cls);
        const uint16_t n = is.ReadU16();
        // Room for the whole list at once: growing by the step would make
        // loading quadratic in the list's length.
        IVector<T> read(n, 10);
        for (uint16_t i = 0; i < n; ++i) read.Add(ReadTyped<T>(is).release());
        this->Flush(myShouldDelete::DefDelete);
        this->Resize(n);
        for (T* o : read) this->Add(o);
        read.Flush(myShouldDelete::NoDelete);
    }

    void Save(obstream& os) {
        const StreamableClass& cls = List::Class;
        WriteFrame(os, cls);
        os.WriteU16Checked(this->Count(), cls.name);
        for (T* o : *this) WriteObject(os, *o);
    }

    // Each in index order; the count is read anew at every step.
    template <class F>
    void ForEach(F f) {
        for (uint32_t i = 0; i < this->Count(); ++i) f(*(*this)[i]);
    }

    void LinkAll() {
        ForEach([](T& o) { o.Link(); });
    }
    void UnlinkAll() {
        ForEach([](T& o) { o.Unlink(); });
    }
    void SendToAll(uint32_t message, int32_t p1, int32_t p2) {
        ForEach([&](T& o) { GameObj::SendMessage(&o, message, p1, p2); });
    }
    bool Uses(const Texture* resource) const {
        for (const T* o : *this)
            if (o->Uses(resource)) return true;
        return false;
    }
    void DrawInMap(MapDraw& dc, int mode) {
        ForEach([&](T& o) { o.DrawInMap(dc, mode); });
    }
};

// Effect chains: singly linked through `next`, owned by their wall or room.
template <class E>
uint32_t ChainCount(const E* e) {
    uint32_t n = 0;
    for (; e; e = e->next) ++n;
    return n;
}

template <class E>
void ChainAppend(E*& head, E* effect) {
    E** p = &head;
    while (*p) p = &(*p)->next;
    *p = effect;
}

template <class E>
void ChainDelete(E*& head) {
    while (head) {
        E* n = head->next;
        delete head;
        head = n;
    }
}
