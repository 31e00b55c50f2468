/*
 * Translates a Qt key event into the game's key code, by offset for keys that run in sequence on
 * both sides and through a table for the rest.
 */
#include "editor/game/keysource_seam.h"

#include <QKeyEvent>

#include "platform/keystate.h"

namespace KeySourceSeam {

int ScanCode(const QKeyEvent& e) {
    using namespace KeyState::Keys;
    // Several Qt keys may share a code, as Return and the keypad's Enter do. Qt reports the keypad
    // 5 as Clear when Num Lock is off.
    static constexpr struct {
        int qt;
        KeyState::Key code;
    } table[] = {
        {Qt::Key_Escape, Esc},   {Qt::Key_Tab, Tab},       {Qt::Key_Return, Enter},   {Qt::Key_Enter, Enter},
        {Qt::Key_Control, LeftCtrl}, {Qt::Key_Shift, LeftShift}, {Qt::Key_Alt, LeftAlt}, {Qt::Key_Space, Space},
        {Qt::Key_Home, Home},    {Qt::Key_Up, Up},         {Qt::Key_PageUp, PageUp},  {Qt::Key_Left, Left},
        {Qt::Key_Right, Right},  {Qt::Key_End, End},       {Qt::Key_Down, Down},      {Qt::Key_PageDown, PageDown},
        {Qt::Key_Insert, Insert}, {Qt::Key_Delete, Delete}, {Qt::Key_Clear, Keypad5},
        {Qt::Key_Q, Q}, {Qt::Key_W, W}, {Qt::Key_E, E}, {Qt::Key_R, R}, {Qt::Key_T, T}, {Qt::Key_Y, Y},
        {Qt::Key_U, U}, {Qt::Key_I, I}, {Qt::Key_O, O}, {Qt::Key_P, P}, {Qt::Key_A, A}, {Qt::Key_S, S},
        {Qt::Key_D, D}, {Qt::Key_F, F}, {Qt::Key_G, G}, {Qt::Key_H, H}, {Qt::Key_J, J}, {Qt::Key_K, K},
        {Qt::Key_L, L}, {Qt::Key_Z, Z}, {Qt::Key_X, X}, {Qt::Key_C, C}, {Qt::Key_V, V}, {Qt::Key_B, B},
        {Qt::Key_N, N}, {Qt::Key_M, M},
    };
    const int key = e.key();
    // Key_4 gives Digit1 + 3. Zero is apart because Qt places it before 1, while set 1 places it
    // after 9.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) return Digit1 + (key - Qt::Key_1);
    if (key == Qt::Key_0) return Digit0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return F1 + (key - Qt::Key_F1);
    // In set 1 the codes of F11 and F12 do not follow F10, so the offset would be wrong for them.
    if (key == Qt::Key_F11) return F11;
    if (key == Qt::Key_F12) return F12;
    for (const auto& t : table)
        if (t.qt == key) return t.code;
    return -1;
}

}  // namespace KeySourceSeam
