#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/commands.h"

namespace conversion {

// A FieldPanel without a window, for the tests of the commands: six texts, initially empty,
// and a record of every message shown.
class TablePanel final : public FieldPanel {
 public:
  std::vector<std::string> messages;

  std::string Text(Field field) const override { return texts_[Index(field)]; }
  void SetText(Field field, std::string_view text) override { texts_[Index(field)] = text; }
  void ShowMessage(std::string_view message) override { messages.emplace_back(message); }

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

  std::array<std::string, 6> texts_;
};

}  // namespace conversion
