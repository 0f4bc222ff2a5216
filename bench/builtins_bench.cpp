// The numeric built-ins beside their anchors, measured in the same run: glibc's powl, tanl and
// logl for single calls, a plain loop of dependent multiplications for a long whole power, and
// a plain loop of just the steps that matter for a power whose product settles on a denormal.
// The ratios and their goals close the output.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "langsupport/builtins.h"

namespace {

// Arguments drawn once, the same for a built-in and its anchor; a power of two in count, so
// that stepping through them costs a mask.
constexpr std::size_t kArguments = 1024;
using Arguments = std::array<long double, kArguments>;

Arguments Uniform(long double low, long double high) {
  std::mt19937_64 random(kArguments);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Arguments values{};
  for (long double& value : values)
    value = low + (high - low) * static_cast<long double>(unit(random));
  return values;
}

const Arguments kBases = Uniform(0.5L, 2.0L);
const Arguments kAngles = Uniform(-100.0L, 100.0L);
const Arguments kLogArguments = Uniform(1e-6L, 1e6L);

template <typename Function>
void EachArgument(benchmark::State& state, const Arguments& arguments, Function function) {
  std::size_t index = 0;
  for (auto _ : state) {
    long double result = function(arguments[index]);
    benchmark::DoNotOptimize(result);
    index = (index + 1) % kArguments;
  }
}

// The exponent as the program would pass it: a value the compiler cannot see, so that it does
// not turn powl(x, 2) into x * x.
long double Opaque(long double value) {
  benchmark::DoNotOptimize(value);
  return value;
}

void PowerSquare(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return triliza::Power(x, Opaque(2)); });
}
void PowlSquare(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return powl(x, Opaque(2)); });
}
void PowerFractional(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return triliza::Power(x, Opaque(2.5L)); });
}
void PowlFractional(benchmark::State& state) {
  EachArgument(state, kBases, [](long double x) { return powl(x, Opaque(2.5L)); });
}
void Tangent(benchmark::State& state) {
  EachArgument(state, kAngles, [](long double x) { return triliza::Tangent(x); });
}
void Tanl(benchmark::State& state) {
  EachArgument(state, kAngles, [](long double x) { return tanl(x); });
}
void NaturalLog(benchmark::State& state) {
  EachArgument(state, kLogArguments, [](long double x) { return triliza::NaturalLog(x); });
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

void PowerLongWholeExponent(benchmark::State& state) {
  long double base = kNearOne;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double result = triliza::Power(base, kLongExponent);
    benchmark::DoNotOptimize(result);
  }
}
void DependentMultiplications(benchmark::State& state) {
  long double base = kNearOne;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double result = PlainProducts(base, kLongExponent);
    benchmark::DoNotOptimize(result);
  }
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
  long double base = kSettlingBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double result = triliza::Power(base, kSettlingExponent);
    benchmark::DoNotOptimize(result);
  }
}
void PlainStepsUntilSettled(benchmark::State& state) {
  long double base = kSettlingBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base);
    long double result = PlainProducts(base, kStepsUntilSettled);
    benchmark::DoNotOptimize(result);
  }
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
BENCHMARK(DependentMultiplications)->Unit(benchmark::kMillisecond);
BENCHMARK(PowerSettledOnDenormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainStepsUntilSettled)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDenormalSteps)->Unit(benchmark::kMicrosecond);

// The console output, and each benchmark's real time per iteration (ns) kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  // With --benchmark_repetitions the median of the repetitions counts, otherwise the one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        times_[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() {
    Ratio("Power(x, 2) / powl(x, 2)", "PowerSquare", "PowlSquare", "at most 0.5");
    Ratio("Tangent / tanl", "Tangent", "Tanl", "at most 1.0");
    Ratio("NaturalLog / logl", "NaturalLog", "Logl", "at most 1.0");
    Ratio("Power(x, 2.5) / powl(x, 2.5)", "PowerFractional", "PowlFractional", "at most 1.0");
    Ratio("Power(x, 10^7) / 10^7 dependent multiplications", "PowerLongWholeExponent",
          "DependentMultiplications", "about 1.0");
    Ratio("Power(-0.6, 999999999) / the plain loop's steps until settled", "PowerSettledOnDenormal",
          "PlainStepsUntilSettled", "about 1.0");
    const auto settled = times_.find("PowerSettledOnDenormal");
    const auto denormal = times_.find("PlainDenormalSteps");
    if (settled != times_.end() && denormal != times_.end()) {
      const double per_step = denormal->second / kDenormalSteps;
      std::printf("Power(-0.6, 999999999): %.1f us, settled after %lld steps; the plain loop's"
                  " %.0f ns per denormal step makes %.0f s for all of them\n",
                  settled->second / 1e3, static_cast<long long>(kStepsUntilSettled), per_step,
                  per_step * kSettlingExponent / 1e9);
    }
  }

 private:
  void Ratio(const char* label, const char* measured, const char* anchor, const char* goal) {
    const auto a = times_.find(measured);
    const auto b = times_.find(anchor);
    if (a == times_.end() || b == times_.end()) return;
    std::printf("%-62s %6.3f  (goal: %s)\n", label, a->second / b->second, goal);
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
