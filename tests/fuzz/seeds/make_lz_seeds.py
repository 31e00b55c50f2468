#!/usr/bin/env python3
"""Writes the seeds of fuzz_lz: compressed disk files (SZDD) and a plain one."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lz")
os.makedirs(here, exist_ok=True)


def szdd(length, stream, mode=b"A", missing=b"t"):
    return b"SZDD\x88\xf0\x27\x33" + mode + missing + struct.pack("<I", length) + stream


def match(src, n):
    return bytes([src & 0xFF, ((src >> 4) & 0xF0) | (n - 3)])


def literals(text):
    out = b""
    for i in range(0, len(text), 8):
        chunk = text[i:i + 8]
        out += bytes([(1 << len(chunk)) - 1]) + chunk
    return out


seeds = {
    "literals": szdd(11, literals(b"hello world")),
    "spaces-and-run": szdd(18, bytes([0x01]) + b"a" + match(4080, 10) + match(0, 7)),
    "window-wrap": szdd(22, bytes([0xFF]) + b"ABCDEFGH" + bytes([0xFF]) + b"IJKLMNOP" + bytes([0x03]) + b"QR"
                        + match(4094, 4)),
    "longer-than-length": szdd(3, literals(b"abcdef")),
    "cut-short": szdd(100, literals(b"abc")),
    "bad-mode": szdd(3, literals(b"abc"), mode=b"B"),
    "plain": b"[INSTALL]\r\nTITLE=Program\r\n",
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
