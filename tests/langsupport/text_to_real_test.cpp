// Text to extended real: the exact midpoints between neighbouring extended reals written out in
// full, and a hair either side of them, across the whole range (on every machine, against the
// neighbours they were built from); and on x86 with glibc, the same results, lengths and range
// errors as strtold over a large random sample and every hard case.
#include "langsupport/text_to_real.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support/decimal_natural.h"
#include "langsupport/extended.h"
#include "tests/support/extended_operands.h"

#if defined(__GLIBC__) && (defined(__i386__) || defined(__x86_64__))
#define TRILIZA_HAS_STRTOLD_REFERENCE 1
#include "builtins/x87_real.h"
#endif

namespace triliza {
namespace {

std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%04X%016" PRIX64, x.sign_exponent(), x.significand());
  return text;
}

constexpr Extended X(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended::FromFields(sign_exponent, significand);
}

constexpr Extended kLargest = X(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kInfinity = X(0x7FFF, 0x8000000000000000);

// The finite non-negative extended real after x.
Extended Next(Extended x) {
  if (x.significand() == ~std::uint64_t{0}) {
    return X(static_cast<std::uint16_t>(x.sign_exponent() + 1), std::uint64_t{1} << 63);
  }
  const std::uint64_t significand = x.significand() + 1;
  // The largest denormal's successor is the smallest normal.
  return X(static_cast<std::uint16_t>(x.sign_exponent() +
                                      (significand >> 63 == 1 && x.biased_exponent() == 0)),
           significand);
}

// The midpoint between x (finite, non-negative, the largest included) and the next extended
// real up, in full: (2 significand + 1) * 2^(exponent of the last bit - 1), as digits and the
// power of ten of the last digit.
struct DecimalText {
  std::string digits;
  int exponent = 0;

  std::string Text() const { return digits + "e" + std::to_string(exponent); }
};

DecimalText Midpoint(Extended x) {
  fuzz::DecimalNatural exact(x.significand());
  exact.Multiply(2);
  exact.Add(1);
  const int twos =
      (x.biased_exponent() == 0 ? 1 : x.biased_exponent()) - extended::kExponentBias - 64;
  if (twos >= 0) {
    exact.MultiplyByPower(2, std::uint32_t{1} << 29, 29, twos);
    return {exact.Digits(), 0};
  }
  exact.MultiplyByPower(5, 1220703125, 13, -twos);
  return {exact.Digits(), twos};
}

// The decimal a little below: one less, then a tail of nines.
std::string JustBelow(const DecimalText& midpoint, int nines) {
  std::string digits = midpoint.digits;
  std::size_t at = digits.size() - 1;
  for (; digits[at] == '0'; --at)
    digits[at] = '9';
  --digits[at];
  digits.append(static_cast<std::size_t>(nines), '9');
  return digits + "e" + std::to_string(midpoint.exponent - nines);
}

// A little above: zeros, then a 1.
std::string JustAbove(const DecimalText& midpoint, int zeros) {
  std::string digits = midpoint.digits;
  digits.append(static_cast<std::size_t>(zeros), '0');
  digits += '1';
  return digits + "e" + std::to_string(midpoint.exponent - zeros - 1);
}

struct Expected {
  Extended value;
  bool out_of_range;
};

void ExpectReads(const std::string& text, Expected expected) {
  const RealFromText read = TextToReal(text);
  EXPECT_EQ(Hex(read.value), Hex(expected.value)) << text.substr(0, 80);
  EXPECT_EQ(read.length, text.size()) << text.substr(0, 80);
  EXPECT_EQ(read.out_of_range, expected.out_of_range) << text.substr(0, 80);
}

// Tiny results are out of range when inexact; every midpoint is inexact.
bool Tiny(Extended x) {
  return x.biased_exponent() == 0;
}

// x, its midpoint with the next one up, and a hair either side: the tie goes to the even one.
void ExpectAroundMidpoint(Extended x, int tail) {
  const Extended next = Next(x);
  const bool next_overflows = next.biased_exponent() == extended::kMaxBiasedExponent;
  const DecimalText midpoint = Midpoint(x);
  const Extended even = (x.significand() & 1) == 0 ? x : next;
  const Expected below{x, Tiny(x)};
  const Expected above{next, next_overflows || Tiny(next) || Tiny(x)};
  const Expected tie{even, (even.bits() == next.bits() && next_overflows) || Tiny(x)};
  ExpectReads(JustBelow(midpoint, tail), below);
  ExpectReads(midpoint.Text(), tie);
  ExpectReads(JustAbove(midpoint, tail), above);
}

TEST(TextToReal, MidpointsAcrossTheRange) {
  testing::ExtendedOperands operands(11);
  for (int i = 0; i < 1500; ++i) {
    const Extended x = operands.Any();
    const ExtendedClass kind = Classify(x);
    if (kind != ExtendedClass::Normal && kind != ExtendedClass::Denormal &&
        kind != ExtendedClass::Zero) {
      continue;
    }
    ExpectAroundMidpoint(Abs(x), 1 + static_cast<int>(operands.Below(30)));
  }
}

TEST(TextToReal, TheEndsOfTheRange) {
  const Extended ends[] = {
      X(0, 0),  // half the smallest denormal ties down to zero
      X(0, 1),  // the smallest denormal
      X(0, 2),
      X(0, 0x7FFFFFFFFFFFFFFF),       // the largest denormal, below the smallest normal
      X(1, 0x8000000000000000),       // the smallest normal
      X(0x3FFF, 0x8000000000000000),  // one
      X(0x3FFE, 0xFFFFFFFFFFFFFFFF),  // just below one
      X(0x7FFE, 0xFFFFFFFFFFFFFFFE),
      kLargest,  // its midpoint with the next up overflows
  };
  for (const Extended x : ends) {
    ExpectAroundMidpoint(x, 3);
    ExpectAroundMidpoint(x, 4000);
  }
}

TEST(TextToReal, LongDigitStrings) {
  // Past the 12,000 digits kept exactly: a tail far down still decides a tie.
  const DecimalText half_smallest = Midpoint(X(0, 0));
  ASSERT_GT(half_smallest.digits.size(), 11000u);
  ExpectReads(JustAbove(half_smallest, 20'000), {X(0, 1), true});
  ExpectReads(JustBelow(half_smallest, 20'000), {X(0, 0), true});
  const DecimalText one_and_a_half_ulp = Midpoint(X(0x3FFF, 0x8000000000000000));
  ExpectReads(JustAbove(one_and_a_half_ulp, 30'000), {X(0x3FFF, 0x8000000000000001), false});
  ExpectReads(std::string(5000, '0') + "1.5", {X(0x3FFF, 0xC000000000000000), false});
  ExpectReads("0." + std::string(5000, '0') + "15e5001", {X(0x3FFF, 0xC000000000000000), false});
  ExpectReads("1" + std::string(5000, '0') + "e-5000", {X(0x3FFF, 0x8000000000000000), false});
}

TEST(TextToReal, ExponentsFarOutOfRange) {
  ExpectReads("1e999999999999999999999", {kInfinity, true});
  ExpectReads("-1e999999999999999999999", {Negate(kInfinity), true});
  ExpectReads("1e-999999999999999999999", {X(0, 0), true});
  ExpectReads("-1e-999999999999999999999", {X(0x8000, 0), true});
  ExpectReads("0e999999999999999999999", {X(0, 0), false});
  ExpectReads("0x1p999999999999999999999", {kInfinity, true});
  ExpectReads("0x1p-999999999999999999999", {X(0, 0), true});
}

TEST(TextToReal, TheFormsAndTheirLengths) {
  struct Case {
    const char* text;
    Extended value;
    std::size_t length;
    bool out_of_range;
  };
  const Case cases[] = {
      {" \t\n\v\f\r+1.5", X(0x3FFF, 0xC000000000000000), 10, false},
      {"-.5e1x", X(0xC001, 0xA000000000000000), 5, false},
      {"5.", X(0x4001, 0xA000000000000000), 2, false},
      {"1e+", X(0x3FFF, 0x8000000000000000), 1, false},
      {"1,5", X(0x3FFF, 0x8000000000000000), 1, false},
      {".", X(0, 0), 0, false},
      {" -", X(0, 0), 0, false},
      {"+-1", X(0, 0), 0, false},
      {"-0", X(0x8000, 0), 2, false},
      {"0x1.8p1", X(0x4000, 0xC000000000000000), 7, false},
      {"0X.8P-1", X(0x3FFD, 0x8000000000000000), 7, false},
      {"0x", X(0, 0), 1, false},
      {"-0xp1", X(0x8000, 0), 2, false},
      {"0x1.ffffffffffffffffp-16383", X(0x0001, 0x8000000000000000), 27, false},
      {"0x0.ffffffffffffffffp-16382", X(0x0001, 0x8000000000000000), 27, true},
      // Correctly rounded: 0x734FED543EBE0666 and three quarters. (glibc 2.36's strtold drops
      // the bits of a hexadecimal denormal past 64 and gives ...0666.)
      {"0xe69fdaa87d7c0ccd8p-16450", X(0x0000, 0x734FED543EBE0667), 26, true},
      {"INFinity!", kInfinity, 8, false},
      {"-infinit", Negate(kInfinity), 4, false},
      {"nan", X(0x7FFF, 0xC000000000000000), 3, false},
      {"-NaN(0x1f)", X(0xFFFF, 0xC00000000000001F), 10, false},
      {"nan(010)", X(0x7FFF, 0xC000000000000008), 8, false},
      {"nan(08)", X(0x7FFF, 0xC000000000000000), 7, false},
      {"nan(0xBFFFFFFFFFFFFFFF)", X(0x7FFF, 0xFFFFFFFFFFFFFFFF), 23, false},
      {"nan(18446744073709551616)", X(0x7FFF, 0xFFFFFFFFFFFFFFFF), 25, true},
      {"nan(99999999999999999999x)", X(0x7FFF, 0xC000000000000000), 26, true},
      {"nan(a_b)", X(0x7FFF, 0xC000000000000000), 8, false},
      {"nan(1", X(0x7FFF, 0xC000000000000000), 3, false},
      {"nan(-1)", X(0x7FFF, 0xC000000000000000), 3, false},
  };
  for (const Case& c : cases) {
    const RealFromText read = TextToReal(c.text);
    EXPECT_EQ(Hex(read.value), Hex(c.value)) << c.text;
    EXPECT_EQ(read.length, c.length) << c.text;
    EXPECT_EQ(read.out_of_range, c.out_of_range) << c.text;
  }
}

#if TRILIZA_HAS_STRTOLD_REFERENCE

// The same as strtold: value, length and ERANGE.
void ExpectAsStrtold(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long double value = std::strtold(text.c_str(), &end);
  const bool out_of_range = errno == ERANGE;
  const RealFromText read = TextToReal(text);
  ASSERT_EQ(Hex(read.value), Hex(x87::FromLongDouble(value))) << text.substr(0, 100);
  ASSERT_EQ(read.length, static_cast<std::size_t>(end - text.c_str())) << text.substr(0, 100);
  ASSERT_EQ(read.out_of_range, out_of_range) << text.substr(0, 100);
}

// Decimal and hexadecimal numbers of up to 45 digits, with points anywhere, whose values land
// anywhere in the range and often near its ends, in every spelling strtold reads.
std::string RandomNumberText(std::mt19937_64& random) {
  const auto below = [&](std::uint64_t bound) { return random() % bound; };
  std::string text;
  if (below(8) == 0) text += " \t"[below(2)];
  if (below(2) == 0) text += "+-"[below(2)];
  const bool hex = below(5) == 0;
  if (hex) text += below(2) == 0 ? "0x" : "0X";
  // At most 16 hex digits: glibc rounds a hexadecimal denormal of more wrongly (see above).
  const auto digits = static_cast<int>(1 + (hex             ? below(16)
                                            : below(4) == 0 ? below(45)
                                                            : below(22)));
  const int point =
      below(3) == 0 ? -1 : static_cast<int>(below(static_cast<std::uint64_t>(digits) + 1));
  if (below(6) == 0) text.append(below(4), '0');
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += (hex ? "0123456789abcdefABCDEF" : "0123456789")[below(hex ? 22 : 10)];
  }
  if (point == digits) text += '.';
  // The order of magnitude the exponent aims at: anywhere, or near an end of the range.
  const int fraction_digits = point < 0 ? 0 : digits - point;
  const int integer_digits = digits - fraction_digits;
  if (hex) {
    constexpr int kAims[] = {-16445, -16382, 16384};
    const int aim = below(2) == 0 ? static_cast<int>(below(33000)) - 16500
                                  : kAims[below(3)] - 70 + static_cast<int>(below(140));
    text += below(2) == 0 ? 'p' : 'P';
    text += std::to_string(aim - 4 * integer_digits);
  } else if (below(8) != 0) {
    constexpr int kAims[] = {-4950, -4931, 4932};
    const int aim = below(2) == 0 ? static_cast<int>(below(9900)) - 4955
                                  : kAims[below(3)] - 25 + static_cast<int>(below(50));
    text += below(2) == 0 ? 'e' : 'E';
    text += std::to_string(aim - integer_digits);
  }
  if (below(10) == 0) text += "x5";
  return text;
}

TEST(TextToRealAgainstStrtold, RandomSample) {
  std::mt19937_64 random(12);
  for (int i = 0; i < 1'000'000; ++i)
    ExpectAsStrtold(RandomNumberText(random));
}

TEST(TextToRealAgainstStrtold, HardCases) {
  testing::ExtendedOperands operands(13);
  std::vector<Extended> values = {X(0, 0), X(0, 1), X(0, 0x7FFFFFFFFFFFFFFF),
                                  X(1, 0x8000000000000000), kLargest};
  for (int i = 0; i < 1000; ++i) {
    const Extended x = operands.Any();
    const ExtendedClass kind = Classify(x);
    if (kind == ExtendedClass::Normal || kind == ExtendedClass::Denormal) values.push_back(Abs(x));
  }
  for (const Extended x : values) {
    const DecimalText midpoint = Midpoint(x);
    for (const std::string& text :
         {midpoint.Text(), JustBelow(midpoint, 2), JustAbove(midpoint, 2),
          JustBelow(midpoint, 3000), JustAbove(midpoint, 3000), "-" + midpoint.Text()}) {
      ExpectAsStrtold(text);
    }
  }
  for (const char* text :
       {"1e999999999999999999999", "1e-999999999999999999999", "0e999999999999999999999",
        "1.18973149535723176502e4932", "1.18973149535723176508e4932", "3.6e-4951", "1.8e-4951",
        "1.83e-4951", "nan(0x8000000000000001)", "nan(18446744073709551616)", "0x.8p-16445"}) {
    ExpectAsStrtold(text);
  }
}

#endif

}  // namespace
}  // namespace triliza
