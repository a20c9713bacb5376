#!/usr/bin/env python3
"""Writes the numbered texture sheets of the particle tests: sheet-4x4.png and sheet-4x2.png,
tiles of 8 x 8 texels numbered row by row from the top left, tile k filled with the colour
(17 k, 255 - 17 k, 128). Run it in this folder."""
import struct
import zlib

TILE = 8


def tile_colour(k):
    return (17 * k, 255 - 17 * k, 128)


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def write_sheet(path, tiles_x, tiles_y):
    width, height = tiles_x * TILE, tiles_y * TILE
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            row.extend(tile_colour((y // TILE) * tiles_x + x // TILE))
        rows.append(row)
    write_png(path, width, height, rows)


write_sheet("sheet-4x4.png", 4, 4)
write_sheet("sheet-4x2.png", 4, 2)
