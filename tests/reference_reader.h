#pragma once

// A reference reader written straight from the reading rules in the README, to hold ReadOhms
// against: it decodes the text character by character, maps it to ASCII, cuts the longest number
// off the front by the grammar and hands that to strtod. Slow and plain on purpose.

#include <cstdlib>
#include <string>
#include <string_view>

namespace reference {

inline constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// The code points of a UTF-8 text; a byte that starts no valid sequence is kNotACharacter: a
// sequence cut short, one longer than its code point needs (overlong), a surrogate, or one past
// U+10FFFF.
inline std::u32string Decode(std::string_view text) {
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
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    decoded += valid ? code : kNotACharacter;
    i += valid ? length : 1;
  }
  return decoded;
}

inline bool IsTrimmed(char32_t c) { return c == U' ' || c == U'\u3000'; }

inline bool IsSkipped(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000' || c == U'\u00a0' ||
         c == U'\u2007' || c == U'\u202f' || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || c == 0x2060 || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The ASCII character a code point reads as, or 0 where it ends the number.
inline char AsciiForm(char32_t c) {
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
inline double ReferenceOhms(std::string_view text) {
  std::u32string characters = Decode(text);
  std::size_t first = 0;
  while (first < characters.size() && IsTrimmed(characters[first])) ++first;
  characters.erase(0, first);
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

}  // namespace reference
