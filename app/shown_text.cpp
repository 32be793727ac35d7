#include "app/shown_text.h"

#include "app/main_window.h"
#include "platform/text.h"

namespace {

// "X:\..." with a drive letter; a blank or relative text names no folder the user picked.
bool IsDrivePath(std::u16string_view text) {
  if (text.size() < 3 || text[1] != u':' || text[2] != u'\\') return false;
  const char16_t letter = text[0];
  return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

}  // namespace

std::u16string ShownText(const TFNaviEdit& window, const ui::Control& control) {
  const std::u16string& text = control.Text();
  const bool folder_edit = &control == window.edGps || &control == window.edFirm || &control == window.edNavi;
  if (!folder_edit || !IsDrivePath(text)) return text;
  const std::optional<std::string> host = window.m_Services.files.Resolve(platform::WideToAnsi(text));
  return host ? platform::Utf8ToWide(*host) : text;
}
