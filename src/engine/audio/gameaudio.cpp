/*
 * Joins sound effects, the wave mixer and music behind free functions that work on shared
 * instances. A request to play passes the frame's request list, which refuses repeats, and then
 * the configured slot, whose samples go to the mixer. InitGameAudio installs the hooks and loads
 * the configuration; FreeGameAudio stops playback, saves and unhooks.
 */
#include "engine/audio/gameaudio.h"

#include <algorithm>

#include "engine/audio/musicplayer.h"
#include "engine/audio/soundconfig.h"
#include "engine/game/framesteps.h"

bool SoundRequests::Add(int id) {
    // A full list refuses an id just as a repeat does, and PlaySoundEffect then mixes nothing.
    if (count_ >= Max || std::find(ids_, ids_ + count_, id) != ids_ + count_) return false;
    ids_[count_++] = id;
    return true;
}

void GameSounds::PlaySoundEffect(int id) {
    if (id < 0 || id >= SoundIdCount) return;
    if (requests_.Add(id)) MixSound(id);
}

void GameSounds::MixSound(int id) {
    if (id < 0 || id >= SoundIdCount || !TheSoundConfig) return;
    const WavData& slot = TheSoundConfig->Slot(id);
    if (!slot.Enabled() || !slot.HasData()) return;
    mixer_.Mix(slot.Data().data(), slot.Size());
}

namespace {
bool g_audioStarted = false;

GameSounds& TheGameSounds() {
    // The mixer is constructed first, as the argument, and is therefore destroyed after the sounds
    // that use it.
    static GameSounds sounds(TheWaveMixer());
    return sounds;
}
}  // namespace

WaveMixer& TheWaveMixer() {
    static WaveMixer mixer;
    return mixer;
}

void InitGameAudio(Wave::Device* device) {
    TheWaveMixer().SetDevice(device);
    InstallSoundEffects(&TheGameSounds());
    // The frame renderer forgets the frame's sound requests after each frame.
    TheFrameSteps.ResetSoundRequests = &ResetSoundRequests;
    LoadSoundConfig();
}

bool FreeGameAudio() {
    StopGameAudio();
    // StopGameAudio returns early if audio was never started, so the mixer is closed here as well.
    CloseWaveMixer();
    const bool saved = TheSoundConfig && SaveSoundConfig();
    // Each hook is removed only if it is still the one installed here.
    if (InstalledSoundEffects() == &TheGameSounds()) InstallSoundEffects(nullptr);
    if (TheFrameSteps.ResetSoundRequests == &ResetSoundRequests) TheFrameSteps.ResetSoundRequests = nullptr;
    TheWaveMixer().SetDevice(nullptr);
    return saved;
}

void SetAudioWindow(PostTarget* window) {
    TheWaveMixer().SetWindow(window);
    TheMusicPlayer().SetOwner(window);
}

void OpenWaveMixer() { TheWaveMixer().Open(); }
void CloseWaveMixer() { TheWaveMixer().Close(); }

int RefillWaveBuffer(uintptr_t device, intptr_t header) { return TheWaveMixer().RefillBuffer(device, header); }

uint16_t EqualizeWaveVolume() { return TheWaveMixer().EqualizeVolume(); }
void SetWaveVolume(uint16_t v) { TheWaveMixer().SetVolume(v); }

void StartGameAudio() {
    OpenWaveMixer();
    StartMusic();
    g_audioStarted = true;
}

void StopGameAudio() {
    if (!g_audioStarted) return;
    g_audioStarted = false;
    CloseWaveMixer();
    StopMusic();
}

bool GameAudioStarted() { return g_audioStarted; }
