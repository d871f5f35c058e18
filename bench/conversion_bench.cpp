// Reading and writing field texts, each beside the standard library call that does the plain
// part of the work, with the ratios printed at the end, and the memory one reading allocates.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "conversion/field_text.h"

// Every allocation of the program counted: what one reading allocates bounds the memory it
// takes beyond its text.
namespace {
// Only grows: freeing a block takes nothing off, so the difference between two readings is the sum
// of the sizes requested in between, which is at least the peak in use.
std::size_t allocated = 0;
}  // namespace

// The default array and nothrow forms of new call this one, so they are counted too; memory taken
// by calling malloc directly is not.
void* operator new(std::size_t size) {
  allocated += size;
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}

// g++ cannot see that operator new above is malloc's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
// Compilers may call this form where they know the size. It has to free the block just as the
// unsized form does, because every block came from malloc.
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

constexpr std::size_t kTenMegabytes = 10'000'000;

// Cycles through 1 to 9 ("1234567891...") with no zero, so there are no leading zeros to skip and
// every digit is significant.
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

// Built on the first call and then shared. The benchmarks below make that call before their timing
// loop starts, so building the text is not timed.
const std::string& LongDigits() {
  static const std::string digits = Digits(kTenMegabytes);
  return digits;
}

const std::string& LongSpaced() {
  // Leaves room for the spaces: 8,888,888 digits take 1,111,111 spaces, which makes 9,999,999
  // bytes in all.
  static const std::string spaced = Spaced(Digits(kTenMegabytes * 8 / 9));
  return spaced;
}

// The digits of LongSpaced without its spaces. std::from_chars would stop at the first space after
// eight digits, so it gets this text to do comparable work.
const std::string& LongSpacedClean() {
  static const std::string digits = Digits(kTenMegabytes * 8 / 9);
  return digits;
}

// A short number padded with 10 MB of spaces, as a careless paste may bring.
const std::string& LongPadded() {
  static const std::string padded =
      std::string(kTenMegabytes / 2, ' ') + "4.7" + std::string(kTenMegabytes / 2, ' ');
  return padded;
}

// The floor for any pass over a text: memchr for a byte that is not in it.
void Memchr(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), 'x', text.size()));
}

void FromChars(benchmark::State& state, const std::vector<std::string>& texts) {
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // std::from_chars leaves the value untouched when it fails or the number is out of range, as
      // ten million integer digits are, so each text starts from a known 0.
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

// These take the lenient paths: a leading blank to drop, a letter that ends the number, and
// full-width digits and point.
const std::vector<std::string> kShortTexts{" 4.7k ", "2.2", "１２．５"};
// The same numbers in the same order, in the plain form std::from_chars accepts; keep the two
// lists in step.
const std::vector<std::string> kShortClean{"4.7", "2.2", "12.5"};

// The braces copy the text into a temporary vector before the loop begins, so the copy is outside
// the measured time.
void BM_FromChars_Digits(benchmark::State& state) { FromChars(state, {LongDigits()}); }
void BM_ReadOhms_Digits(benchmark::State& state) { ReadOhms(state, {LongDigits()}); }
void BM_FromChars_SpacedClean(benchmark::State& state) { FromChars(state, {LongSpacedClean()}); }
void BM_ReadOhms_Spaced(benchmark::State& state) { ReadOhms(state, {LongSpaced()}); }
void BM_ReadOhms_Padded(benchmark::State& state) { ReadOhms(state, {LongPadded()}); }
void BM_Memchr_Spaced(benchmark::State& state) { Memchr(state, LongSpaced()); }
void BM_Memchr_Padded(benchmark::State& state) { Memchr(state, LongPadded()); }
void BM_FromChars_Short(benchmark::State& state) { FromChars(state, kShortClean); }
void BM_ReadOhms_Short(benchmark::State& state) { ReadOhms(state, kShortTexts); }

// The two writers need not agree on these: 1005 ohms is 1.005 kilohms, stored slightly below that,
// so "%.2f" gives 1.00 while FormatKilohms rounds its decimal digits to 1.01.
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

// The ratio table in main finds results by these function names, and a name it cannot find drops
// its row without a message. Both sides of a ratio also need the same unit here.
BENCHMARK(BM_FromChars_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOhms_Digits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars_SpacedClean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOhms_Spaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr_Spaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOhms_Padded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr_Padded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars_Short);
BENCHMARK(BM_ReadOhms_Short);
BENCHMARK(BM_Snprintf_Results);
BENCHMARK(BM_FormatKilohms_Results);

// Prints as usual and keeps each benchmark's time per iteration for the ratios: the median
// where the runs are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by function name without arguments or repetition suffixes. Each time is in the unit its
  // benchmark was registered with, which cancels out only between benchmarks that share it.
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Mean, deviation and other aggregates would overwrite the entry under the same name. The
      // median arrives after the single repetitions and so replaces them.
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
    // The highest acceptable ratio, or 0 where there is no goal and only the ratio is printed.
    // Goals are shown, not enforced: the exit code stays 0.
    double goal;
  } ratios[] = {
      {"10 MB of digits", "BM_ReadOhms_Digits", "BM_FromChars_Digits", 1.0},
      {"10 MB with a space every 8 digits", "BM_ReadOhms_Spaced", "BM_FromChars_SpacedClean", 1.5},
      {"the same, beside memchr over it", "BM_ReadOhms_Spaced", "BM_Memchr_Spaced", 0},
      {"4.7 in 10 MB of spaces, beside memchr", "BM_ReadOhms_Padded", "BM_Memchr_Padded", 2},
      {"short field texts", "BM_ReadOhms_Short", "BM_FromChars_Short", 1.5},
      {"writing six results", "BM_FormatKilohms_Results", "BM_Snprintf_Results", 0},
  };
  std::cout << "\nratios against the standard library:\n";
  for (const auto& ratio : ratios) {
    // A command-line filter can leave either benchmark out. Checking first also keeps operator[]
    // from inserting a zero time to divide by.
    if (!reporter.seconds.contains(ratio.ours) || !reporter.seconds.contains(ratio.floor)) continue;
    const double value = reporter.seconds[ratio.ours] / reporter.seconds[ratio.floor];
    std::printf("  %-36s %5.2fx", ratio.what, value);
    if (ratio.goal > 0) std::printf("  (goal at most %.1fx)", ratio.goal);
    std::printf("\n");
  }

  std::cout << "\nmemory one ReadOhms allocates (goal at most 4096 bytes beyond its text):\n";
  const struct {
    const char* what;
    // A reference, so the table copies no text. Any long text not yet built is built while the
    // table is filled, before the first count is taken.
    const std::string& text;
  } texts[] = {{"10 MB of digits", LongDigits()},
               {"10 MB with a space every 8 digits", LongSpaced()},
               {"4.7 in 10 MB of spaces", LongPadded()},
               {"\"１２．５\"", kShortTexts[2]}};
  for (const auto& text : texts) {
    const std::size_t before = allocated;
    // ReadOhms takes a view, so passing the string allocates nothing and the difference is due to
    // the reading alone.
    benchmark::DoNotOptimize(conversion::ReadOhms(text.text));
    std::printf("  %-36s %zu bytes\n", text.what, allocated - before);
  }
  return 0;
}
