#pragma once

#include <string>
#include <string_view>

namespace conversion {

// The number at the start of `text` rewritten as plain ASCII that std::from_chars takes
// whole: blanks (space, tab, line feed, carriage return, U+3000) skipped wherever they
// stand, full-width digits, signs, point and exponent letters and U+2212 mapped to ASCII,
// a leading '+' dropped, and an exponent kept only when a digit follows it. Empty when no
// number starts there.
std::string NormalizeNumber(std::string_view text);

// Reads a normalized number; beyond the range of a double it gives an infinity or a zero of
// its sign.
double ParseNormalizedNumber(std::string_view number);

// The value of a normalized number that std::from_chars found out of range: an infinity or a
// zero of its sign.
double OutOfRangeValue(std::string_view number);

}  // namespace conversion
