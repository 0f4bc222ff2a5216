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

  // One line: "label: ratio", with "(goal: at most goal, met)" or "missed" when a goal is given;
  // nothing when either benchmark did not run.
  void PrintRatio(const std::string& label, const std::string& measured, const std::string& anchor,
                  std::optional<double> goal = std::nullopt) {
    const auto numerator = Nanoseconds(measured);
    const auto denominator = Nanoseconds(anchor);
    if (!numerator || !denominator) return;
    const double ratio = *numerator / *denominator;
    std::ostream& out = GetOutputStream();
    out << label << ": " << std::fixed << std::setprecision(3) << ratio;
    if (goal) {
      out << " (goal: at most " << std::setprecision(2) << *goal << ", "
          << (ratio <= *goal ? "met" : "missed") << ")";
    }
    out << "\n";
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace triliza::bench
