#!/usr/bin/env python3
"""Draws the game's icon: a round badge with a road running to the horizon.

Standard library only. Writes overtake-256.png and overtake-64.png next to this script, and the
64-pixel one again as the game's data picture pictures/icon.png (the window's own icon):
    python3 packaging/icons/make_icon.py
"""
import math
import os
import struct
import zlib

SKY = (255, 152, 36)
SKY_TOP = (238, 70, 40)
GRASS = (46, 120, 60)
ASPHALT = (48, 50, 58)
EDGE = (245, 245, 245)
DASH = (255, 214, 40)
RIM = (24, 24, 30)
HORIZON = 0.44  # of the badge's height, from the top


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def colour(x, y):
    """Colour at (x, y) in [0, 1]^2, y down; None outside the badge."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    if r > 0.5:
        return None
    if r > 0.455:
        return RIM
    if y < HORIZON:
        return mix(SKY_TOP, SKY, y / HORIZON)
    # Depth along the road: 0 at the horizon, 1 at the badge's bottom.
    d = (y - HORIZON) / (1.0 - HORIZON)
    half = 0.02 + 0.40 * d  # half the road's width at this depth
    off = abs(x - 0.5)
    if off > half:
        return GRASS
    line = 0.012 + 0.03 * d
    if off > half - line:
        return EDGE
    # Dashes shorten towards the horizon: equal steps in 1/d are equal steps on the ground.
    if off < line * 0.6 and math.fmod(1.0 / max(d, 1e-3), 1.0) < 0.5:
        return DASH
    return ASPHALT


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is None:
                        continue
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            n = samples * samples
            a = acc[3] / n
            if acc[3]:
                row += bytes(round(acc[i] / acc[3]) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(round(a * 255))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data_icon = os.path.join(here, "..", "..", "content", "data", "pictures", "icon.png")
    for size, paths in ((256, [f"overtake-256.png"]), (64, ["overtake-64.png", data_icon])):
        picture = png(size, render(size))
        for path in paths:
            with open(os.path.join(here, path), "wb") as f:
                f.write(picture)


if __name__ == "__main__":
    main()
