#include "builtins/tangent_kernel.h"

#include <cstdint>

#include "langsupport/extended_steps.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

namespace {

using wide::U128;

// Fixed-point numbers below 2 are held in units of 2^-127; `Floating` ones as a significand with
// its top bit set, worth significand × 2^(exponent - 127).
constexpr U128 kFixedOne = {std::uint64_t{1} << 63, 0};

struct Floating {
  U128 significand;
  int exponent = 0;
};

// tan(j/128) in units of 2^-127 for j = 1 .. 101, rounded to nearest: the remainder is split
// into j/128 and a part b of at most 1/256.
constexpr U128 kTangentAt[101] = {
    {0x0100015557777AEB, 0xB45431E4465196FA}, {0x02000AAAEEF0A915, 0xC36BEC0AE8E0DD04},
    {0x030024020683E9E9, 0x113952DE2B3C5CF2}, {0x0400555DDEBB0215, 0xF48B25FA026180A2},
    {0x0500A6C4B9740D8E, 0xB0371ED907D176AD}, {0x06012040DB911489, 0xEC2F08632FE6CCA3},
    {0x0701C9E18FB90B24, 0xB1A84D1D50F595E7}, {0x0802ABBC2A6F8041, 0x949DF31C82BD8634},
    {0x0903CDED0FC8DD2B, 0x590F78830090FE57}, {0x0A053898BB01D4BC, 0x6839E47BFCB8A7C6},
    {0x0B06F3ECC8417EDE, 0x9FE28D4739DEF00C}, {0x0C09082100CE9CBC, 0xA7BCA82C7A6C7C2D},
    {0x0D0B7D786A01A3AB, 0x4D19C5BCFC356036}, {0x0E0E5C42573E7173, 0x706182A479CC9E15},
    {0x0F11ACDB7F41F522, 0x645E395BEF9D85CC}, {0x101577AF1511A4E0, 0x459F5B872D4FF350},
    {0x1119C537E4DC4C9E, 0x4B931A3422A36098}, {0x121E9E01751D9BF3, 0x868B23D1925BF393},
    {0x13240AA92C57DC8B, 0xE5429DF9B2EEDB76}, {0x142A13DF7BB96799, 0xF9ADC85F94FE42C7},
    {0x1530C2690F05C95E, 0xCC8EEF7446F00781}, {0x16381F20021D07CD, 0x93E238C304F3B2F2},
    {0x174032F51C7E3671, 0x01C44737B67D8923}, {0x184906F113256809, 0x077E697C04E1462C},
    {0x1952A435D1282806, 0x97CDF8B89521FDE1}, {0x1A5D13FFC776F56E, 0x2460A8E8E35A0210},
    {0x1B685FA7442DC045, 0x78BE82BEAF5352AA}, {0x1C7490A1D1E12D3A, 0x5F81C91A6D280F83},
    {0x1D81B0839F5A638C, 0x52333BE0EF9ABF10}, {0x1E8FC900F0376A91, 0xA3959C8E01419033},
    {0x1F9EE3EF96EAA1C7, 0x1F2F8A843C8FFBB4}, {0x20AF0B487898ABCC, 0x72803112CB8517A2},
    {0x21C049291B593DD5, 0xD96CBF7CD4D97094}, {0x22D2A7D53F64AE10, 0x6B03F377D8F0785D},
    {0x23E631B883BDD8A0, 0xB7643A6DE73369A8}, {0x24FAF16816EE08F9, 0xC8EF06F99AEAE833},
    {0x2610F1A4746F0959, 0x2D20FA053354BE23}, {0x27283D5B2F6651A3, 0x2484660E31EB3A40},
    {0x2840DFA8CB5B8F72, 0x598BFBF8D0FBE84A}, {0x295AE3DAA39C7123, 0x9DEA6E8005A757C3},
    {0x2A765570E207C39C, 0x35A3A7E7E46D2372}, {0x2B9340208602959D, 0x71445198F6F5DFFF},
    {0x2CB1AFD57C633B4A, 0x5833AE5E84F57987}, {0x2DD1B0B4C927C13F, 0x8B8AD43A6E422F10},
    {0x2EF34F1EC3D7A904, 0xA634B743307B6F4C}, {0x301697B1677BB215, 0xA80279094350CCF4},
    {0x313B974AB722055D, 0x8C3CB6EDDEB4731A}, {0x32625B0B37F15F88, 0x5888520AF9FF0D6C},
    {0x338AF05881DADCAC, 0xEF14214BBFDF8AA6}, {0x34B564DFE807D9EA, 0xDD0A3826E0593DD0},
    {0x35E1C6993A300D17, 0xA1118AACB15C65C2}, {0x371023C9A01385DA, 0x0FCDB9B02B292FBB},
    {0x38408B069064D60D, 0xDF0F5E8DEECD56A3}, {0x39730B38E481319B, 0x701D5FEA1023B5EF},
    {0x3AA7B3A00A6701F9, 0xA931DBC8693C70F7}, {0x3BDE93D5566F428F, 0x2463D132A13D9E4E},
    {0x3D17BBCF766315D5, 0x5C9B1C97D91F096A}, {0x3E533BE6079D75CD, 0xB496B5105EAB4F92},
    {0x3F9124D55200C513, 0x59A0383CBCD0C123}, {0x40D187C229A1728E, 0x2DD5BB65D15BB1B8},
    {0x4214763DF921F47D, 0x4F0FECACA8AEE39A}, {0x435A024AF6D9366E, 0xEA477ACD5F65B81C},
    {0x44A23E6086FB5163, 0xD4764A3029198335}, {0x45ED3D6FCD1D290C, 0x5E59201E20911332},
    {0x473B12E86F8E7AD8, 0x3E7765E13F6775F9}, {0x488BD2BD8F2B34AF, 0xFF228E155EAF220F},
    {0x49DF916AF66CB630, 0x91D07ECAA290E854}, {0x4B3663FA82AE206F, 0xC0130CE5572A81F3},
    {0x4C906009CAC441F7, 0x06216C491BFC2F2E}, {0x4DED9BD0063A3773, 0xB36630D79F8ED199},
    {0x4F4E2E2438B7C315, 0x5D45F5F599E2706A}, {0x50B22E83A54DE773, 0xF41645C354B217DB},
    {0x5219B5188DA1C796, 0xF0D058136E47874E}, {0x5384DAC1412D7B18, 0x2B1EE622267694AA},
    {0x54F3B9178112C100, 0x37473AE19B146F9C}, {0x56666A783D44A30A, 0x057D9AF1D15E5B23},
    {0x57DD0A0BB01B92E5, 0xCF6ECCA66BB41608}, {0x5957B3CDDDBBC257, 0xF9A83401149BD165},
    {0x5AD684977D0FE625, 0x51010D407D730C14}, {0x5C599A27507BBE0B, 0xB00319A12D4BCB34},
    {0x5DE1132BF4D23100, 0x4393BF9E110FBBC4}, {0x5F6D0F4E2D8B2948, 0x9D3C731DA13F1634},
    {0x60FDAF3BB5AE4B11, 0x4DC7A66E6EC7EBBF}, {0x629314B29D69DD4D, 0x66E6BEA4D6119C65},
    {0x642D628D3CD9951B, 0x5A65F33165564D65}, {0x65CCBCCEC5184870, 0xB5141FF50DE7793F},
    {0x677148B0795AD3E1, 0x1B3621E4194EB36E}, {0x691B2CAF9A82C76B, 0x2CD89A710692A452},
    {0x6ACA909C1055E051, 0xFDB7005280E599C0}, {0x6C7F9DA7DC553899, 0x552AFECCA3E7F795},
    {0x6E3A7E77630DCECC, 0x242C0520533F0E7D}, {0x6FFB5F3299AD258D, 0x237CD4D92450EF65},
    {0x71C26D9726A9ED93, 0xEC21DBE58238EFD0}, {0x738FD90B856BD667, 0x30530D7394E1711C},
    {0x7563D2B33E10D470, 0xB53F39D9255C945F}, {0x773E8D8443BBAF83, 0x0C266BB600B78DC6},
    {0x79203E5D8D420B0B, 0xFAB959AAEEB0C4C3}, {0x7B091C1EFD9A1D8C, 0xB6D1FADD1DA0FC41},
    {0x7CF95FC2B3151159, 0xD2C7BCFEC06C7196}, {0x7EF14477D645FD4E, 0x6EF3DDE2F0688892},
    {0x80F107BF03725A03, 0x4FB7EB4048941CF6},
};

// The series of (tan b / b - 1 - b²/3) / b⁴ in b², 2/15 + 17/315 b² + ..., its coefficients in
// units of 2^-64; for |b| <= 1/256 the terms left out stay below 2^-120 of b.
constexpr std::uint64_t kSeries[5] = {0x2222222222222222, 0x0DD0DD0DD0DD0DD1, 0x05993D220B043E7D,
                                      0x0244DC6ABCD84792, 0x00EB69E870ABEEFE};
// 2^128 / 3, rounded down.
constexpr U128 kThird = {0x5555555555555555, 0x5555555555555555};

U128 HighHalf(U128 a, U128 b) {
  const wide::U256 product = wide::MultiplyWide(a, b);
  return {product[3], product[2]};
}

// a × b of fixed-point numbers, for a product below 2.
U128 FixedProduct(U128 a, U128 b) {
  const wide::U256 product = wide::MultiplyWide(a, b);
  return {(product[3] << 1) | (product[2] >> 63), (product[2] << 1) | (product[1] >> 63)};
}

// tan b / b - 1 from b², for |b| <= 1/256, fixed-point. The b²/3 that leads it is formed to 128
// bits; the rest, below 2^-34, to 64 bits of its own.
U128 SeriesBeyondOne(U128 square) {
  const std::uint64_t scaled = wide::ShiftRight(square, 48).low;  // b² × 2^79, below 2^63
  std::uint64_t series = kSeries[4];
  for (int i = 3; i >= 0; --i)
    series = kSeries[i] + (wide::MultiplyWide(series, scaled).high >> 15);
  const std::uint64_t fourth = wide::MultiplyWide(scaled, scaled).high;  // b⁴ × 2^94
  return wide::Add(HighHalf(square, kThird),
                   wide::ShiftRight(wide::MultiplyWide(fourth, series), 31));
}

Floating Normalized(U128 fixed) {
  const int shift = wide::CountLeadingZeros(fixed);
  return {wide::ShiftLeft(fixed, shift), -shift};
}

// n / d to about 125 bits. Never exact here: the last bit is left for rounding to take as
// standing for more below it.
Floating Quotient(const Floating& n, const Floating& d) {
  // Halved, the dividend lies below the divisor's top word, and each step's digit fits 64 bits.
  const U128 half = wide::ShiftRight(n.significand, 1);
  const U128 divisor = d.significand;
  std::uint64_t rest = 0;
  std::uint64_t first = wide::DivideWide(half.high, half.low, divisor.high, rest);
  // half × 2^64 - first × divisor, which the divisor's low word may make negative: then first
  // was up to two too large.
  const U128 owed = wide::MultiplyWide(first, divisor.low);
  const U128 held = {rest, 0};
  U128 remainder;
  if (!wide::Less(held, owed)) {
    remainder = wide::Subtract(held, owed);
  } else {
    U128 deficit = wide::Subtract(owed, held);
    --first;
    while (wide::Less(divisor, deficit)) {
      deficit = wide::Subtract(deficit, divisor);
      --first;
    }
    remainder = wide::Subtract(divisor, deficit);
  }
  // The second digit from the divisor's top word alone: a few units too large at most.
  std::uint64_t second = ~std::uint64_t{0};
  if (remainder.high < divisor.high) {
    std::uint64_t unused = 0;
    second = wide::DivideWide(remainder.high, remainder.low, divisor.high, unused);
  }
  // {first, second} is n / d × 2^127, in [2^126, 2^128).
  Floating quotient{{first, second | 1}, n.exponent - d.exponent};
  if ((first >> 63) == 0) {
    quotient.significand = wide::ShiftLeft(quotient.significand, 1);
    quotient.significand.low |= 1;
    --quotient.exponent;
  }
  return quotient;
}

}  // namespace

