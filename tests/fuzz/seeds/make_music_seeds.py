#!/usr/bin/env python3
"""Writes the seeds of fuzz_music: a reader byte (0 .mus, 1 MIDI), then a file."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "music")
os.makedirs(here, exist_ok=True)


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track(events):
    data = b"".join(vlq(d) + bytes(e) for d, e in events)
    return b"MTrk" + struct.pack(">I", len(data)) + data


def smf(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


END = [0xFF, 0x2F, 0x00]
seeds = {
    "mus-three": bytes([0]) + struct.pack("<I", 3) + struct.pack("<6I", 0, 0x403C90, 0, 0x404090, 100, 0x3C80),
    "mus-one": bytes([0]) + struct.pack("<I", 1) + struct.pack("<2I", 5, 0x05C2),
    "midi-format0": bytes([1]) + smf(0, 120, [track([
        (0, [0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20]), (0, [0xC0, 0x05]), (0, [0x90, 60, 100]), (0, [64, 100]),
        (120, [0x80, 60, 0]), (0, [64, 0]), (0, [0xB0, 7, 100]), (10, [0xF0, 0x02, 0x7E, 0xF7]),
        (0, [0xE0, 0, 0x40]), (0, END)])]),
    "midi-format1": bytes([1]) + smf(1, 480, [
        track([(0, [0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90]), (960, [0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40]), (0, END)]),
        track([(0, [0x99, 36, 100]), (240, [0x99, 36, 0]), (240, [0x91, 67, 90]), (480, [0x91, 67, 0]), (0, END)]),
        track([(0, [0x92, 48, 80]), (480, [0x82, 48, 0]), (0, [0xFF, 0x01, 0x03, 0x61, 0x62, 0x63]), (0, END)])]),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
