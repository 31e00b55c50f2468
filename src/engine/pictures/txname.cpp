#include "engine/pictures/txname.h"

#include <cctype>

StreamableClass TxName::Class("TxName", nullptr, 0);
StreamableClass TxNameFile::Class("TxNameFile", nullptr, 0);

bool TxName::Equals(std::string_view s) const {
    if (s.size() != name_.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(name_[i]);
        if (a != b && std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}
void TxName::Read(ibstream&) {}
void TxName::Write(obstream&) const {}
void TxNameFile::Read(ibstream&) {}
void TxNameFile::Write(obstream&) const {}
void TxNameFile::Clear() { count = 0; }
void TxNameFile::Swap(TxNameFile&) {}