Extended TangentOfReduced(const ReducedAngle& angle, bool negative, ExtendedStatus& status) {
  const bool odd = (angle.quarter_turns & 1u) != 0;
  // tan(-r) = -tan r and -1/tan(-r) = 1/tan r.
  const bool result_negative = negative != (angle.negative != odd);
  const U128 significand = angle.significand;
  const int exponent = angle.exponent;  // at most -1
  const auto round = [&](const Floating& value) {
    return extended::RoundToExtended(result_negative, value.exponent + extended::kExponentBias,
                                     value.significand, status);
  };

  // The nearest 128th of the remainder: none below 1/256.
  const U128 fixed = wide::ShiftRight(significand, exponent < -8 ? 127 : -exponent);
  const unsigned j = static_cast<unsigned>((fixed.high + (std::uint64_t{1} << 55)) >> 56);
  if (j == 0) {
    // tan r = r (1 + c), relative to r, so that a tiny remainder keeps every bit.
    const int square_shift = -2 * exponent - 1;
    const U128 square = square_shift >= 128
                            ? U128{}
                            : wide::ShiftRight(HighHalf(significand, significand), square_shift);
    Floating tangent{wide::Add(significand, FixedProduct(significand, SeriesBeyondOne(square))),
                     exponent};
    if (wide::Less(tangent.significand, significand)) {  // carried out of the top bit
      tangent.significand = wide::ShiftRight(tangent.significand, 1);
      tangent.significand.high |= std::uint64_t{1} << 63;
      ++tangent.exponent;
    }
    tangent.significand.low |= 1;
    return odd ? round(Quotient({kFixedOne, 0}, tangent)) : round(tangent);
  }

  // tan(a + b) = (tan a + tan b) / (1 - tan a tan b), with a = j/128.
  const U128 nearest = {static_cast<std::uint64_t>(j) << 56, 0};
  const bool b_negative = wide::Less(fixed, nearest);
  const U128 b = b_negative ? wide::Subtract(nearest, fixed) : wide::Subtract(fixed, nearest);
  const U128 tan_b = wide::Add(b, FixedProduct(b, SeriesBeyondOne(FixedProduct(b, b))));
  const U128 tan_a = kTangentAt[j - 1];
  const U128 product = FixedProduct(tan_a, tan_b);
  const Floating numerator =
      Normalized(b_negative ? wide::Subtract(tan_a, tan_b) : wide::Add(tan_a, tan_b));
  const Floating denominator =
      Normalized(b_negative ? wide::Add(kFixedOne, product) : wide::Subtract(kFixedOne, product));
  return odd ? round(Quotient(denominator, numerator)) : round(Quotient(numerator, denominator));
}

}  // namespace triliza
