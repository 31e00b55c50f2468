// A small pool of worker threads for the editor's long computations (the BSP
// compile): a loop over independent items is cut into chunks that the
// workers and the caller take in turn.
//
// Results must not depend on which thread ran a chunk: each chunk writes
// only what belongs to its own items, and anything combined across chunks
// is combined by the caller afterwards, in item order.
#pragma once

#include <cstddef>
#include <functional>

namespace workpool {

// Threads that take part in a loop, the caller included: the machine's
// cores, at least 1.
size_t Threads();

// Runs body(first, end) over [0, n) in chunks of `chunk` items (the last one
// shorter) and returns when every chunk is done. Serially on the caller when
// there is a single chunk or a single thread. The body must not throw.
void ForChunks(size_t n, size_t chunk, const std::function<void(size_t first, size_t end)>& body);

// While a Session lives, idle workers spin a short while for the next loop
// before they sleep, so that a run of many short loops does not pay for
// waking them each time. Hold one around such a run only.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace workpool
