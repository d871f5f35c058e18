#pragma once

#include <string>
#include <string_view>

namespace conversion {

// Field texts are UTF-8 and hold kilohms; the conversion itself works in ohms.

// True when the text is empty once the spaces U+0020 and U+3000 are trimmed from both its
// ends, that is, when it holds those spaces and nothing else.
bool IsBlank(std::string_view text);

// Reads the leading number of the trimmed text leniently, as kilohms, and returns ohms: blanks,
// no-break spaces and invisible marks are skipped wherever they stand.
// A text in which no number starts reads as 0. A number too large for a double reads as an
// infinity of its sign, and one too small as a zero of its sign; kilohms past about 1.8e305
// read as an infinity of ohms, which the factor of 1000 takes past the largest double.
double ReadOhms(std::string_view text);

// Writes ohms as kilohms with two decimals ("0.00"), a half rounding away from zero.
// The value must be finite.
std::string FormatKilohms(double ohms);

}  // namespace conversion
