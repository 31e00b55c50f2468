// The MIDI-to-.mus converter: a Standard MIDI File of format 0 or 1 becomes a
// song of MIDI short messages with delays in milliseconds.
//
// The tracks are merged by time (events at the same tick in track order);
// note-ons, note-offs (also note-ons of velocity 0), controllers and program
// changes are kept, pressure, pitch bend, system exclusive and meta events
// dropped. Times follow the file's division (ticks per quarter note) and its
// tempo map, starting at 500000 microseconds per quarter note.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/musicfile.h"

// The converter's event list: messages stamped with their time in ticks, and
// the tempo changes that turn ticks into milliseconds. The list grows as
// needed up to its capacity.
class Music {
public:
    explicit Music(uint32_t division = 120, size_t capacity = SIZE_MAX);

    void SetTime(int64_t ticks) { time_ = ticks; }
    int64_t Time() const { return time_; }
    // Appends a message at the current time; false when the list is full.
    bool Add(uint32_t message);
    // Microseconds per quarter note from the current time on.
    void SetTempo(uint32_t microsPerQuarter);
    size_t Count() const { return events_.size(); }

    // The song: each delay is the difference of the truncated absolute times
    // in milliseconds, so the delays add up to the truncated times.
    MusicSong Song() const;
    // Writes the song as a .mus file; false when it cannot be created.
    bool Write(const std::string& path) const;

private:
    struct Timed {
        int64_t ticks;
        uint32_t message;
    };
    struct Tempo {
        int64_t ticks;            // where it starts
        uint32_t microsPerQuarter;
    };
    uint32_t division_;
    size_t capacity_;
    int64_t time_ = 0;
    std::vector<Timed> events_;
    std::vector<Tempo> tempi_;
};

// The result of converting a file image.
struct MidiConversion {
    bool ok = false;
    bool smpte = false;   // refused for SMPTE time
    MusicSong song;
    std::string error;    // why it failed
};

inline constexpr size_t MaxMidiTracks = 32;
inline constexpr size_t MaxMidiFileSize = 16u * 1024u * 1024u;

MidiConversion ConvertMidiImage(const uint8_t* data, size_t size);

// Converts the MIDI file into the .mus file: 1 on success, 0 on failure.
// Only a file with SMPTE time shows a message; the reason for any failure is
// kept for MidiToMusError.
int ConvertMidiToMus(const std::string& midiPath, const std::string& musPath);
const std::string& MidiToMusError();

// An information box captioned "MidiToMus".
void MidiToMusMessage(const std::string& text);
