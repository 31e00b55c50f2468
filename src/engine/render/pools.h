// The fixed pools every draw table takes its records from. Nothing is
// allocated while a frame is built: draw records and column links are handed
// out in order and reset once per frame; holes live on a free list.
//
// A pool that runs out hands out nothing more and counts what it refused; the
// builders then drop the piece. The high-water marks say how close a frame
// came to the limits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/drawobj.h"

// A column event: object starts at this column (kind Start) or ended at the
// column before (kind End).
struct ObjPtr {
    enum : uint32_t { Start = 1, End = 2 };
    uint32_t kind = 0;
    DrawObj* object = nullptr;
    ObjPtr* next = nullptr;
};

// One run of open columns first..last.
struct Hole {
    int32_t first = 0, last = 0;
    Hole* next = nullptr;
    Hole* prev = nullptr;
};

// Records handed out in order from a fixed array and all taken back at
// once by Reset, with the counts the high-water statistics read.
template <class T, size_t N>
class BumpPool {
public:
    static constexpr size_t Size = N;
    // Whether n more records can be taken.
    bool Has(size_t n) const { return Size - used_ >= n; }
    void Refused() { ++drops_; }
    void Reset() { used_ = 0; }
    size_t Used() const { return used_; }
    size_t HighWater() const { return high_; }
    uint64_t Drops() const { return drops_; }
    void ResetStatistics() { high_ = used_; drops_ = 0; }

protected:
    // The next record as it was left; the caller checked Has first.
    T* Next() {
        T* p = &records_[used_++];
        if (used_ > high_) high_ = used_;
        return p;
    }

    T records_[Size];
    size_t used_ = 0, high_ = 0;
    uint64_t drops_ = 0;
};

class ObjPool : public BumpPool<DrawObj, 2048> {
public:
    // The next record (cleared), or none when the pool is used up.
    DrawObj* Take();
    // Gives the record back; only the record taken last can be, others stay
    // taken until the next reset.
    void GiveBack(DrawObj* d);
};

class ObjPtrPool : public BumpPool<ObjPtr, 8192> {
public:
    // A link; the caller checked Has first.
    ObjPtr* Take() { return Next(); }
};

class HolePool {
public:
    static constexpr size_t Size = 4096;
    HolePool();
    // A hole from the free list, or none when it is empty.
    Hole* Take();
    void GiveBack(Hole* h);
    size_t Free() const { return free_; }
    size_t HighWater() const { return high_; }
    uint64_t Drops() const { return drops_; }
    void Refused() { ++drops_; }
    void ResetStatistics() { high_ = Size - free_; drops_ = 0; }

private:
    Hole holes_[Size];
    Hole* list_ = nullptr;
    size_t free_ = 0, high_ = 0;
    uint64_t drops_ = 0;
};

extern ObjPool TheObjPool;
extern ObjPtrPool TheObjPtrPool;
extern HolePool TheHolePool;
