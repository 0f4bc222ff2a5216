// The numeric built-ins against MPFR's correctly rounded results at 320 bits: each within one
// unit in the last place of the exact value, over the whole range of its argument. The tangent's
// are in tangent_accuracy_test.cpp.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "tests/builtins/long_double_calls.h"

namespace triliza {
namespace {

constexpr mpfr_prec_t kPrecision = 320;

// A number of MPFR's, cleared at the end of its scope.
class Exact {
 public:
  Exact() { mpfr_init2(value_, kPrecision); }
  explicit Exact(long double value) : Exact() { mpfr_set_ld(value_, value, MPFR_RNDN); }
  ~Exact() { mpfr_clear(value_); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// |actual - exact| in units of the last place of extended reals in the exact value's binade.
double UlpsOff(long double actual, mpfr_ptr exact) {
  Exact difference(actual);
  mpfr_sub(difference.get(), difference.get(), exact, MPFR_RNDN);
  const long double nearest = mpfr_get_ld(exact, MPFR_RNDN);
  int exponent = -16445 + 64;  // a result that rounds to zero is measured in denormal units
  if (nearest != 0) std::frexp(nearest, &exponent);  // nearest = m × 2^exponent, 0.5 <= m < 1
  const long exponent_of_last_place = std::max(exponent - 64, -16445);
  mpfr_mul_2si(difference.get(), difference.get(), -exponent_of_last_place, MPFR_RNDN);
  return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN));
}

// Random significands in every binade from 2^low to 2^high.
std::vector<long double> Spread(int low, int high, int per_binade, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<long double> values;
  for (int binade = low; binade < high; ++binade) {
    for (int i = 0; i < per_binade; ++i) {
      const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
      values.push_back(std::ldexp(static_cast<long double>(significand), binade - 63));
    }
  }
  return values;
}

TEST(NaturalLogAccuracy, EveryBinadeAndCloseToOne) {
  std::vector<long double> values = Spread(-16445, 16384, 2, 4);
  for (const long double near_one : Spread(-64, 0, 20, 5)) {
    values.push_back(1 + near_one);
    values.push_back(1 - near_one / 2);
  }
  for (const long double x : values) {
    Exact reference(x);
    mpfr_log(reference.get(), reference.get(), MPFR_RNDN);
    ASSERT_LE(UlpsOff(NaturalLog(x), reference.get()), 1.0) << std::hexfloat << x;
  }
}

TEST(PowerAccuracy, FractionalExponentsWithinOneUlpOfTwoToTheProductTheyForm) {
  // The product t = y × ln x × log2 e is rounded as it is formed; from there the power of two
  // must be within a unit of the exact 2^t, denormal results included.
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const long double x = std::ldexp(static_cast<long double>(unit(random)) + 0.5L,
                                     static_cast<int>(random() % 200) - 100);
    long double y = (static_cast<long double>(unit(random)) - 0.5L) * 300;
    if (y == std::trunc(y)) y += 0.5L;
    const long double t = y * NaturalLog(x) * std::numbers::log2e_v<long double>;
    if (t > 16383) continue;
    Exact reference(t);
    mpfr_exp2(reference.get(), reference.get(), MPFR_RNDN);
    ASSERT_LE(UlpsOff(Power(x, y), reference.get()), 1.0) << std::hexfloat << x << " ^ " << y;
  }
}

}  // namespace
}  // namespace triliza
