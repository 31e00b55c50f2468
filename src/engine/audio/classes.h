// The explicit registration list of the audio classes.
#pragma once

// Registers SoundConfig.
void RegisterAudioClasses();
