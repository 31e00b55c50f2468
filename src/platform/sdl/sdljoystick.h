// The joystick through SDL2: the first stick SDL finds, opened as a game
// controller when SDL knows its layout (left stick, buttons A and B) and as
// a plain joystick otherwise (axes 0 and 1, buttons 0 and 1). Axes run
// -32768..32767 in SDL and 0..65535 here. SDL's joystick state is brought up
// to date before every reading; a stick that is unplugged is let go and the
// first one present is opened at the next reading.
//
// SDL's joystick subsystem starts with the object, so make it once the
// program's application object exists, never as a static. Readings and
// counts belong to the thread that polls the game (the window's).
//
// This header includes nothing from SDL.
#pragma once

#include <string>

#include "platform/joystick.h"

class SdlJoystick final : public JoystickDevice::Device {
public:
    SdlJoystick();
    ~SdlJoystick() override;  // closes the stick and ends SDL's joystick subsystem
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    int Count() override;
    bool Read(JoystickDevice::Position& out) override;

    // Why SDL's joystick subsystem did not start (empty when it did).
    std::string LastError() const { return error_; }

    // An SDL axis value in 0..65535.
    static uint32_t AxisToRange(int value) { return static_cast<uint32_t>(value + 32768); }

private:
    bool Open();
    void Close();

    bool started_ = false;
    void* joystick_ = nullptr;    // SDL_Joystick
    void* controller_ = nullptr;  // SDL_GameController, when it is one
    std::string error_;
};
