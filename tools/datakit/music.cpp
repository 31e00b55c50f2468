// The default song: a short loop composed here as a Standard MIDI File
// ("music\default.mid") and turned into "music\default.mus" by the game's own
// converter.
#include <algorithm>

#include "datakit.h"
#include "engine/audio/midiconv.h"
#include "foundation/except.h"

namespace datakit {

namespace {

constexpr uint32_t Division = 96;  // ticks per quarter note

// Times are in ticks, with tick counted from the start of the song; channel is zero-based.
struct Note {
    uint32_t tick, length;
    uint8_t channel, key, velocity;
};

// Eight bars in A minor: bass, an arpeggio pad, a lead and a drum beat.
std::vector<Note> Compose() {
    std::vector<Note> notes;
    const uint32_t bar = Division * 4, eighth = Division / 2;
    const uint8_t roots[8] = {45, 45, 41, 41, 43, 43, 40, 40};                         // A A F F G G E E
    const uint8_t chord[8][3] = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {53, 57, 60},
                                 {55, 59, 62}, {55, 59, 62}, {52, 56, 59}, {52, 56, 59}};
    // One entry per quarter note, four to a bar; 0 is a rest.
    const uint8_t lead[32] = {69, 0, 72, 71, 69, 0, 67, 69, 65, 0, 69, 72, 74, 72, 69, 0,
                              67, 0, 71, 74, 79, 77, 74, 71, 68, 71, 76, 0, 74, 72, 71, 68};
    for (uint32_t b = 0; b < 8; ++b) {
        const uint32_t t0 = b * bar;
        for (uint32_t e = 0; e < 8; ++e) {
            // The fourth and eighth notes of a bar jump an octave, so 45 becomes 57. Stopping 6
            // ticks early leaves a gap before the next note.
            notes.push_back({t0 + e * eighth, eighth - 6, 0, uint8_t(roots[b] + (e % 4 == 3 ? 12 : 0)), 100});
            // Cycles the three chord tones over eight eighths (0 1 2 0 1 2 0 1), starting afresh
            // in each bar.
            notes.push_back({t0 + e * eighth, eighth - 4, 1, chord[b][e % 3], 58});
            notes.push_back({t0 + e * eighth, 8, 9, uint8_t(e % 2 ? 42 : 44), 60});  // hi-hats
        }
        notes.push_back({t0, eighth, 9, 36, 110});                  // kick
        notes.push_back({t0 + 4 * eighth, eighth, 9, 36, 100});
        notes.push_back({t0 + 2 * eighth, eighth, 9, 38, 100});     // snare
        notes.push_back({t0 + 6 * eighth, eighth, 9, 38, 105});
        for (uint32_t q = 0; q < 4; ++q) {
            uint8_t k = lead[b * 4 + q];
            if (k) notes.push_back({t0 + q * Division, Division - 10, 2, k, 90});
        }
    }
    return notes;
}

// Writes a MIDI variable-length number: seven-bit groups are collected lowest first, then emitted
// in reverse, with the high bit set on all but the last byte. 384 becomes 83 00 in hex, and 0
// still yields one byte. Five groups are enough for 32 bits.
void VarLen(std::vector<uint8_t>& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while (v >>= 7) tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) b.push_back(tmp[--n]);
}

void Be32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

}  // namespace

// Turns the notes into on and off events at absolute ticks, sorts them, then writes them as a
// single track with delta times.
std::vector<uint8_t> DefaultSongMidi() {
    struct Ev {
        uint32_t tick;
        // Setup events use 0, offs 1 and ons 2, so instruments are chosen before the first note
        // sounds.
        int order;  // offs before ons at the same tick
        std::vector<uint8_t> bytes;
    };
    std::vector<Ev> evs;
    // Tempo 120 bpm, then programs: bass, pad, lead.
    evs.push_back({0, 0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}});
    evs.push_back({0, 0, {0xC0, 38}});
    evs.push_back({0, 0, {0xC1, 89}});
    evs.push_back({0, 0, {0xC2, 81}});
    // Controller 7 is channel volume; this lowers the pad.
    evs.push_back({0, 0, {0xB1, 7, 80}});
    for (const Note& n : Compose()) {
        evs.push_back({n.tick, 2, {uint8_t(0x90 | n.channel), n.key, n.velocity}});
        evs.push_back({n.tick + n.length, 1, {uint8_t(0x80 | n.channel), n.key, 0}});
    }
    // Compose returns notes grouped by bar, not in time order, and the unsigned deltas below need
    // ascending ticks.
    std::stable_sort(evs.begin(), evs.end(),
                     [](const Ev& a, const Ev& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (const Ev& e : evs) {
        VarLen(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // Delays the end of the track to the full eight bars, 3072 ticks, so a loop keeps time. The
    // last off falls at 3068, leaving 4; the min stops the subtraction from wrapping.
    VarLen(track, Division * 4 * 8 - std::min(last, Division * 4 * 8));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    // Header length 6, format 0, one track, then the division in big-endian order.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(Division >> 8), uint8_t(Division)};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Be32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// The converter works from file paths, so the MIDI file must be saved first. A failed conversion
// throws.
void WriteMusic(const Output& out) {
    out.Save(MidiFile, DefaultSongMidi());
    if (!ConvertMidiToMus(out.PathOf(MidiFile), out.PathOf(MusicFile)))
        throw xmsg("Can't convert the default song: " + MidiToMusError());
}

}  // namespace datakit
