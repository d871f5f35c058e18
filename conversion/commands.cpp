#include "conversion/commands.h"

#include <array>
#include <optional>
#include <string_view>

#include "conversion/field_text.h"
#include "conversion/formulas.h"

namespace conversion {
namespace {

using Group = std::array<Field, 3>;
using Ohms = std::array<double, 3>;  // the resistances of one group, in its fields' order

constexpr Group kStarFields{Field::Text1, Field::Text2, Field::Text3};
constexpr Group kTriangleFields{Field::Text4, Field::Text5, Field::Text6};

// All three fields are looked at, so that a blank one anywhere stops the command.
bool AnyBlank(const FieldPanel& panel, const Group& fields) {
  bool any_blank = false;
  for (Field field : fields) any_blank |= IsBlank(panel.Text(field));
  return any_blank;
}

Ohms ReadGroup(const FieldPanel& panel, const Group& fields) {
  return {ReadOhms(panel.Text(fields[0])), ReadOhms(panel.Text(fields[1])),
          ReadOhms(panel.Text(fields[2]))};
}

void WriteGroup(FieldPanel& panel, const Group& fields, const Ohms& ohms) {
  for (std::size_t i = 0; i < fields.size(); ++i) panel.SetText(fields[i], FormatKilohms(ohms[i]));
}

std::optional<Ohms> StarToTriangleOhms(const Ohms& star) {
  const std::optional<Triangle> triangle = StarToTriangle(star[0], star[1], star[2]);
  if (!triangle) return std::nullopt;
  return Ohms{triangle->r12, triangle->r23, triangle->r31};
}

std::optional<Ohms> TriangleToStarOhms(const Ohms& triangle) {
  const std::optional<Star> star = TriangleToStar(triangle[0], triangle[1], triangle[2]);
  if (!star) return std::nullopt;
  return Ohms{star->r1, star->r2, star->r3};
}

// What tells the two commands apart: the fields each reads and writes, its message for a
// blank field, and its formula set.
struct Direction {
  Group sources;
  Group targets;
  std::string_view blank_message;
  std::optional<Ohms> (*formulas)(const Ohms&);
};

constexpr Direction kStarToTriangle{kStarFields, kTriangleFields, kStarBlankMessage,
                                    StarToTriangleOhms};
constexpr Direction kTriangleToStar{kTriangleFields, kStarFields, kTriangleBlankMessage,
                                    TriangleToStarOhms};

// Reads the sources, converts them and writes every target, or shows one message and changes
// nothing.
void Convert(FieldPanel& panel, const Direction& direction) {
  if (AnyBlank(panel, direction.sources)) {
    panel.ShowMessage(direction.blank_message);
    return;
  }
  const std::optional<Ohms> results = direction.formulas(ReadGroup(panel, direction.sources));
  if (!results) {
    panel.ShowMessage(kNoResultMessage);
    return;
  }
  WriteGroup(panel, direction.targets, *results);
}

}  // namespace

void ConvertStarToTriangle(FieldPanel& panel) { Convert(panel, kStarToTriangle); }

void ConvertTriangleToStar(FieldPanel& panel) { Convert(panel, kTriangleToStar); }

}  // namespace conversion
