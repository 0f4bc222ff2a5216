#include <gtest/gtest.h>
#include <link.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/builtins/long_double_calls.h"
#include "frame/fatal_error.h"

namespace triliza {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Whether the address lies in an executable segment of the test program itself.
bool InProgramCode(const void* address) {
  struct Search {
    std::uintptr_t address;
    bool found;
  } search{reinterpret_cast<std::uintptr_t>(address), false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& wanted = *static_cast<Search*>(data);
        const bool main_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
        for (int i = 0; main_program && i < info->dlpi_phnum; ++i) {
          const auto& segment = info->dlpi_phdr[i];
          const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0 &&
              wanted.address >= start && wanted.address - start < segment.p_memsz) {
            wanted.found = true;
          }
        }
        return wanted.found ? 1 : 0;
      },
      &search);
  return search.found;
}

// A value whose integer bit is clear under a nonzero biased exponent.
long double Unnormal(std::uint16_t sign_exponent) {
  const std::uint64_t significand = 0x126BA4D57084CA75u;
  long double value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand, &sign_exponent,
              sizeof sign_exponent);
  return value;
}

struct FaultCase {
  const char* call;
  std::function<long double()> run;
  ErrorKind kind;
};

const char* MessageOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EInvalidOp:
      return "Invalid floating point operation";
    case ErrorKind::EZeroDivide:
      return "Floating point division by zero";
    case ErrorKind::EOverflow:
      return "Floating point overflow";
    default:
      return "";
  }
}

TEST(FloatingPointFaults, EachFailingCallEndsWithItsKindAtACodeAddressOfTheProgram) {
  const FaultCase cases[] = {
      {"NaturalLog(0)", [] { return NaturalLog(0); }, ErrorKind::EZeroDivide},
      {"NaturalLog(-0)", [] { return NaturalLog(-0.0L); }, ErrorKind::EZeroDivide},
      {"NaturalLog(-1)", [] { return NaturalLog(-1); }, ErrorKind::EInvalidOp},
      {"NaturalLog(-inf)", [] { return NaturalLog(-kInfinity); }, ErrorKind::EInvalidOp},
      {"Power(2, 3000000000)", [] { return Power(2, 3000000000.0L); }, ErrorKind::EInvalidOp},
      {"Power(2, 2147483648)", [] { return Power(2, 2147483648.0L); }, ErrorKind::EInvalidOp},
      {"Power(2, -2147483649)", [] { return Power(2, -2147483649.0L); }, ErrorKind::EInvalidOp},
      {"Power(1, inf)", [] { return Power(1, kInfinity); }, ErrorKind::EInvalidOp},
      {"Power(2, nan)", [] { return Power(2, kNaN); }, ErrorKind::EInvalidOp},
      {"Power(0, -1)", [] { return Power(0, -1); }, ErrorKind::EZeroDivide},
      {"Power(-0, -3)", [] { return Power(-0.0L, -3); }, ErrorKind::EZeroDivide},
      {"Power(0, 0.5)", [] { return Power(0, 0.5L); }, ErrorKind::EZeroDivide},
      {"Power(0, -0.5)", [] { return Power(0, -0.5L); }, ErrorKind::EZeroDivide},
      {"Power(-8, 0.5)", [] { return Power(-8, 0.5L); }, ErrorKind::EInvalidOp},
      {"Power(10, 5000)", [] { return Power(10, 5000); }, ErrorKind::EOverflow},
      {"Power(2^9000, 2)", [] { return Power(0x1p9000L, 2); }, ErrorKind::EOverflow},
      {"Power(10, 2147483647)", [] { return Power(10, 2147483647.0L); }, ErrorKind::EOverflow},
      {"Power(0.1, -2147483648)", [] { return Power(0.1L, -2147483648.0L); }, ErrorKind::EOverflow},
      {"Power(2^-16000, -2)", [] { return Power(0x1p-16000L, -2); }, ErrorKind::EOverflow},
      {"Power(10, 5000.5)", [] { return Power(10, 5000.5L); }, ErrorKind::EOverflow},
      {"Power(2, 2147483647.5)", [] { return Power(2, 2147483647.5L); }, ErrorKind::EOverflow},
      {"Tangent(inf)", [] { return Tangent(kInfinity); }, ErrorKind::EInvalidOp},
      // Encodings the x87 refuses, a tiny and a huge unnormal: the reduction never reads them.
      {"Tangent(a tiny unnormal)", [] { return Tangent(Unnormal(0x1C5C)); }, ErrorKind::EInvalidOp},
      {"Tangent(a huge unnormal)", [] { return Tangent(Unnormal(0x4A86)); }, ErrorKind::EInvalidOp},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.call);
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
      const long double result = fault.run();
      ADD_FAILURE() << "returned " << static_cast<double>(result);
    } catch (const FatalError& error) {
      EXPECT_EQ(ErrorKindName(error.kind), std::string(ErrorKindName(fault.kind)));
      EXPECT_EQ(error.message, MessageOf(fault.kind));
      EXPECT_TRUE(InProgramCode(error.location)) << error.location;
    }
    // The fault stays inside the built-in: the caller's flags are as they were.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  }
}

