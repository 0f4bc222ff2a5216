// The extended real's rules, case by case, as the x87 gives them (and as the comparison with the
// x87 checks over millions of operands on x86): these hold on every machine.
#include "langsupport/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace triliza {
namespace {

// The first argument holds the sign in its top bit and the exponent, biased by 0x3FFF, in the
// other 15. The significand keeps its leading 1 explicitly in bit 63. So X(0x4000,
// 0xA000000000000000) is 1.25 * 2 = 2.5.
constexpr Extended X(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended::FromFields(sign_exponent, significand);
}

// One bit for each exception, so a case that raises several joins them with |.
constexpr std::uint16_t kInvalid = 0x01, kDenormal = 0x02, kZeroDivide = 0x04, kOverflow = 0x08,
                        kUnderflow = 0x10, kInexact = 0x20;

constexpr Extended kOne = X(0x3FFF, 0x8000000000000000);
constexpr Extended kTwo = X(0x4000, 0x8000000000000000);
constexpr Extended kHalf = X(0x3FFE, 0x8000000000000000);
// This is 1 - 2^-64, while kJustAboveOne is 1 + 2^-63: the spacing of the values halves below 1.
constexpr Extended kJustBelowOne = X(0x3FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kJustAboveOne = X(0x3FFF, 0x8000000000000001);
constexpr Extended kZero = X(0x0000, 0);
constexpr Extended kMinusZero = X(0x8000, 0);
// Exponent field 0 is scaled like field 1, so this is 2^-16445. kPseudoDenormal has field 0 with
// bit 63 set and therefore equals kSmallestNormal in value, though not in bits.
constexpr Extended kSmallestDenormal = X(0x0000, 1);
constexpr Extended kPseudoDenormal = X(0x0000, 0x8000000000000000);
constexpr Extended kSmallestNormal = X(0x0001, 0x8000000000000000);
constexpr Extended kLargest = X(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kInfinity = X(0x7FFF, 0x8000000000000000);
constexpr Extended kMinusInfinity = X(0xFFFF, 0x8000000000000000);
// Bit 62 marks a quiet NaN, and the signalling ones have it clear. The low digits 1 and 2 show
// which operand a result came from.
constexpr Extended kQuiet1 = X(0x7FFF, 0xC000000000000001);
constexpr Extended kQuiet2 = X(0x7FFF, 0xC000000000000002);
constexpr Extended kMinusQuiet1 = X(0xFFFF, 0xC000000000000001);
constexpr Extended kMinusQuiet2 = X(0xFFFF, 0xC000000000000002);
constexpr Extended kSignalling1 = X(0x7FFF, 0x8000000000000001);
constexpr Extended kSignalling2 = X(0x7FFF, 0x8000000000000002);
// This and the next two have a nonzero exponent field with bit 63 clear, encodings the x87 refuses
// as operands.
constexpr Extended kUnnormal = X(0x3FFF, 0x4000000000000000);
constexpr Extended kPseudoInfinity = X(0x7FFF, 0);
constexpr Extended kPseudoNaN = X(0x7FFF, 0x4000000000000001);

enum class Operation { Add, Subtract, Multiply, Divide };

struct Case {
  Operation operation;
  Extended a;
  Extended b;
  Extended result;
  std::uint16_t flags;
};

Extended Apply(Operation operation, Extended a, Extended b, ExtendedStatus& status) {
  switch (operation) {
    case Operation::Add:
      return Add(a, b, status);
    case Operation::Subtract:
      return Subtract(a, b, status);
    case Operation::Multiply:
      return Multiply(a, b, status);
    case Operation::Divide:
      return Divide(a, b, status);
  }
  return kDefaultNaN;
}

void ExpectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // A new status for each case, so the flags compared belong to this operation alone.
    ExtendedStatus status;
    const Extended result = Apply(c.operation, c.a, c.b, status);
    // Bits are compared, not values: this tells zero from minus zero, one NaN from another, and a
    // pseudo-denormal from the normal number it equals.
    EXPECT_EQ(result.bits(), c.result.bits())
        << "case " << static_cast<int>(c.operation) << " " << std::hex << c.a.sign_exponent() << ":"
        << c.a.significand() << " " << c.b.sign_exponent() << ":" << c.b.significand() << " gave "
        << result.sign_exponent() << ":" << result.significand();
    EXPECT_EQ(status.flags(), c.flags)
        << "case " << static_cast<int>(c.operation) << " " << std::hex << c.a.sign_exponent() << ":"
        << c.a.significand() << " " << c.b.sign_exponent() << ":" << c.b.significand();
  }
}

using enum Operation;

// Quietening sets bit 62 only after the choice is made. In the third case 0x8000000000000002 loses
// to 0xC000000000000001 as stored, although it would win once quietened. Invalid is raised even
// when the signalling NaN is not the one passed on.
TEST(Extended, NaNsPassTheLargerSignificandQuietened) {
  ExpectCases({
      {Add, kQuiet1, kQuiet2, kQuiet2, 0},
      {Multiply, kMinusQuiet2, kQuiet1, kMinusQuiet2, 0},
      // The stored significand decides: a quiet NaN before a signalling one.
      {Add, kSignalling2, kQuiet1, kQuiet1, kInvalid},
      {Divide, kSignalling1, kSignalling2, X(0x7FFF, 0xC000000000000002), kInvalid},
      {Add, kOne, kSignalling1, X(0x7FFF, 0xC000000000000001), kInvalid},
      // The same significand: the positive one.
      {Add, kMinusQuiet1, kQuiet1, kQuiet1, 0},
      {Multiply, kQuiet1, kMinusQuiet1, kQuiet1, 0},
      {Add, kMinusQuiet1, kMinusQuiet1, kMinusQuiet1, 0},
      // A subtracted NaN keeps its sign.
      {Subtract, kOne, kMinusQuiet1, kMinusQuiet1, 0},
      // No Denormal beside a NaN.
      {Multiply, kSmallestDenormal, kQuiet1, kQuiet1, 0},
  });
}

// X(0x0005, 0) is refused as well: its significand is zero but its exponent field is not, so it is
// no zero. The refusal also comes before the Denormal flag, as the third case shows.
TEST(Extended, RefusedEncodingsGiveTheDefaultNaNBeforeAnyNaN) {
  for (const Extended refused : {kUnnormal, kPseudoInfinity, kPseudoNaN, X(0x0005, 0)}) {
    ExpectCases({
        {Add, refused, kOne, kDefaultNaN, kInvalid},
        {Multiply, kQuiet1, refused, kDefaultNaN, kInvalid},
        {Divide, refused, kSmallestDenormal, kDefaultNaN, kInvalid},
    });
  }
}

// Zero divided by zero belongs here and raises Invalid, not ZeroDivide.
TEST(Extended, InvalidOperationsGiveTheDefaultNaN) {
  ExpectCases({
      {Subtract, kInfinity, kInfinity, kDefaultNaN, kInvalid},
      {Add, kInfinity, kMinusInfinity, kDefaultNaN, kInvalid},
      {Multiply, kZero, kMinusInfinity, kDefaultNaN, kInvalid},
      {Divide, kZero, kMinusZero, kDefaultNaN, kInvalid},
      {Divide, kInfinity, kMinusInfinity, kDefaultNaN, kInvalid},
  });
}

// The sign of the infinity combines both signs, so a minus zero divisor turns it round. Infinity
// divided by zero is already exact and raises nothing.
TEST(Extended, DivisionByZero) {
  ExpectCases({
      {Divide, kOne, kZero, kInfinity, kZeroDivide},
      {Divide, kOne, kMinusZero, kMinusInfinity, kZeroDivide},
      // Found before the dividend is read: no Denormal.
      {Divide, kSmallestDenormal, kZero, kInfinity, kZeroDivide},
      {Divide, kInfinity, kZero, kInfinity, 0},
  });
}

// A denormal operand raises the flag even when the result is exact or zero. Dividing 1 by 2^-16445
// gives 2^16445, beyond the largest exponent, so Overflow joins it. Two pseudo-denormals add up to
// exponent field 2, twice the smallest normal.
TEST(Extended, DenormalOperands) {
  ExpectCases({
      {Add, kSmallestDenormal, kZero, kSmallestDenormal, kDenormal},
      {Multiply, kZero, kSmallestDenormal, kZero, kDenormal},
      {Multiply, kSmallestDenormal, kMinusZero, kMinusZero, kDenormal},
      {Divide, kZero, kSmallestDenormal, kZero, kDenormal},
      {Add, kSmallestDenormal, kInfinity, kInfinity, kDenormal},
      {Divide, kOne, kSmallestDenormal, kInfinity, kDenormal | kOverflow | kInexact},
      // A pseudo-denormal is read with exponent 1, and results are never pseudo-denormals.
      {Add, kPseudoDenormal, kZero, kSmallestNormal, kDenormal},
      {Subtract, kPseudoDenormal, kSmallestNormal, kZero, kDenormal},
      {Add, kPseudoDenormal, kPseudoDenormal, X(0x0002, 0x8000000000000000), kDenormal},
  });
}

TEST(Extended, ZerosTakeTheirSignsAsRoundingToNearestDoes) {
  ExpectCases({
      {Add, kZero, kMinusZero, kZero, 0},
      {Add, kMinusZero, kMinusZero, kMinusZero, 0},
      {Subtract, kMinusZero, kZero, kMinusZero, 0},
      {Subtract, kOne, kOne, kZero, 0},
      {Subtract, kSmallestDenormal, kSmallestDenormal, kZero, kDenormal},
  });
}

// Multiplying 0xC000000000000002 by 1.5 gives 3x = 0x24000000000000006, which is 66 bits long.
// Dropping two bits leaves 0x9000000000000001 and exactly half a unit, so the odd value goes up to
// ...02. With ...06 the kept part is ...04, already even, and stays.
TEST(Extended, RoundingToNearestEvenAt64Bits) {
  ExpectCases({
      // 1 + 2^-64 is halfway: to even. 1 + 3 * 2^-65 is past it.
      {Add, kOne, X(0x3FBF, 0x8000000000000000), kOne, kInexact},
      {Add, kJustAboveOne, X(0x3FBF, 0x8000000000000000), X(0x3FFF, 0x8000000000000002), kInexact},
      {Add, kOne, X(0x3FBF, 0xC000000000000000), kJustAboveOne, kInexact},
      {Multiply, kJustAboveOne, kJustAboveOne, X(0x3FFF, 0x8000000000000002), kInexact},
      // Products that are halfway, with their top bit at 127 and at 126 (times 1.5: 3x * 2^62).
      {Multiply, X(0x3FFF, 0xC000000000000002), X(0x3FFF, 0xC000000000000000),
       X(0x4000, 0x9000000000000002), kInexact},
      {Multiply, X(0x3FFF, 0xC000000000000006), X(0x3FFF, 0xC000000000000000),
       X(0x4000, 0x9000000000000004), kInexact},
      {Multiply, X(0x3FFF, 0x8000000000000001), X(0x3FFF, 0xC000000000000000),
       X(0x3FFF, 0xC000000000000002), kInexact},
      {Multiply, X(0x3FFF, 0x8000000000000003), X(0x3FFF, 0xC000000000000000),
       X(0x3FFF, 0xC000000000000004), kInexact},
      // Less than half a unit below 2: rounded up into the next binade.
      {Multiply, X(0x3FFF, 0x9027C4D1C386BBC4), X(0x3FFF, 0xE34F72048812C911),
       X(0x4000, 0x8000000000000000), kInexact},
      {Divide, kOne, X(0x4000, 0xC000000000000000), X(0x3FFD, 0xAAAAAAAAAAAAAAAB), kInexact},
  });
}

// The unit of the largest number has exponent 0x7FFE - 63 = 0x7FBF, so 0x7FBE is half of it and
// 0x7FBD a quarter. The quarter rounds back down and is merely inexact.
TEST(Extended, OverflowGivesInfinity) {
  ExpectCases({
      {Multiply, kLargest, kTwo, kInfinity, kOverflow | kInexact},
      {Add, kLargest, kLargest, kInfinity, kOverflow | kInexact},
      // Half a unit above the largest rounds to even, which is up.
      {Add, kLargest, X(0x7FBE, 0x8000000000000000), kInfinity, kOverflow | kInexact},
      {Add, kLargest, X(0x7FBD, 0x8000000000000000), kLargest, kInexact},
  });
}

// A result is tiny if it is below the smallest normal after rounding to 64 bits with no limit on
// the exponent. Times 1 - 2^-64 it still fits in 64 bits below that bound, so Underflow is raised.
// (1 + 2^-63) * (1 - 2^-63) is 1 - 2^-126, which rounds to 1 first, so it is not. Both give the
// same bits, and only the flags differ.
TEST(Extended, TininessIsFoundAfterRounding) {
  ExpectCases({
      // Exact denormals raise no Underflow.
      {Multiply, kSmallestNormal, kHalf, X(0x0000, 0x4000000000000000), 0},
      {Multiply, X(0x0001, 0x8000000000000003), kHalf, X(0x0000, 0x4000000000000002),
       kUnderflow | kInexact},
      // Below the smallest normal even at 64 bits: tiny; rounds up to it as a denormal.
      {Multiply, kSmallestNormal, kJustBelowOne, kSmallestNormal, kUnderflow | kInexact},
      // Below the smallest normal only beyond 64 bits: not tiny.
      {Multiply, X(0x0001, 0x8000000000000001), X(0x3FFE, 0xFFFFFFFFFFFFFFFE), kSmallestNormal,
       kInexact},
      {Multiply, kSmallestDenormal, kHalf, kZero, kDenormal | kUnderflow | kInexact},
      {Multiply, kSmallestDenormal, kJustBelowOne, kSmallestDenormal,
       kDenormal | kUnderflow | kInexact},
  });
}

// Both comparisons must give the same ordering. Their flags part only on quiet NaNs, where
// CompareOrdered raises Invalid and CompareQuiet nothing. A NaN also suppresses the Denormal flag
// of the other operand.
TEST(Extended, Comparisons) {
  struct Comparison {
    Extended a;
    Extended b;
    Ordering ordering;
    std::uint16_t quiet_flags;
    std::uint16_t ordered_flags;
  };
  const Comparison comparisons[] = {
      {kOne, kTwo, Ordering::Less, 0, 0},
      {kZero, kMinusZero, Ordering::Equal, 0, 0},
      {kPseudoDenormal, kSmallestNormal, Ordering::Equal, kDenormal, kDenormal},
      {X(0x8000, 1), kMinusZero, Ordering::Less, kDenormal, kDenormal},
      {kMinusInfinity, kLargest, Ordering::Less, 0, 0},
      {kQuiet1, kQuiet1, Ordering::Unordered, 0, kInvalid},
      {kSmallestDenormal, kQuiet1, Ordering::Unordered, 0, kInvalid},
      {kOne, kSignalling1, Ordering::Unordered, kInvalid, kInvalid},
      {kUnnormal, kOne, Ordering::Unordered, kInvalid, kInvalid},
  };
  for (const Comparison& c : comparisons) {
    ExtendedStatus quiet;
    ExtendedStatus ordered;
    EXPECT_EQ(CompareQuiet(c.a, c.b, quiet), c.ordering);
    EXPECT_EQ(CompareOrdered(c.a, c.b, ordered), c.ordering);
    EXPECT_EQ(quiet.flags(), c.quiet_flags);
    EXPECT_EQ(ordered.flags(), c.ordered_flags);
  }
}

// Each value goes through RoundToWhole and ToInt32, whose flags are listed apart because they
// differ for denormals, infinities and values outside the 32-bit range.
TEST(Extended, WholeNumbers) {
  struct Whole {
    Extended x;
    WholeRounding rounding;
    Extended real;
    std::int32_t integer;
    std::uint16_t real_flags;
    std::uint16_t integer_flags;
  };
  constexpr auto kNearest = WholeRounding::Nearest;
  constexpr auto kTowardZero = WholeRounding::TowardZero;
  // What ToInt32 returns together with Invalid. The value alone is ambiguous, since it is also a
  // valid integer, so the flag has to be read with it.
  constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
  constexpr Extended kTwoAndAHalf = X(0x4000, 0xA000000000000000);
  constexpr Extended kMinusSevenTenths = X(0xBFFE, 0xB333333333333333);
  constexpr Extended kJustBelow2To31 = X(0x401D, 0xFFFFFFFF00000000);  // 2^31 - 0.5
  // 2.5 is a tie and goes to the even 2. Rounding -0.5 gives minus zero as a real, a sign the
  // integer 0 cannot keep. 2^31 - 0.5 is a tie as well: to nearest it leaves the range, toward
  // zero it is 2147483647.
  const Whole cases[] = {
      {kTwoAndAHalf, kNearest, kTwo, 2, kInexact, kInexact},
      {Negate(kHalf), kNearest, kMinusZero, 0, kInexact, kInexact},
      {kMinusSevenTenths, kNearest, Negate(kOne), -1, kInexact, kInexact},
      {kMinusSevenTenths, kTowardZero, kMinusZero, 0, kInexact, kInexact},
      // A denormal raises Denormal as a real and not as an integer.
      {kSmallestDenormal, kNearest, kZero, 0, kDenormal | kInexact, kInexact},
      // Rounded to 2^31, outside the 32-bit range: Invalid and nothing else.
      {kJustBelow2To31, kNearest, X(0x401E, 0x8000000000000000), kIndefinite, kInexact, kInvalid},
      {kJustBelow2To31, kTowardZero, X(0x401D, 0xFFFFFFFE00000000), 2147483647, kInexact, kInexact},
      {kInfinity, kNearest, kInfinity, kIndefinite, 0, kInvalid},
      {kSignalling1, kTowardZero, X(0x7FFF, 0xC000000000000001), kIndefinite, kInvalid, kInvalid},
      {kUnnormal, kNearest, kDefaultNaN, kIndefinite, kInvalid, kInvalid},
  };
  for (const Whole& c : cases) {
    ExtendedStatus real_status;
    ExtendedStatus integer_status;
    EXPECT_EQ(RoundToWhole(c.x, c.rounding, real_status).bits(), c.real.bits());
    EXPECT_EQ(ToInt32(c.x, c.rounding, integer_status), c.integer);
    EXPECT_EQ(real_status.flags(), c.real_flags);
    EXPECT_EQ(integer_status.flags(), c.integer_flags);
  }
}

// The 64-bit significand holds every 64-bit integer, so no status is passed. The minimum is the
// edge case: its magnitude 2^63 has no positive counterpart in the integer type, yet here it is
// just the leading bit with exponent 0x403E.
TEST(Extended, ConversionsFromIntegersAreExact) {
  EXPECT_EQ(FromInt32(0).bits(), kZero.bits());
  EXPECT_EQ(FromInt32(1).bits(), kOne.bits());
  EXPECT_EQ(FromInt32(-2).bits(), Negate(kTwo).bits());
  EXPECT_EQ(FromInt32(std::numeric_limits<std::int32_t>::min()).bits(),
            X(0xC01E, 0x8000000000000000).bits());
  EXPECT_EQ(FromInt64(std::numeric_limits<std::int64_t>::max()).bits(),
            X(0x403D, 0xFFFFFFFFFFFFFFFE).bits());
  EXPECT_EQ(FromInt64(std::numeric_limits<std::int64_t>::min()).bits(),
            X(0xC03E, 0x8000000000000000).bits());
}

// Negate and Abs touch only the sign bit: a signalling NaN stays signalling and a refused encoding
// passes through as it is, where arithmetic would change both.
TEST(Extended, SignChangesRaiseNothing) {
  EXPECT_EQ(Negate(kSignalling1).bits(), X(0xFFFF, 0x8000000000000001).bits());
  EXPECT_EQ(Abs(X(0x8005, 0)).bits(), X(0x0005, 0).bits());
  EXPECT_EQ(Negate(kZero).bits(), kMinusZero.bits());
}

}  // namespace
}  // namespace triliza
