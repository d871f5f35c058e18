// ReadOhms beside a reference reader written straight from the reading rules in the README, on
// generated texts: the reference decodes the text character by character, maps it to ASCII,
// cuts the longest number off the front by the grammar and hands that to strtod.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/field_text.h"
#include "tests/quoted.h"

namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// The code points of a UTF-8 text; a byte that starts no valid sequence is kNotACharacter.
std::u32string Decode(std::string_view text) {
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4);
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (valid) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    decoded += valid ? code : kNotACharacter;
    i += valid ? length : 1;
  }
  return decoded;
}

bool IsTrimmed(char32_t c) { return c == U' ' || c == U'\u3000'; }

bool IsSkipped(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000' || c == U'\u00a0' ||
         c == U'\u2007' || c == U'\u202f' || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || c == 0x2060 || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The ASCII character a code point reads as, or 0 where it ends the number.
char AsciiForm(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<char>(c);
  if (c == U'+' || c == U'-' || c == U'.' || c == U'e' || c == U'E') return static_cast<char>(c);
  if (c >= U'０' && c <= U'９') return static_cast<char>('0' + (c - U'０'));
  switch (c) {
    case U'＋':
      return '+';
    case U'－':
    case U'−':
      return '-';
    case U'．':
    case U'。':
    case U'｡':
      return '.';
    case U'Ｅ':
      return 'E';
    case U'ｅ':
      return 'e';
    default:
      return 0;
  }
}

// The number the rules read from a text, in ohms.
double ReferenceOhms(std::string_view text) {
  std::u32string characters = Decode(text);
  while (!characters.empty() && IsTrimmed(characters.front())) characters.erase(0, 1);
  while (!characters.empty() && IsTrimmed(characters.back())) characters.pop_back();

  std::string ascii;
  for (const char32_t c : characters) {
    if (IsSkipped(c)) continue;
    const char form = AsciiForm(c);
    if (form == 0) break;
    ascii += form;
  }

  // sign? digits* (. digits*)? with a digit somewhere, then (e|E) sign? digits+ if present.
  std::size_t end = 0;
  const auto digits_from = [&](std::size_t at) {
    while (at < ascii.size() && ascii[at] >= '0' && ascii[at] <= '9') ++at;
    return at;
  };
  if (end < ascii.size() && (ascii[end] == '+' || ascii[end] == '-')) ++end;
  const std::size_t integer_end = digits_from(end);
  std::size_t mantissa_end = integer_end;
  if (mantissa_end < ascii.size() && ascii[mantissa_end] == '.') {
    mantissa_end = digits_from(mantissa_end + 1);
  }
  const bool has_digit = integer_end > end || mantissa_end > integer_end + 1;
  if (!has_digit) return 0.0;
  end = mantissa_end;
  if (end < ascii.size() && (ascii[end] == 'e' || ascii[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < ascii.size() && (ascii[exponent] == '+' || ascii[exponent] == '-')) ++exponent;
    if (digits_from(exponent) > exponent) end = digits_from(exponent);
  }
  const std::string number = ascii.substr(0, end);
  return std::strtod(number.c_str(), nullptr) * 1000.0;  // the "C" locale: a point
}

// Texts built from what users type and paste: digits alone and in long runs, signs, points and
// exponents, every kind of blank, full-width forms, and the characters that end a number.
class TextMaker {
 public:
  std::string Next() {
    std::string text;
    const int pieces = Uniform(0, 14);
    for (int i = 0; i < pieces; ++i) text += Piece();
    return text;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Piece() {
    static const std::vector<std::string> kSymbols = {
        "+",      "-",        ".",        "e",      "E",      "e-",     "E+",     " ",
        "\t",     "\n",       "\r",       "\u3000", "\u00a0", "\u2007", "\u202f", "\u200b",
        "\u200c", "\u200d",   "\u200e",   "\u200f", "\u202a", "\u202c", "\u202e", "\u2060",
        "\u2066", "\u2069",   "\ufeff",   "０",     "５",     "９",     "＋",     "－",
        "−",      "．",       "。",       "｡",      "Ｅ",     "ｅ",     "k",      "K",
        "Ω",      ",",        "x",        "\u200a", "\u2010", "\u2061", "\u00a1", "\xff",
        "\xc2",   "\xe2\x80", "\xef\xbc", "inf",    "nan",    "千"};
    switch (Uniform(0, 9)) {
      case 0:  // a long run of digits, sometimes all zeros
        return std::string(static_cast<std::size_t>(Uniform(15, 400)), Uniform(0, 3) ? '9' : '0') +
               std::to_string(Uniform(0, 9));
      case 1:  // an exponent near the edges of the range
        return "e" + std::to_string(Uniform(-340, 320));
      case 2:
      case 3:
      case 4:
        return std::to_string(Uniform(0, 99999));
      default:
        return kSymbols[static_cast<std::size_t>(
            Uniform(0, static_cast<int>(kSymbols.size()) - 1))];
    }
  }

  std::mt19937_64 random_{20261222};
};

TEST(ReaderReferenceTest, AgreesWithTheReadingRulesOnGeneratedTexts) {
  TextMaker maker;
  int disagreements = 0;
  for (int i = 0; i < 300'000 && disagreements < 10; ++i) {
    const std::string text = maker.Next();
    const double expected = ReferenceOhms(text);
    const double read = conversion::ReadOhms(text);
    if (std::memcmp(&expected, &read, sizeof read) != 0) {
      ++disagreements;
      ADD_FAILURE() << Quoted(text) << " reads " << read << ", the rules give " << expected;
    }
  }
}

}  // namespace
