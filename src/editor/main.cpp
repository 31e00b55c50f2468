// WRovik, the 3D Game Editor.
#include <QApplication>
#include <memory>

#include "editor/app/editapp.h"
#include "musiclib/sorvelin.h"
#include "platform/fluid/fluidmidi.h"
#include "platform/qt/x11lockkeys.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(EditApp::Name);
    // The music library plays through FluidSynth on the process's timer
    // thread. The synthesizer lives as long as the process: the library may
    // still be ended from a destructor at exit.
    static FluidMidi* const synth = new FluidMidi(FluidMidi::DefaultOptions());
    SorvelinSetBackends(synth, nullptr);
    // The status bar's lock indicators ask the X server; elsewhere they stay off.
    const std::unique_ptr<X11LockKeys> locks = X11LockKeys::Open();
    LockKeyState::Install(locks.get());
    const int code = OwlMain(argc, argv);
    LockKeyState::Install(nullptr);
    return code;
}
