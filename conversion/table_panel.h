#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/commands.h"

namespace conversion {

// A FieldPanel without a window: six texts, initially empty, and a record of every message
// shown, so that the commands run on their own.
class TablePanel final : public FieldPanel {
 public:
  std::vector<std::string> messages;

  std::string Text(Field field) const override;
  void SetText(Field field, std::string_view text) override;
  void ShowMessage(std::string_view message) override;

 private:
  std::array<std::string, 6> texts_;
};

}  // namespace conversion
