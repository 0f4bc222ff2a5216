// The arguments of builtins_demo --bits: the exact form, decimal text, and the calls they make.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "demo/bits_call.h"
#include "demo/real_argument.h"
#include "langsupport/extended.h"

namespace triliza::demo {
namespace {

constexpr Extended X(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended::FromFields(sign_exponent, significand);
}

constexpr Extended kOne = X(0x3FFF, 0x8000000000000000);

std::string Shown(const std::optional<Extended>& value) {
  return value ? BitsText(*value) : "refused";
}

struct ArgumentRow {
  std::string_view text;
  std::optional<Extended> value;
};

TEST(BitsArgument, ExactFormAndDecimalText) {
  const ArgumentRow rows[] = {
      // The exact form: any ten bytes, refused encodings included, digits of either case.
      {"0x3FFF8000000000000000", kOne},
      {"0x3fff8000000000000000", kOne},
      {"0X3FfF8000000000000000", kOne},
      {"0x00000000000000000001", X(0x0000, 1)},
      {"0xFFFFC000000000000000", kDefaultNaN},
      {"0x7FFF0000000000000000", X(0x7FFF, 0)},
      {"0x000AABCDEF0123456789", X(0x000A, 0xABCDEF0123456789)},
      // Exactly 20 digits, nothing around them.
      {"0x3FFF800000000000000", std::nullopt},
      {"0x3FFF80000000000000000", std::nullopt},
      {"0x", std::nullopt},
      {"0x3FFF800000000000000G", std::nullopt},
      {"0x3FFF 800000000000000", std::nullopt},
      {"0x3FFF80000000000000-0", std::nullopt},
      {"0x3FFF8000000000000000 ", std::nullopt},
      {" 0x3FFF8000000000000000", std::nullopt},
      {"-0x3FFF8000000000000000", std::nullopt},
      {"+0x3FFF8000000000000000", std::nullopt},
      // Hexadecimal text of strtold's kind would read as another value: refused.
      {"0x1p0", std::nullopt},
      {"-0x1.8p1", std::nullopt},
      // Without 0x the digits are decimal text, which they are not.
      {"3FFF8000000000000000", std::nullopt},
      {"x3FFF8000000000000000", std::nullopt},
      // Decimal text, correctly rounded.
      {"1", kOne},
      {"-2.5", X(0xC000, 0xA000000000000000)},
      {"0.1", X(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
      {"1e4000", X(0x73E6, 0xD1BA8323FE558C61)},
      {"-0", X(0x8000, 0)},
      {" 1", kOne},
      {"inf", X(0x7FFF, 0x8000000000000000)},
      {"nan", X(0x7FFF, 0xC000000000000000)},
      // The whole text, within range.
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5x", std::nullopt},
      {"1,5", std::nullopt},
      {"1e", std::nullopt},
      {"1e5000", std::nullopt},
      {"1e-4940", std::nullopt},
  };
  for (const ArgumentRow& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(Shown(ReadBitsArgument(row.text)), Shown(row.value));
  }
}

// Without --bits the demo reads every form that it read with strtold, hexadecimal text included:
// 20 hexadecimal digits there are a number, not the ten bytes.
TEST(BitsArgument, WithoutBitsHexadecimalTextIsANumber) {
  EXPECT_EQ(Shown(ReadRealText("0x1.8p1")), "0x4000C000000000000000");
  EXPECT_EQ(Shown(ReadRealText("0x3FFF8000000000000000")), "0x404CFFFE000000000000");
}

TEST(BitsArgument, TheExactFormIsUpperCaseAndReadsBack) {
  for (const Extended value : {kOne, kDefaultNaN, X(0x000A, 0xABCDEF0123456789), X(0, 0)}) {
    const std::string text = BitsText(value);
    EXPECT_EQ(text.size(), 22u);
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
    EXPECT_EQ(Shown(ReadBitsArgument(text)), text);
  }
  EXPECT_EQ(BitsText(X(0x000A, 0xABCDEF0123456789)), "0x000AABCDEF0123456789");
}

struct CallRow {
  std::string_view line;
  std::optional<BitsFunction> function;  // nothing: refused
  Extended x;
  Extended y;
};

TEST(BitsCall, FunctionsAndTheirArguments) {
  const Extended two = X(0x4000, 0x8000000000000000);
  const Extended ten = X(0x4002, 0xA000000000000000);
  const CallRow rows[] = {
      {"power 2 10", BitsFunction::Power, two, ten},
      {"power 0x40008000000000000000 0x4002A000000000000000", BitsFunction::Power, two, ten},
      {"tangent 1", BitsFunction::Tangent, kOne, {}},
      {"naturallog 0x3FFF8000000000000000", BitsFunction::NaturalLog, kOne, {}},
      {"  power\t2   10\t", BitsFunction::Power, two, ten},
      {"tangent 1\r", BitsFunction::Tangent, kOne, {}},
      {"power 2", std::nullopt, {}, {}},
      {"power 2 10 3", std::nullopt, {}, {}},
      {"tangent", std::nullopt, {}, {}},
      {"tangent 1 2", std::nullopt, {}, {}},
      {"naturallog 1 2", std::nullopt, {}, {}},
      {"power 2 0x1p3", std::nullopt, {}, {}},
      {"power 0x1p3 2", std::nullopt, {}, {}},
      {"Power 2 10", std::nullopt, {}, {}},
      {"sine 1", std::nullopt, {}, {}},
      {"fileexists 1", std::nullopt, {}, {}},
      {"", std::nullopt, {}, {}},
  };
  for (const CallRow& row : rows) {
    SCOPED_TRACE(std::string(row.line));
    const auto call = ParseBitsCall(LineWords(row.line));
    ASSERT_EQ(call.has_value(), row.function.has_value());
    if (!call) continue;
    EXPECT_EQ(call->function, *row.function);
    EXPECT_EQ(BitsText(call->x), BitsText(row.x));
    EXPECT_EQ(BitsText(call->y), BitsText(row.y));
  }
}

}  // namespace
}  // namespace triliza::demo
