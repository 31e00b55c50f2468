// A sound-effect player that records what it was asked to play, for tests
// of the objects that make sounds.
#pragma once

#include <vector>

#include "engine/audio/soundfx.h"

class RecordingSounds : public SoundEffects {
public:
    void PlaySoundEffect(int id) override { played.push_back(id); }
    void MixSound(int id) override { mixed.push_back(id); }
    std::vector<int> played, mixed;
};
