// The game's music player: opens the music library for the game window,
// loads the map's song (MusicFileName) and plays it; ends it at game stop.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/musicfile.h"
#include "platform/post.h"

class MusicPlayer {
public:
    enum State { Closed = 0, Opened = 1, Loaded = 2 };

    // MusicBegin with the owner window: Open when it answers 10000 or more.
    State Open();
    // Reads the song file and hands it to the library: 1 on success. Reading
    // is all or nothing: on failure the song held before (if any) stays.
    int LoadSong(const std::string& fileName);
    void Play();
    void Stop();
    // Ends the library and frees the song.
    void Close();
    uint32_t GetVolume();
    void SetVolume(uint32_t v);

    State GetState() const { return state_; }
    void SetOwner(PostTarget* window) { owner_ = window; }
    PostTarget* Owner() const { return owner_; }
    uint16_t LastVolume() const { return volume_; }
    const MusicSong& Song() const { return song_; }
    // Why the last Open or LoadSong failed.
    const std::string& LastError() const { return error_; }

private:
    State state_ = Closed;
    PostTarget* owner_ = nullptr;
    uint16_t volume_ = 0xFFFF;
    MusicSong song_;  // kept while the library plays it
    std::string error_;
};

// The one player of the program.
MusicPlayer& TheMusicPlayer();

uint16_t GetMusicVolume();
void SetMusicVolume(uint16_t v);
// At game start: open, remember the library's volume, load MusicFileName, play.
void StartMusic();
// At game stop.
void StopMusic();
