// Extended reals against MPFR at 320 bits, read from their fields (no machine floating-point
// type in between, so the same on every machine): how far a result lies from the exact value in
// units of the last place, and a tally of those distances over a run of calls.
#pragma once

#include <cstdint>
#define MPFR_USE_INTMAX_T
#include <mpfr.h>

#include <string>

#include "langsupport/extended.h"

namespace triliza::testing {

// A number of MPFR's, cleared at the end of its scope.
class Exact {
 public:
  explicit Exact(mpfr_prec_t precision = 320);
  explicit Exact(Extended value);  // a finite value, exactly
  ~Exact();
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// |actual - exact| in units of the spacing of extended reals at the exact value: 2^(E - 63) for
// an exact value in [2^E, 2^(E+1)), and the denormals' 2^-16445 below the normal range. At most
// 0.5 for the nearest extended real (for an exact value that is no midpoint).
double UlpsOff(Extended actual, mpfr_ptr exact);

// The largest distance seen and how many calls were not rounded to nearest.
struct UlpTally {
  double largest = 0;
  std::string largest_case;
  int calls = 0;
  int not_nearest = 0;

  void Add(double ulps, const std::string& call);
  std::string Summary() const;
};

std::string Hex(Extended x);  // 0x and the 20 hexadecimal digits of the fields

}  // namespace triliza::testing
