// Picture names and lists of picture names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/stream.h"
#include "foundation/vector.h"

// One picture name, relative to the textures directory. Names compare equal
// ignoring case. Self-framed record "TxName": id, version, u8 length, chars.
class TxName {
public:
    static StreamableClass Class;
    static constexpr size_t MaxLength = 255;

    TxName() = default;
    // Longer names are cut to MaxLength.
    TxName(std::string_view s) { Set(s); }
    TxName(const char* s) { Set(s ? std::string_view(s) : std::string_view()); }

    void Set(std::string_view s) { name_.assign(s.substr(0, std::min(s.size(), MaxLength))); }
    const std::string& str() const { return name_; }
    const char* c_str() const { return name_.c_str(); }
    bool empty() const { return name_.empty(); }
    size_t size() const { return name_.size(); }

    bool operator==(const TxName& o) const { return Equals(o.name_); }
    bool Equals(std::string_view s) const;

    void Read(ibstream& is);
    void Write(obstream& os) const;

private:
    std::string name_;
};

// A list of names held by value, growth 10. Self-framed record "TxNameFile":
// id, version, u16 count, count TxName records.
class TxNameFile : public MyVector<TxName> {
public:
    static StreamableClass Class;

    TxNameFile() : MyVector<TxName>(0, 10) {}

    // Replaces the list with the record's names. All or nothing.
    void Read(ibstream& is);
    // The names from index first on. More than 65535 raises XStrmObj.
    void Write(obstream& os, uint32_t first = 0) const;
    // Empties the list.
    void Clear();
    // Swaps contents with another list.
    void Swap(TxNameFile& o);
};