TEST(FloatingPointFaults, CallsLeaveTheCallersEnvironmentAlone) {
  long double nearest = 1.0L;
  for (int step = 0; step < 1000; ++step)
    nearest *= 1.1L;

  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  std::fesetround(FE_UPWARD);
  // Underflowing and inexact inside, and computed under rounding to nearest.
  const long double tiny = Power(2, -20000);
  const long double product = Power(1.1L, 1000);
  const int round = std::fegetround();
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);

  EXPECT_EQ(tiny, 0.0L);
  EXPECT_EQ(product, nearest);
  EXPECT_EQ(round, FE_UPWARD);
  EXPECT_EQ(flags, FE_DIVBYZERO);
}

// The x87 control and status words and, on x86-64, SSE's MXCSR, as a caller leaves them.
struct Environment {
  std::uint16_t control;
  std::uint16_t flags;  // the exception flags, stack fault and summary
  std::uint32_t sse;

  static Environment Now() {
    Environment now{};
    std::uint16_t status;
    asm volatile("fnstcw %0" : "=m"(now.control));
    asm volatile("fnstsw %0" : "=a"(status));
    now.flags = status & 0xFF;
#if defined(__x86_64__)
    asm volatile("stmxcsr %0" : "=m"(now.sse));
#endif
    return now;
  }
  bool operator==(const Environment&) const = default;
};

// Loads a control word and raises flags directly, the way no C library call would.
void Enter(std::uint16_t control, std::uint16_t flags) {
  struct {
    std::uint32_t words[7];
  } environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  environment.words[0] = (environment.words[0] & 0xFFFF0000u) | control;
  environment.words[1] = (environment.words[1] & ~0xFFu) | flags;
  asm volatile("fldenv %0" : : "m"(environment));
}

TEST(FloatingPointFaults, EveryCallerEnvironmentComesBackBitForBit) {
  constexpr std::uint16_t kDefault = 0x037F;
  // Rounding up, toward zero; 53-bit precision as a Windows runtime sets it; one fault unmasked
  // whose flag is not raised.
  const std::uint16_t controls[] = {kDefault, 0x0B7F, 0x0F7F, 0x027F, 0x037B};
  // No flag; inexact; inexact and underflow; a division by zero left by the caller; all six.
  const std::uint16_t flag_sets[] = {0x00, 0x20, 0x30, 0x04, 0x3F};
  const std::function<long double()> calls[] = {
      [] { return Power(1.1L, 1000); },    [] { return Power(2, -20000); },
      [] { return Power(-0.6L, 99'999); }, [] { return Power(2, 0.5L); },
      [] { return Tangent(1e10L); },       [] { return Tangent(1e30L); },
      [] { return NaturalLog(3); },        [] { return Power(10, 5000); },
      [] { return Power(1.1L, 2); },       [] { return Power(0x1p9000L, 2); },
      [] { return NaturalLog(-1); },       [] { return Power(0, -1); },
  };
  // What each call gives or raises under the default environment.
  std::vector<std::optional<long double>> expected;
  for (const auto& call : calls) {
    try {
      expected.emplace_back(call());
    } catch (const FatalError&) {
      expected.emplace_back(std::nullopt);
    }
  }
  for (const std::uint16_t control : controls) {
    for (const std::uint16_t flags : flag_sets) {
      // An unmasked fault whose flag is raised would trap at once: no caller is left so.
      if ((flags & ~control & 0x3F) != 0) continue;
      for (std::size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << std::hex << control << ", flags " << flags
                                        << ", call " << std::dec << i);
        Enter(control, flags);
        const Environment before = Environment::Now();
        std::optional<long double> result;
        try {
          result = calls[i]();
        } catch (const FatalError&) {
        }
        const Environment after = Environment::Now();
        Enter(kDefault, 0);
        EXPECT_EQ(after, before);
        EXPECT_EQ(result.has_value(), expected[i].has_value());
        if (result && expected[i]) {
          EXPECT_EQ(std::memcmp(&*result, &*expected[i], 10), 0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace triliza
