// The music library on recording backends for the life of a test, so that a
// game start plays its song into a recorder instead of the machine's audio.
#pragma once

#include "musiclib/sorvelin.h"
#include "platform/null/manualtimer.h"
#include "platform/null/recordingmidi.h"

class QuietMusic {
public:
    QuietMusic() { SorvelinSetBackends(&midi, &timer); }
    ~QuietMusic() { SorvelinSetBackends(nullptr, nullptr); }
    QuietMusic(const QuietMusic&) = delete;
    QuietMusic& operator=(const QuietMusic&) = delete;

    ManualTimer timer;
    RecordingMidi midi{[this] { return timer.Now(); }};
};
