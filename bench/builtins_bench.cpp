// The numeric built-ins beside their anchors, measured in the same run: glibc's powl, tanl and
// logl for single calls (on x86, where long double is the x87's extended real), a plain loop of
// dependent multiplications for a long whole power, and a plain loop of just the steps that matter
// for a power whose product settles on a denormal. The ratios and their goals close the output;
// --benchmark_repetitions=N takes the medians.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <random>

#include "bench/ratio_reporter.h"
#include "builtins/builtins.h"
#include "builtins/whole_power.h"
#include "builtins/x87_real.h"

namespace {

// Arguments drawn once, the same for a built-in and its anchor; a power of two in count, so
// that stepping through them costs a mask.
constexpr std::size_t kArguments = 1024;
template <typename Value>
using Arguments = std::array<Value, kArguments>;
using triliza::Extended;

Arguments<long double> Uniform(long double low, long double high) {
  std::mt19937_64 random(kArguments);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Arguments<long double> values{};
  for (long double& value : values)
    value = low + (high - low) * static_cast<long double>(unit(random));
  return values;
}

// The same values for the built-ins, which take the portable type.
Arguments<Extended> ForBuiltins(const Arguments<long double>& values) {
  Arguments<Extended> converted;
  for (std::size_t i = 0; i < kArguments; ++i)
    converted[i] = triliza::x87::FromLongDouble(values[i]);
  return converted;
}

const Arguments<long double> kBases = Uniform(0.5L, 2.0L);
const Arguments<long double> kAngles = Uniform(-100.0L, 100.0L);
const Arguments<long double> kLogArguments = Uniform(1e-6L, 1e6L);
const Arguments<Extended> kBuiltinBases = ForBuiltins(kBases);
const Arguments<Extended> kBuiltinAngles = ForBuiltins(kAngles);
const Arguments<Extended> kBuiltinLogArguments = ForBuiltins(kLogArguments);

template <typename Value, typename Function>
void EachArgument(benchmark::State& state, const Arguments<Value>& arguments, Function function) {
  std::size_t index = 0;
  for (auto _ : state) {
    auto result = function(arguments[index]);
    benchmark::DoNotOptimize(result);
    index = (index + 1) % kArguments;
  }
}

// The exponent as the program would pass it: a value the compiler cannot see, so that it does
// not turn powl(x, 2) into x * x.
template <typename Value>
Value Opaque(Value value) {
  benchmark::DoNotOptimize(value);
  return value;
}

const Extended kTwo = triliza::FromInt64(2);
const Extended kTwoAndAHalf = triliza::x87::FromLongDouble(2.5L);

void PowerSquare(benchmark::State& state) {
  EachArgument(state, kBuiltinBases, [](Extended x) { return triliza::Power(x, Opaque(kTwo)); });
}
void PowlSquare(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return powl(x, Opaque(2.0L)); });
}
void PowerFractional(benchmark::State& state) {
  EachArgument(state, kBuiltinBases,
               [](Extended x) { return triliza::Power(x, Opaque(kTwoAndAHalf)); });
}
void PowlFractional(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return powl(x, Opaque(2.5L)); });
}
void Tangent(benchmark::State& state) {
  EachArgument(state, kBuiltinAngles, [](Extended x) { return triliza::Tangent(x); });
}
void Tanl(benchmark::State& state) {
  EachArgument(state, kAngles, [](long double x) { return tanl(x); });
}
void NaturalLog(benchmark::State& state) {
  EachArgument(state, kBuiltinLogArguments, [](Extended x) { return triliza::NaturalLog(x); });
}
void Logl(benchmark::State& state) {
  EachArgument(state, kLogArguments, [](long double x) { return logl(x); });
}

// A long whole power against the hardware's limit for the same work.
constexpr std::int32_t kLongExponent = 10'000'000;
// Near 1, so that every product stays a normal number: no step takes a microcode assist.
constexpr long double kNearOne = 1.0L + 0x1p-40L;

long double PlainProducts(long double base, std::int64_t steps) {
  long double product = 1.0L;
  for (std::int64_t step = 0; step < steps; ++step)
    product *= base;
  return product;
}

// Times `compute` on one base, which the optimizer may not take as a constant.
template <typename Value, typename Compute>
void OneBase(benchmark::State& state, Value base, Compute compute) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    auto result = compute(base);
    benchmark::DoNotOptimize(result);
  }
}

