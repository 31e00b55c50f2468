#!/usr/bin/env python3
"""Writes the seeds of fuzz_sound: a reader byte (0 sound.cfg record, 1 WAV file), then the file."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sound")
os.makedirs(here, exist_ok=True)


def cfg(count, entries):
    out = struct.pack("<HBh", 0x8BA9, 0, count)
    for name, flags in entries:
        out += bytes([len(name)]) + name + struct.pack("<H", flags)
    return out


def wav(samples, channels=1, bits=8, extra=b""):
    fmt = struct.pack("<HHIIHH", 1, channels, 11025, 11025 * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    body += b"data" + struct.pack("<I", len(samples)) + samples + (b"\0" if len(samples) % 2 else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


defaults = [b"pistol.wav", b"mgun.wav", b"shotgun.wav", b"lasergun.wav", b"rocketl.wav", b"chaingun.wav",
            b"throwobj.wav", b"laser.wav", b"rocket.wav", b"rocket.wav", b"mislock.wav", b"explo.wav",
            b"bigexplo.wav", b"playhit.wav", b"shcrash.wav", b"pickup.wav", b"open.wav", b"close.wav"]
seeds = {
    "cfg-all-enabled": bytes([0]) + cfg(18, [(n, 1) for n in defaults]),
    "cfg-five": bytes([0]) + cfg(5, [(b"PISTOL.WAV", 1), (b"", 0), (b"open.wav", 0x8001), (b"..\\x.wav", 1),
                                     (b"missing.wav", 0)]),
    "cfg-twenty": bytes([0]) + cfg(20, [(n, 1) for n in defaults] + [(b"open.wav", 1), (b"x" * 40, 3)]),
    "wav-mono": bytes([1]) + wav(bytes(range(0, 250, 5))),
    "wav-stereo-list": bytes([1]) + wav(bytes(range(0, 60)), channels=2, bits=16,
                                        extra=b"LIST" + struct.pack("<I", 5) + b"INFOx\0"),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
