#!/usr/bin/env python3
"""The calls that builtins_demo --bits answers on every build, drawn from a seed.

Each case is a group name and the words of one call, FUNCTION ARG [ARG]: most arguments in the
exact form (0x and the 20 hexadecimal digits of the ten bytes), some as decimal text, which every
build must read alike too. The groups cover the three functions where their results are hardest
to get alike: whole and fractional exponents, negative bases, results that overflow, that are
denormal or that underflow to zero, angles up to 10^4000 and near multiples of π/2, logarithms
of denormals and of numbers near 1, and every encoding of the format, special or refused.

Usage: bits_cases.py [SEED]   prints the lines, one call each
"""

import math
import random
import sys
from fractions import Fraction

BIAS = 16383
MAX_EXPONENT = 0x7FFF
INTEGER_BIT = 1 << 63
DEFAULT_SEED = 20261219


def encode(negative, exponent, significand):
    return ((0x8000 if negative else 0) | exponent) << 64 | significand


def bits_text(bits):
    return f"0x{bits:020X}"


def nearest(value):
    """The normal extended real nearest to a non-zero rational, ties to even."""
    negative = value < 0
    value = abs(Fraction(value))
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** exponent > value:
        exponent -= 1
    scaled = value / Fraction(2) ** (exponent - 63)
    significand = scaled.numerator // scaled.denominator
    rest = scaled - significand
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and significand & 1):
        significand += 1
    if significand == 1 << 64:
        significand >>= 1
        exponent += 1
    assert 1 <= exponent + BIAS < MAX_EXPONENT, value
    return encode(negative, exponent + BIAS, significand)


def value_of(bits):
    """The rational value of a finite normal or denormal encoding."""
    exponent = max(bits >> 64 & 0x7FFF, 1)
    magnitude = Fraction(bits & ((1 << 64) - 1)) * Fraction(2) ** (exponent - BIAS - 63)
    return -magnitude if bits >> 79 else magnitude


def next_up(bits, steps):
    """The non-negative finite encoding `steps` places of the last bit above (below, for a
    negative count) a non-negative one, across binades and into the denormals: the encodings
    of a sign are in the order of their values when read as exponent × 2^63 + fraction."""
    exponent, fraction = bits >> 64 & 0x7FFF, bits & (INTEGER_BIT - 1)
    place = exponent * INTEGER_BIT + fraction + steps
    assert 0 <= place < MAX_EXPONENT * INTEGER_BIT
    exponent, fraction = divmod(place, INTEGER_BIT)
    return encode(False, exponent, fraction | (INTEGER_BIT if exponent else 0))


def log2(bits):
    """log2 of a positive normal encoding, as a float."""
    significand = bits & ((1 << 64) - 1)
    return (bits >> 64 & 0x7FFF) - BIAS + math.log2(significand / INTEGER_BIT)


