#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A field text for test names and failure messages: quoted, control characters escaped, and
// cut short after 40 bytes.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text.substr(0, 40)) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + (text.size() > 40 ? "...\"" : "\"");
}
