/*
 * Gives each output a unique handle from one process-wide atomic counter.
 */
#include "platform/waveout.h"

#include <atomic>

namespace Wave {

namespace {
std::atomic<uintptr_t> g_nextHandle{1};
}

Output::Output() : handle_(g_nextHandle.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace Wave
