/*
 * Runs one session of the music library and keeps the song it plays alive. The state gates the
 * calls: LoadSong needs an open session, and Play and Stop reach the library only once a song is
 * loaded. The library gets a pointer into the song's array, so that array must outlast its use
 * there.
 */
#include "engine/audio/musicplayer.h"

#include <cstdio>

#include "engine/map/current.h"
#include "musiclib/sorvelin.h"
#include "platform/paths.h"

MusicPlayer::State MusicPlayer::Open() {
    const uint32_t r = MusicBegin(owner_);
    if (r >= MusicBeginOk) {
        state_ = Opened;
        error_.clear();
    } else {
        state_ = Closed;
        error_ = "The music library could not be opened (code " + std::to_string(r) + ")";
    }
    return state_;
}

int MusicPlayer::LoadSong(const std::string& fileName) {
    if (state_ == Closed) return 0;
    MusicSong song;
    try {
        song = LoadMusFile(Paths::Resolve(fileName));
    } catch (const xmsg& e) {
        error_ = e.why();
        std::fprintf(stderr, "Music: %s\n", error_.c_str());
        return 0;
    }
    // The library switches to the new array under its lock; only then is the
    // old one freed.
    MusicSetSong(song.data(), static_cast<int32_t>(song.size()), 1);
    // Swapping vectors leaves their elements in place, so the pointer just passed stays good, now
    // owned by song_.
    song_.swap(song);
    state_ = Loaded;
    error_.clear();
    return 1;
}

void MusicPlayer::Play() {
    if (state_ == Loaded) MusicPlay();
}

void MusicPlayer::Stop() {
    if (state_ == Loaded) MusicStop();
}

void MusicPlayer::Close() {
    if (state_ == Closed) return;
    // The session ends and the library's pointer is cleared before the events are freed, so it is
    // not left pointing at released memory.
    MusicEnd(1);
    MusicSetSong(nullptr, 0, 1);
    song_ = MusicSong();
    state_ = Closed;
}

uint32_t MusicPlayer::GetVolume() {
    // Without the library there is no device to ask: the last volume stands.
    if (state_ == Closed) return volume_;
    const uint32_t v = MusicGetVolume();
    // Only the low 16 bits are remembered, but the caller gets the whole value: 0x80004000 is
    // returned as is and leaves 0x4000 here.
    volume_ = static_cast<uint16_t>(v & 0xFFFF);
    return v;
}

void MusicPlayer::SetVolume(uint32_t v) {
    volume_ = static_cast<uint16_t>(v & 0xFFFF);
    if (state_ != Closed) MusicSetVolume(v & 0xFFFF);
}

MusicPlayer& TheMusicPlayer() {
    static MusicPlayer player;
    return player;
}

uint16_t GetMusicVolume() { return static_cast<uint16_t>(TheMusicPlayer().GetVolume() & 0xFFFF); }

void SetMusicVolume(uint16_t v) { TheMusicPlayer().SetVolume(v); }

// No result is checked: after a failed Open the state is Closed, and LoadSong and Play then do
// nothing.
void StartMusic() {
    MusicPlayer& p = TheMusicPlayer();
    p.Open();
    GetMusicVolume();
    p.LoadSong(MusicFileName);
    p.Play();
}

void StopMusic() { TheMusicPlayer().Close(); }
