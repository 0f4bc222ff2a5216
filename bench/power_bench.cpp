// Power with a large whole exponent beside the hardware's limit for the same work: a plain loop
// of dependent long double multiplications, as many as the exponent. Each run reports its time
// per multiplication; the ratio of the two closes the output.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>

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

// The console output, and each benchmark's real time per iteration kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() {
    const auto power = times_.find("PowerWholeExponent");
    const auto limit = times_.find("DependentMultiplications");
    if (power == times_.end() || limit == times_.end()) return;
    GetOutputStream() << "Power / dependent multiplications, per multiplication: " << std::fixed
                      << std::setprecision(3) << power->second / limit->second
                      << " (goal: at most 1.25)\n";
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
