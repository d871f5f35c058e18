#include "conversion/field_text.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "conversion/floating_chars.h"
#include "conversion/lenient_number.h"

namespace conversion {
namespace {

constexpr double kOhmsPerKilohm = 1000.0;
constexpr std::string_view kIdeographicSpace = "\u3000";

// The decimal digits of a magnitude rounded to hundredths, a half going away from zero:
// `digits` are significant digits whose first has the place value 10^exponent.
std::string RoundToHundredths(std::string digits, int exponent) {
  const int kept = exponent + 3;  // digits down to the hundredths
  if (kept < 0) return "0";
  if (static_cast<std::size_t>(kept) >= digits.size()) {
    digits.append(kept - digits.size(), '0');
    return digits;
  }
  const bool round_up = digits[kept] >= '5';
  digits.resize(kept);
  if (round_up) {
    auto digit = digits.rbegin();
    for (; digit != digits.rend() && *digit == '9'; ++digit) *digit = '0';
    if (digit == digits.rend()) {
      digits.insert(digits.begin(), '1');
    } else {
      ++*digit;
    }
  }
  return digits;
}

}  // namespace

// Spaces skipped from the front, a block at a time: the text is blank where nothing is left.
bool IsBlank(std::string_view text) {
  for (;;) {
    text.remove_prefix(LeadingSpaces(text));
    if (!text.starts_with(kIdeographicSpace)) return text.empty();
    text.remove_prefix(kIdeographicSpace.size());
  }
}

// Blanks around the number are dropped as those inside it are.
double ReadOhms(std::string_view text) { return ReadLenientNumber(text) * kOhmsPerKilohm; }

std::string FormatKilohms(double ohms) {
  assert(std::isfinite(ohms));
  const double kilohms = ohms / kOhmsPerKilohm;

  // Fifteen significant digits first: every double holds that many, so a typed 1.005 or
  // 2.675 rounds up as the user sees it, not as its binary neighbour below would.
  char scientific[32];  // "-d.ddddddddddddddde-ddd"
  const auto written = ToCharsScientific(std::begin(scientific), std::end(scientific), kilohms, 14);
  const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
  const bool negative = text.starts_with('-');
  const std::string_view mantissa = text.substr(negative, 16);
  std::string_view exponent_text = text.substr(negative + 17);
  if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  std::string digits(1, mantissa[0]);
  digits.append(mantissa.substr(2));
  std::string hundredths = RoundToHundredths(std::move(digits), exponent);
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');

  std::string formatted;
  if (negative && hundredths.find_first_not_of('0') != std::string::npos) formatted += '-';
  formatted.append(hundredths, 0, hundredths.size() - 2);
  formatted += '.';
  formatted.append(hundredths, hundredths.size() - 2, 2);
  return formatted;
}

}  // namespace conversion
