#include "conversion/lenient_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace conversion {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tests eight bytes at once: each one's high nibble is 3, and stays 3 when 6 is added.
bool AreEightDigits(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  return ((word & kHighNibbles) | (((word + 0x0606060606060606) & kHighNibbles) >> 4)) ==
         0x3333333333333333;
}

// One character as the reader sees it: `kind` is the ASCII character it stands for, ' ' for
// a blank that is skipped, or '\0' for a character that ends the number.
struct Symbol {
  char kind;
  std::size_t size;  // in bytes
};

Symbol AsciiSymbol(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      return {' ', 1};
    case '+':
    case '-':
    case '.':
      return {c, 1};
    case 'e':
    case 'E':
      return {'e', 1};
    default:
      return {IsDigit(c) ? c : '\0', 1};
  }
}

// The three-byte UTF-8 forms that input methods type in place of ASCII: U+3000, U+2212 and
// the full-width block U+FF0B to U+FF45.
char WideSymbolKind(unsigned char lead, unsigned char middle, unsigned char last) {
  if (lead == 0xE3 && middle == 0x80 && last == 0x80) return ' ';
  if (lead == 0xE2 && middle == 0x88 && last == 0x92) return '-';
  if (lead == 0xEF && middle == 0xBD && last == 0x85) return 'e';
  if (lead != 0xEF || middle != 0xBC) return '\0';
  if (last >= 0x90 && last <= 0x99) return static_cast<char>('0' + (last - 0x90));
  switch (last) {
    case 0x8B:
      return '+';
    case 0x8D:
      return '-';
    case 0x8E:
      return '.';
    case 0xA5:
      return 'e';
    default:
      return '\0';
  }
}

Symbol SymbolAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return AsciiSymbol(text[pos]);
  if (text.size() - pos >= 3) {
    const char kind = WideSymbolKind(lead, static_cast<unsigned char>(text[pos + 1]),
                                     static_cast<unsigned char>(text[pos + 2]));
    if (kind != '\0') return {kind, 3};
  }
  return {'\0', 1};  // any other character, and any byte that is not valid UTF-8
}

class SymbolReader {
 public:
  explicit SymbolReader(std::string_view text) : text_(text) {}

  // The next symbol that is not a blank, without taking it; '\0' at the end of the text.
  char Peek() {
    if (peeked_at_ == pos_) return current_.kind;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (IsDigit(c)) {  // the common cases first, without a lookup
        current_ = {c, 1};
        break;
      }
      if (c == ' ') {
        ++pos_;
        continue;
      }
      current_ = SymbolAt(text_, pos_);
      if (current_.kind != ' ') break;
      pos_ += current_.size;
    }
    if (pos_ == text_.size()) current_ = {'\0', 0};
    peeked_at_ = pos_;
    return current_.kind;
  }

  // Takes the symbol the last Peek returned.
  void Take() { pos_ += current_.size; }

  // Takes a run of digits, blanks between them included, and hands them to `sink` in runs;
  // returns how many there were.
  template <typename Sink>
  std::size_t TakeDigits(Sink& sink) {
    std::size_t count = 0;
    while (IsDigit(Peek())) {
      std::size_t run_end = pos_;
      while (text_.size() - run_end >= 8 && AreEightDigits(text_.data() + run_end)) run_end += 8;
      while (run_end < text_.size() && IsDigit(text_[run_end])) ++run_end;
      if (run_end > pos_) {  // plain ASCII digits, in one go
        sink.Append(text_.substr(pos_, run_end - pos_));
        count += run_end - pos_;
        pos_ = run_end;
      } else {
        sink.Append(std::string_view(&current_.kind, 1));
        ++count;
        Take();
      }
    }
    return count;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  Symbol current_{'\0', 0};  // the symbol at peeked_at_
  std::size_t peeked_at_ = std::string_view::npos;
};

// Writes the mantissa's digits into the normalized number. Beyond the first kKeptDigits
// significant digits a correctly rounded double depends only on whether any further digit is
// nonzero and on how many integer digits there are: so the first digit past them is written as
// a sticky '1' or '0', each later integer digit shifts the exponent instead, and a pasted text
// of millions of digits leaves from_chars a short number to read.
class MantissaWriter {
 public:
  // More than the 767 significant digits a halfway point between two doubles can have.
  static constexpr std::size_t kKeptDigits = 800;

  explicit MantissaWriter(std::string& number) : number_(number) {}

