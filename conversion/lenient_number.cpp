#include "conversion/lenient_number.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "conversion/floating_chars.h"

namespace conversion {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t EightBytes(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Tests eight bytes at once, each for a high nibble of 3 that stays 3 when 6 is added: the
// bits that fail, zero where all eight are digits.
std::uint64_t DigitBitsOff(std::uint64_t word) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  return ((word & kHighNibbles) | (((word + 0x0606060606060606) & kHighNibbles) >> 4)) ^
         0x3333333333333333;
}

bool AreEightDigits(std::uint64_t word) { return DigitBitsOff(word) == 0; }

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

// A block of spaces to compare a text with: memcmp's vector code is as quick as memchr's.
constexpr auto kSpaces = [] {
  std::array<char, 512> spaces{};
  spaces.fill(' ');
  return spaces;
}();

// Past a run of ASCII spaces, as a careless paste may bring millions of.
std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
  while (text.size() - pos >= kSpaces.size() &&
         std::memcmp(text.data() + pos, kSpaces.data(), kSpaces.size()) == 0) {
    pos += kSpaces.size();
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// One character other than a digit (digits, ASCII or full-width, are read before any lookup) as
// the reader sees it: `kind` is the ASCII character it stands for, ' ' for a blank that is
// dropped, or '\0' for a character that ends the number.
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
    case 'e':
    case 'E':
      return {c, 1};
    default:
      return {'\0', 1};
  }
}

// Characters pasted from web pages and documents that show as a space or as nothing: the
// no-break spaces U+2007 and U+202F, and the invisible marks U+200B to U+200F, U+202A to
// U+202E, U+2060, U+2066 to U+2069 and U+FEFF. Each is three bytes of UTF-8.
bool IsSpaceLikeOrInvisible(unsigned char lead, unsigned char middle, unsigned char last) {
  if (lead == 0xE2 && middle == 0x80) {
    return last == 0x87 || (last >= 0x8B && last <= 0x8F) || (last >= 0xAA && last <= 0xAF);
  }
  if (lead == 0xE2 && middle == 0x81) return last == 0xA0 || (last >= 0xA6 && last <= 0xA9);
  return lead == 0xEF && middle == 0xBB && last == 0xBF;
}

// The three-byte UTF-8 forms that input methods type in place of ASCII besides the full-width
// digits (IsFullWidthDigit): the full-width signs, point and exponent letters (U+FF0B, U+FF0D,
// U+FF0E, U+FF25, U+FF45), the minus sign U+2212, the ideographic space U+3000, and the full
// stops U+3002 and U+FF61 that Chinese punctuation mode types for "."; and the characters above
// that are skipped as blanks.
char WideSymbolKind(unsigned char lead, unsigned char middle, unsigned char last) {
  if (lead == 0xEF && middle == 0xBC) {  // U+FF00 to U+FF3F
    switch (last) {
      case 0x8B:
        return '+';
      case 0x8D:
        return '-';
      case 0x8E:
        return '.';
      case 0xA5:
        return 'E';
      default:
        return '\0';
    }
  }
  if (lead == 0xEF && middle == 0xBD && last == 0x85) return 'e';
  if (lead == 0xEF && middle == 0xBD && last == 0xA1) return '.';
  if (lead == 0xE3 && middle == 0x80 && last == 0x80) return ' ';
  if (lead == 0xE3 && middle == 0x80 && last == 0x82) return '.';
  if (lead == 0xE2 && middle == 0x88 && last == 0x92) return '-';
  if (IsSpaceLikeOrInvisible(lead, middle, last)) return ' ';
  return '\0';
}

// U+FF10 to U+FF19.
bool IsFullWidthDigit(std::string_view text) {
  return text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBC' && text[2] >= '\x90' &&
         text[2] <= '\x99';
}

Symbol SymbolAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return AsciiSymbol(text[pos]);
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[pos + at]); };
  if (lead == 0xC2 && text.size() - pos >= 2 && byte(1) == 0xA0) return {' ', 2};  // U+00A0
  if (text.size() - pos >= 3) {
    const char kind = WideSymbolKind(lead, byte(1), byte(2));
    if (kind != '\0') return {kind, 3};
  }
  return {'\0', 1};  // any other character, and any byte that is not valid UTF-8
}

// Doubles rounded once per operation, not held wider between them (as x87 code does).
constexpr bool kFloatEvaluationIsExact = FLT_EVAL_METHOD == 0;

// Every power of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Far beyond any exponent a double can take, and far from overflowing when added to.
constexpr std::int64_t kSaturatedExponent = 1'000'000'000'000'000;

// Where the reader stands in the number: sign? digits* (. digits*)? ((e|E) sign? digits+)?
enum class Part { kStart, kSigned, kInteger, kFraction, kExponentMark, kExponentSign, kExponent };

