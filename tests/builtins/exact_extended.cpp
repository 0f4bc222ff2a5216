/*
 * Turns an extended real's fields into a 320-bit MPFR number and measures its distance from an
 * exact value in units of the last place. A caller feeds those distances to the tally, whose
 * summary names the worst call.
 */
#include "tests/builtins/exact_extended.h"

#include <algorithm>
#include <cstdio>

namespace triliza::testing {

namespace {

// The lowest normal exponent less the 63 places below the integer bit: 1 - 16383 - 63 = -16445.
constexpr long kDenormalSpacingExponent = -16445;

}  // namespace

Exact::Exact(mpfr_prec_t precision) {
  mpfr_init2(value_, precision);
}

Exact::Exact(Extended value) : Exact() {
  // Denormals are read with the smallest normal exponent, as the arithmetic reads them.
  const int exponent = std::max(value.biased_exponent(), 1) - extended::kExponentBias - 63;
  mpfr_set_uj_2exp(value_, value.significand(), exponent, MPFR_RNDN);
  if (value.negative()) mpfr_neg(value_, value_, MPFR_RNDN);
}

Exact::~Exact() {
  mpfr_clear(value_);
}

// The exact value is only read. Zero has no exponent to ask MPFR for, so it takes the denormals'
// spacing. For an exact 1 the spacing is 2^(1 - 1 - 63), and a result of 1 + 2^-63 gives 1.0.
double UlpsOff(Extended actual, mpfr_ptr exact) {
  Exact difference(actual);
  mpfr_sub(difference.get(), difference.get(), exact, MPFR_RNDN);
  // mpfr's exponent E + 1 for a value in [2^E, 2^(E+1)).
  const long spacing_exponent =
      mpfr_zero_p(exact) ? kDenormalSpacingExponent
                         : std::max<long>(mpfr_get_exp(exact) - 1 - 63, kDenormalSpacingExponent);
  mpfr_mul_2si(difference.get(), difference.get(), -spacing_exponent, MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

void UlpTally::Add(double ulps, const std::string& call) {
  ++calls;
  if (ulps > 0.5) ++not_nearest;
  // At a tie the first call stays the named one.
  if (ulps > largest) {
    largest = ulps;
    largest_case = call;
  }
}

std::string UlpTally::Summary() const {
  char text[200];
  std::snprintf(text, sizeof text, "%d calls, at most %.9f ulp (%s), %d not rounded to nearest",
                calls, largest, largest_case.c_str(), not_nearest);
  return text;
}

std::string Hex(Extended x) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%04X%016llX", static_cast<unsigned>(x.sign_exponent()),
                static_cast<unsigned long long>(x.significand()));
  return text;
}

}  // namespace triliza::testing
