// Feeds untrusted bytes to the song readers: the first byte picks the reader
// (0 the .mus reader, 1 the MIDI converter), the rest is the file. A reader
// may only fail with the system's own exceptions or a failure result; what
// it accepts must write out and read back to the same song.
#include <cstdint>
#include <cstdlib>

#include "engine/audio/midiconv.h"
#include "engine/audio/musicfile.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void RoundTrip(const MusicSong& song) {
    obstream os;
    WriteMusSong(os, song);
    Check(os.Bytes().size() == 4 + 8 * song.size());
    ibstream back(os.Bytes());
    Check(ReadMusSong(back) == song);
}

void ReadMus(const uint8_t* data, size_t size) {
    ibstream is(data, size, "fuzz.mus");
    try {
        MusicSong song = ReadMusSong(is);
        Check(!song.empty() && song.size() <= size / 8);
        RoundTrip(song);
    } catch (const xmsg&) {
    }
}

void ReadMidi(const uint8_t* data, size_t size) {
    MidiConversion r = ConvertMidiImage(data, size);
    if (!r.ok) {
        Check(!r.error.empty() && r.song.empty());
        return;
    }
    Check(!r.song.empty() && r.song.size() <= size / 2);
    RoundTrip(r.song);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        ReadMus(data + 1, size - 1);
    else
        ReadMidi(data + 1, size - 1);
    return 0;
}