// A number read one symbol at a time into bounded room: its first kKeptDigits significant
// digits, whether any digit after those is nonzero, and where the point stands, so that the
// value is 0.<digits> x 10^(point + exponent).
class NumberReader {
 public:
  // The digits are kept outside the reader, which then lives in registers.
  explicit NumberReader(std::array<char, kKeptDigits>& digits) : digits_(digits.data()) {}

  // Takes one symbol other than a digit (its ASCII kind, not a blank; digits go to TakeDigit);
  // false where it cannot belong to the number.
  bool Take(char kind) {
    switch (part_) {
      case Part::kStart:
        if (kind == '+' || kind == '-') {
          negative_ = kind == '-';
          part_ = Part::kSigned;
          return true;
        }
        [[fallthrough]];
      case Part::kSigned:
      case Part::kInteger:
        if (kind == '.') {
          part_ = Part::kFraction;
          return true;
        }
        [[fallthrough]];
      // An exponent mark before any digit is taken too: with no digit there is no number.
      case Part::kFraction:
        return TakeExponentMark(kind);
      case Part::kExponentMark:
        if (kind == '+' || kind == '-') {
          exponent_negative_ = kind == '-';
          part_ = Part::kExponentSign;
          return true;
        }
        [[fallthrough]];
      case Part::kExponentSign:
      case Part::kExponent:
        return false;
    }
    return false;
  }

  // Takes one digit, which belongs to the number wherever the reader stands.
  void TakeDigit(char digit) {
    switch (part_) {
      case Part::kStart:
      case Part::kSigned:
        part_ = Part::kInteger;
        [[fallthrough]];
      case Part::kInteger:
        TakeMantissaDigit(digit, true);
        return;
      case Part::kFraction:
        TakeMantissaDigit(digit, false);
        return;
      case Part::kExponentMark:
      case Part::kExponentSign:
        part_ = Part::kExponent;
        [[fallthrough]];
      case Part::kExponent:
        exponent_ = std::min(kSaturatedExponent, exponent_ * 10 + (digit - '0'));
        return;
    }
  }

  // Takes eight digits at once where they fit the part the reader stands in.
  void TakeEightDigits(const char* digits) {
    if (part_ == Part::kExponent || part_ == Part::kExponentMark || part_ == Part::kExponentSign) {
      for (int i = 0; i < 8; ++i) TakeDigit(digits[i]);
      return;
    }
    const bool integer = part_ != Part::kFraction;
    if (integer) part_ = Part::kInteger;
    if (kept_ > 0 && kept_ + 8 <= kKeptDigits) {
      std::memcpy(digits_ + kept_, digits, 8);
      kept_ += 8;
      if (integer) point_ += 8;
    } else {  // leading zeros, or the last digits kept and those past them
      for (int i = 0; i < 8; ++i) TakeMantissaDigit(digits[i], integer);
    }
  }

  // Past the digits kept, runs of eight digits and the single spaces between them are only
  // counted, in one tight loop; returns where that stops.
  std::size_t TakeSurplusDigits(std::string_view text, std::size_t pos) {
    if (kept_ < kKeptDigits || (part_ != Part::kInteger && part_ != Part::kFraction)) return pos;
    std::uint64_t nonzero = 0;
    std::int64_t count = 0;
    // Four words a round where a long run of digits goes on: the compiler vectorises this.
    while (text.size() - pos >= 32) {
      std::uint64_t digits_differ = 0;
      std::uint64_t words_nonzero = 0;
      for (int at = 0; at < 32; at += 8) {
        const std::uint64_t word = EightBytes(text.data() + pos + at);
        digits_differ |= DigitBitsOff(word);
        words_nonzero |= word ^ kEightZeros;
      }
      if (digits_differ != 0) break;
      nonzero |= words_nonzero;
      count += 32;
      pos += 32;
    }
    while (text.size() - pos >= 8) {
      const std::uint64_t word = EightBytes(text.data() + pos);
      if (AreEightDigits(word)) {
        nonzero |= word ^ kEightZeros;
        count += 8;
        pos += 8;
      } else if (text[pos] == ' ') {
        ++pos;
      } else {
        break;
      }
    }
    sticky_ = sticky_ || nonzero != 0;
    if (part_ == Part::kInteger) point_ += count;
    return pos;
  }

  bool HasDigit() const { return has_digit_; }

  // Sets `value` where both the digits and their power of ten are exact doubles, so that one
  // multiplication or division rounds it correctly (Clinger's fast path).
  bool TakesTheFastPath(double& value) const {
    if (!kFloatEvaluationIsExact || sticky_ || kept_ > 15) return false;
    const std::int64_t power = Scale() - static_cast<std::int64_t>(kept_);
    if (power < -22 || power > 22) return false;
    std::uint64_t whole = 0;
    for (std::size_t i = 0; i < kept_; ++i) whole = whole * 10 + (digits_[i] - '0');
    const auto magnitude = static_cast<double>(whole);
    value = power >= 0 ? magnitude * kPowersOfTen[power] : magnitude / kPowersOfTen[-power];
    if (negative_) value = -value;
    return true;
  }

