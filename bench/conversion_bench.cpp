// Reading and writing field texts, each beside the standard library call that does the plain
// part of the work, with the ratios printed at the end.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "conversion/field_text.h"

namespace {

constexpr std::size_t kTenMegabytes = 10'000'000;

std::string Digits(std::size_t size) {
  std::string digits;
  digits.reserve(size);
  for (std::size_t i = 0; i < size; ++i) digits += static_cast<char>('1' + i % 9);
  return digits;
}

// The digits with a space after every eighth one.
std::string Spaced(const std::string& digits) {
  std::string spaced;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    spaced += digits[i];
    if (i % 8 == 7) spaced += ' ';
  }
  return spaced;
}

const std::string& LongDigits() {
  static const std::string digits = Digits(kTenMegabytes);
  return digits;
}

const std::string& LongSpaced() {
  static const std::string spaced = Spaced(Digits(kTenMegabytes * 8 / 9));
  return spaced;
}

const std::string& LongSpacedClean() {
  static const std::string digits = Digits(kTenMegabytes * 8 / 9);
  return digits;
}

void FromChars(benchmark::State& state, const std::vector<std::string>& texts) {
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
}

void ReadOhms(benchmark::State& state, const std::vector<std::string>& texts) {
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(conversion::ReadOhms(text));
  }
}

const std::vector<std::string> kShortTexts{" 4.7k ", "2.2", "１２．５"};
const std::vector<std::string> kShortClean{"4.7", "2.2", "12.5"};

void BM_FromChars_Digits(benchmark::State& state) { FromChars(state, {LongDigits()}); }
void BM_ReadOhms_Digits(benchmark::State& state) { ReadOhms(state, {LongDigits()}); }
void BM_FromChars_SpacedClean(benchmark::State& state) { FromChars(state, {LongSpacedClean()}); }
void BM_ReadOhms_Spaced(benchmark::State& state) { ReadOhms(state, {LongSpaced()}); }
void BM_FromChars_Short(benchmark::State& state) { FromChars(state, kShortClean); }
void BM_ReadOhms_Short(benchmark::State& state) { ReadOhms(state, kShortTexts); }

const std::vector<double> kResults{3666.6666666666665, 11000, 5500, -333.3, 1005, 0.125};

void BM_Snprintf_Results(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    for (double ohms : kResults) {
      std::snprintf(buffer, sizeof buffer, "%.2f", ohms / 1000.0);
      benchmark::DoNotOptimize(buffer);
    }
  }
}

void BM_FormatKilohms_Results(benchmark::State& state) {
  for (auto _ : state) {
    for (double ohms : kResults) benchmark::DoNotOptimize(conversion::FormatKilohms(ohms));
  }
}

BENCHMARK(BM_FromChars_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOhms_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars_SpacedClean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOhms_Spaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars_Short);
BENCHMARK(BM_ReadOhms_Short);
BENCHMARK(BM_Snprintf_Results);
BENCHMARK(BM_FormatKilohms_Results);

// Prints as usual and keeps each benchmark's time per iteration for the ratios: the median
// where the runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const struct {
    const char* what;
    const char* ours;
    const char* floor;
    double goal;
  } ratios[] = {
      {"10 MB of digits", "BM_ReadOhms_Digits", "BM_FromChars_Digits", 1.5},
      {"10 MB with a space every 8 digits", "BM_ReadOhms_Spaced", "BM_FromChars_SpacedClean", 3},
      {"short field texts", "BM_ReadOhms_Short", "BM_FromChars_Short", 2},
      {"writing six results", "BM_FormatKilohms_Results", "BM_Snprintf_Results", 0},
  };
  std::cout << "\nratios against the standard library:\n";
  for (const auto& ratio : ratios) {
    if (!reporter.seconds.contains(ratio.ours) || !reporter.seconds.contains(ratio.floor)) continue;
    const double value = reporter.seconds[ratio.ours] / reporter.seconds[ratio.floor];
    std::printf("  %-36s %5.2fx", ratio.what, value);
    if (ratio.goal > 0) std::printf("  (goal at most %.1fx)", ratio.goal);
    std::printf("\n");
  }
  return 0;
}
