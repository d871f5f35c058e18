/*
 * Keeps the field texts in one array indexed by the numeric value of Field, and appends each
 * message to a record.
 */
#include "conversion/table_panel.h"

namespace conversion {

std::string TablePanel::Text(Field field) const { return texts_[static_cast<std::size_t>(field)]; }

void TablePanel::SetText(Field field, std::string_view text) {
  texts_[static_cast<std::size_t>(field)] = text;
}

void TablePanel::ShowMessage(std::string_view message) { messages.emplace_back(message); }

}  // namespace conversion