  void StartFraction() {
    number_ += '.';
    in_fraction_ = true;
  }

  void Append(std::string_view digits) {
    if (sticky_at_ == std::string::npos && digits.size() <= kKeptDigits - significant_ &&
        (significant_ > 0 || digits.front() != '0')) {  // the usual case: all of them are kept
      number_.append(digits);
      significant_ += digits.size();
      return;
    }
    if (sticky_at_ == std::string::npos) digits = Keep(digits);
    if (digits.empty()) return;
    if (!in_fraction_) exponent_shift_ += static_cast<std::int64_t>(digits.size());
    if (number_[sticky_at_] == '0' && digits.find_first_not_of('0') != std::string_view::npos) {
      number_[sticky_at_] = '1';
    }
  }

  // Powers of ten that dropped integer digits took from the number.
  std::int64_t exponent_shift() const { return exponent_shift_; }

 private:
  // Writes digits out while there is room for significant ones; returns those left over.
  std::string_view Keep(std::string_view digits) {
    if (significant_ == 0) {  // leading zeros take no room
      const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size());
      number_.append(digits.substr(0, zeros));
      digits.remove_prefix(zeros);
    }
    const std::size_t kept = std::min(digits.size(), kKeptDigits - significant_);
    number_.append(digits.substr(0, kept));
    significant_ += kept;
    digits.remove_prefix(kept);
    if (!digits.empty()) {
      sticky_at_ = number_.size();
      number_ += digits.front() == '0' ? '0' : '1';
      digits.remove_prefix(1);
    }
    return digits;
  }

  std::string& number_;
  bool in_fraction_ = false;
  std::size_t significant_ = 0;
  std::size_t sticky_at_ = std::string::npos;
  std::int64_t exponent_shift_ = 0;
};

// Far beyond any exponent a double can take, and far from overflowing when shifted.
constexpr std::int64_t kSaturatedExponent = 1'000'000'000'000'000;

// The value of the exponent's digits, saturated.
struct ExponentValue {
  std::int64_t value = 0;

  void Append(std::string_view digits) {
    for (const char digit : digits) {
      value = std::min(kSaturatedExponent, value * 10 + (digit - '0'));
    }
  }
};

// Roughly the power of ten of the leading nonzero digit; only its sign is used, to tell an
// overflow from an underflow.
std::int64_t DecimalMagnitude(std::string_view number) {
  if (number.starts_with('-')) number.remove_prefix(1);
  // Two memchr passes: far quicker than find_first_of on a text of a million digits.
  const std::size_t exponent_at = std::min(number.find('e'), number.find('E'));
  const std::string_view mantissa = number.substr(0, exponent_at);
  std::int64_t exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view digits = number.substr(exponent_at + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    ExponentValue value;
    value.Append(digits);
    exponent = negative ? -value.value : value.value;
  }
  const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
  const auto lead = static_cast<std::int64_t>(mantissa.find_first_not_of("0."));
  return (lead < point ? point - lead - 1 : point - lead) + exponent;
}

}  // namespace

std::string NormalizeNumber(std::string_view text) {
  SymbolReader reader(text);
  std::string number;
  if (const char sign = reader.Peek(); sign == '+' || sign == '-') {
    if (sign == '-') number += '-';
    reader.Take();
  }
  MantissaWriter mantissa(number);
  std::size_t mantissa_digits = reader.TakeDigits(mantissa);
  if (reader.Peek() == '.') {
    reader.Take();
    mantissa.StartFraction();
    mantissa_digits += reader.TakeDigits(mantissa);
  }
  if (mantissa_digits == 0) return {};

  std::int64_t exponent = mantissa.exponent_shift();
  if (reader.Peek() == 'e') {
    reader.Take();
    const char sign = reader.Peek();
    if (sign == '+' || sign == '-') reader.Take();
    ExponentValue written;
    if (reader.TakeDigits(written) > 0) exponent += sign == '-' ? -written.value : written.value;
  }
  if (exponent != 0) {
    number += 'e';
    number += std::to_string(exponent);
  }
  return number;
}

double ParseNormalizedNumber(std::string_view number) {
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  return result.ec == std::errc::result_out_of_range ? OutOfRangeValue(number) : value;
}

double OutOfRangeValue(std::string_view number) {
  const double magnitude = DecimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
  return number.starts_with('-') ? -magnitude : magnitude;
}

}  // namespace conversion
