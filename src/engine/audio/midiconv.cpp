#include "engine/audio/midiconv.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

#include "foundation/stream.h"
#include "platform/prompt.h"

namespace {

// Beyond this many ticks a song would last for years: such a file is refused
// rather than letting the time arithmetic overflow.
constexpr int64_t MaxSongTicks = int64_t(1) << 36;

struct Failure {
    std::string text;
};

[[noreturn]] void Fail(std::string text) { throw Failure{std::move(text)}; }

uint32_t BigEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

struct Track {
    const uint8_t* pos;
    const uint8_t* end;   // the track's data ends here, or the file does
    bool active = true;
    uint8_t running = 0x90;
    int64_t delta = 0;

    // -1 once the data has run out.
    int Byte() { return pos < end ? *pos++ : -1; }
    void Skip(uint64_t n) { pos += std::min<uint64_t>(n, uint64_t(end - pos)); }
    // A variable-length number: 7 bits a byte, high bit on all but the last,
    // at most four bytes. -1 when the data runs out.
    int64_t Number() {
        int64_t v = 0;
        for (int i = 0; i < 4; ++i) {
            int b = Byte();
            if (b < 0) return -1;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        Fail("a variable-length number is longer than four bytes");
    }
};

// Converts the track's events at the current time; returns the delta to its
// next event, or 0 when the track has ended (also when its data ran out).
int64_t ConvertTrackEvents(Track& t, Music& music) {
    auto ended = [&] {
        t.active = false;
        return int64_t(0);
    };
    for (;;) {
        int b = t.Byte();
        if (b < 0) return ended();
        int d1 = -1;
        if (b >= 0x80 && b <= 0xEF) {
            t.running = uint8_t(b);
            d1 = t.Byte();
            if (d1 < 0) return ended();
        } else if (b == 0xF0 || b == 0xF7) {
            int64_t n = t.Number();
            if (n < 0) return ended();
            t.Skip(uint64_t(n));
        } else if (b == 0xFF) {
            int type = t.Byte();
            int64_t len = t.Number();
            if (type < 0 || len < 0) return ended();
            if (type == 0x2F) return ended();
            if (type == 0x51 && len >= 3 && t.end - t.pos >= 3) {
                uint32_t us = BigEndian(t.pos, 3);
                music.SetTempo(us == 0 ? 600000 : us);
            }
            t.Skip(uint64_t(len));
        } else if (b >= 0xF1) {
            Fail("a track holds the system byte " + std::to_string(b));
        } else {
            d1 = b;  // a data byte under the running status
        }

        if (d1 >= 0) {
            const uint32_t c = t.running & 15;
            const int kind = t.running & 0xF0;
            int d2 = 0;
            if (kind != 0xC0 && kind != 0xD0) {
                d2 = t.Byte();
                if (d2 < 0) return ended();
            }
            uint32_t message = 0;
            const bool noteOk = c == 9 || d1 < 128;
            if ((kind == 0x80 || (kind == 0x90 && d2 == 0)) && noteOk)
                message = 0x80 | c | uint32_t(d1) << 8;
            else if (kind == 0x90 && noteOk)
                message = 0x90 | c | uint32_t(d1) << 8 | uint32_t(d2) << 16;
            else if (kind == 0xB0)
                message = 0xB0 | c | uint32_t(d1) << 8 | uint32_t(d2) << 16;
            else if (kind == 0xC0)
                message = 0xC0 | c | uint32_t(d1) << 8;
            if (message && !music.Add(message)) Fail("the song has more events than its file can hold");
        }

        int64_t delta = t.Number();
        if (delta < 0) return ended();
        if (delta != 0) return delta;
    }
}

std::string g_lastError;

}  // namespace

Music::Music(uint32_t division, size_t capacity) : division_(division ? division : 120), capacity_(capacity) {
    tempi_.push_back({0, 500000});
}

bool Music::Add(uint32_t message) {
    if (events_.size() >= capacity_) return false;
    events_.push_back({time_, message});
    return true;
}

void Music::SetTempo(uint32_t microsPerQuarter) {
    if (tempi_.back().ticks == time_)
        tempi_.back().microsPerQuarter = microsPerQuarter;
    else
        tempi_.push_back({time_, microsPerQuarter});
}

MusicSong Music::Song() const {
    MusicSong song;
    song.reserve(events_.size());
    // Time in microseconds times the division, exact in 64 bits for songs of
    // up to 2^36 ticks.
    size_t seg = 0;
    int64_t segStart = 0;  // the current tempo's start, in the same unit
    int64_t previousMs = 0;
    for (const Timed& e : events_) {
        while (seg + 1 < tempi_.size() && tempi_[seg + 1].ticks <= e.ticks) {
            segStart += (tempi_[seg + 1].ticks - tempi_[seg].ticks) * int64_t(tempi_[seg].microsPerQuarter);
            ++seg;
        }
        const int64_t scaled = segStart + (e.ticks - tempi_[seg].ticks) * int64_t(tempi_[seg].microsPerQuarter);
        const int64_t ms = scaled / (int64_t(1000) * division_);
        const int64_t delay = ms - previousMs;
        song.push_back({uint32_t(std::min<int64_t>(delay, std::numeric_limits<uint32_t>::max())), e.message});
        previousMs = ms;
    }
    return song;
}

bool Music::Write(const std::string& path) const { return SaveMusFile(path, Song()); }

MidiConversion ConvertMidiImage(const uint8_t* data, size_t size) {
    MidiConversion r;
    try {
        if (size < 23) Fail("the file is too short for a MIDI file");
        static const uint8_t head[9] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0};
        if (std::memcmp(data, head, 9) != 0) Fail("the file is not a Standard MIDI File");
        if (data[9] >= 2) Fail("MIDI files of format " + std::to_string(data[9]) + " are not supported");
        const uint32_t tracks = BigEndian(data + 10, 2);
        const uint32_t division = BigEndian(data + 12, 2);
        if (division >= 0x8000) {
            r.smpte = true;
            Fail("SMPTE frames are not supported");
        }
        if (division == 0) Fail("the file's division is 0");
        if (tracks == 0) Fail("the file has no tracks");
        if (tracks > MaxMidiTracks) Fail("the file has more than " + std::to_string(MaxMidiTracks) + " tracks");

        // Every event takes at least two bytes of the file (a delta and a data
        // byte under running status), so a song never holds more than half the
        // file's size in events: the list may grow to that and no further.
        Music music(division, size / 2);
        std::vector<Track> list;
        size_t cursor = 18;  // the first track's length, after its tag
        for (uint32_t i = 0; i < tracks; ++i) {
            if (cursor > size || size - cursor < 4) Fail("the file ends before track " + std::to_string(i + 1));
            const uint64_t length = BigEndian(data + cursor, 4);
            const size_t start = cursor + 4;
            Track t;
            t.pos = data + start;
            t.end = data + std::min<uint64_t>(start + length, size);
            t.delta = t.Number();
            if (t.delta < 0) t.active = false;
            list.push_back(t);
            cursor = size_t(std::min<uint64_t>(start + length + 4, uint64_t(size) + 1));
        }

        int64_t next = std::numeric_limits<int64_t>::max();
        for (const Track& t : list)
            if (t.active) next = std::min(next, t.delta);
        if (next == std::numeric_limits<int64_t>::max()) next = 0;
        int64_t songTime = 0;
        for (bool found = true; found;) {
            songTime += next;
            if (songTime > MaxSongTicks) Fail("the song is too long");
            music.SetTime(songTime);
            found = false;
            int64_t smallest = std::numeric_limits<int64_t>::max();
            for (Track& t : list) {
                if (!t.active) continue;
                found = true;
                t.delta -= next;
                if (t.delta <= 0) t.delta = ConvertTrackEvents(t, music);
                smallest = std::min(smallest, t.delta);
            }
            next = found ? smallest : 0;
        }
        if (music.Count() == 0) Fail("the file holds no notes or controller events");
        r.song = music.Song();
        r.ok = true;
    } catch (const Failure& f) {
        r.error = f.text;
    }
    return r;
}

const std::string& MidiToMusError() { return g_lastError; }

void MidiToMusMessage(const std::string& text) {
    ShowUnownedPrompt(text, "MidiToMus", PromptButtons::Ok, PromptIcon::Information);
}

int ConvertMidiToMus(const std::string& midiPath, const std::string& musPath) {
    g_lastError.clear();
    // The size is asked first, so that a huge file is refused unread.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(midiPath, ec);
    if (!ec && size > MaxMidiFileSize) {
        g_lastError = midiPath + " is too large for a MIDI file";
        return 0;
    }
    ibstream in;
    if (ec || !in.Open(midiPath)) {
        g_lastError = "Can't open " + midiPath;
        return 0;
    }
    std::vector<uint8_t> bytes(in.Size());
    in.Read(bytes.data(), bytes.size());
    MidiConversion r = ConvertMidiImage(bytes.data(), bytes.size());
    if (r.smpte) MidiToMusMessage("** Slack programmer error -- SMPTE frames not supported **\n");
    if (!r.ok) {
        g_lastError = r.error;
        return 0;
    }
    if (!SaveMusFile(musPath, r.song)) {
        g_lastError = "Can't create " + musPath;
        return 0;
    }
    return 1;
}
