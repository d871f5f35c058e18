// The page's panel: the six fields are the page's <input> elements Text1 to Text6, and a
// message opens its "Mervane" dialog. The page calls the two conversions when their buttons
// are pressed.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/commands.h"

namespace {

// The field's text as UTF-8, in memory the caller frees.
EM_JS(char*, FieldText, (int number),
      { return allocateUTF8(document.getElementById("Text" + number).value); });

// Writes a result so that its leading digits show, with nothing selected.
EM_JS(void, SetFieldText, (int number, const char* text, int length), {
  const field = document.getElementById("Text" + number);
  field.value = UTF8ToString(text, length);
  field.setSelectionRange(0, 0);
  field.scrollLeft = 0;
});

EM_JS(void, OpenMessage, (const char* text, int length),
      { showMessage(UTF8ToString(text, length)); });

int Number(conversion::Field field) { return static_cast<int>(field) + 1; }

class PagePanel final : public conversion::FieldPanel {
 public:
  std::string Text(conversion::Field field) const override {
    const std::unique_ptr<char, decltype(&std::free)> text(FieldText(Number(field)), &std::free);
    return text ? std::string(text.get()) : std::string();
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
