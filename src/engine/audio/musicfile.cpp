/*
 * Converts a song to and from its stream form; the two functions that take a path only wrap a file
 * around the stream versions, so both use one layout.
 */
#include "engine/audio/musicfile.h"

MusicSong ReadMusSong(ibstream& is) {
    ibstream::Reading r(is, "song");
    const int32_t n = is.ReadS32();
    // Past this line n is positive, so the casts to unsigned types below keep its value.
    if (n <= 0) is.Fail("Bad song: " + std::to_string(n) + " events in " + (is.FileName().empty() ? "song" : is.FileName()));
    // The count is checked against what the file holds before anything is allocated.
    if (static_cast<uint64_t>(n) > is.Remaining() / 8) is.Fail(std::string("Unexpected end of file reading ") + is.Context());
    // The events are known to fit: with 20 bytes remaining, 20 / 8 allows at most 2.
    MusicSong song(static_cast<size_t>(n));
    for (MusicEvent& e : song) {
        e.delay = is.ReadU32();
        e.message = is.ReadU32();
    }
    return song;
}

MusicSong LoadMusFile(const std::string& path) {
    ibstream is = ibstream::FromFile(path);
    return ReadMusSong(is);
}

void WriteMusSong(obstream& os, const MusicSong& song) {
    os.WriteU32(static_cast<uint32_t>(song.size()));
    for (const MusicEvent& e : song) {
        os.WriteU32(e.delay);
        os.WriteU32(e.message);
    }
}

bool SaveMusFile(const std::string& path, const MusicSong& song) {
    obstream os;
    WriteMusSong(os, song);
    return os.SaveTo(path);
}
