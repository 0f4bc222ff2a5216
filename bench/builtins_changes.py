#!/usr/bin/env python3
"""Which results of NaturalLog and of fractional powers changed between two builds of
builtins_demo, and for those that did, which build's result lies closer to the exact value.

Draws random calls (logarithms over every binade and near 1; powers x^y of bases over 2^-100 to
2^100 with fractional exponents, a quarter of them below 1 in magnitude), has each build answer
all of them with `--bits -`, and judges each differing answer with mpmath at 256 bits: its
distance from the exact value in units of the last place. For a power the exact value is x^y,
and also 2^t for the t each build forms itself, t = (y * ln x) * log2 e with the build's own
logarithm and each product rounded to 64 bits: what its power of two alone gives away (where
the two logarithms differ, so do the two t, and each result is judged against its own).

Usage: builtins_changes.py OLD_DEMO NEW_DEMO [--calls N] [--seed S]
"""

import argparse
import random
import subprocess
import sys

import mpmath

mpmath.mp.prec = 256

BIAS = 16383
INTEGER_BIT = 1 << 63
DENORMAL_SPACING = -16445


def text(sign_exponent, significand):
    return f"0x{sign_exponent:04X}{significand:016X}"


def value(line):
    """The exact value of an answer or argument in the 0x form."""
    bits = int(line, 16)
    sign_exponent, significand = bits >> 64, bits & ((1 << 64) - 1)
    exponent = max(sign_exponent & 0x7FFF, 1) - BIAS - 63
    magnitude = mpmath.ldexp(mpmath.mpf(significand), exponent)
    return -magnitude if sign_exponent & 0x8000 else magnitude


def ulps(answer, exact):
    spacing = DENORMAL_SPACING
    if exact != 0:
        spacing = max(int(mpmath.floor(mpmath.log(abs(exact), 2))) - 63, DENORMAL_SPACING)
    return float(abs(value(answer) - exact) / mpmath.ldexp(1, spacing))


def to_extended(number):
    """A normal number rounded to 64 bits, to nearest with ties to even."""
    with mpmath.workprec(64):
        return +number


def log_arguments(rng, count):
    calls = []
    for _ in range(count):
        if rng.random() < 0.75:  # every binade, the denormals' included
            exponent = rng.randrange(0, 0x7FFF)
            significand = rng.getrandbits(64) | INTEGER_BIT
            if exponent == 0:
                significand >>= rng.randrange(1, 64)
            calls.append(text(exponent, significand))
        else:  # 1 + k 2^-63 and 1 - k 2^-64 with k from 1 to 2^55
            k = rng.getrandbits(rng.randrange(1, 56)) | 1
            calls.append(text(0x3FFF, INTEGER_BIT + k) if rng.random() < 0.5
                         else text(0x3FFE, (1 << 64) - k))
    return calls


def power_arguments(rng, count):
    calls = []
    for _ in range(count):
        x = text(BIAS + rng.randrange(-100, 100), rng.getrandbits(64) | INTEGER_BIT)
        while True:
            y = mpmath.mpf(rng.uniform(-1, 1)) * (1 if rng.random() < 0.25 else 300)
            if y != mpmath.floor(y):
                break
        magnitude_exponent = int(mpmath.floor(mpmath.log(abs(y), 2)))
        significand = int(mpmath.ldexp(abs(y), 63 - magnitude_exponent))
        y_text = text((0x8000 if y < 0 else 0) | (BIAS + magnitude_exponent), significand)
        calls.append((x, y_text))
    return calls


def answers(demo, lines):
    result = subprocess.run([demo, "--bits", "-"], input="\n".join(lines) + "\n", text=True,
                            capture_output=True, check=True)
    out = result.stdout.split("\n")[:-1]
    assert len(out) == len(lines), f"{demo} answered {len(out)} of {len(lines)} calls"
    return out


class Judgement:
    def __init__(self, name):
        self.name, self.calls, self.differing, self.closer = name, 0, 0, {"old": 0, "new": 0}
        self.ties, self.unlike, self.largest = 0, 0, {"old": 0.0, "new": 0.0}
        self.not_nearest = {"old": 0, "new": 0}

    def judge(self, old, new, exact, new_exact=None):
        """One differing pair of answers; the new one against new_exact when given."""
        self.differing += 1
        if not (old.startswith("0x") and new.startswith("0x")):
            self.unlike += 1
            return
        distance = {"old": ulps(old, exact),
                    "new": ulps(new, exact if new_exact is None else new_exact)}
        for build, off in distance.items():
            self.largest[build] = max(self.largest[build], off)
            self.not_nearest[build] += off > 0.5
        if distance["old"] == distance["new"]:
            self.ties += 1
        else:
            self.closer[min(distance, key=distance.get)] += 1

    def report(self):
        share = 100.0 * self.differing / self.calls if self.calls else 0.0
        print(f"{self.name}: {self.differing} of {self.calls} results differ ({share:.2f}%)")
        if self.differing:
            print(f"  closer to the exact value: new {self.closer['new']}, old "
                  f"{self.closer['old']}, as close {self.ties}, fault in one only {self.unlike}")
            for build in ("old", "new"):
                print(f"  {build}: at most {self.largest[build]:.4f} ulp among them, "
                      f"{self.not_nearest[build]} not rounded to nearest")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--calls", type=int, default=200_000, help="per function")
    parser.add_argument("--seed", type=int, default=19)
    options = parser.parse_args()
    rng = random.Random(options.seed)

    logs = log_arguments(rng, options.calls)
    log_lines = [f"naturallog {x}" for x in logs]
    powers = power_arguments(rng, options.calls)
    power_lines = [f"power {x} {y}" for x, y in powers]
    base_lines = [f"naturallog {x}" for x, _ in powers]
    lines = log_lines + power_lines + base_lines
    old, new = answers(options.old, lines), answers(options.new, lines)
    count = options.calls

    logarithm = Judgement("NaturalLog")
    logarithm.calls = count
    for x, old_answer, new_answer in zip(logs, old[:count], new[:count]):
        if old_answer != new_answer:
            logarithm.judge(old_answer, new_answer, mpmath.log(value(x)))

    power = Judgement("Power, against x^y")
    same_t = Judgement("Power, against 2^t where both builds form the same t")
    own_t = Judgement("Power, against 2^t for each build's own t where the logarithms differ")
    power.calls = same_t.calls = own_t.calls = count
    log2e = to_extended(1 / mpmath.log(2))
    old_powers, new_powers = old[count:2 * count], new[count:2 * count]
    old_bases, new_bases = old[2 * count:], new[2 * count:]
    for index, (x, y) in enumerate(powers):
        old_answer, new_answer = old_powers[index], new_powers[index]
        if old_answer == new_answer:
            continue
        power.judge(old_answer, new_answer, mpmath.power(value(x), value(y)))
        if not (old_bases[index].startswith("0x") and new_bases[index].startswith("0x")):
            continue
        if old_bases[index] == new_bases[index]:
            t = to_extended(to_extended(value(y) * value(new_bases[index])) * log2e)
            same_t.judge(old_answer, new_answer, mpmath.power(2, t))
        else:
            old_t, new_t = (to_extended(to_extended(value(y) * value(ln)) * log2e)
                            for ln in (old_bases[index], new_bases[index]))
            own_t.judge(old_answer, new_answer, mpmath.power(2, old_t), mpmath.power(2, new_t))

    logarithm.report()
    power.report()
    same_t.report()
    own_t.report()
    return 0


if __name__ == "__main__":
    sys.exit(main())
