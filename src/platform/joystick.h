// The joystick as the game reads it: the first stick of the system, its two
// axes as 0..65535 (left and forward at 0, centre near 32768) and its first
// two buttons.
//
// The program installs a device at start-up (the SDL backend); with none
// installed there is no joystick. Tests install a scripted one (see
// null/scripted_joystick.h).
#pragma once

#include <cstdint>

namespace JoystickDevice {

struct Position {
    uint32_t x = 0, y = 0;
    bool button1 = false, button2 = false;
};

class Device {
public:
    virtual ~Device() = default;
    // How many sticks the system offers now.
    virtual int Count() = 0;
    // The first stick's position, read fresh; false when there is none or
    // it cannot be read.
    virtual bool Read(Position& out) = 0;
};

// Installs a device (none: no joystick) and returns the one it replaces.
// The device is not owned and must outlive its installation.
Device* Install(Device* device);
Device* Current();

// Through the installed device: 0 and false without one.
int Count();
bool Read(Position& out);

}  // namespace JoystickDevice
