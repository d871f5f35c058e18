// The page's panel: the six fields are the page's <input> elements Text1 to Text6, and a
// message opens its "Mervane" dialog. The page calls the two conversions when their buttons
// are pressed.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/commands.h"

namespace {

// The length of the field's text in UTF-8 bytes, and the text itself copied into memory of that
// length and one more: a text may hold U+0000 anywhere, so its length is not where a NUL is.
EM_JS(int, FieldTextSize, (int number),
      { return lengthBytesUTF8(document.getElementById("Text" + number).value); });
EM_JS(void, CopyFieldText, (int number, char* text, int size),
      { stringToUTF8(document.getElementById("Text" + number).value, text, size + 1); });

// The page writes a result as the desktop does (page.js).
EM_JS(void, SetFieldText, (int number, const char* text, int length),
      { writeResult(number, UTF8ToString(text, length)); });

EM_JS(void, OpenMessage, (const char* text, int length),
      { showMessage(UTF8ToString(text, length)); });

int Number(conversion::Field field) { return static_cast<int>(field) + 1; }

class PagePanel final : public conversion::FieldPanel {
 public:
  std::string Text(conversion::Field field) const override {
    const int size = FieldTextSize(Number(field));
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    CopyFieldText(Number(field), text.data(), size);
    text.resize(static_cast<std::size_t>(size));
    return text;
  }

  void SetText(conversion::Field field, std::string_view text) override {
    SetFieldText(Number(field), text.data(), static_cast<int>(text.size()));
  }

  // The page's dialog is modal, but it cannot hold the call: the conversion has stopped by the
  // time the user closes it, and has changed nothing.
  void ShowMessage(std::string_view message) override {
    OpenMessage(message.data(), static_cast<int>(message.size()));
  }
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ConvertStarToTriangle() {
  PagePanel panel;
  conversion::ConvertStarToTriangle(panel);
}

EMSCRIPTEN_KEEPALIVE void ConvertTriangleToStar() {
  PagePanel panel;
  conversion::ConvertTriangleToStar(panel);
}

}  // extern "C"
