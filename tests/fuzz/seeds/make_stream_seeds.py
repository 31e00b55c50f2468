#!/usr/bin/env python3
"""Writes the seeds of fuzz_stream: a selector byte (the reader's index in
tests/fuzz/stream.cpp) followed by a valid record."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stream")
os.makedirs(here, exist_ok=True)

colours = bytes(b for i in range(256) for b in (i, 255 - i, (i * 7) & 255))
def rows(n):
    return bytes((c + 3 * k + 1) & 255 for k in range(n) for c in range(256))

def class_id(name):
    h = 0
    for c in name.encode():
        for _ in range(8):
            h = (h >> 1) ^ 0x8804 if (c ^ h) & 1 else h >> 1
            c >>= 1
    return h & 0xFFFF


# A sound-map list whose entry is another list, 7,000 deep: refused on the
# second record, and once deep enough to exhaust the stack.
sndmaps = struct.pack("<HB", class_id("SndMaps"), 0)
nested_sndmaps = (sndmaps + struct.pack("<H", 1)) * 7000 + sndmaps + struct.pack("<H", 0)

seeds = {
    "palette-v10": b"\x01" + struct.pack("<HB", 0x2134, 10) + colours + struct.pack("<H", 2) + rows(2),
    "palette-v0": b"\x01" + struct.pack("<HB", 0x2134, 0) + colours,
    "font": b"\x02" + struct.pack("<HB", 0x5280, 0) + bytes((g if k == 0 else (~g & 255) if k == 7 else 0)
                                                           for g in range(256) for k in range(8)),
    "rect": b"\x03" + struct.pack("<HBhhhh", 0x5777, 0, -5, 100, 32767, -32768),
    "object-font": b"\x00" + struct.pack("<HB", 0x5280, 0) + bytes(16),
    "object-nested-sndmaps": b"\x00" + nested_sndmaps,
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