  // The number as from_chars reads it, in at most kCompactSize characters; empty where no
  // number was read.
  std::string_view Compact(std::array<char, kCompactSize>& room) const {
    if (!has_digit_) return {};
    char* out = room.data();
    const auto written = [&] { return std::string_view(room.data(), out - room.data()); };
    if (negative_) *out++ = '-';
    if (kept_ == 0) {
      *out++ = '0';
      return written();
    }
    // As typed where that is exact and short ("12.5"), else as 0.<digits> with an exponent.
    if (exponent_ == 0 && !sticky_ && point_ > 0 && static_cast<std::size_t>(point_) <= kept_) {
      const auto point = static_cast<std::size_t>(point_);
      std::memcpy(out, digits_, point);
      out += point;
      *out++ = '.';
      std::memcpy(out, digits_ + point, kept_ - point);
      out += kept_ - point;
      return written();
    }
    *out++ = '0';
    *out++ = '.';
    std::memcpy(out, digits_, kept_);
    out += kept_;
    if (sticky_) *out++ = '1';
    // Any exponent beyond these puts the number far out of a double's range either way.
    const std::int64_t exponent = std::clamp(Scale(), std::int64_t{-99999}, std::int64_t{99999});
    *out++ = 'e';
    out = std::to_chars(out, room.data() + room.size(), exponent).ptr;
    return written();
  }

  // The value of a number that from_chars found out of range: an infinity of its sign where its
  // first digit stands above the point, a zero of its sign where below. Such a number always has
  // a nonzero digit.
  double OutOfRangeValue() const {
    const double magnitude = Scale() > 0 ? HUGE_VAL : 0.0;
    return negative_ ? -magnitude : magnitude;
  }

 private:
  // The power of ten that 0.<digits> is multiplied by.
  std::int64_t Scale() const { return point_ + (exponent_negative_ ? -exponent_ : exponent_); }

  bool TakeExponentMark(char kind) {
    if (kind != 'e' && kind != 'E') return false;
    part_ = Part::kExponentMark;
    return true;
  }

  void TakeMantissaDigit(char digit, bool integer) {
    has_digit_ = true;
    if (kept_ == 0 && digit == '0') {  // a leading zero only moves the point
      if (!integer) --point_;
      return;
    }
    if (kept_ < kKeptDigits) {
      digits_[kept_++] = digit;
    } else {
      sticky_ = sticky_ || digit != '0';
    }
    if (integer) ++point_;
  }

  Part part_ = Part::kStart;
  bool negative_ = false;
  bool has_digit_ = false;
  char* digits_;  // room for kKeptDigits
  std::size_t kept_ = 0;
  bool sticky_ = false;
  std::int64_t point_ = 0;
  bool exponent_negative_ = false;
  std::int64_t exponent_ = 0;
};

}  // namespace

double ReadLenientNumber(std::string_view text) {
  std::array<char, kKeptDigits> digits;
  NumberReader reader(digits);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsDigit(text[pos])) {  // the usual case, without the lookup
      if (text.size() - pos >= 8 && AreEightDigits(EightBytes(text.data() + pos))) {
        reader.TakeEightDigits(text.data() + pos);
        pos = reader.TakeSurplusDigits(text, pos + 8);
        // Digits are often grouped by a space: taken in the same round.
        if (pos < text.size() && text[pos] == ' ') ++pos;
      } else {
        reader.TakeDigit(text[pos++]);
      }
      continue;
    }
    if (text[pos] == ' ') {
      pos = SkipSpaces(text, pos);
      continue;
    }
    if (IsFullWidthDigit(text.substr(pos))) {  // what a Chinese input method types
      reader.TakeDigit(static_cast<char>('0' + (text[pos + 2] - '\x90')));
      pos += 3;
      continue;
    }
    const Symbol symbol = SymbolAt(text, pos);
    if (symbol.kind == '\0') break;
    if (symbol.kind != ' ' && !reader.Take(symbol.kind)) break;
    pos += symbol.size;
  }
  double value = 0.0;
  if (!reader.HasDigit() || reader.TakesTheFastPath(value)) return value;
  std::array<char, kCompactSize> room;
  const std::string_view number = reader.Compact(room);
  const auto error = FromChars(number.data(), number.data() + number.size(), value).ec;
  return error == std::errc::result_out_of_range ? reader.OutOfRangeValue() : value;
}

std::size_t LeadingSpaces(std::string_view text) { return SkipSpaces(text, 0); }

}  // namespace conversion
