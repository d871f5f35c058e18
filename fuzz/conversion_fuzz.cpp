// Feeds arbitrary bytes to the field text rules and to both commands and checks what must
// hold for every input.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/commands.h"
#include "conversion/field_text.h"

namespace {

using conversion::Field;

void Check(bool holds) {
  if (!holds) std::abort();
}

// What a written field looks like: digits, a point and two decimals, maybe a minus sign.
bool IsFormatted(const std::string& text) {
  static const std::regex kPattern("-?(0|[1-9][0-9]*)\\.[0-9][0-9]");
  return std::regex_match(text, kPattern) && text != "-0.00";
}

void CheckWrittenText(double ohms) {
  const std::string text = conversion::FormatKilohms(ohms);
  Check(IsFormatted(text));
  // Fifteen-digit rounding may carry the very largest doubles past the range on reading back.
  if (std::fabs(ohms) > 1.7976931348623e308) return;
  // Half a hundredth of a kilohm from rounding to two decimals, plus what rounding to fifteen
  // digits first may add: 1.005 kilohms, read as 1004.9999999999999 ohms, is written 1.01.
  const double back = conversion::ReadOhms(text);
  Check(std::fabs(back - ohms) <= 5.0 + 1e-14 * std::fabs(ohms));
}

// Blanks are skipped wherever they stand, so a tab, a no-break space or an invisible mark
// before any character changes nothing.
void CheckBlankChangesNothing(std::string_view text, double ohms) {
  for (std::string_view blank : {"\t", "\u00a0", "\u200b", "\ufeff"}) {
    for (std::size_t at : {std::size_t{0}, text.size() / 3, text.size() / 2, text.size()}) {
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
      std::string blanked(text);
      blanked.insert(at, blank);
      const double again = conversion::ReadOhms(blanked);
      Check(std::memcmp(&again, &ohms, sizeof ohms) == 0);
    }
  }
}

class RecordingPanel final : public conversion::FieldPanel {
 public:
  std::array<std::string, 6> texts;
  std::array<int, 6> writes{};
  std::vector<std::string> messages;

  std::string Text(Field field) const override { return texts[Index(field)]; }
  void SetText(Field field, std::string_view text) override {
    texts[Index(field)] = text;
    ++writes[Index(field)];
  }
  void ShowMessage(std::string_view message) override { messages.emplace_back(message); }

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
};

// A command either writes each of its three target fields once and says nothing, or writes
// nothing and shows one message; it never writes its source fields.
void CheckCommand(const std::array<std::string, 6>& texts, void (*command)(conversion::FieldPanel&),
                  std::size_t first_target) {
  RecordingPanel panel;
  panel.texts = texts;
  command(panel);
  const std::size_t first_source = 3 - first_target;
  for (std::size_t i = first_source; i < first_source + 3; ++i) Check(panel.writes[i] == 0);
  if (panel.messages.empty()) {
    for (std::size_t i = first_target; i < first_target + 3; ++i) {
      Check(panel.writes[i] == 1);
      Check(IsFormatted(panel.texts[i]));
    }
  } else {
    Check(panel.messages.size() == 1);
    for (std::size_t i = first_target; i < first_target + 3; ++i) Check(panel.writes[i] == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const double ohms = conversion::ReadOhms(input);
  Check(!std::isnan(ohms));
  if (conversion::IsBlank(input)) Check(ohms == 0);
  CheckBlankChangesNothing(input, ohms);
  if (std::isfinite(ohms)) CheckWrittenText(ohms);

  // The first eight bytes as a double reach values no typed text gives.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) CheckWrittenText(value);
  }

  // The six fields, split at the byte 0x01.
  std::array<std::string, 6> texts;
  std::size_t field = 0;
  for (const char c : input) {
    if (c == '\x01') {
      if (++field == texts.size()) break;
    } else {
      texts[field] += c;
    }
  }
  CheckCommand(texts, conversion::ConvertStarToTriangle, 3);
  CheckCommand(texts, conversion::ConvertTriangleToStar, 0);
  return 0;
}
