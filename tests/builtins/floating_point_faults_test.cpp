// The numeric built-ins' faults: each ends the call through the failure report with its error
// class, located in the program's code, and the caller's floating-point environment is left as
// it was. On every machine.
#include <gtest/gtest.h>
#include <link.h>

#include <cfenv>
#include <cstdint>
#include <functional>
#include <string>

#include "builtins/builtins.h"
#include "demo/real_argument.h"
#include "frame/fatal_error.h"
#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using testing::Real;

// Whether the address lies in an executable segment of the test program itself.
bool InProgramCode(const void* address) {
  // Carries the address in and the answer out through the void pointer, as the callback is a plain
  // function and can capture nothing.
  struct Search {
    std::uintptr_t address;
    bool found;
  } search{reinterpret_cast<std::uintptr_t>(address), false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& wanted = *static_cast<Search*>(data);
        // The main program is the entry with an empty name; shared libraries carry their path.
        const bool main_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
        for (int i = 0; main_program && i < info->dlpi_phnum; ++i) {
          const auto& segment = info->dlpi_phdr[i];
          // Segment addresses are relative to where the program was loaded, which changes from run
          // to run for a position-independent one.
          const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          // The lower bound is tested first so that the unsigned subtraction cannot wrap. The end
          // is exclusive: a segment at 0x1000 of size 0x200 holds 0x11FF but not 0x1200.
          if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0 &&
              wanted.address >= start && wanted.address - start < segment.p_memsz) {
            wanted.found = true;
          }
        }
        // A nonzero return stops the walk over the loaded objects.
        return wanted.found ? 1 : 0;
      },
      &search);
  return search.found;
}

// A value whose integer bit is clear under a nonzero biased exponent.
constexpr Extended Unnormal(std::uint16_t sign_exponent) {
  // The exponent passed in must not be zero: with a zero one the same significand would be an
  // ordinary denormal.
  return Extended::FromFields(sign_exponent, 0x126BA4D57084CA75u);
}

// The operands are read from text inside the row's call, after the flags were cleared, so reading
// them must not leave a flag raised either.
Extended PowerOf(const char* x, const char* y) {
  return Power(Real(x), Real(y));
}

// The call is stored and not made while the table is built, so that its exception arises inside
// the loop's try block.
struct FaultCase {
  const char* call;
  std::function<Extended()> run;
  ErrorKind kind;
};

// The texts as the exception carries them, without the full stop that ends the message line in the
// demo's report.
const char* MessageOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EInvalidOp:
      return "Invalid floating point operation";
    case ErrorKind::EZeroDivide:
      return "Floating point division by zero";
    case ErrorKind::EOverflow:
      return "Floating point overflow";
    // A row with a kind not listed here would be compared with an empty message.
    default:
      return "";
  }
}

