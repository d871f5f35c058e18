#pragma once

#include <string>
#include <string_view>

namespace conversion {

// The characters at the start of `text` that can make up a number, in plain ASCII: blanks
// dropped wherever they stand (space, tab, line feed, carriage return, U+3000, the no-break
// spaces U+00A0, U+2007 and U+202F, and the invisible marks U+200B to U+200F, U+202A to
// U+202E, U+2060, U+2066 to U+2069 and U+FEFF), and the full-width digits, signs, point and
// exponent letters and the minus sign U+2212 written as their ASCII forms; up to the first
// character that is none of these.
std::string AsciiNumberText(std::string_view text);

// The value of a plain ASCII number that std::from_chars found out of range: an infinity or a
// zero of its sign.
double OutOfRangeValue(std::string_view number);

}  // namespace conversion
