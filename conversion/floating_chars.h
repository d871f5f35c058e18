#pragma once

// std::from_chars and std::to_chars for double where the standard library has them. Elsewhere
// (libc++ before 14, which emscripten 3.1 ships) fast_float reads and snprintf writes, with the
// results the standard calls give: fast_float reports no range error, so one is made here.

#include <charconv>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#endif

namespace conversion {

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  double read = 0.0;
  const auto [end, error] = fast_float::from_chars(first, last, read);
  if (error != std::errc()) return {end, error};
  // Out of range, fast_float gives an infinity, or a zero for digits that are not all zeros.
  bool nonzero_digit = false;
  for (const char* c = first; c != end && *c != 'e' && *c != 'E'; ++c)
    nonzero_digit |= *c >= '1' && *c <= '9';
  if (std::isinf(read) || (read == 0.0 && nonzero_digit)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
#endif
}

// "d.ddde±dd" with `precision` digits after the point, as std::chars_format::scientific.
inline std::to_chars_result ToCharsScientific(char* first, char* last, double value,
                                              int precision) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
#else
  const int length =
      std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e", precision, value);
  if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
  return {first + length, std::errc()};
#endif
}

}  // namespace conversion
