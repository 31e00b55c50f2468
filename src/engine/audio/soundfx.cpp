/*
 * Passes sound calls to the installed player through a plain pointer, so the player must be
 * uninstalled with null before it is destroyed.
 */
#include "engine/audio/soundfx.h"

namespace {
SoundEffects* g_player = nullptr;
}

SoundEffects* InstalledSoundEffects() { return g_player; }
void InstallSoundEffects(SoundEffects* player) { g_player = player; }

void PlaySoundEffect(int id) {
    if (g_player) g_player->PlaySoundEffect(id);
}

void MixSound(int id) {
    if (g_player) g_player->MixSound(id);
}

void ResetSoundRequests() {
    if (g_player) g_player->ResetSoundRequests();
}
