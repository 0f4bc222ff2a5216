// The console reporter of Google Benchmark that also keeps each benchmark's real time per
// iteration, so that a benchmark program can close its output with ratios between them.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace triliza::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  // Times in nanoseconds, whatever unit each benchmark reports in; with --benchmark_repetitions,
  // the median of the repetitions.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        times_[run.run_name.str()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // A benchmark's real time per iteration, or nothing when it did not run.
  std::optional<double> Nanoseconds(const std::string& name) const {
    const auto time = times_.find(name);
    if (time == times_.end()) return std::nullopt;
    return time->second;
  }

  // One line: "label: ratio", or nothing when either benchmark did not run.
  void PrintRatio(const std::string& label, const std::string& measured,
                  const std::string& anchor) {
    const auto numerator = times_.find(measured);
    const auto denominator = times_.find(anchor);
    if (numerator == times_.end() || denominator == times_.end()) return;
    GetOutputStream() << label << ": " << std::fixed << std::setprecision(3)
                      << numerator->second / denominator->second << "\n";
  }

  // One line: "label: ratio (goal: at most goal)", or nothing when either benchmark did not run.
  void PrintRatio(const std::string& label, const std::string& measured, const std::string& anchor,
                  double goal) {
    const auto numerator = times_.find(measured);
    const auto denominator = times_.find(anchor);
    if (numerator == times_.end() || denominator == times_.end()) return;
    const double ratio = numerator->second / denominator->second;
    GetOutputStream() << label << ": " << std::fixed << std::setprecision(3) << ratio
                      << " (goal: at most " << std::setprecision(2) << goal << ", "
                      << (ratio <= goal ? "met" : "missed") << ")\n";
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace triliza::bench
