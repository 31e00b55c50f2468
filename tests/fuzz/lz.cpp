// Feeds untrusted bytes to the disks' LZ expander. Expansion must not fail
// other than by its answer, must give exactly the header's length when it
// succeeds, and the input taken as plain data must come back through our own
// encoder in both modes.
#include <cstdint>
#include <cstring>
#include <span>

#include "install/core/lz.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);
    Lz::Expansion e = Lz::Expand(in);
    if (!Lz::HasMagic(in)) {
        Check(e.ok && !e.compressed && e.data.size() == size && std::memcmp(e.data.data(), data, size) == 0);
    } else if (e.ok) {
        const uint32_t length = uint32_t(data[10]) | uint32_t(data[11]) << 8 | uint32_t(data[12]) << 16 |
                                uint32_t(data[13]) << 24;
        Check(e.compressed && e.data.size() == length);
    } else {
        Check(!e.why.empty() && e.data.empty());
    }
    for (Lz::Mode mode : {Lz::Mode::Literal, Lz::Mode::Greedy}) {
        Lz::Expansion back = Lz::Expand(Lz::Compress(in, mode));
        Check(back.ok && back.data.size() == size && (size == 0 || std::memcmp(back.data.data(), data, size) == 0));
    }
    return 0;
}
