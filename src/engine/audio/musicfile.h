// The .mus song file (little-endian): u32 N, then N events of 8 bytes
// {u32 delay in ms since the previous event, u32 MIDI short message}. The
// event array is what the music library plays.
#pragma once

#include <string>
#include <vector>

#include "foundation/stream.h"
#include "musiclib/sorvelin.h"

using MusicSong = std::vector<MusicEvent>;

// Reads a song from the stream; raises XStrmObj on a song of no events, a
// count that is negative or larger than the file holds, or a short file.
MusicSong ReadMusSong(ibstream& is);
// Reads a song file; raises xmsg "Can't open <path>" or XStrmObj.
MusicSong LoadMusFile(const std::string& path);

void WriteMusSong(obstream& os, const MusicSong& song);
// Writes through a temporary file; false when the file cannot be created.
bool SaveMusFile(const std::string& path, const MusicSong& song);
