/*
 * Takes and gives back draw records and holes: records come off the top of an array, holes off a
 * last-in, first-out list, and both are cleared when taken.
 */
#include "engine/render/pools.h"

DrawObj* ObjPool::Take() {
    if (!Has(1)) {
        Refused();
        return nullptr;
    }
    DrawObj* d = Next();
    *d = DrawObj{};
    return d;
}

void ObjPool::GiveBack(DrawObj* d) {
    if (d && used_ > 0 && d == &records_[used_ - 1]) --used_;
}

HolePool::HolePool() {
    // Runs backwards so that holes_[0] ends up first on the list.
    for (size_t i = Size; i-- > 0;) GiveBack(&holes_[i]);
    high_ = 0;
}

Hole* HolePool::Take() {
    Hole* h = list_;
    if (!h) {
        ++drops_;
        return nullptr;
    }
    list_ = h->next;
    --free_;
    if (Size - free_ > high_) high_ = Size - free_;
    *h = Hole{};
    return h;
}

void HolePool::GiveBack(Hole* h) {
    h->next = list_;
    h->prev = nullptr;
    list_ = h;
    ++free_;
}