void PowerLongWholeExponent(benchmark::State& state) {
  OneBase(state, triliza::x87::FromLongDouble(kNearOne),
          [](Extended base) { return triliza::Power(base, triliza::FromInt64(kLongExponent)); });
}
// The same power in the integer arithmetic, as machines without the x87 compute it.
void IntegerPowerLongWholeExponent(benchmark::State& state) {
  OneBase(state, triliza::x87::FromLongDouble(kNearOne), [](Extended base) {
    return triliza::IntegerWholePower(base, kLongExponent, false);
  });
}
void DependentMultiplications(benchmark::State& state) {
  OneBase(state, kNearOne, [](long double base) { return PlainProducts(base, kLongExponent); });
}

// -0.6 to a power near 10^9: the product falls through the normal range into the denormals and
// stays on the smallest one, whose product with 0.6 rounds back to itself.
constexpr long double kSettlingBase = -0.6L;
constexpr std::int32_t kSettlingExponent = 999'999'999;

// The steps a plain loop takes until the product's magnitude stops moving.
std::int64_t StepsUntilSettled() {
  long double product = 1.0L;
  std::int64_t steps = 0;
  for (;;) {
    const long double next = product * kSettlingBase;
    ++steps;
    if (std::fabs(next) == std::fabs(product)) return steps;
    product = next;
  }
}
const std::int64_t kStepsUntilSettled = StepsUntilSettled();

void PowerSettledOnDenormal(benchmark::State& state) {
  OneBase(state, triliza::x87::FromLongDouble(kSettlingBase), [](Extended base) {
    return triliza::Power(base, triliza::FromInt64(kSettlingExponent));
  });
}
void PlainStepsUntilSettled(benchmark::State& state) {
  OneBase(state, kSettlingBase,
          [](long double base) { return PlainProducts(base, kStepsUntilSettled); });
}
// The plain loop's cost per step once the product sits on the denormal, for the whole exponent.
constexpr std::int64_t kDenormalSteps = 10'000;
void PlainDenormalSteps(benchmark::State& state) {
  long double start = 0x1p-16445L;
  long double base = kSettlingBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double product = start;
    for (std::int64_t step = 0; step < kDenormalSteps; ++step)
      product *= base;
    benchmark::DoNotOptimize(product);
  }
}

BENCHMARK(PowerSquare);
BENCHMARK(PowlSquare);
BENCHMARK(Tangent);
BENCHMARK(Tanl);
BENCHMARK(NaturalLog);
BENCHMARK(Logl);
BENCHMARK(PowerFractional);
BENCHMARK(PowlFractional);
BENCHMARK(PowerLongWholeExponent)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegerPowerLongWholeExponent)->Unit(benchmark::kMillisecond);
BENCHMARK(DependentMultiplications)->Unit(benchmark::kMillisecond);
BENCHMARK(PowerSettledOnDenormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainStepsUntilSettled)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDenormalSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  triliza::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("Power(x, 2) / powl(x, 2)", "PowerSquare", "PowlSquare", 0.5);
  // In 128-bit integer arithmetic: at most half as long again as the C library's x87 code.
  reporter.PrintRatio("Tangent / tanl", "Tangent", "Tanl", 1.5);
  reporter.PrintRatio("NaturalLog / logl", "NaturalLog", "Logl", 1.5);
  reporter.PrintRatio("Power(x, 2.5) / powl(x, 2.5)", "PowerFractional", "PowlFractional", 1.5);
  // The multiplications' latency is the limit: about 1.
  reporter.PrintRatio("Power(x, 10^7) / 10^7 dependent multiplications", "PowerLongWholeExponent",
                      "DependentMultiplications", 1.05);
  // Each integer step is a few dependent integer instructions where the x87's is one.
  reporter.PrintRatio("integer Power(x, 10^7) / 10^7 dependent multiplications",
                      "IntegerPowerLongWholeExponent", "DependentMultiplications", 3.0);
  const auto settled = reporter.Nanoseconds("PowerSettledOnDenormal");
  const auto until_settled = reporter.Nanoseconds("PlainStepsUntilSettled");
  const auto denormal_steps = reporter.Nanoseconds("PlainDenormalSteps");
  if (settled && until_settled && denormal_steps) {
    const double per_step = *denormal_steps / kDenormalSteps;
    std::cout << std::fixed << std::setprecision(1) << "Power(-0.6, 999999999): " << *settled / 1e3
              << " us; the plain loop takes " << *until_settled / 1e3 << " us for the "
              << kStepsUntilSettled << " steps until the product settles, and at " << per_step
              << " ns a step on the denormal " << per_step * kSettlingExponent / 1e9
              << " s for all of them\n";
  }
  benchmark::Shutdown();
  return 0;
}