TEST(FloatingPointFaults, EachFailingCallEndsWithItsKindAtACodeAddressOfTheProgram) {
  // The integer exponents stand on both sides of the 32-bit range: 2147483648 and -2147483649 are
  // one step outside and invalid, while 2147483647 and -2147483648 are still accepted and overflow
  // with the bases 10 and 0.1. Past the range a whole exponent is invalid, yet the fractional
  // 2147483647.5 overflows. A zero base with a fractional exponent divides by zero whichever sign
  // the exponent has.
  const FaultCase cases[] = {
      {"NaturalLog(0)", [] { return NaturalLog(Real("0")); }, ErrorKind::EZeroDivide},
      {"NaturalLog(-0)", [] { return NaturalLog(Real("-0")); }, ErrorKind::EZeroDivide},
      {"NaturalLog(-1)", [] { return NaturalLog(Real("-1")); }, ErrorKind::EInvalidOp},
      {"NaturalLog(-inf)", [] { return NaturalLog(Real("-inf")); }, ErrorKind::EInvalidOp},
      {"Power(2, 3000000000)", [] { return PowerOf("2", "3000000000"); }, ErrorKind::EInvalidOp},
      {"Power(2, 2147483648)", [] { return PowerOf("2", "2147483648"); }, ErrorKind::EInvalidOp},
      {"Power(2, -2147483649)", [] { return PowerOf("2", "-2147483649"); }, ErrorKind::EInvalidOp},
      {"Power(1, inf)", [] { return PowerOf("1", "inf"); }, ErrorKind::EInvalidOp},
      {"Power(2, nan)", [] { return PowerOf("2", "nan"); }, ErrorKind::EInvalidOp},
      {"Power(0, -1)", [] { return PowerOf("0", "-1"); }, ErrorKind::EZeroDivide},
      {"Power(-0, -3)", [] { return PowerOf("-0", "-3"); }, ErrorKind::EZeroDivide},
      {"Power(0, 0.5)", [] { return PowerOf("0", "0.5"); }, ErrorKind::EZeroDivide},
      {"Power(0, -0.5)", [] { return PowerOf("0", "-0.5"); }, ErrorKind::EZeroDivide},
      {"Power(-8, 0.5)", [] { return PowerOf("-8", "0.5"); }, ErrorKind::EInvalidOp},
      {"Power(10, 5000)", [] { return PowerOf("10", "5000"); }, ErrorKind::EOverflow},
      {"Power(2^9000, 2)", [] { return PowerOf("0x1p9000", "2"); }, ErrorKind::EOverflow},
      {"Power(a signalling NaN, 2)",
       [] { return Power(Extended::FromFields(0x7FFF, (std::uint64_t{1} << 63) | 1), Real("2")); },
       ErrorKind::EInvalidOp},
      {"Power(an unnormal, 2)", [] { return Power(Unnormal(0x3FFF), Real("2")); },
       ErrorKind::EInvalidOp},
      {"Power(10, 2147483647)", [] { return PowerOf("10", "2147483647"); }, ErrorKind::EOverflow},
      {"Power(0.1, -2147483648)", [] { return PowerOf("0.1", "-2147483648"); },
       ErrorKind::EOverflow},
      {"Power(2^-16000, -2)", [] { return PowerOf("0x1p-16000", "-2"); }, ErrorKind::EOverflow},
      {"Power(10, 5000.5)", [] { return PowerOf("10", "5000.5"); }, ErrorKind::EOverflow},
      {"Power(2, 2147483647.5)", [] { return PowerOf("2", "2147483647.5"); }, ErrorKind::EOverflow},
      {"Tangent(inf)", [] { return Tangent(Real("inf")); }, ErrorKind::EInvalidOp},
      // Encodings the x87 refuses, a tiny and a huge unnormal: the reduction never reads them.
      {"Tangent(a tiny unnormal)", [] { return Tangent(Unnormal(0x1C5C)); }, ErrorKind::EInvalidOp},
      {"Tangent(a huge unnormal)", [] { return Tangent(Unnormal(0x4A86)); }, ErrorKind::EInvalidOp},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.call);
    // Starting from no flags, one found after the call can only have been raised during this row.
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
      const Extended result = fault.run();
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "returned " << demo::BitsText(result);
    } catch (const FatalError& error) {
      // The std::string makes this a comparison of the text and not of pointers, and a mismatch
      // prints readable names.
      EXPECT_EQ(ErrorKindName(error.kind), std::string(ErrorKindName(fault.kind)));
      EXPECT_EQ(error.message, MessageOf(fault.kind));
      EXPECT_TRUE(InProgramCode(error.location)) << error.location;
    }
    // The fault stays inside the built-in: the caller's flags are as they were.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  }
}

TEST(FloatingPointFaults, CallsLeaveTheCallersEnvironmentAlone) {
  ExtendedStatus status;
  // The expected bits of 1.1 to the power 1000, multiplied up from 1 in a thousand steps. This is
  // done before the rounding mode changes below, so the reference is formed in the default
  // environment.
  Extended nearest = FromInt64(1);
  for (int step = 0; step < 1000; ++step)
    nearest = Multiply(nearest, Real("1.1"), status);

  std::feclearexcept(FE_ALL_EXCEPT);
  // One raised flag and a rounding mode other than the default make a lost environment visible: a
  // call that cleared the flags or reset the mode would be caught.
  std::feraiseexcept(FE_DIVBYZERO);
  std::fesetround(FE_UPWARD);
  // Underflowing and inexact inside, and computed under rounding to nearest.
  const Extended tiny = PowerOf("2", "-20000");
  const Extended product = PowerOf("1.1", "1000");
  // Mode and flags are read before anything else runs, then put back to the default, so that the
  // expectations and later tests do not run under upward rounding.
  const int round = std::fegetround();
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);

  // 2^-20000 lies far below the smallest denormal, 2^-16445, so rounding to nearest gives zero.
  // Rounding upward, the caller's mode, would have given that denormal instead.
  EXPECT_EQ(demo::BitsText(tiny), demo::BitsText(Extended()));
  EXPECT_EQ(demo::BitsText(product), demo::BitsText(nearest));
  EXPECT_EQ(round, FE_UPWARD);
  // Equality covers both directions: the caller's flag is still raised, and the underflow and
  // inexact flags of the two calls have not leaked out.
  EXPECT_EQ(flags, FE_DIVBYZERO);
}

}  // namespace
}  // namespace triliza
