/*
 * Loads, stores and publishes palettes. Read gathers colours and shade rows in local storage, and
 * Commit then installs them and calls Activate, which sets ActivePalette, ShadeMap and
 * MaxShadeLevel together. Those globals borrow the palette's memory, so replacing the active
 * palette's shade table or destroying that palette has to renew or clear them.
 */
#include "foundation/palette.h"

#include <cstring>

#include "foundation/except.h"
#include "platform/paths.h"

StreamableClass Palette::Class("Palette", nullptr, 10);

std::string ShadeMapFileName = "shade.map";

const Palette* ActivePalette = nullptr;
const uint8_t* ShadeMap = nullptr;
int32_t MaxShadeLevel = -1;

static constexpr std::array<uint8_t, 256> MakeIdentityRow() {
    std::array<uint8_t, 256> row{};
    for (int i = 0; i < 256; ++i) row[i] = static_cast<uint8_t>(i);
    return row;
}
const std::array<uint8_t, 256> IdentityShadeRow = MakeIdentityRow();

// Identity of the assertion raised when the old form's shade-map file is missing.
static constexpr const char* PaletteSource = "GAMESRC\\PALETTE";
static constexpr int ShadeFileAssertLine = 55;

Palette::~Palette() {
    // Destroying a palette that isn't active must leave the published state of the active one
    // alone.
    if (ActivePalette == this) {
        ActivePalette = nullptr;
        ShadeMap = nullptr;
        MaxShadeLevel = -1;
    }
}

// The 32 rows of an old-form palette, from the shade-map file.
static std::vector<uint8_t> ReadShadeMapFile() {
    ibstream ib;
    if (!ib.Open(Paths::Resolve(ShadeMapFileName))) throw panic("!ib", PaletteSource, ShadeFileAssertLine);
    ibstream::Reading r(ib, "shade map");
    std::vector<uint8_t> shades;
    ib.Need(Palette::OldFormRows * Palette::RowSize);
    shades.resize(Palette::OldFormRows * Palette::RowSize);
    ib.Read(shades.data(), shades.size());
    return shades;
}

void Palette::Read(ibstream& is, uint8_t version) {
    ibstream::Reading r(is, "Palette");
    std::array<uint8_t, ColourBytes> colours;
    is.Read(colours.data(), colours.size());
    std::vector<uint8_t> shades;
    uint32_t rows;
    if (version != 0) {
        rows = is.ReadU16();
        if (rows == 0) throw XStrmObj(XStrmObj::Other, "Palette has no shade rows");
        // Checks the announced size before allocating, so a truncated record can't first reserve a
        // table of up to 65535 rows, almost 16 MiB.
        is.Need(size_t(rows) * RowSize);
        shades.resize(size_t(rows) * RowSize);
        is.Read(shades.data(), shades.size());
    } else {
        rows = OldFormRows;
        // A missing or short file throws here, before Commit has changed anything.
        shades = ReadShadeMapFile();
    }
    Commit(colours, std::move(shades), rows);
}

void Palette::Commit(const std::array<uint8_t, ColourBytes>& colours, std::vector<uint8_t>&& shades, uint32_t rows) {
    colours_ = colours;
    shades_ = std::move(shades);
    rows_ = rows;
    Activate();
}

void Palette::Write(obstream& os) const {
    // Read rejects a current record with 0 rows, so such a record is never written.
    if (rows_ == 0) throw XStrmObj(XStrmObj::Other, "Palette has no shade rows");
    os.Write(colours_.data(), colours_.size());
    os.WriteU16Checked(rows_, "Palette shade rows");
    os.Write(shades_.data(), shades_.size());
}

void Palette::Activate() const {
    ActivePalette = this;
    ShadeMap = ShadeTable();
    // A palette without rows publishes -1 here and a null table above, the combination for which
    // ShadeMapRow falls back to the identity row.
    MaxShadeLevel = static_cast<int32_t>(rows_) - 1;
}

const uint8_t* Palette::ShadeRow(int32_t level) const {
    // Has to come before the clamping: with 0 rows that would end at level -1, an address before
    // the table.
    if (rows_ == 0) return IdentityShadeRow.data();
    if (level < 0) level = 0;
    if (static_cast<uint32_t>(level) >= rows_) level = static_cast<int32_t>(rows_ - 1);
    return shades_.data() + static_cast<size_t>(level) * RowSize;
}

void Palette::Set() const { throw xmsg("Palette::Set - Doesn't work in windows"); }

void Palette::SetShadeMap(const uint8_t* table, uint32_t rows) {
    if (rows == 0 || rows > MaxRows) throw XStrmObj(XStrmObj::Other, "Palette shade rows out of range");
    shades_.assign(table, table + size_t(rows) * RowSize);
    rows_ = rows;
    // The assignment above may have moved the table in memory, which leaves ShadeMap stale until
    // it is published again.
    if (ActivePalette == this) Activate();
}

ibstream& operator>>(ibstream& is, Palette& p) {
    uint8_t version = ReadFrame(is, Palette::Class);
    p.Read(is, version);
    return is;
}

obstream& operator<<(obstream& os, const Palette& p) {
    WriteFrame(os, Palette::Class);
    p.Write(os);
    return os;
}
