#include "musiclib/sorvelin.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/midiout.h"
#include "platform/timer.h"
#ifdef SORVELIN_FLUIDSYNTH
#include "platform/fluid/fluidmidi.h"
#endif

namespace {

// Stands in when the library was built without a synthesizer.
class NoMidiDevice final : public Midi::Device {
public:
    uint32_t Open(std::unique_ptr<Midi::Output>&) override { return Midi::NoDriver; }
    std::string LastError() const override { return "this build has no MIDI synthesizer"; }
};

Midi::Device& DefaultDevice() {
#ifdef SORVELIN_FLUIDSYNTH
    static FluidMidi* device = new FluidMidi(FluidMidi::DefaultOptions());
#else
    static NoMidiDevice* device = new NoMidiDevice;
#endif
    return *device;
}

// The playback state. The exports run on the caller's thread and the timer
// procedure on the timer's thread; both hold the lock while they touch it. A
// stop kills the pending event only after letting go of the lock, so that a
// procedure that has just fired can take the lock, see that playback ended
// and return without sending; KillEvent waits for it.
struct Player {
    std::mutex lock;
    Midi::Device* midi = nullptr;     // chosen backends, null for the defaults
    Timer::Service* timer = nullptr;
    std::unique_ptr<Midi::Output> device;
    PostTarget* window = nullptr;
    const MusicEvent* events = nullptr;
    int32_t count = 0;
    uint32_t multiplier = 1;
    int32_t index = 0;
    uint32_t period = 5;
    uint32_t pending = 0;   // the armed timer event, 0 none
    uint32_t due = 0;       // when the armed event is due, on the timer's clock
    bool playing = false;
    bool endAtWrap = false;
    bool periodBegun = false;
    Timer::Caps caps;

    Midi::Device& MidiDevice() { return midi ? *midi : DefaultDevice(); }
    Timer::Service& Clock() { return timer ? *timer : Timer::System(); }
};

Player& State() {
    // Never destroyed: the timer thread may still fire while the process exits.
    static Player* p = new Player;
    return *p;
}

// Ends playback with the lock held; returns the timer event still to kill.
uint32_t StopLocked(Player& p) {
    uint32_t id = p.pending;
    p.pending = 0;
    if (p.periodBegun) {
        p.Clock().EndPeriod(p.period);
        p.periodBegun = false;
    }
    const bool was = p.playing;
    p.playing = false;
    if (was && p.device) Midi::SendSilence(*p.device);
    return id;
}

void TimerProc(uint32_t id, void*);

// Sends the events that are due and arms the next timer event.
//
// Each due time counts from the previous due time, not from the moment this
// procedure ran: a timer event always fires a little late, and measuring from
// the wake-up would add that lateness to every later event, so a long song
// would drift behind its tempo. An event whose delay is shorter than the
// period goes with the one before it; one that is due, or due within a
// period, because this procedure ran late is sent at once too.
//
// At most one pass over the song per timer event: a song whose delays are all
// shorter than the period is sent once, then the chain waits one period.
void Advance(Player& p) {
    p.pending = 0;
    const uint32_t now = p.Clock().Now();
    if (p.index >= p.count) p.index = 0;
    // How far ahead of now the next event is due (negative when late).
    int64_t ahead = -int64_t(int32_t(now - p.due));
    uint32_t delay = 0;
    for (int32_t sent = 1;; ++sent) {
        p.device->ShortMsg(p.events[p.index].message);
        if (++p.index >= p.count) p.index = 0;
        if (p.index == 0 && p.endAtWrap) {
            StopLocked(p);
            PostWindowMessage(p.window, MusicWrapped);
            return;
        }
        const uint32_t scaled = p.events[p.index].delay * p.multiplier;
        if (scaled >= p.period) ahead += scaled;
        if (ahead >= int64_t(p.period)) {
            delay = uint32_t(std::min<int64_t>(ahead, UINT32_MAX));
            break;
        }
        if (sent >= p.count) {
            delay = p.period;
            break;
        }
    }
    p.due = now + delay;
    uint32_t next = p.Clock().SetEvent(delay, p.period, TimerProc, nullptr);
    if (next == 0) {
        StopLocked(p);
        PostWindowMessage(p.window, MusicTimerFailed);
        return;
    }
    p.pending = next;
}

void TimerProc(uint32_t id, void*) {
    Player& p = State();
    std::lock_guard guard(p.lock);
    // A stop that came first, or an event that is no longer ours.
    if (!p.playing || id != p.pending || !p.device || !p.events) return;
    Advance(p);
}

// Stops playback from the caller's thread: once this returns no procedure
// runs and nothing more is sent.
void StopAndWait(Player& p) {
    uint32_t id;
    Timer::Service* clock;
    {
        std::lock_guard guard(p.lock);
        clock = &p.Clock();
        id = StopLocked(p);
    }
    if (id) clock->KillEvent(id);
}

void EndAll(Player& p) {
    StopAndWait(p);
    std::lock_guard guard(p.lock);
    p.device.reset();
}

}  // namespace

