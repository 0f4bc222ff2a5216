// The extended real's integer arithmetic beside the x87's own instructions: a chain of dependent
// additions, multiplications or divisions, each taking the one before as an operand, as a
// whole-exponent power does. The operands come in pairs, r and then about 1/r (or -r after r for
// the sums), so that the chain stays near where it started, among normal numbers. The time per
// operation and the ratios close the output; --benchmark_repetitions=N takes the medians.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <iomanip>
#include <iostream>
#include <random>

#include "bench/ratio_reporter.h"
#include "fuzz/support/x87_extended.h"
#include "langsupport/extended.h"

namespace {

using triliza::Extended;
using triliza::ExtendedStatus;

constexpr std::size_t kChain = 1024;

struct Operands {
  std::array<Extended, kChain> extended;
  std::array<long double, kChain> x87;
};

// r in [0.5, 2), then its reciprocal (or its negation), rounded.
Operands Chain(bool for_sums) {
  std::mt19937_64 random(kChain);
  std::uniform_real_distribution<double> unit(0.5, 2.0);
  Operands operands{};
  for (std::size_t i = 0; i < kChain; i += 2) {
    const long double r = unit(random);
    operands.x87[i] = r;
    operands.x87[i + 1] = for_sums ? -r : 1.0L / r;
  }
  for (std::size_t i = 0; i < kChain; ++i)
    operands.extended[i] = triliza::x87_reference::FromLongDouble(operands.x87[i]);
  return operands;
}

const Operands kProductOperands = Chain(false);
const Operands kSumOperands = Chain(true);

template <typename Operation>
void IntegerChain(benchmark::State& state, const Operands& operands, Operation operation) {
  Extended value = triliza::FromInt32(3);
  ExtendedStatus status;
  for (auto _ : state) {
    // The chain runs in a local whose address nothing takes, as a caller's would: DoNotOptimize
    // keeps `value` in memory, and an extended real read back whole just after its two fields
    // were stored apart waits for the stores, which the x87's loop never does.
    Extended chained = value;
    for (const Extended operand : operands.extended)
      chained = operation(chained, operand, status);
    value = chained;
    benchmark::DoNotOptimize(value);
  }
  benchmark::DoNotOptimize(status);
}

template <typename Operation>
void X87Chain(benchmark::State& state, const Operands& operands, Operation operation) {
  long double value = 3;
  for (auto _ : state) {
    for (const long double operand : operands.x87)
      value = operation(value, operand);
    benchmark::DoNotOptimize(value);
  }
}

void IntegerAdd(benchmark::State& state) {
  IntegerChain(state, kSumOperands, triliza::Add);
}
void X87Add(benchmark::State& state) {
  X87Chain(state, kSumOperands, [](long double a, long double b) { return a + b; });
}
void IntegerMultiply(benchmark::State& state) {
  IntegerChain(state, kProductOperands, triliza::Multiply);
}
void X87Multiply(benchmark::State& state) {
  X87Chain(state, kProductOperands, [](long double a, long double b) { return a * b; });
}
void IntegerDivide(benchmark::State& state) {
  IntegerChain(state, kProductOperands, triliza::Divide);
}
void X87Divide(benchmark::State& state) {
  X87Chain(state, kProductOperands, [](long double a, long double b) { return a / b; });
}

BENCHMARK(IntegerAdd);
BENCHMARK(X87Add);
BENCHMARK(IntegerMultiply);
BENCHMARK(X87Multiply);
BENCHMARK(IntegerDivide);
BENCHMARK(X87Divide);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  triliza::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"Add", "Multiply", "Divide"}) {
    const std::string integer = std::string("Integer") + name;
    const std::string x87 = std::string("X87") + name;
    const auto integer_time = reporter.Nanoseconds(integer);
    const auto x87_time = reporter.Nanoseconds(x87);
    if (integer_time && x87_time) {
      std::cout << std::fixed << std::setprecision(2) << name << " per operation: integer "
                << *integer_time / kChain << " ns, x87 " << *x87_time / kChain << " ns\n";
    }
  }
  reporter.PrintRatio("integer / x87 addition", "IntegerAdd", "X87Add");
  // The whole-exponent power is a chain of these: its goal is 3.
  reporter.PrintRatio("integer / x87 multiplication", "IntegerMultiply", "X87Multiply", 3.0);
  reporter.PrintRatio("integer / x87 division", "IntegerDivide", "X87Divide");
  benchmark::Shutdown();
  return 0;
}
