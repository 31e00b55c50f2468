#include "platform/midiout.h"

namespace Midi {

void SendSilence(Output& out) {
    for (uint32_t c = 0; c < 16; ++c) {
        out.ShortMsg(0xB0 | c | (123u << 8));  // All Notes Off
        out.ShortMsg(0xB0 | c | (120u << 8));  // All Sound Off
    }
}

}  // namespace Midi
