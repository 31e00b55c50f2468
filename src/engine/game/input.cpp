#include "engine/game/input.h"

#include <algorithm>
#include <array>

#include "engine/events/eventqueue.h"
#include "engine/game/clock.h"
#include "engine/game/display.h"
#include "engine/game/framesteps.h"
#include "engine/game/gamestate.h"
#include "engine/game/joystick.h"
#include "foundation/console.h"
#include "foundation/frame.h"
#include "platform/keystate.h"

int32_t KeyHeld[KeySlots] = {};
GameInputHooks TheGameInputHooks;

namespace {

namespace K = KeyState::Keys;

struct KeySlot {
    uint32_t pressTime = 0;
    uint32_t releaseTime = 1;  // 0: down
};

std::array<KeySlot, KeySlots> g_keys{};
std::array<KeySlot, KeySlots> g_snapshot{};
uint32_t g_lastSample = 2;

// Hot keys that have acted and not yet been seen up.
std::array<bool, KeySlots> g_latched{};

bool g_gameCalibration = false;
int32_t g_clockAtCalibration = 0;

// The keys the game reads and the slot each one sets. Where a slot has two
// keys either one holds it down: both Shifts, both Ctrls, both Enters, and the
// grey editing keys with their keypad twins (Num Lock off).
struct SlotKeys {
    uint8_t slot;
    KeyState::Key key, other;  // other 0: none
};
constexpr SlotKeys GameKeys[] = {
    {1, K::Esc, 0},      {2, 0x02, 0},        {3, 0x03, 0},        {4, 0x04, 0},
    {5, 0x05, 0},        {6, 0x06, 0},        {7, 0x07, 0},        {8, 0x08, 0},
    {9, 0x09, 0},        {10, 0x0A, 0},       {11, K::Digit0, 0},  {16, K::Q, 0},
    {19, K::R, 0},       {20, K::T, 0},       {23, K::I, 0},       {28, K::Enter, K::KeypadEnter},
    {29, K::LeftCtrl, K::RightCtrl},          {30, K::A, 0},       {31, K::S, 0},
    {32, K::D, 0},       {33, K::F, 0},       {36, K::J, 0},       {42, K::LeftShift, K::RightShift},
    {44, K::Z, 0},       {45, K::X, 0},       {46, K::C, 0},       {47, K::V, 0},
    {50, K::M, 0},       {59, 0x3B, 0},       {60, 0x3C, 0},       {61, 0x3D, 0},
    {62, 0x3E, 0},       {63, 0x3F, 0},       {64, 0x40, 0},       {65, 0x41, 0},
    {66, 0x42, 0},       {71, K::Home, K::Keypad7},                {72, K::Up, K::Keypad8},
    {73, K::PageUp, K::Keypad9},              {75, K::Left, K::Keypad4},
    {76, K::Keypad5, 0}, {77, K::Right, K::Keypad6},               {79, K::End, K::Keypad1},
    {80, K::Down, K::Keypad2},                {81, K::PageDown, K::Keypad3},
    {82, K::Insert, K::Keypad0},              {83, K::Delete, K::KeypadDot},
};

// Keys the game window reads itself; reset forgets their presses too.
constexpr KeyState::Key OtherKeys[] = {K::Space, K::Tab, K::Keypad5};

bool KeyDown(const SlotKeys& k) {
    // Query both, so neither keeps a stale press.
    const bool a = KeyState::Query(k.key).Any();
    const bool b = k.other != 0 && KeyState::Query(k.other).Any();
    return a || b;
}

// True once per press of a hot key.
bool HotKey(int32_t slot) {
    if (KeyHeld[slot] <= 0 || g_latched[slot]) return false;
    g_latched[slot] = true;
    return true;
}

void EndGameCalibration(Joystick::CalibrationResult result) {
    g_gameCalibration = false;
    if (TheGameInputHooks.PanelDrawBackground) TheGameInputHooks.PanelDrawBackground();
    if (TheGameInputHooks.PlayerUpdatePanel) TheGameInputHooks.PlayerUpdatePanel();
    ClearText();
    SetGameTime(g_clockAtCalibration);
    // The ESC that cancelled must be let go before it can end the level.
    if (result == Joystick::CalibrationResult::Cancelled) g_latched[K::Esc] = true;
}

void BeginGameCalibration(int32_t clock) {
    if (!GameJoystick) return;
    g_clockAtCalibration = clock;
    SetTextColor(0xB0);
    TextGotoXY(3, 29);
    TextPrintf("****** Calibrate Joystick ******");
    PresentFrame();
    GameJoystick->BeginCalibration();
    g_gameCalibration = true;
}

}  // namespace

