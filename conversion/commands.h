#pragma once

#include <string>
#include <string_view>

namespace conversion {

// The six resistance fields: Text1 to Text3 hold the star R1, R2, R3 and Text4 to Text6 the
// triangle R12, R23, R31.
enum class Field { Text1, Text2, Text3, Text4, Text5, Text6 };

// What a conversion needs of the window it works on.
class FieldPanel {
 public:
  virtual ~FieldPanel() = default;
  virtual std::string Text(Field field) const = 0;
  virtual void SetText(Field field, std::string_view text) = 0;
  // A modal box with an OK button only; returns when the user dismisses it.
  virtual void ShowMessage(std::string_view message) = 0;
};

inline constexpr std::string_view kStarBlankMessage = "请填写星形的每个电阻值！";
inline constexpr std::string_view kTriangleBlankMessage = "请填写三角形的每个电阻值！";
inline constexpr std::string_view kNoResultMessage =
    "无法换算：除数为零或数值超出范围，请检查电阻值！";

// Reads the star fields and writes the equivalent triangle, or shows one message and
// changes nothing.
void ConvertStarToTriangle(FieldPanel& panel);

// Reads the triangle fields and writes the equivalent star, or shows one message and
// changes nothing.
void ConvertTriangleToStar(FieldPanel& panel);

}  // namespace conversion
