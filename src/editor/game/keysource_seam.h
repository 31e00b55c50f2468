// SEAM: the window's key events as the game's set-1 key codes, until the
// toolkit key source of the game-input work (in src/platform/qt/) lands;
// then the game window installs that source and this file goes.
// Left and right Shift and Ctrl are not told apart here.
#pragma once

class QKeyEvent;

namespace KeySourceSeam {

// The set-1 code of the key (0x80 added for the extended keys), or -1 for a
// key the game does not read.
int ScanCode(const QKeyEvent& e);

}  // namespace KeySourceSeam
