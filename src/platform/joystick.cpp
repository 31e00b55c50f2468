/*
 * Forwards joystick queries to the one installed device, held in an atomic pointer that is null
 * without one.
 */
#include "platform/joystick.h"

#include <atomic>

namespace {
std::atomic<JoystickDevice::Device*> g_device{nullptr};
}  // namespace

namespace JoystickDevice {

Device* Install(Device* device) { return g_device.exchange(device, std::memory_order_acq_rel); }

Device* Current() { return g_device.load(std::memory_order_acquire); }

int Count() {
    Device* d = Current();
    return d ? d->Count() : 0;
}

bool Read(Position& out) {
    Device* d = Current();
    if (d && d->Read(out)) return true;
    // A device may have written part of out before failing, so it is reset to zeros.
    out = Position{};
    return false;
}

}  // namespace JoystickDevice
