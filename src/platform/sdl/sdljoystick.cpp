#include "platform/sdl/sdljoystick.h"

#include <SDL.h>

namespace {

constexpr Uint32 Subsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

SDL_Joystick* AsJoystick(void* p) { return static_cast<SDL_Joystick*>(p); }
SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

}  // namespace

SdlJoystick::SdlJoystick() {
    // The game has no SDL window, so SDL must not wait for one to have the
    // focus before it reads the stick.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The joystick brings up SDL's events, which would otherwise turn
    // SIGINT and SIGTERM into quit events nobody reads: the program must
    // still end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(Subsystems) != 0) {
        error_ = SDL_GetError();
        return;
    }
    started_ = true;
    // Readings poll the state; nobody takes SDL's events from its queue.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
}

SdlJoystick::~SdlJoystick() {
    Close();
    if (started_) SDL_QuitSubSystem(Subsystems);
}

int SdlJoystick::Count() {
    if (!started_) return 0;
    SDL_JoystickUpdate();  // also notices sticks plugged in or out
    const int n = SDL_NumJoysticks();
    return n > 0 ? n : 0;
}

bool SdlJoystick::Open() {
    if (joystick_) {
        if (SDL_JoystickGetAttached(AsJoystick(joystick_))) return true;
        Close();
    }
    if (SDL_NumJoysticks() <= 0) return false;
    if (SDL_IsGameController(0)) {
        if (SDL_GameController* c = SDL_GameControllerOpen(0)) {
            controller_ = c;
            joystick_ = SDL_GameControllerGetJoystick(c);
            return true;
        }
    }
    joystick_ = SDL_JoystickOpen(0);
    return joystick_ != nullptr;
}

void SdlJoystick::Close() {
    if (controller_)
        SDL_GameControllerClose(AsController(controller_));
    else if (joystick_)
        SDL_JoystickClose(AsJoystick(joystick_));
    controller_ = nullptr;
    joystick_ = nullptr;
}

bool SdlJoystick::Read(JoystickDevice::Position& out) {
    out = JoystickDevice::Position{};
    if (!started_) return false;
    SDL_JoystickUpdate();
    if (!Open()) return false;
    if (SDL_GameController* c = AsController(controller_)) {
        out.x = AxisToRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        out.y = AxisToRange(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        out.button1 = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
        out.button2 = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0;
        return true;
    }
    SDL_Joystick* j = AsJoystick(joystick_);
    if (SDL_JoystickNumAxes(j) < 2) return false;
    out.x = AxisToRange(SDL_JoystickGetAxis(j, 0));
    out.y = AxisToRange(SDL_JoystickGetAxis(j, 1));
    out.button1 = SDL_JoystickNumButtons(j) > 0 && SDL_JoystickGetButton(j, 0) != 0;
    out.button2 = SDL_JoystickNumButtons(j) > 1 && SDL_JoystickGetButton(j, 1) != 0;
    return true;
}
