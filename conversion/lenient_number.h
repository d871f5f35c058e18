#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace conversion {

// Enough significant digits to round any decimal number to the nearest double correctly: the
// exact midpoint between two doubles has at most 767, and a nonzero digit after those decides
// only which side of it a number lies on.
inline constexpr std::size_t kKeptDigits = 800;
inline constexpr std::size_t kCompactSize = kKeptDigits + 16;

// The value of the number at the start of `text`, correctly rounded as std::from_chars rounds,
// an infinity or a zero of its sign beyond the range of a double; 0 where no number starts. Blanks
// are dropped wherever they stand (space, tab, line feed, carriage return, U+3000, the no-break
// spaces U+00A0, U+2007 and U+202F, and the invisible marks U+200B to U+200F, U+202A to U+202E,
// U+2060, U+2066 to U+2069 and U+FEFF), and the full-width digits, signs, point and exponent
// letters and the minus sign U+2212 read as their ASCII forms. The number is the longest start of
// these symbols that makes one: sign? digits* (. digits*)? with a digit, then (e|E) sign? digits+
// if there. One pass over the text, and no memory beyond kCompactSize bytes on the stack, whatever
// its length.
double ReadLenientNumber(std::string_view text);

// How many ASCII spaces `text` starts with, taken a block at a time: a pasted text may be padded
// with millions.
std::size_t LeadingSpaces(std::string_view text);

}  // namespace conversion
