#!/usr/bin/env python3
"""Writes COUNT random key scripts into DIR (DIR/0000.keys, ...), the same ones for the same SEED:
raw bytes, game-like text that reaches deep into a round, whole rounds in a random order, floods,
and game text mixed with UTF-8 lead and continuation bytes."""
import os
import random
import sys

PIECES = [b"1", b"2", b"3", b" ", b" ", b"\n", b"\n", b"\r\n", b"4", b"0", b"-1", b"x", b"$3",
          b"\b", b"\x03", b"\xce\x9f", b"\xff", b"\t", b"12", b"+2"]
CELLS = [b"1 1", b"1 2", b"1 3", b"2 1", b"2 2", b"2 3", b"3 1", b"3 2", b"3 3"]


def script(rng):
    kind = rng.randrange(5)
    if kind == 0:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(400)))
    if kind == 1:
        return b"Ann\nBob\n" + b"".join(rng.choice(PIECES) for _ in range(rng.randrange(120)))
    if kind == 2:
        cells = CELLS[:]
        rng.shuffle(cells)
        keys = b"n" * rng.randrange(130) + "\nΩ\n".encode()
        for cell in cells:
            if rng.randrange(4) == 0:
                keys += cells[0] + b"\n"
            keys += cell + (b"\n" if rng.randrange(2) == 0 else b" 7\r\n")
        if rng.randrange(3) != 0:
            keys += bytes([rng.randrange(256)])
        return keys
    if kind == 3:
        return bytes([rng.choice(b"a\n \b\xce?\r1")]) * rng.randrange(20000)
    out = bytearray()
    for _ in range(rng.randrange(300)):
        part = rng.randrange(4)
        out.append(0x80 + rng.randrange(128) if part == 0 else
                   rng.choice(b"0123456789 \n") if part == 1 else rng.randrange(128))
    return bytes(out)


def main(count, seed, directory):
    rng = random.Random(seed)
    os.makedirs(directory, exist_ok=True)
    for index in range(count):
        with open(os.path.join(directory, f"{index:04d}.keys"), "wb") as out:
            out.write(script(rng))


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
