// The program's operator new, counting while CountAllocations is on.
#include "alloccount.h"

#include <cstdlib>
#include <new>

std::atomic<bool> CountAllocations{false};
std::atomic<size_t> AllocationCount{0};

void* operator new(size_t n) {
    if (CountAllocations) ++AllocationCount;
    // A zero-size request asks malloc for one byte, since malloc(0) may return null and that would
    // be thrown as bad_alloc here.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwarding counts an array request once, in the scalar form.
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
