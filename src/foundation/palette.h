// The game's 256 colours and its shade map.
//
// The shade map is a table of rows of 256 colour indices, one row per shade
// level: row k, byte c is the index that shows colour c at level k. Row 0 is
// the brightest level, the last row the darkest. Activating a palette
// publishes its table as the program's shade state, which the shaded pixel
// writer and the pictures' column routines read every frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/stream.h"

class Palette {
public:
    // Self-framed record "Palette", version 10 (0 marks the old form without
    // shade rows).
    static StreamableClass Class;

    static constexpr uint32_t ColourBytes = 768;
    static constexpr uint32_t RowSize = 256;
    // Shade rows of the old form, read from the shade-map file.
    static constexpr uint32_t OldFormRows = 32;
    // A record's row count is a u16.
    static constexpr uint32_t MaxRows = 0xFFFF;

    Palette() = default;
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Reads the body of a record of the given version and activates the
    // palette. All or nothing: on error the palette is as it was.
    void Read(ibstream& is, uint8_t version);
    // 768 colour bytes, the row count as u16, the rows.
    void Write(obstream& os) const;

    // Publishes this palette's colours, last shade level and shade table.
    void Activate() const;

    // The 256-byte row for a shade level, clamped to the rows present. A
    // palette without a shade map gives the identity row.
    const uint8_t* ShadeRow(int32_t level) const;

    // Programming the display's hardware palette does not exist here.
    [[noreturn]] void Set() const;

    // Colour i is bytes 3i..3i+2: red, green, blue.
    uint8_t* Colours() { return colours_.data(); }
    const uint8_t* Colours() const { return colours_.data(); }
    uint32_t ShadeRows() const { return rows_; }
    const uint8_t* ShadeTable() const { return shades_.empty() ? nullptr : shades_.data(); }

    // Replaces the shade map with rows × 256 bytes (1..MaxRows rows); for
    // palettes built in code. Re-publishes it when this palette is active.
    void SetShadeMap(const uint8_t* table, uint32_t rows);

private:
    void Commit(const std::array<uint8_t, ColourBytes>& colours, std::vector<uint8_t>&& shades, uint32_t rows);

    std::array<uint8_t, ColourBytes> colours_{};
    std::vector<uint8_t> shades_;
    uint32_t rows_ = 0;
};

// Reads a Palette record: the id must be Palette's (XStrmObj reason 2).
ibstream& operator>>(ibstream& is, Palette& p);
// Writes Palette's id, version 10 and the body.
obstream& operator<<(obstream& os, const Palette& p);

// The shade-map file that records of the old form take their 32 rows from
// (FILES SHADEMAP of the game ini; "shade.map" until it is read).
extern std::string ShadeMapFileName;

// ---------------------------------------------------------------- shade state
// Published by Palette::Activate; read by the per-frame drawing code.

// The active palette, or none.
extern const Palette* ActivePalette;
// Its shade table (MaxShadeLevel + 1 rows of 256), or none.
extern const uint8_t* ShadeMap;
// The highest shade level: rows - 1 (-1 while there is no shade map).
extern int32_t MaxShadeLevel;

// The identity row: every colour index maps to itself.
extern const std::array<uint8_t, 256> IdentityShadeRow;

// The published table's row for a level, clamped to 0..MaxShadeLevel; the
// identity row while no shade map is published.
inline const uint8_t* ShadeMapRow(int32_t level) {
    if (!ShadeMap) return IdentityShadeRow.data();
    if (level < 0) level = 0;
    if (level > MaxShadeLevel) level = MaxShadeLevel;
    return ShadeMap + static_cast<uint32_t>(level) * 256u;
}
