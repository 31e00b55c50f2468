#include "engine/game/random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937& Generator() {
    static std::mt19937 g(1u);
    return g;
}
RandomSource* installed = nullptr;
bool seeded = false;

}  // namespace

int32_t GameRand() {
    if (installed) return installed->Next() & GameRandMax;
    // The top 15 bits of the 32-bit draw.
    return static_cast<int32_t>(Generator()() >> 17);
}

void SeedGameRandom(uint32_t seed) {
    Generator().seed(seed);
    seeded = true;
}

void SeedGameRandomOnce() {
    if (seeded) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    SeedGameRandom(static_cast<uint32_t>(now ^ (now >> 32)));
}

void InstallRandomSource(RandomSource* source) { installed = source; }

int32_t RandomOffset(int32_t spread) {
    if (spread == 0) return 0;
    // C++ % and / truncate toward zero, as the offset asks.
    return GameRand() % spread - spread / 2;
}
