// The real-to-text form against the C library's exact conversion of a long double to 18
// significant digits, snprintf("%.17Le"), on the same values: fractions with two decimals, whole
// numbers, large whole numbers up to the scientific form, and the scientific form up to the end
// of the range. Each run reports its time per value; the ratios close the output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "builtins/x87_real.h"
#include "langsupport/real_text.h"

namespace {

constexpr std::size_t kValues = 4096;
constexpr double kGoal = 0.5;

enum class Kind { Fractions, Whole, Large, Scientific };
constexpr const char* kKindNames[] = {"Fractions", "Whole", "Large", "Scientific"};

// The same values for every run, from a fixed seed.
std::vector<long double> Values(Kind kind) {
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
  std::vector<long double> values(kValues);
  for (auto& value : values) {
    switch (kind) {
      case Kind::Fractions:  // 0.001 to 10^6, as a program's results mostly are
        value = std::pow(10.0L, unit(random) * 9 - 3);
        break;
      case Kind::Whole:  // up to 2^53
        value = static_cast<long double>(random() >> 11);
        break;
      case Kind::Large:  // 10^18 to 10^36, whole and still in the fixed form
        value = std::trunc(std::pow(10.0L, 18 + unit(random) * 18));
        break;
      case Kind::Scientific:  // 2^120 (above 10^36) up to the largest extended real
        value = std::ldexp(1.0L + unit(random), 120 + static_cast<int>(random() % 16263));
        break;
    }
    if ((random() & 1) != 0) value = -value;
  }
  return values;
}

void RealToText(benchmark::State& state, Kind kind) {
  std::vector<triliza::Extended> values;
  for (const long double value : Values(kind))
    values.push_back(triliza::x87::FromLongDouble(value));
  std::size_t at = 0;
  for (auto _ : state) {
    std::string text = triliza::RealToText(values[at]);
    benchmark::DoNotOptimize(text);
    at = (at + 1) % kValues;
  }
}

void Snprintf(benchmark::State& state, Kind kind) {
  const std::vector<long double> values = Values(kind);
  std::size_t at = 0;
  for (auto _ : state) {
    char text[64];
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.17Le", values[at]));
    benchmark::DoNotOptimize(text);
    at = (at + 1) % kValues;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (std::size_t kind = 0; kind < std::size(kKindNames); ++kind) {
    const std::string name = kKindNames[kind];
    benchmark::RegisterBenchmark(("RealToText/" + name).c_str(), RealToText, Kind(kind));
    benchmark::RegisterBenchmark(("Snprintf/" + name).c_str(), Snprintf, Kind(kind));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  triliza::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* kind : kKindNames) {
    const std::string name = kind;
    reporter.PrintRatio("RealToText / snprintf(\"%.17Le\") per value, " + name,
                        "RealToText/" + name, "Snprintf/" + name, kGoal);
  }
  benchmark::Shutdown();
  return 0;
}
