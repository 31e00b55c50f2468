#!/usr/bin/env python3
"""Writes the seeds of fuzz_bitmap: small BMP files, each after the byte that
picks the reader (0 reads and writes back, 1 converts)."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmap")
os.makedirs(here, exist_ok=True)


def bmp(w, h, bits, header=40, compression=0, colours=0, gap=0):
    stride = (w * bits + 31) // 32 * 4
    pixels = bytes((i * 37) & 0xFF for i in range(stride * h))
    entries = (colours or 256) if bits == 8 else 0
    table = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(entries))
    info = struct.pack("<IiiHHIIiiII", header, w, h, 1, bits, compression, len(pixels), 2835, 2835, colours, 0)
    if header > 40:
        info += struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
        info += bytes(header - len(info))
    off = 14 + len(info) + len(table) + gap
    return struct.pack("<HIHHI", 0x4D42, off + len(pixels), 0, 0, off) + info + table + bytes(gap) + pixels


seeds = {
    "true-colour": bytes([0]) + bmp(5, 3, 24),
    "indexed": bytes([0]) + bmp(3, 2, 8),
    "v5-header": bytes([0]) + bmp(4, 4, 24, header=124),
    "v4-bitfields": bytes([0]) + bmp(3, 3, 24, header=108, compression=3),
    "short-table-gap": bytes([0]) + bmp(6, 2, 8, colours=16, gap=8),
    "convert-odd": bytes([1]) + bmp(7, 5, 24),
    "convert-indexed": bytes([1]) + bmp(8, 4, 8, header=124, colours=4),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
