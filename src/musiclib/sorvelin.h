// Sorvelin, the music library: plays a song held in the caller's memory, an
// array of timed MIDI short messages, in a loop on a chain of one-shot timer
// events, through a MIDI output device.
//
// Each process that loads the library has its own playback state.
//
// The seven Music exports return the codes the game expects: MusicBegin
// answers the timer period + 10000 on success and an error code below 10000
// otherwise; MusicPlay answers 0 on success. Messages posted to the window
// given to MusicBegin (both parameters 0): 0x402 after the song wrapped to
// its start following MusicEnd (0) and stopped there; 0x403 when the next
// timer event could not be set and playback stopped by itself.
#pragma once

#include <cstdint>

#include "platform/post.h"

#if defined(__GNUC__)
#define SORVELIN_API __attribute__((visibility("default")))
#else
#define SORVELIN_API
#endif

namespace Midi {
class Device;
}
namespace Timer {
class Service;
}

// One song event, 8 bytes, as the .mus file holds it.
struct MusicEvent {
    uint32_t delay;    // ms since the previous event, before the multiplier
    uint32_t message;  // status | data1 << 8 | data2 << 16
    bool operator==(const MusicEvent&) const = default;
};
static_assert(sizeof(MusicEvent) == 8);

inline constexpr uint32_t MusicWrapped = 0x402;     // posted after the end-at-wrap stop
inline constexpr uint32_t MusicTimerFailed = 0x403; // posted when the chain broke
inline constexpr uint32_t MusicBeginOk = 10000;     // MusicBegin answers period + this
inline constexpr uint32_t MusicNoTimerEvent = 999;  // MusicPlay: no timer event could be set
inline constexpr uint32_t MusicCapsError = 990;     // MusicBegin: added to the timer's code
inline constexpr uint32_t MusicNoSong = 11;         // MusicPlay: no song, or a song of no events

extern "C" {

SORVELIN_API uint32_t MusicBegin(PostTarget* window);
SORVELIN_API uint32_t MusicEnd(uint32_t flag);
SORVELIN_API uint32_t MusicPlay();
SORVELIN_API uint32_t MusicStop();
SORVELIN_API const MusicEvent* MusicSetSong(const MusicEvent* events, int32_t count, uint32_t multiplier);
SORVELIN_API uint32_t MusicSetVolume(uint32_t volume);
SORVELIN_API uint32_t MusicGetVolume();

// Chooses the MIDI device and the timer the library uses from the next
// MusicBegin on (null for either: the default). The default timer is the
// process's timer thread; the default device is FluidSynth when the library
// was built with it, else none (MusicBegin then fails with code 6). The
// caller keeps ownership and keeps both alive until MusicEnd (1) or until
// other backends are set. Ends what an earlier MusicBegin opened.
SORVELIN_API void SorvelinSetBackends(Midi::Device* midi, Timer::Service* timer);

// True between a successful MusicPlay and a stop of any kind.
SORVELIN_API uint32_t SorvelinIsPlaying();

}  // extern "C"
