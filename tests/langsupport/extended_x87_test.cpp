// The integer arithmetic of the extended real against the x87's own instructions, bit for bit
// and flag for flag, over millions of operands of every class per operation. x86 only.
// TRILIZA_EXTENDED_OPERANDS sets the count per operation (ten million by default).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "fuzz/support/x87_extended.h"
#include "langsupport/extended.h"
#include "tests/support/extended_operands.h"

#if TRILIZA_HAS_X87

namespace triliza {
namespace {

using testing::ExtendedOperands;
using testing::PairShape;
namespace x87 = x87_reference;

std::uint64_t OperandCount() {
  const char* text = std::getenv("TRILIZA_EXTENDED_OPERANDS");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 10'000'000;
}

std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%04X%016" PRIX64, x.sign_exponent(), x.significand());
  return text;
}

std::string Hex(ExtendedStatus status) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", status.flags());
  return text;
}

std::string Text(Extended x) {
  return Hex(x);
}
std::string Text(std::int32_t x) {
  return std::to_string(x);
}
std::string Text(Ordering ordering) {
  constexpr const char* kNames[] = {"less", "equal", "greater", "unordered"};
  return kNames[static_cast<int>(ordering)];
}

bool Same(Extended a, Extended b) {
  return a.bits() == b.bits();
}
bool Same(std::int32_t a, std::int32_t b) {
  return a == b;
}
bool Same(Ordering a, Ordering b) {
  return a == b;
}

// Stops a run after this many differences: one is enough to go on, a few show a pattern.
constexpr int kReportedDifferences = 8;

// `count` operands from `next` through both implementations. `describe` names the operands.
template <typename Next, typename Ours, typename Reference>
void ExpectSameAsX87(Next next, Ours ours, Reference reference) {
  const std::uint64_t count = OperandCount();
  int differences = 0;
  for (std::uint64_t i = 0; i < count && differences < kReportedDifferences; ++i) {
    const auto operands = next();
    ExtendedStatus status;
    const auto result = std::apply([&](auto... x) { return ours(x..., status); }, operands);
    const auto expected = std::apply(reference, operands);
    if (Same(result, expected.value) && status == expected.status) continue;
    ++differences;
    std::string described;
    std::apply([&](auto... x) { ((described += Text(x) + " "), ...); }, operands);
    ADD_FAILURE() << "operands " << described << "gave " << Text(result) << " flags " << Hex(status)
                  << ", the x87 " << Text(expected.value) << " flags " << Hex(expected.status);
  }
}

// Pairs of the shape, in either order.
auto PairsOf(PairShape shape, std::uint64_t seed) {
  return [shape, operands = ExtendedOperands(seed)]() mutable {
    auto pair = operands.Pair(shape);
    if (operands.Below(2) == 0) std::swap(pair.first, pair.second);
    return std::tuple(pair.first, pair.second);
  };
}

TEST(ExtendedAgainstX87, Add) {
  ExpectSameAsX87(PairsOf(PairShape::Sum, 1), Add, x87::Add);
}

TEST(ExtendedAgainstX87, Subtract) {
  ExpectSameAsX87(PairsOf(PairShape::Sum, 2), Subtract, x87::Subtract);
}

TEST(ExtendedAgainstX87, Multiply) {
  ExpectSameAsX87(PairsOf(PairShape::Product, 3), Multiply, x87::Multiply);
}

TEST(ExtendedAgainstX87, Divide) {
  ExpectSameAsX87(PairsOf(PairShape::Quotient, 4), Divide, x87::Divide);
}

// Near pairs and equal ones, both comparisons.
TEST(ExtendedAgainstX87, Compare) {
  auto next = [operands = ExtendedOperands(5)]() mutable {
    auto pair = operands.Pair(PairShape::Sum);
    if (operands.Below(8) == 0) pair.second = pair.first;
    return std::tuple(pair.first, pair.second);
  };
  ExpectSameAsX87(next, CompareQuiet, x87::CompareQuiet);
  ExpectSameAsX87(next, CompareOrdered, x87::CompareOrdered);
}

// Numbers with few or many fraction bits, around the 32-bit range and the point where no
// fraction bits remain, beside operands of every class; both roundings.
auto WholeCandidates(std::uint64_t seed) {
  return [operands = ExtendedOperands(seed)]() mutable {
    const std::uint64_t pick = operands.Below(4);
    const Extended x =
        pick == 0 ? operands.Any()
        : pick == 1
            ? operands.NormalBetween(extended::kExponentBias - 3, extended::kExponentBias + 66)
            : operands.NormalBetween(extended::kExponentBias - 2, extended::kExponentBias + 33);
    return std::tuple(x);
  };
}

TEST(ExtendedAgainstX87, RoundToWhole) {
  for (const WholeRounding rounding : {WholeRounding::Nearest, WholeRounding::TowardZero}) {
    ExpectSameAsX87(
        WholeCandidates(6),
        [rounding](Extended x, ExtendedStatus& status) {
          return RoundToWhole(x, rounding, status);
        },
        [rounding](Extended x) { return x87::RoundToWhole(x, rounding); });
  }
}

TEST(ExtendedAgainstX87, ToInt32) {
  for (const WholeRounding rounding : {WholeRounding::Nearest, WholeRounding::TowardZero}) {
    ExpectSameAsX87(
        WholeCandidates(7),
        [rounding](Extended x, ExtendedStatus& status) { return ToInt32(x, rounding, status); },
        [rounding](Extended x) { return x87::ToInt32(x, rounding); });
  }
}

// Powers of two that keep a number in range, take it out of either end, or far beyond.
TEST(ExtendedAgainstX87, Scale) {
  auto next = [operands = ExtendedOperands(8)]() mutable {
    const Extended x = operands.Any();
    const auto reach = static_cast<std::int32_t>(operands.Below(3) == 0 ? 1 << 18 : 1 << 15);
    const auto k =
        static_cast<std::int32_t>(operands.Below(2 * static_cast<std::uint64_t>(reach))) - reach;
    return std::tuple(x, k);
  };
  ExpectSameAsX87(next, Scale, x87::Scale);
}

TEST(ExtendedAgainstX87, FromInt64) {
  ExtendedOperands operands(9);
  for (std::uint64_t i = 0; i < OperandCount() / 16; ++i) {
    const auto value = static_cast<std::int64_t>(operands.Bits() >> operands.Below(64));
    ASSERT_EQ(FromInt64(value).bits(), x87::FromInt64(value).bits()) << value;
    ASSERT_EQ(FromInt64(-value).bits(), x87::FromInt64(-value).bits()) << -value;
  }
  ASSERT_EQ(FromInt64(INT64_MIN).bits(), x87::FromInt64(INT64_MIN).bits());
}

}  // namespace
}  // namespace triliza

#endif
