// The keyboard as the game polls it.
//
// Keys are named by their PC set-1 scan code: the one-byte make code, with
// 0x80 added for the keys that send an 0xE0 prefix (the grey arrows and
// editing keys, keypad Enter and /, right Ctrl and Alt). Left and right Shift
// (0x2A, 0x36) and left and right Ctrl (0x1D, 0x9D) are different keys.
//
// For every key the state keeps two things: whether it is down now, and
// whether it went down since the last Query of that key. A query that sees
// either counts the key as pressed, so a press and release between two polls
// is not lost; the query then forgets the press.
//
// A key source (the window toolkit's key events, or a script in tests) feeds
// the state with Press and Release. Sources and polls run on one thread, the
// window's; the state is still safe to touch from others.
#pragma once

#include <cstdint>

namespace KeyState {

using Key = uint8_t;

// Set-1 codes of the keys the game and the game window read.
namespace Keys {
inline constexpr Key Esc = 0x01;
inline constexpr Key Digit1 = 0x02;  // 1..9 are 0x02..0x0A, 0 is 0x0B
inline constexpr Key Digit0 = 0x0B;
inline constexpr Key Tab = 0x0F;
inline constexpr Key Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17,
                     O = 0x18, P = 0x19;
inline constexpr Key Enter = 0x1C;
inline constexpr Key LeftCtrl = 0x1D;
inline constexpr Key A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25,
                     L = 0x26;
inline constexpr Key LeftShift = 0x2A;
inline constexpr Key Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
inline constexpr Key RightShift = 0x36;
inline constexpr Key LeftAlt = 0x38;
inline constexpr Key Space = 0x39;
inline constexpr Key F1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr Key F10 = 0x44;
inline constexpr Key F11 = 0x57, F12 = 0x58;
// The keypad with Num Lock off: these are also the game's editing keys.
inline constexpr Key Keypad7 = 0x47, Keypad8 = 0x48, Keypad9 = 0x49, Keypad4 = 0x4B, Keypad5 = 0x4C,
                     Keypad6 = 0x4D, Keypad1 = 0x4F, Keypad2 = 0x50, Keypad3 = 0x51, Keypad0 = 0x52,
                     KeypadDot = 0x53;
inline constexpr Key Extended = 0x80;
inline constexpr Key KeypadEnter = Extended | Enter;
inline constexpr Key RightCtrl = Extended | LeftCtrl;
inline constexpr Key RightAlt = Extended | LeftAlt;
inline constexpr Key Home = Extended | Keypad7, Up = Extended | Keypad8, PageUp = Extended | Keypad9,
                     Left = Extended | Keypad4, Right = Extended | Keypad6, End = Extended | Keypad1,
                     Down = Extended | Keypad2, PageDown = Extended | Keypad3, Insert = Extended | Keypad0,
                     Delete = Extended | KeypadDot;
}  // namespace Keys

struct Reading {
    bool down = false;     // down now
    bool pressed = false;  // went down since the last query of this key
    // How the game reads a key: down, or pressed and already let go.
    bool Any() const { return down || pressed; }
};

// The key's state; forgets the press it reports.
Reading Query(Key key);
// Down now; changes nothing.
bool IsDown(Key key);

// The source side. A press of a key already down changes nothing (so a
// source need not filter repeats, though the toolkit sources do).
void Press(Key key);
void Release(Key key);
// Every key up, as when the window loses the keyboard; presses not yet
// queried are kept.
void ReleaseAll();
// Every key up and every press forgotten.
void Clear();

}  // namespace KeyState
