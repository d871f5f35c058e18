// ReadOhms against the reference reader, bit for bit, on long texts: each input byte from 1 to 6
// stands for a run of a thousand digits, zeros, spaces, ideographic spaces or no-break spaces, so
// that short inputs make texts of many kilobytes, where the reader's bounded room for digits
// and its eight-byte steps are tested.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "conversion/field_text.h"
#include "tests/reference_reader.h"

namespace {

std::string Stretched(std::string_view input) {
  static const std::string_view kRuns[] = {"9", "0", " ", "\u3000", "\u00a0", "5"};
  std::string text;
  for (const char c : input) {
    const auto run = static_cast<unsigned char>(c);
    if (run >= 1 && run <= 6) {
      for (int i = 0; i < 1000; ++i) text += kRuns[run - 1];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = Stretched(std::string_view(reinterpret_cast<const char*>(data), size));
  const double read = conversion::ReadOhms(text);
  const double expected = reference::ReferenceOhms(text);
  if (std::memcmp(&read, &expected, sizeof read) != 0) std::abort();
  return 0;
}
