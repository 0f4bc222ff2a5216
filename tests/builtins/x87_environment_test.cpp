// The numeric built-ins that compute with x87 instructions leave the caller's x87 control and
// status words, and SSE's MXCSR, exactly as they were, whatever the caller left in them, with
// the results and faults of the default environment. x86 only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "frame/fatal_error.h"
#include "tests/builtins/long_double_calls.h"

namespace triliza {
namespace {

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
