// Power with a large whole exponent beside the hardware's limit for the same work: a plain loop
// of dependent long double multiplications, as many as the exponent. Each run reports its time
// per multiplication; the ratio of the two closes the output.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/ratio_reporter.h"
#include "langsupport/builtins.h"

namespace {

constexpr std::int32_t kExponent = 10'000'000;
// Near 1, so that every product stays a normal number: no step takes a microcode assist.
constexpr long double kBase = 1.0L + 0x1p-40L;

benchmark::Counter PerMultiplication(const benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * kExponent,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PowerWholeExponent(benchmark::State& state) {
  long double base = kBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double result = triliza::Power(base, kExponent);
    benchmark::DoNotOptimize(result);
  }
  state.counters["per_multiplication"] = PerMultiplication(state);
}

void DependentMultiplications(benchmark::State& state) {
  long double base = kBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double product = 1.0L;
    for (std::int32_t step = 0; step < kExponent; ++step)
      product *= base;
    benchmark::DoNotOptimize(product);
  }
  state.counters["per_multiplication"] = PerMultiplication(state);
}

BENCHMARK(PowerWholeExponent)->Unit(benchmark::kMillisecond);
BENCHMARK(DependentMultiplications)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  triliza::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("Power / dependent multiplications, per multiplication",
                      "PowerWholeExponent", "DependentMultiplications", 1.25);
  benchmark::Shutdown();
  return 0;
}
