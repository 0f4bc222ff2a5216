#!/usr/bin/env python3
"""Draws the program's icon, a board with an omicron and a chi, and writes it as a Windows .ico
with the sizes that Windows shows: 16 to 64 pixels as 32-bit colour with alpha, uncompressed, and
256 pixels PNG-compressed, as .ico files keep their largest image."""
import struct
import sys
import zlib

PAPER = (250, 246, 232, 255)
GRID = (60, 60, 70, 255)
OMICRON = (30, 90, 200, 255)
CHI = (200, 40, 40, 255)
CLEAR = (0, 0, 0, 0)


def pixel(size, x, y):
    """The colour at pixel (x, y) of a size-by-size board, y counted from the top."""
    u, v = (x + 0.5) / size, (y + 0.5) / size  # 0..1 across the image
    edge = 1.0 / 16
    if not (edge <= u <= 1 - edge and edge <= v <= 1 - edge):
        return CLEAR
    # About one and a half pixels wide in the small images; in the large ones a fiftieth of the
    # board, so that the lines do not thin out to hairlines.
    line = max(0.75 / size, 0.01)
    for third in (1 / 3, 2 / 3):
        if abs(u - third) < line or abs(v - third) < line:
            return GRID
    # An omicron in the top left cell, a chi in the bottom right one.
    cu, cv = (u - 1 / 6), (v - 1 / 6)
    if abs((cu * cu + cv * cv) ** 0.5 - 0.1) < line * 1.2:
        return OMICRON
    du, dv = (u - 5 / 6), (v - 5 / 6)
    if max(abs(du), abs(dv)) < 0.11 and (abs(du - dv) < line or abs(du + dv) < line):
        return CHI
    return PAPER


def bitmap(size):
    """One icon image: a bitmap header, the pixels bottom row first, and the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            rows.append(struct.pack("BBBB", b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + b"".join(rows) + bytes(mask_row * size)


def png(size):
    """One icon image as a PNG file: 8-bit RGBA, each row unfiltered, top row first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + b"".join(bytes(pixel(size, x, y)) for x in range(size))
                    for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


# The sizes of the images, and those stored as PNG.
SIZES = (16, 32, 48, 64, 256)
PNG_SIZES = {256}


def main(path):
    images = [png(size) if size in PNG_SIZES else bitmap(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as icon:
        icon.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