extern "C" {

uint32_t MusicBegin(PostTarget* window) {
    Player& p = State();
    EndAll(p);
    std::lock_guard guard(p.lock);
    p.window = window;
    Midi::Device& midi = p.MidiDevice();
    uint32_t err = midi.Open(p.device);
    if (err != Midi::NoError || !p.device) {
        std::fprintf(stderr, "Sorvelin: no music: %s\n", midi.LastError().c_str());
        p.device.reset();
        return (err == 0 || err >= MusicBeginOk) ? uint32_t(Midi::Error) : err;
    }
    p.device->ShortMsg(0xC9);
    p.device->ShortMsg(0xCF);
    Timer::Caps caps;
    err = p.Clock().GetDevCaps(caps);
    if (err != Timer::NoError) {
        // Nothing stays open when the library reports failure.
        p.device.reset();
        return err + MusicCapsError;
    }
    p.caps = caps;
    uint32_t period = caps.periodMin > 5 ? caps.periodMin : 5;
    if (period > caps.periodMax) period = caps.periodMax;
    if (period == 0) period = 1;
    p.period = period;
    p.index = 0;
    p.endAtWrap = false;
    return period + MusicBeginOk;
}

const MusicEvent* MusicSetSong(const MusicEvent* events, int32_t count, uint32_t multiplier) {
    Player& p = State();
    uint32_t id = 0;
    Timer::Service* clock;
    {
        std::lock_guard guard(p.lock);
        clock = &p.Clock();
        p.events = events;
        p.count = count;
        p.multiplier = multiplier;
        if (p.index >= count || p.index < 0) p.index = 0;
        // A song of no events cannot go on playing.
        if (count <= 0 || !events) id = StopLocked(p);
    }
    if (id) clock->KillEvent(id);
    return events;
}

uint32_t MusicPlay() {
    Player& p = State();
    std::lock_guard guard(p.lock);
    if (p.playing) return 0;  // one timer chain at a time
    if (!p.events || p.count <= 0 || !p.device) return MusicNoSong;
    uint32_t err = p.Clock().BeginPeriod(p.period);
    if (err != Timer::NoError) return err;
    p.index = 0;
    p.due = p.Clock().Now() + p.period;
    uint32_t id = p.Clock().SetEvent(p.period, p.period, TimerProc, nullptr);
    if (id == 0) {
        p.Clock().EndPeriod(p.period);
        return MusicNoTimerEvent;
    }
    p.periodBegun = true;
    p.pending = id;
    p.playing = true;
    return 0;
}

uint32_t MusicStop() {
    StopAndWait(State());
    return 0;
}

uint32_t MusicEnd(uint32_t flag) {
    Player& p = State();
    if (flag == 0) {
        std::lock_guard guard(p.lock);
        p.endAtWrap = true;
        return 0;
    }
    EndAll(p);
    return 0;
}

uint32_t MusicGetVolume() {
    Player& p = State();
    std::lock_guard guard(p.lock);
    if (!p.device) return 0;
    uint32_t v = 0;
    if (p.device->GetVolume(v) != Midi::NoError) return 0;
    uint32_t left = v & 0xFFFF, right = v >> 16;
    if (left == right) return left;
    uint32_t avg = (left + right) / 2;
    p.device->SetVolume(avg | avg << 16);
    return avg;
}

uint32_t MusicSetVolume(uint32_t volume) {
    Player& p = State();
    std::lock_guard guard(p.lock);
    if (!p.device) return Midi::InvalidHandle;
    uint32_t v = volume & 0xFFFF;
    return p.device->SetVolume(v | v << 16);
}

void SorvelinSetBackends(Midi::Device* midi, Timer::Service* timer) {
    Player& p = State();
    EndAll(p);
    std::lock_guard guard(p.lock);
    p.midi = midi;
    p.timer = timer;
}

uint32_t SorvelinIsPlaying() {
    Player& p = State();
    std::lock_guard guard(p.lock);
    return p.playing ? 1 : 0;
}

}  // extern "C"
