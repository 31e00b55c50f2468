// The per-frame draw record: one visible wall piece (with the floor and
// ceiling spans below and above it) or one sprite in one draw table.
//
// Builders fill a record during the BSP walk; the column sweep steps it from
// column to column and hands it to the pictures' column routines, which read
// the fields below.
#pragma once

#include <cstdint>

#include "engine/pictures/texture.h"

class GameObj;
class Room;

// Part and kind bits of DrawObj::flags.
namespace DrawFlag {
inline constexpr uint32_t Floor = 0x01;
inline constexpr uint32_t Lower = 0x02;
inline constexpr uint32_t Middle = 0x04;
inline constexpr uint32_t Upper = 0x08;
inline constexpr uint32_t Ceiling = 0x10;
inline constexpr uint32_t Parts = 0x1F;
inline constexpr uint32_t WallParts = Lower | Middle | Upper;
inline constexpr uint32_t WallPiece = 0x20;
inline constexpr uint32_t SpritePiece = 0x40;
inline constexpr uint32_t Closes = 0x80;    // nothing farther is drawn where it stands
inline constexpr uint32_t Mirrored = 0x100;  // texture columns run backwards
inline constexpr uint32_t FrontSide = 0x200; // the eye is on the wall's front side
inline constexpr uint32_t Sentinel = 0x400;
// A wall piece whose near floor is above the eye (or near ceiling below it)
// has nothing to draw below (above) its parts: what shows there lies nearer,
// so it leaves those rows open instead of closing them. Only rounding can
// leave such a row uncovered in front of it, by a fraction of a pixel where
// walls meet, and something farther then fills it rather than nothing.
inline constexpr uint32_t OpenBelow = 0x800;
inline constexpr uint32_t OpenAbove = 0x1000;
}  // namespace DrawFlag

// Indices of DrawObj::rows, 16.16 screen rows counted upward.
enum DrawRow { LowerBottom = 0, MiddleBottom = 1, MiddleTop = 2, UpperTop = 3 };

struct DrawObj;
// Draws the record's parts in the current column, then the next nearer record.
using DrawPartsFn = void (*)(DrawObj& d);

// A part's picture with the column routine chosen for the current detail
// level and its texture row offset (walls only).
struct DrawPart {
    int32_t offset = 0;
    const Texture* picture = nullptr;
    TextureDrawEntry routine = DrawNothing;
};

struct DrawObj {
    uint32_t flags = 0;
    GameObj* object = nullptr;  // what a pick returns
    Room* room = nullptr;       // whose floor and ceiling; keys the floor-row cache
    int32_t texColumn = 0;      // texture column at the current screen column
    // No part's routine reads texColumn (flat walls at the lowest detail):
    // the sweep leaves it as it was.
    bool flatParts = false;
    int32_t texBase = 0;        // texture column at the segment's end 1
    // The cosine UpdateTexColumn divides by, with its reciprocal: floor(n /
    // |texDivisor|) = (n texReciprocal) >> 64 for every n below 2^32.
    int32_t texDivisor = 0;
    uint64_t texReciprocal = 0;
    uint32_t relAngle = 0;      // segment angle relative to the view; sprites 256
    int32_t floorHeight = 0, ceilingHeight = 0;  // whole map units
    int32_t firstColumn = 0, lastColumn = 0, column = 0;
    int32_t clipTop = 0, clipBottom = 0;  // rows still open in front, this column
    int32_t X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;  // view space, 16.16, unclipped
    int32_t invSlope = 0;
    int64_t lineConst = 0;
    // X1 Z2 - Z1 X2: with the column's ray, where it meets the unclipped
    // line. Set when the record enters the column sweep, for the ordering of
    // walls that share an end.
    int64_t lineCross = 0;
    // The unclipped ends (X1, Z1) and (X2, Z2) each as one word, set with
    // lineCross: equal words are equal points.
    uint64_t end1 = 0, end2 = 0;
    // Whether this wall is nearer than its nearer neighbour `orderWith`
    // by their shared end, known to hold up to column orderUntil.
    const DrawObj* orderWith = nullptr;
    int32_t orderUntil = 0;
    bool orderNearer = false;
    int32_t depth = 0;   // 16.16 at the current column
    int32_t depth8 = 0;  // depth >> 8: picture rows per screen row for walls
    int32_t shadeLevel = 0;
    const uint8_t* shadeRow = nullptr;
    int32_t floorLight = 0, ceilingLight = 0, light = 0;
    int32_t spriteScale = 0;  // 16.16 sprite rows per screen row
    int32_t rows[4] = {};
    int32_t rowSteps[4] = {};
    DrawPartsFn drawRoutine = nullptr;
    DrawPart floor, lower, middle, upper, ceiling;
    DrawObj* nearer = nullptr;
    DrawObj* farther = nullptr;
};
