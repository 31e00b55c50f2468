// Counts the heap allocations of the test program while counting is on.
#pragma once

#include <atomic>
#include <cstddef>

extern std::atomic<bool> CountAllocations;
extern std::atomic<size_t> AllocationCount;
