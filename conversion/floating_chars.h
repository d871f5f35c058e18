#pragma once

// std::from_chars and std::to_chars for double where the standard library has them. Elsewhere
// (libc++ before 14, which emscripten 3.1 ships) fast_float reads and snprintf writes.

#include <charconv>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <fast_float/fast_float.h>

#include <cstdio>
#endif

namespace conversion {

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  // Out of range it gives the infinity or the zero of the sign itself, with no error.
  const auto [end, error] = fast_float::from_chars(first, last, value);
  return {end, error};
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
