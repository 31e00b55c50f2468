#include "install/core/lz.h"

#include <algorithm>
#include <array>

namespace Lz {

namespace {

constexpr std::array<uint8_t, 8> Magic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};

// Each control byte and its eight two-byte matches give at most 8 * 18 bytes
// for 17 bytes of input; reserving more than that for a header's length
// would let a tiny file ask for gigabytes.
std::size_t ReserveFor(std::size_t inputSize, uint32_t length) {
    std::size_t bound = inputSize / 17 * 8 * MaxMatch + 8 * MaxMatch;
    return std::min<std::size_t>(length, bound);
}

Expansion Failed(const char* why) {
    Expansion e;
    e.compressed = true;
    e.why = why;
    return e;
}

}  // namespace

bool HasMagic(std::span<const uint8_t> data) {
    return data.size() >= Magic.size() && std::equal(Magic.begin(), Magic.end(), data.begin());
}

Expansion Expand(std::span<const uint8_t> in) {
    if (!HasMagic(in)) {
        Expansion e;
        e.ok = true;
        e.data.assign(in.begin(), in.end());
        return e;
    }
    if (in.size() < HeaderSize) return Failed("the compressed file's header is cut short");
    if (in[8] != 'A') return Failed("the compressed file uses an unknown mode");
    const uint32_t length = uint32_t(in[10]) | uint32_t(in[11]) << 8 | uint32_t(in[12]) << 16 |
                            uint32_t(in[13]) << 24;

    Expansion e;
    e.compressed = true;
    e.data.reserve(ReserveFor(in.size(), length));
    std::array<uint8_t, WindowSize> window;
    window.fill(' ');
    std::size_t pos = WindowStart;
    std::size_t at = HeaderSize;
    auto put = [&](uint8_t b) {
        e.data.push_back(b);
        window[pos] = b;
        pos = (pos + 1) & (WindowSize - 1);
    };
    while (e.data.size() < length) {
        if (at >= in.size()) return Failed("the compressed file is cut short");
        unsigned control = in[at++];
        for (int bit = 0; bit < 8 && e.data.size() < length; ++bit, control >>= 1) {
            if (control & 1) {
                if (at >= in.size()) return Failed("the compressed file is cut short");
                put(in[at++]);
            } else {
                if (in.size() - at < 2) return Failed("the compressed file is cut short");
                std::size_t from = in[at] | std::size_t(in[at + 1] & 0xF0) << 4;
                std::size_t count = (in[at + 1] & 0x0F) + MinMatch;
                at += 2;
                for (std::size_t k = 0; k < count && e.data.size() < length; ++k)
                    put(window[(from + k) & (WindowSize - 1)]);
            }
        }
    }
    e.ok = true;
    return e;
}

namespace {

// The encoder sees the window as one long history: 4096 spaces followed by
// the data. Byte v of that history sits at window position (v - 16) mod 4096,
// so a match may reach back 1..4095 bytes, into the initial spaces too; one
// byte further is the slot being overwritten.
class History {
public:
    explicit History(std::span<const uint8_t> data) : data_(data) {
        head_.fill(-1);
        prev_.fill(-1);
    }
    std::size_t size() const { return WindowSize + data_.size(); }
    uint8_t at(std::size_t v) const { return v < WindowSize ? uint8_t(' ') : data_[v - WindowSize]; }

    void Insert(std::size_t v) {
        if (v + MinMatch > size()) return;
        unsigned h = Hash(v);
        prev_[v & (WindowSize - 1)] = head_[h];
        head_[h] = static_cast<long>(v);
    }

    // The longest match for position v (at most limit bytes); 0 when none of
    // at least MinMatch bytes.
    std::size_t Longest(std::size_t v, std::size_t limit, std::size_t& source) const {
        if (limit < MinMatch) return 0;
        std::size_t best = 0;
        int tries = 512;
        for (long s = head_[Hash(v)]; s >= 0 && tries-- > 0; s = prev_[std::size_t(s) & (WindowSize - 1)]) {
            std::size_t from = std::size_t(s);
            if (v - from >= WindowSize) break;  // chains run from near to far
            std::size_t n = 0;
            while (n < limit && at(from + n) == at(v + n)) ++n;
            if (n > best) {
                best = n;
                source = from;
                if (n == limit) break;
            }
        }
        return best >= MinMatch ? best : 0;
    }

private:
    unsigned Hash(std::size_t v) const {
        return (unsigned(at(v)) << 10 ^ unsigned(at(v + 1)) << 5 ^ unsigned(at(v + 2))) & 0x7FFF;
    }

    std::span<const uint8_t> data_;
    std::array<long, 0x8000> head_;
    // Links by position modulo the window: a position still in reach has
    // not been overwritten by one a whole window later.
    std::array<long, WindowSize> prev_;
};

}  // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> data, Mode mode, char missing) {
    std::vector<uint8_t> out(Magic.begin(), Magic.end());
    const uint32_t length = static_cast<uint32_t>(data.size());
    out.push_back('A');
    out.push_back(static_cast<uint8_t>(missing));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));

    std::size_t controlAt = 0;
    int items = 8;
    auto item = [&](bool literal) {
        if (items == 8) {
            controlAt = out.size();
            out.push_back(0);
            items = 0;
        }
        if (literal) out[controlAt] |= uint8_t(1u << items);
        ++items;
    };

    if (mode == Mode::Literal) {
        for (uint8_t b : data) {
            item(true);
            out.push_back(b);
        }
        return out;
    }

    // The history's hash chains hold the initial spaces that a match can
    // still reach, then every data position as it is passed.
    History h(data);
    for (std::size_t v = WindowSize - (WindowSize - 1); v < WindowSize; ++v) h.Insert(v);
    std::size_t v = WindowSize;
    while (v < h.size()) {
        std::size_t source = 0;
        std::size_t n = h.Longest(v, std::min(MaxMatch, h.size() - v), source);
        if (n == 0) {
            item(true);
            out.push_back(h.at(v));
            n = 1;
        } else {
            item(false);
            std::size_t slot = (source - (WindowSize - WindowStart)) & (WindowSize - 1);
            out.push_back(static_cast<uint8_t>(slot & 0xFF));
            out.push_back(static_cast<uint8_t>((slot >> 4 & 0xF0) | (n - MinMatch)));
        }
        for (std::size_t k = 0; k < n; ++k) h.Insert(v + k);
        v += n;
    }
    return out;
}

std::string CompressedName(const std::string& name) {
    if (name.empty()) return name;
    std::string s = name;
    s.back() = '_';
    return s;
}

}  // namespace Lz
