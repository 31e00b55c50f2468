// The game's one source of random numbers.
//
// Shot spreads and the actors' choices all draw from it. It behaves like the
// C library's rand: values 0..GameRandMax, seeded once when the game's
// scheduler starts. Tests install a source of their own to make the draws
// known in advance.
#pragma once

#include <cstdint>

inline constexpr int32_t GameRandMax = 0x7FFF;

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next number, 0..GameRandMax.
    virtual int32_t Next() = 0;
};

// The next number of the installed source, else of the game's generator.
int32_t GameRand();
// Restarts the game's generator from a seed.
void SeedGameRandom(uint32_t seed);
// Seeds the generator from the clock, the first time only; later calls do
// nothing, so one run draws one sequence however often a game starts.
void SeedGameRandomOnce();
// A source that takes the place of the generator (none: the generator again).
// The caller keeps ownership.
void InstallRandomSource(RandomSource* source);

// A random offset of spread s: (GameRand() mod s) - s / 2, both truncating
// toward zero; 0 for s = 0. A negative spread gives offsets in s / 2 .. -s / 2.
int32_t RandomOffset(int32_t spread);
