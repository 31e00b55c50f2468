/*
 * Compares picture names and streams them, singly or as a counted list. Each Read and Write starts
 * with the class frame, so both must handle the fields in the same order.
 */
#include "engine/pictures/txname.h"

#include <cctype>
#include <utility>

StreamableClass TxName::Class("TxName", nullptr, 0);
StreamableClass TxNameFile::Class("TxNameFile", nullptr, 0);

bool TxName::Equals(std::string_view s) const {
    if (s.size() != name_.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // tolower needs a value in unsigned char range; a plain char above 127 could be negative.
        auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(name_[i]);
        if (a != b && std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

void TxName::Read(ibstream& is) {
    ibstream::Reading r(is, "TxName");
    ReadFrame(is, Class);
    name_ = is.ReadName();
}

void TxName::Write(obstream& os) const {
    WriteFrame(os, Class);
    os.WriteName(name_);
}

void TxNameFile::Read(ibstream& is) {
    ibstream::Reading r(is, "TxNameFile");
    ReadFrame(is, Class);
    uint32_t n = is.ReadU16();
    // Every name record takes at least its frame and length byte.
    is.Need(size_t(n) * 4);
    // Names collect in a temporary, so an exception midway leaves this list as it was; after the
    // swap the temporary frees the old names.
    TxNameFile tmp;
    tmp.Resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        TxName name;
        name.Read(is);
        tmp.Add(name);
    }
    Swap(tmp);
}

void TxNameFile::Write(obstream& os, uint32_t first) const {
    // The test stops unsigned wraparound: count 2 with first 5 gives 0, not 4294967293.
    uint32_t n = count > first ? count - first : 0;
    WriteFrame(os, Class);
    os.WriteU16Checked(n, "TxNameFile count");
    for (uint32_t i = first; i < count; ++i) data[i].Write(os);
}

void TxNameFile::Clear() {
    for (uint32_t i = 0; i < count; ++i) data[i] = TxName();
    count = 0;
}

void TxNameFile::Swap(TxNameFile& o) {
    std::swap(data, o.data);
    std::swap(limit, o.limit);
    std::swap(count, o.count);
    std::swap(delta, o.delta);
}
