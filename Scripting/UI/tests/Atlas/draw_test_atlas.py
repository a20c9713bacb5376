#!/usr/bin/env python3
"""Draws TestAtlas.png, the 128 x 64 sheet of the entries listed in TestAtlas.txt.

Panel: an 8-pixel border whose four corners each have their own colour, grey edges, a white
centre (a stretched corner shows its colour past 8 pixels). Bar: solid green. Padded: a blue
square inside its transparent margin. Frames: one colour each. Run it again after changing the
table; it needs nothing beyond Python's standard library.
"""
import os
import struct
import zlib

WIDTH, HEIGHT = 128, 64
HERE = os.path.dirname(os.path.abspath(__file__))

CORNERS = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (255, 255, 0)}
EDGE = (128, 128, 128)
CENTRE = (255, 255, 255)
FRAMES = {"Frame0": (255, 0, 255), "Frame1": (0, 255, 255), "Frame2": (255, 128, 0)}


def read_table(path):
    entries = []
    with open(path) as table:
        for line in table:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            numbers = [float(word) for word in words[1:]]
            entries.append((words[0], [int(n) for n in numbers[0:4]], [int(n) for n in numbers[4:8]], numbers[8:12]))
    return entries


def panel_colour(x, y, outer, inner):
    column = 0 if x < inner[0] else (2 if x >= inner[0] + inner[2] else 1)
    row = 0 if y < inner[1] else (2 if y >= inner[1] + inner[3] else 1)
    if column != 1 and row != 1:
        return CORNERS[(column // 2, row // 2)]
    return CENTRE if column == 1 and row == 1 else EDGE


def draw(entries):
    pixels = [[(0, 0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
    for name, outer, inner, pads in entries:
        ox, oy, ow, oh = outer
        for y in range(oy, oy + oh):
            for x in range(ox, ox + ow):
                if name == "Panel":
                    colour = panel_colour(x, y, outer, inner)
                elif name == "Bar":
                    colour = (0, 200, 0)
                elif name == "Padded":
                    colour = (0, 0, 255)
                else:
                    colour = FRAMES[name]
                pixels[y][x] = colour + (255,)
    return pixels


def png(pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(value for texel in row for value in texel) for row in pixels)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    sheet = draw(read_table(os.path.join(HERE, "TestAtlas.txt")))
    with open(os.path.join(HERE, "TestAtlas.png"), "wb") as out:
        out.write(png(sheet))