def pi(digits):
    """π to `digits` decimal places, by Machin's formula in integers."""
    unit = 10 ** (digits + 10)

    def arctan_inverse(n):
        total, term, k, sign = 0, unit // n, 1, 1
        while term:
            total += sign * (term // k)
            term //= n * n
            k += 2
            sign = -sign
        return total

    return Fraction(4 * (4 * arctan_inverse(5) - arctan_inverse(239)), unit)


PI = pi(150)

# One of each class of encoding, the edges between them included.
SPECIALS = [
    0,                                          # +0
    encode(True, 0, 0),                         # -0
    1,                                          # the smallest denormal
    encode(True, 0, 0x7FFFFFFFFFFFFFFF),        # the largest denormal, negative
    encode(False, 0, INTEGER_BIT),              # a pseudo-denormal
    encode(False, 1, INTEGER_BIT),              # the smallest normal
    encode(False, BIAS, INTEGER_BIT),           # 1
    encode(True, BIAS, INTEGER_BIT),            # -1
    encode(False, BIAS - 1, INTEGER_BIT),       # 0.5
    encode(True, BIAS + 1, INTEGER_BIT),        # -2
    encode(False, MAX_EXPONENT - 1, (1 << 64) - 1),  # the largest finite
    encode(False, MAX_EXPONENT, INTEGER_BIT),   # +inf
    encode(True, MAX_EXPONENT, INTEGER_BIT),    # -inf
    encode(False, MAX_EXPONENT, 3 << 62),       # a quiet NaN
    encode(True, MAX_EXPONENT, 3 << 62),        # the default NaN
    encode(False, MAX_EXPONENT, INTEGER_BIT | 1),  # a signalling NaN
    encode(False, MAX_EXPONENT, 0),             # a pseudo-infinity
    encode(False, BIAS, 0x4000000000000000),    # an unnormal
]


class Cases:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.cases = []

    def add(self, group, function, *arguments):
        words = [function] + [bits_text(a) if isinstance(a, int) else a for a in arguments]
        self.cases.append((group, " ".join(words)))

    def normal(self, low, high, negative=False):
        """A normal number with a random significand, its binary exponent in [low, high]."""
        exponent = self.rng.randint(low, high) + BIAS
        return encode(negative, exponent, INTEGER_BIT | self.rng.getrandbits(63))

    def decimal(self, low, high):
        """Decimal text of 1 to 25 significant digits, the exponent in [low, high]."""
        digits = str(self.rng.randint(1, 9)) + "".join(
            str(self.rng.randint(0, 9)) for _ in range(self.rng.randint(0, 24)))
        point = f"{digits[0]}.{digits[1:]}" if len(digits) > 1 else digits
        return f"{point}e{self.rng.randint(low, high)}"

    def whole(self, n):
        return nearest(n) if n else 0

    def power_whole(self):
        rng = self.rng
        for _ in range(300):
            base = self.normal(-40, 40, rng.random() < 0.3)
            n = rng.randint(-70, 70) if rng.random() < 0.6 else rng.randint(-5000, 5000)
            self.add("power whole", "power", base, str(n) if rng.random() < 0.3 else self.whole(n))
        # Exponents at the edge of 32 bits; the products settle on an infinity or on zero.
        for n in (2**31 - 1, -(2**31), 2**30 + 7, -(2**30) - 3, 2**31, -(2**31) - 1, 3 * 10**9):
            for base in (self.normal(1, 10), self.normal(-10, -1), self.normal(1, 10, True)):
                self.add("power whole", "power", base, self.whole(n))
        # Bases near 1, long chains of products.
        for _ in range(10):
            base = next_up(encode(False, BIAS, INTEGER_BIT), rng.randint(-2**40, 2**40))
            self.add("power whole", "power", base, self.whole(rng.randint(-10**6, 10**6)))

    def power_fractional(self):
        rng = self.rng
        for _ in range(250):
            exponent = self.normal(-20, 10, rng.random() < 0.5)
            self.add("power fractional", "power", self.normal(-100, 100), exponent)
        for _ in range(50):
            half = nearest(Fraction(2 * rng.randint(-200, 200) + 1, 2))
            self.add("power fractional", "power", self.normal(-30, 30), half)
        for _ in range(50):
            self.add("power fractional", "power", self.decimal(-30, 30), self.decimal(-3, 1))

    def power_negative_base(self):
        rng = self.rng
        for _ in range(100):
            n = rng.randint(-300, 300)
            self.add("power negative base", "power", self.normal(-20, 20, True), self.whole(n))
        for _ in range(50):
            self.add("power negative base", "power", self.normal(-20, 20, True),
                     self.normal(-10, 5, rng.random() < 0.5))

    def power_range_edges(self):
        """Results near the largest finite, among the denormals, and below the smallest one."""
        rng = self.rng
        edges = [(16384 - 3, 16384 + 3), (-16382 - 3, -16382 + 3), (-16445, -16382),
                 (-16446 - 3, -16446 + 3)]
        for _ in range(300):
            low, high = edges[rng.randrange(len(edges))]
            target = rng.uniform(low, high)
            base = self.normal(-8000, 8000)
            log2_base = log2(base)
            if abs(log2_base) < 1:
                continue
            exponent = target / log2_base
            if rng.random() < 0.5 and abs(exponent) >= 2:
                self.add("power range edges", "power", base, self.whole(round(exponent)))
            else:
                self.add("power range edges", "power", base, nearest(Fraction(exponent)))

    def power_specials(self):
        for base in SPECIALS:
            for exponent in SPECIALS:
                self.add("power specials", "power", base, exponent)

    def tangent_wide(self):
        rng = self.rng
        for _ in range(150):
            angle = self.decimal(0, 4000)
            self.add("tangent wide", "tangent", "-" + angle if rng.random() < 0.5 else angle)
        for _ in range(150):
            self.add("tangent wide", "tangent", self.normal(0, 13288, rng.random() < 0.5))

    def tangent_near_half_pi(self):
        """The extended reals nearest to n π/2 and a few places either side, n up to 2^70."""
        rng = self.rng
        for _ in range(400):
            n = rng.choice([rng.randint(1, 1000), rng.randint(1, 2**32), rng.randint(1, 2**62),
                            rng.randint(2**62, 2**70)])
            centre = nearest(n * PI / 2)
            bits = next_up(centre, rng.randint(-3, 3))
            self.add("tangent near multiples of pi/2", "tangent",
                     bits | (1 << 79 if rng.random() < 0.3 else 0))

    def tangent_specials(self):
        rng = self.rng
        for value in SPECIALS:
            self.add("tangent specials", "tangent", value)
        edge = encode(False, BIAS + 63, INTEGER_BIT)  # 2^63, where the reduction changes
        for steps in range(-4, 5):
            self.add("tangent specials", "tangent", next_up(edge, steps))
        for _ in range(60):
            self.add("tangent specials", "tangent", self.normal(-16382, -30, rng.random() < 0.5))

    def naturallog_denormals(self):
        rng = self.rng
        for _ in range(190):
            leading_zeros = rng.randint(1, 63)
            significand = (1 << (63 - leading_zeros)) | rng.getrandbits(63 - leading_zeros)
            self.add("naturallog denormals", "naturallog", encode(False, 0, significand))
        for _ in range(10):
            self.add("naturallog denormals", "naturallog",
                     encode(False, 0, INTEGER_BIT | rng.getrandbits(63)))

    def naturallog_near_one(self):
        rng = self.rng
        one = encode(False, BIAS, INTEGER_BIT)
        for _ in range(150):
            steps = rng.randint(1, 2**rng.randint(1, 40)) * rng.choice([-1, 1])
            self.add("naturallog near 1", "naturallog", next_up(one, steps))
        for _ in range(60):
            offset = self.normal(-62, -1)
            value = Fraction(1) + value_of(offset) * rng.choice([-1, 1]) / 2
            self.add("naturallog near 1", "naturallog", nearest(value))
        for _ in range(40):
            digits = "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(1, 30)))
            text = "1." + "0" * rng.randint(0, 18) + digits
            self.add("naturallog near 1", "naturallog",
                     text if rng.random() < 0.5 else "0." + "9" * rng.randint(1, 19) + digits)

    def naturallog_wide(self):
        rng = self.rng
        for value in SPECIALS:
            self.add("naturallog wide", "naturallog", value)
        for _ in range(120):
            self.add("naturallog wide", "naturallog",
                     self.normal(-16382, 16383, rng.random() < 0.1))
        for _ in range(30):
            self.add("naturallog wide", "naturallog", self.decimal(-4900, 4900))

    def any_encoding(self):
        """Ten random bytes: every class of encoding, unnormals and pseudo-NaNs included."""
        for function, arguments in (("power", 2), ("tangent", 1), ("naturallog", 1)):
            for _ in range(50):
                self.add("any encoding", function,
                         *(self.rng.getrandbits(80) for _ in range(arguments)))


def generate(seed=DEFAULT_SEED):
    """[(group, line)] for the seed: the same list on every machine."""
    cases = Cases(seed)
    for group in (Cases.power_whole, Cases.power_fractional, Cases.power_negative_base,
                  Cases.power_range_edges, Cases.power_specials, Cases.tangent_wide,
                  Cases.tangent_near_half_pi, Cases.tangent_specials,
                  Cases.naturallog_denormals, Cases.naturallog_near_one,
                  Cases.naturallog_wide, Cases.any_encoding):
        group(cases)
    return cases.cases


if __name__ == "__main__":
    for _, line in generate(int(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_SEED):
        print(line)
