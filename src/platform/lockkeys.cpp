/*
 * Holds the one installed reader in an atomic pointer; Read returns default locks when it fails,
 * dropping whatever it had already written to its output.
 */
#include "platform/lockkeys.h"

#include <atomic>

namespace {
std::atomic<LockKeyState::Reader*> g_reader{nullptr};
}  // namespace

namespace LockKeyState {

Reader* Install(Reader* reader) { return g_reader.exchange(reader, std::memory_order_acq_rel); }

Reader* Current() { return g_reader.load(std::memory_order_acquire); }

Locks Read() {
    Locks locks;
    Reader* r = Current();
    if (r && r->Read(locks)) return locks;
    return Locks{};
}

}  // namespace LockKeyState
