#!/usr/bin/env python3
"""Writes the seeds of fuzz_pictures: a selector byte (the reader's index in
tests/fuzz/pictures.cpp) followed by a valid record."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
os.makedirs(here, exist_ok=True)

def frame(cid):
    return struct.pack("<HB", cid, 0)

def name(s):
    return frame(0xE8BF) + bytes([len(s)]) + s.encode()

def names(lst):
    return frame(0x271B) + struct.pack("<H", len(lst)) + b"".join(name(s) for s in lst)

image = frame(0x77B7) + struct.pack("<HHB", 3, 2, 17) + bytes(range(16))
sprite = frame(0x7574) + struct.pack("<HH", 3, 2) + bytes([0, 1, 2, 0, 4, 5])
scaled = frame(0x58F2) + struct.pack("<BHi", 0, 2, -2)

seeds = {
    "image": b"\x00" + image,
    "wallsprite": b"\x00" + frame(0xE4E3) + b"\x00" + image[3:],
    "sky": b"\x00" + frame(0xE4F0) + b"\x00" + image[3:],
    "sprite": b"\x00" + sprite,
    "pixmap": b"\x00" + frame(0x9022) + struct.pack("<HH", 2, 3) + bytes(6),
    "poly": b"\x00" + frame(0x0741) + b"\xc8",
    "reference": b"\x00" + frame(0xA55F) + struct.pack("<H", 2),
    "scaled": b"\x00" + scaled,
    "imageseq": b"\x00" + frame(0x861F) + names(["a.img", "seq.ims"]),
    "spriteseq": b"\x00" + frame(0x81C7) + names(["s.spt", "walk.and"]),
    "sprite3d": b"\x00" + frame(0xEAF3) + names(["s.spt"] * 5),
    "list": b"\x01" + frame(0x5AFB) + names(["a.img", "Poly 200.ply", "*scaled", "seq.ims", "walk.anm", "gone.img"])
            + scaled,
    "names": b"\x02" + names(["a.img", "B.SPT", ""]),
    "file-seq": b"\x03" + frame(0x861F) + names(["a.img", "input.ims"]),
}
for n, data in seeds.items():
    with open(os.path.join(here, n), "wb") as f:
        f.write(data)
