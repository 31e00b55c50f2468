// Settings and per-frame values shared by the renderer's stages and the
// pictures' column routines.
#pragma once

#include <cstdint>

#include "engine/game/display.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"
#include "foundation/frame.h"

class Room;

// A wide product or quotient held to the 32-bit range instead of wrapping.
template <typename Wide>
constexpr int32_t Saturate32(Wide v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The column being swept, less 160 (published by the column sweep).
extern int32_t CurrentColumnOffset;

// The steepest look up or down the renderer draws: tan(67.5 degrees) keeps
// the horizon within a few frame heights and far from the tangent table's
// infinite entries.
inline constexpr int32_t MaxViewPitch = 192;

// The tangent of the clamped pitch and the horizon's shift of the centre row
// it gives, 16.16 rows. Inline: every floor and ceiling column asks.
inline int32_t ViewPitchTan() {
    int32_t p = TheCamera.pitch;
    // The player keeps the pitch as a signed angle; one that went round is
    // folded back into -512..511 first.
    p = ((p + 512) & AngleMask) - 512;
    if (p > MaxViewPitch) p = MaxViewPitch;
    if (p < -MaxViewPitch) p = -MaxViewPitch;
    return TanTable[p & AngleMask];
}
inline int32_t HorizonOffset() { return ViewPitchTan() * 256; }

// The sky's offsets for the frame: whole columns (a full turn is 1800) and
// whole rows.
inline int32_t SkyOffset() { return TheCamera.skyOffset; }
inline int32_t SkyRowOffset() { return TheCamera.skyPitch; }

// Floor-row cache: one entry per frame row. Floors and ceilings are painted
// in blocks of 16 columns (aligned on column 160); the entry remembers which
// room's surface painted which block of its row, and the depth and shade
// level of the relative height it was computed for, so that the depth
// division is done once per row and surface and not once per pixel.
struct FloorRowEntry {
    static constexpr int32_t NoBlock = INT32_MIN;
    static constexpr int32_t NoHeight = 0x7FFFFFFF;

    const Room* room = nullptr;  // the surface that last painted `block`; none
    int32_t block = NoBlock;     // that block's first column less 160
    int32_t relHeight = NoHeight;  // surface height less eye height (16.16)
    int32_t horizon = 0;         // the horizon offset relHeight's depth is for
    int32_t depth = 0;           // 16.16 depth of the row for relHeight
};

extern FloorRowEntry FloorRowCache[FrameHeight];

// Numbers for the surfaces (room, block, relative height, horizon) that
// paint floor rows, handed out afresh whenever the cache is emptied. Each row
// keeps in FloorRowKeys the number of the surface its entry names, so that a
// column compares its rows with its surface sixteen at a time instead of
// looking at each entry:
//   a number            the entry names that surface;
//   NoSurface           the entry names none (emptied, forgotten, or painted
//                       by a record of no room);
//   Unnumbered          not known here: the entry itself says (rows left out
//                       of an emptying, and surfaces the table had no room
//                       left for).
// Each number also has a run of rows known to keep it, which lets the many
// columns that find all their rows painted pass over them in one test.
class FloorKeyTable {
public:
    static constexpr uint16_t NoSurface = 0;
    static constexpr uint16_t Unnumbered = 0xFFFF;

    // The surface's number, for a block inside the frame. Unnumbered once the
    // table is full and the surface is not in it yet (it then stays without
    // one until the next emptying), and for any horizon but the first one
    // asked for since the emptying (a frame has one).
    uint16_t Number(const Room* room, int32_t block, int32_t relHeight, int32_t horizon) {
        if (horizon != horizon_) {
            if (used_ != 0) return Unnumbered;
            horizon_ = horizon;
        }
        const auto place = static_cast<uint8_t>((block + 160) >> 4);
        uint64_t h = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(room)) ^
                      static_cast<uint64_t>(static_cast<uint32_t>(relHeight)) << 24 ^ uint64_t(place) << 56) *
                     0x9E3779B97F4A7C15ull;
        for (uint32_t i = static_cast<uint32_t>(h >> (64 - SlotBits));; i = (i + 1) & (Slots - 1)) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_) {
                if (used_ == MaxSurfaces) return Unnumbered;
                s = Slot{room, relHeight, ++used_, place, stamp_};
                runs_[s.number] = Run{};
                return s.number;
            }
            if (s.room == room && s.relHeight == relHeight && s.place == place) return s.number;
        }
    }
    // Whether rows r0..r1 (inside the frame) lie in the run of the number:
    // rows known to keep that number, so that a column of the surface passes
    // over all of them without looking at each. Never for NoSurface or
    // Unnumbered.
    bool Covers(uint16_t number, int32_t r0, int32_t r1) const {
        const Run u = runs_[number & RunMask];
        return r0 >= u.lo && r1 <= u.hi;
    }
    // Rows r0..r1 (inside the frame) all keep the number now, a real one:
    // they join its run when they meet it, or else become its run.
    void Extend(uint16_t number, int32_t r0, int32_t r1) {
        Run& u = runs_[number & RunMask];
        if (u.lo <= r1 + 1 && r0 <= u.hi + 1) {
            u.lo = static_cast<uint8_t>(r0 < u.lo ? r0 : u.lo);
            u.hi = static_cast<uint8_t>(r1 > u.hi ? r1 : u.hi);
        } else {
            u = Run{static_cast<uint8_t>(r0), static_cast<uint8_t>(r1)};
        }
    }
    // A row is about to lose the number: the number's run, which may hold
    // the row, is given up. Any key may be passed.
    void Drop(uint16_t number) { runs_[number & RunMask] = Run{}; }

    // HorizonOffset(), worked out again only when the camera's pitch is not
    // the one it was last worked out for since the emptying.
    int32_t Horizon() {
        if (TheCamera.pitch != horizonPitch_) {
            horizonPitch_ = TheCamera.pitch;
            pitchHorizon_ = HorizonOffset();
        }
        return pitchHorizon_;
    }

    // Forgets every number.
    void Clear() {
        horizonPitch_ = INT64_MIN;
        used_ = 0;
        if (++stamp_ != 0) return;
        for (Slot& s : slots_) s = Slot{};
        stamp_ = 1;
    }

