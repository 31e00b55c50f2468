// MyVector, the counted vector that grows by a fixed step, and IVector, the
// vector of pointers that may own its elements.
#pragma once

#include <cstdint>
#include <utility>

// Keeps elements in one heap array: slots below count are in use, those from count to limit are
// spare. Adding grows the array through Resize in whole steps of delta, so with a delta of 0 the
// capacity stays as constructed. IVector stores pointers in the same array and uses a delete mode
// to settle whether taking a pointer out also deletes its object. Removal closes the gap and keeps
// the order of the rest.
inline constexpr uint32_t NotFound = 0xFFFFFFFFu;

template <class T>
class MyVector {
public:
    MyVector(uint32_t limit = 0, uint32_t delta = 0) : data(new T[limit]()), limit(limit), count(0), delta(delta) {}
    ~MyVector() { delete[] data; }
    MyVector(const MyVector&) = delete;
    MyVector& operator=(const MyVector&) = delete;

    virtual uint32_t Top() const { return count; }
    virtual uint32_t Count() const { return count; }
    virtual uint32_t GetDelta() const { return delta; }
    virtual uint32_t Find(const T& value) const {
        for (uint32_t i = 0; i < count; ++i)
            if (data[i] == value) return i;
        return NotFound;
    }
    // Clears a range of slots; does nothing for every element type in use.
    virtual void Zero(uint32_t /*first*/, uint32_t /*end*/) {}

    int Add(const T& e) {
        if (count >= limit && !Resize(count + 1)) return 0;
        data[count++] = e;
        return 1;
    }

    int AddAt(const T& e, uint32_t index) {
        if (index >= limit && !Resize(index + 1)) return 0;
        if (count == limit && !Resize(limit + 1)) return 0;
        // An index past the end is accepted: with count 3 and index 5, count first becomes 5,
        // nothing is shifted, the element lands in slot 5 and count ends at 6.
        if (index > count) count = index;
        for (uint32_t i = count; i > index; --i) data[i] = std::move(data[i - 1]);
        data[index] = e;
        ++count;
        return 1;
    }

    int DetachAt(uint32_t index) {
        if (index >= limit) return 0;
        if (index >= count) {
            Zero(index, index + 1);
            return 1;
        }
        --count;
        for (uint32_t i = index; i < count; ++i) data[i] = std::move(data[i + 1]);
        return 1;
    }

    // Growing moves the elements to a new array, so pointers and iterators into the old one are
    // invalid afterwards.
    int Resize(uint32_t n) {
        if (n <= limit || delta == 0) return 0;
        // Rounds the shortfall up to whole steps, in 64 bits so that the sum cannot wrap before
        // the range test. Limit 10, delta 5 and n 16 give (6 + 4) / 5 = 2 steps and a limit of 20.
        uint64_t steps = (uint64_t(n) - limit + delta - 1) / delta;
        uint64_t nl = uint64_t(limit) + steps * delta;
        if (nl > 0xFFFFFFFFull) return 0;
        T* nd = new T[static_cast<uint32_t>(nl)]();
        for (uint32_t i = 0; i < limit; ++i) nd[i] = std::move(data[i]);
        delete[] data;
        data = nd;
        uint32_t old = limit;
        limit = static_cast<uint32_t>(nl);
        Zero(old, limit);
        return 1;
    }

    T& operator[](uint32_t i) { return data[i]; }
    const T& operator[](uint32_t i) const { return data[i]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

    T* data;
    uint32_t limit;
    uint32_t count;
    uint32_t delta;
};

// The ownership mode of an IVector, and the delete modes of its removing
// operations.
struct myShouldDelete {
    enum : uint32_t { NoDelete = 0, DefDelete = 1, Delete = 2 };
    uint32_t shouldDelete = Delete;
    bool OwnsElements() const { return shouldDelete == Delete; }
    void OwnsElements(bool own) { shouldDelete = own ? Delete : NoDelete; }
    // Delete and NoDelete decide by themselves; only DefDelete asks the vector's own mode.
    bool DelObj(uint32_t mode) const { return mode == Delete || (mode == DefDelete && shouldDelete == Delete); }
};

template <class T>
class IVector : public MyVector<T*>, public myShouldDelete {
public:
    using Base = MyVector<T*>;
    IVector(uint32_t limit = 0, uint32_t delta = 0) : Base(limit, delta) {}
    ~IVector() { Flush(DefDelete); }

    int DetachAt(uint32_t index, uint32_t mode = NoDelete) {
        if (index < this->count && DelObj(mode)) {
            delete this->data[index];
            this->data[index] = nullptr;
        }
        return Base::DetachAt(index);
    }

    // Looks p up before it may be deleted. The mode applies to p even when the vector does not
    // hold it, and the result is then 0.
    int Detach(T* p, uint32_t mode = NoDelete) {
        uint32_t i = this->Find(p);
        if (DelObj(mode)) delete p;
        if (i == NotFound) return 0;
        return Base::DetachAt(i);
    }

    void Flush(uint32_t mode = DefDelete) {
        if (DelObj(mode))
            for (uint32_t i = 0; i < this->Top(); ++i) delete this->data[i];
        this->count = 0;
    }
};
