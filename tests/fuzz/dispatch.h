// The input's first byte picks one of a fuzz target's readers; the rest is the
// stream it reads. The system's own exceptions are the expected way to refuse
// bad input; anything else escapes and stops the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/stream.h"

struct FuzzReader {
    const char* name;
    void (*read)(ibstream&);
};

template <size_t N>
int RunFuzzReader(const FuzzReader (&readers)[N], const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const FuzzReader& r = readers[data[0] % N];
    ibstream is(data + 1, size - 1, r.name);
    try {
        r.read(is);
    } catch (const xmsg&) {
    }
    return 0;
}