private:
    static constexpr int SlotBits = 9;
    static constexpr uint32_t Slots = uint32_t(1) << SlotBits;
    // Three quarters full at most, so that a search always meets a free slot.
    static constexpr uint16_t MaxSurfaces = Slots / 4 * 3;
    // Sixteen bytes, so that the table stays small enough to be at hand.
    struct Slot {
        const Room* room = nullptr;
        int32_t relHeight = 0;
        uint16_t number = 0;
        uint8_t place = 0;  // the block's place in the frame, (block + 160) / 16
        uint8_t stamp = 0;  // the slot is in use while it equals stamp_
    };
    Slot slots_[Slots];
    // A run of rows a number; none when lo > hi, as for the empty one, whose
    // lo lies above every frame row. Numbers run from 1 to MaxSurfaces, so
    // NoSurface and Unnumbered (taken by RunMask to the last place) keep
    // empty ones.
    static_assert(FrameHeight <= 255 && MaxSurfaces < Slots - 1);
    static constexpr uint16_t RunMask = Slots - 1;
    struct Run {
        uint8_t lo = 255, hi = 0;
    };
    Run runs_[Slots];
    int64_t horizonPitch_ = INT64_MIN;  // no pitch: none asked for yet
    int32_t pitchHorizon_ = 0;
    int32_t horizon_ = 0;
    uint16_t used_ = 0;
    uint8_t stamp_ = 1;
};
extern FloorKeyTable FloorKeys;
// One number a frame row; the last sixteen are padding that lets a column
// read sixteen rows at a time near the top of the frame.
inline constexpr int32_t FloorRowKeyPad = 16;
extern uint16_t FloorRowKeys[FrameHeight + FloorRowKeyPad];

// Empties the rows bottom..top (clamped to the frame).
void ClearFloorRows(int32_t bottom, int32_t top);
// Marks rows bottom..top (inside the frame) as painted by no surface: a flat
// wall or the sky covered them.
inline void ForgetFloorRows(int32_t bottom, int32_t top) {
    for (int32_t r = bottom; r <= top; ++r) {
        FloorRowCache[r].room = nullptr;
        FloorRowCache[r].block = FloorRowEntry::NoBlock;
        FloorKeys.Drop(FloorRowKeys[r]);
        FloorRowKeys[r] = FloorKeyTable::NoSurface;
    }
}
