#include "conversion/commands.h"

#include <array>

#include "conversion/field_text.h"
#include "conversion/formulas.h"

namespace conversion {
namespace {

using Group = std::array<Field, 3>;

constexpr Group kStarFields{Field::Text1, Field::Text2, Field::Text3};
constexpr Group kTriangleFields{Field::Text4, Field::Text5, Field::Text6};

// All three fields are looked at, so that a blank one anywhere stops the command.
bool AnyBlank(const FieldPanel& panel, const Group& fields) {
  bool any_blank = false;
  for (Field field : fields) any_blank |= IsBlank(panel.Text(field));
  return any_blank;
}

std::array<double, 3> ReadGroup(const FieldPanel& panel, const Group& fields) {
  return {ReadOhms(panel.Text(fields[0])), ReadOhms(panel.Text(fields[1])),
          ReadOhms(panel.Text(fields[2]))};
}

void WriteGroup(FieldPanel& panel, const Group& fields, const std::array<double, 3>& ohms) {
  for (std::size_t i = 0; i < fields.size(); ++i) panel.SetText(fields[i], FormatKilohms(ohms[i]));
}

}  // namespace

void ConvertStarToTriangle(FieldPanel& panel) {
  if (AnyBlank(panel, kStarFields)) {
    panel.ShowMessage(kStarBlankMessage);
    return;
  }
  const auto [r1, r2, r3] = ReadGroup(panel, kStarFields);
  const std::optional<Triangle> triangle = StarToTriangle(r1, r2, r3);
  if (!triangle) {
    panel.ShowMessage(kNoResultMessage);
    return;
  }
  WriteGroup(panel, kTriangleFields, {triangle->r12, triangle->r23, triangle->r31});
}

void ConvertTriangleToStar(FieldPanel& panel) {
  if (AnyBlank(panel, kTriangleFields)) {
    panel.ShowMessage(kTriangleBlankMessage);
    return;
  }
  const auto [r12, r23, r31] = ReadGroup(panel, kTriangleFields);
  const std::optional<Star> star = TriangleToStar(r12, r23, r31);
  if (!star) {
    panel.ShowMessage(kNoResultMessage);
    return;
  }
  WriteGroup(panel, kStarFields, {star->r1, star->r2, star->r3});
}

}  // namespace conversion
