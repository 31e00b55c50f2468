// The game's entry for sound effects, as the rest of the engine calls it.
//
// The mixer (wave output, the per-frame request filter) stands behind a
// SoundEffects object that the program installs at start-up; until one is
// installed, and in tests that install none, sounds are silently dropped.
// Tests install a recording fake.
#pragma once

// Sound ids of the effects that the engine requests by number.
enum SoundId : int {
    SndPistol = 0, SndMachinegun, SndShotgun, SndLasergun, SndRocketLauncher, SndChaingun,
    SndThrowObject, SndShipLaser, SndShipRocket, SndShipMissile, SndMissileLock, SndExplosion,
    SndBigExplosion, SndPlayerHit, SndShipCrash, SndPickupObject, SndOpenDoor, SndCloseDoor,
    SoundIdCount
};

class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    // A sound through the per-frame filter (at most once per frame, 8 a frame).
    virtual void PlaySoundEffect(int id) = 0;
    // A sound mixed at once, past the filter.
    virtual void MixSound(int id) = 0;
    // Forgets this frame's requests (at game start and after every frame).
    virtual void ResetSoundRequests() {}
};

// The installed player, or null. The caller keeps ownership.
SoundEffects* InstalledSoundEffects();
void InstallSoundEffects(SoundEffects* player);

void PlaySoundEffect(int id);
void MixSound(int id);
void ResetSoundRequests();
