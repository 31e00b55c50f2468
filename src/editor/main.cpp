// WRovik, the 3D Game Editor.
#include <QApplication>

#include "editor/app/editapp.h"
#include "musiclib/sorvelin.h"
#include "platform/fluid/fluidmidi.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(EditApp::Name);
    // The music library plays through FluidSynth on the process's timer
    // thread. The synthesizer lives as long as the process: the library may
    // still be ended from a destructor at exit.
    static FluidMidi* const synth = new FluidMidi(FluidMidi::DefaultOptions());
    SorvelinSetBackends(synth, nullptr);
    return OwlMain(argc, argv);
}
