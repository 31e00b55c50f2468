// The game's sound effects and the audio of a game: the per-frame request
// filter, the sound player the program installs, and the program-wide calls
// of the game window, the session and the sound dialogs.
#pragma once

#include <cstdint>

#include "engine/audio/soundfx.h"
#include "engine/audio/wavemixer.h"
#include "platform/post.h"
#include "platform/waveout.h"

// The message a finished wave buffer posts to the game window (wParam the
// device, lParam the buffer); the window hands it to RefillWaveBuffer.
inline constexpr uint32_t MM_WOM_DONE = Wave::DoneMessage;

// The sounds requested in one frame: each id once, at most 8 of them.
class SoundRequests {
public:
    static constexpr int Max = 8;
    // False when the frame holds id already or holds 8 ids.
    bool Add(int id);
    void Reset() { count_ = 0; }
    int Count() const { return count_; }

private:
    int ids_[Max] = {};
    int count_ = 0;
};

// The sound player the program installs: requests go through the filter,
// and each sound passed is mixed from its slot of TheSoundConfig when that
// slot is enabled and holds samples and the mixer is open.
class GameSounds final : public SoundEffects {
public:
    explicit GameSounds(WaveMixer& mixer) : mixer_(mixer) {}
    void PlaySoundEffect(int id) override;
    void MixSound(int id) override;
    void ResetSoundRequests() override { requests_.Reset(); }
    const SoundRequests& Requests() const { return requests_; }

private:
    WaveMixer& mixer_;
    SoundRequests requests_;
};

// The one mixer of the program.
WaveMixer& TheWaveMixer();

// At start-up: the mixer plays through device (not owned; none: the game is
// silent), the game's sound player is installed (and its requests are
// forgotten after every frame the renderer finishes), and the configuration
// is read (LoadSoundConfig: a file that is not a sound configuration throws
// XStrmObj; the player stays installed and the slots stay empty).
void InitGameAudio(Wave::Device* device);
// At exit: stops the audio, closes the mixer, writes the sound configuration
// (SaveSoundConfig) unless SaveGameSettingsAtExit wrote it already, and
// uninstalls the player. True when the file was written here.
bool FreeGameAudio();

// The game window: receives the finished buffers and owns the music library.
void SetAudioWindow(PostTarget* window);

void OpenWaveMixer();
void CloseWaveMixer();
// From the game window's MM_WOM_DONE: 1 when the buffer was the mixer's.
int RefillWaveBuffer(uintptr_t device, intptr_t header);
uint16_t EqualizeWaveVolume();
void SetWaveVolume(uint16_t v);

// At game start unless the game is edited (GameMode 2): the mixer, then the
// music. Remembers that it ran.
void StartGameAudio();
// At every game stop, whatever GameMode is by then: stops the mixer and the
// music when StartGameAudio ran since the last stop; nothing otherwise.
void StopGameAudio();
bool GameAudioStarted();