void InitGameInput() {
    ResetEventQueue();
    GameJoystick = std::make_unique<Joystick>(1);
    TheFrameSteps.GameInputStep = &GameInputStep;
    TheFrameSteps.InputHold = &GameInputHold;
}

void SetKeyState(int32_t slot, bool down) {
    if (slot < 0 || slot >= KeySlots) return;
    KeySlot& k = g_keys[slot];
    const uint32_t now = static_cast<uint32_t>(GameClock);
    if (down && k.releaseTime != 0) {
        k.pressTime = now;
        k.releaseTime = 0;
    } else if (!down && k.releaseTime == 0) {
        k.releaseTime = now;
    }
}

void ReadKeyboard() {
    for (const SlotKeys& k : GameKeys) SetKeyState(k.slot, KeyDown(k));
    g_snapshot = g_keys;
}

int32_t SampleKeyboard() {
    ReadKeyboard();
    const uint32_t now = static_cast<uint32_t>(GetGameTime());
    for (int32_t i = 0; i < KeySlots; ++i) {
        const KeySlot& k = g_snapshot[i];
        int32_t held;
        // A key down or pressed since the last sample reads at least 1, even
        // when the clock has not moved since it was stamped.
        if (k.releaseTime == 0)
            held = std::max(static_cast<int32_t>(now - k.pressTime), 1);
        else if (static_cast<int32_t>(k.releaseTime - g_lastSample) > 0)
            held = std::max(static_cast<int32_t>(k.releaseTime - k.pressTime), 1);
        else  // up; never positive, even after the clock was set back
            held = std::min(static_cast<int32_t>(k.releaseTime - now), 0);
        KeyHeld[i] = held;
    }
    const int32_t elapsed = static_cast<int32_t>(now - g_lastSample);
    g_lastSample = now;
    return elapsed;
}

void ResetKeyboard() {
    g_keys.fill(KeySlot{});
    for (const SlotKeys& k : GameKeys) KeyDown(k);
    for (KeyState::Key key : OtherKeys) KeyState::Query(key);
}

bool GameCalibrating() { return g_gameCalibration; }

void GameCalibrationTick() {
    if (!g_gameCalibration) return;
    if (!GameJoystick || !GameJoystick->Calibrating()) {
        EndGameCalibration(Joystick::CalibrationResult::Cancelled);
        return;
    }
    const Joystick::CalibrationResult r = GameJoystick->StepCalibration();
    if (r != Joystick::CalibrationResult::Running) EndGameCalibration(r);
}

bool GameInputHold() {
    if (!g_gameCalibration) return false;
    GameCalibrationTick();
    return true;
}

int32_t GameInputStep() {
    if (g_gameCalibration) {
        GameCalibrationTick();
        return 0;
    }
    const int32_t elapsed = SampleKeyboard();
    for (int32_t i = 0; i < KeySlots; ++i)
        if (KeyHeld[i] <= 0) g_latched[i] = false;

    const bool dead = TheGameInputHooks.PlayerIsDead && TheGameInputHooks.PlayerIsDead();
    if ((KeyHeld[K::Esc] > 0 && !g_latched[K::Esc]) || dead) {
        PumpEvents(elapsed);
        return 1;
    }

    if (HotKey(K::J)) {
        BeginGameCalibration(GameClock);
        if (g_gameCalibration) return 0;
    }
    if (HotKey(0x3D) && TheGameInputHooks.PanelSetViewSize) TheGameInputHooks.PanelSetViewSize(-1);  // F3
    if (HotKey(0x3E)) DamageOn = !DamageOn;                                                              // F4
    if (HotKey(0x3C)) Detail = (Detail + 1) & 3;                                                         // F2
    if (HotKey(0x3F)) WalkThrough = !WalkThrough;                                                        // F5
    HotKey(K::I);
    HotKey(0x3B);  // F1
    HotKey(K::T);

    if (TheGameInputHooks.PlayerUpdate) TheGameInputHooks.PlayerUpdate(elapsed);
    PumpEvents(elapsed);
    return 0;
}

void PumpEvents(int32_t /*elapsed*/) { DispatchEvents(ReadyEvents); }

void ResetGameRuntime() {
    ClearReadyEvents();
    ResetKeyboard();
    g_lastSample = 2;
    SetGameTime(10);
    FrameCounter = 0;
    // A hot key still held stays latched; the others act on their next press.
    for (const SlotKeys& k : GameKeys)
        g_latched[k.slot] = g_latched[k.slot] && (KeyState::IsDown(k.key) || (k.other && KeyState::IsDown(k.other)));
    if (g_gameCalibration && GameJoystick) GameJoystick->AbandonCalibration();
    g_gameCalibration = false;
    if (GameJoystick) GameJoystick->Centre();
}
