/*
 * Layout helpers for the form: each creates one control through Place, which has the form create
 * it under a parent, sets its bounds and sets its text. The helpers then add fonts, colours,
 * accessible names or columns. Positions come from the 798 × 564 page, so the navy bar, the bottom
 * row of buttons and the message panel land in the same place on every page.
 */
#include "app/form_parts.h"

namespace form_parts {

namespace {
// Client area of a page.
constexpr int kPageWidth = 798;
constexpr int kPageHeight = 564;
// 564 − 50 − 16 = 498, so a 50-pixel bottom button ends 16 pixels above the page's edge.
constexpr int kBottomButtonTop = kPageHeight - 50 - 16;
}  // namespace

// Removes one leading heading mark if there is one. Any other caption, including an empty one, is
// returned unchanged.
std::u16string SpokenCaption(std::u16string_view caption) {
  constexpr std::u16string_view kHeadingMark = u"●";
  if (caption.substr(0, kHeadingMark.size()) == kHeadingMark) caption.remove_prefix(kHeadingMark.size());
  return std::u16string(caption);
}

ui::Label* TextLabel(ui::Form& form, std::string name, ui::Control* parent, int left, int top, int width,
                     std::u16string_view text, int font_height, bool bold) {
  // The label is two pixels taller than its font, so a height of 16 gives an 18-pixel label.
  auto* label = Place<ui::Label>(form, std::move(name), parent, left, top, width, font_height + 2, text);
  label->SetFontHeight(font_height);
  label->SetFontBold(bold);
  return label;
}

ui::Shape* NavyBar(ui::Form& form, std::string name, ui::Page* page) {
  // The bar spans the full page width and is 33 pixels high.
  auto* bar = Place<ui::Shape>(form, std::move(name), page, 0, 0, kPageWidth, 33);
  bar->SetColor(ui::kNavy);
  bar->SetAccessibleName(u"タイトルバー");
  return bar;
}

// The button ends at 640 + 150 = 790, which is 8 pixels from the page's right edge.
ui::SpeedButton* ManualButton(ui::Form& form, std::string name, ui::Page* page) {
  auto* button =
      Place<ui::SpeedButton>(form, std::move(name), page, 640, 8, 150, 22, u"オンラインマニュアル");
  button->SetCursor(ui::Cursor::HandPoint);
  return button;
}

ui::Label* PageTitle(ui::Form& form, std::string name, ui::Page* page, std::u16string_view text) {
  // A page is known by its title.
  page->SetAccessibleName(text);
  return TextLabel(form, std::move(name), page, 40, 44, 400, text, kTitleFontHeight, true);
}

ui::Button* ReturnButton(ui::Form& form, std::string name, ui::Page* page) {
  auto* button =
      Place<ui::Button>(form, std::move(name), page, 40, kBottomButtonTop, 135, 50, u"メインメニュー");
  button->SetFontHeight(kLargeFontHeight);
  return button;
}

ui::Button* RegisterButton(ui::Form& form, std::string name, ui::Page* page) {
  // 798 − 40 − 135 = 623, which keeps the same 40-pixel margin on the right as the return button
  // has on the left.
  auto* button = Place<ui::Button>(form, std::move(name), page, kPageWidth - 40 - 135, kBottomButtonTop, 135,
                                   50, u"登録");
  button->SetFontHeight(kLargeFontHeight);
  return button;
}

ui::Button* BottomRowButton(ui::Form& form, std::string name, ui::Page* page, int slot,
                            std::u16string_view text) {
  // Right of the return button (which ends at 175), a gap of 25 before each.
  constexpr int kWidth = 120;
  // Slot 0 starts at 200 and slot 1 at 345, and slot 1 ends at 465, short of the register button
  // at 623.
  auto* button = Place<ui::Button>(form, std::move(name), page, 40 + 135 + 25 + slot * (kWidth + 25),
                                   kBottomButtonTop, kWidth, 50, text);
  button->SetFontHeight(kLargeFontHeight);
  return button;
}

ui::Panel* MessagePanel(ui::Form& form, std::string name, ui::Page* page, std::string text_name,
                        ui::StaticText** text) {
  constexpr int kWidth = 137;
  constexpr int kHeight = 85;
  // Centred on the page with integer division: (798 − 137) / 2 = 330 and (564 − 85) / 2 = 239.
  auto* panel = Place<ui::Panel>(form, std::move(name), page, (kPageWidth - kWidth) / 2,
                                 (kPageHeight - kHeight) / 2, kWidth, kHeight);
  *text = Place<ui::StaticText>(form, std::move(text_name), panel, 8, 34, kWidth - 16, 18, u"書き込み中");
  (*text)->SetFontHeight(kLargeFontHeight);
  panel->SetAccessibleName(u"メッセージ");
  panel->Hide();
  return panel;
}

ui::ListView* ReportList(ui::Form& form, std::string name, ui::Control* parent, int left, int top, int width,
                         int height, std::initializer_list<ui::Column> columns) {
  auto* list = Place<ui::ListView>(form, std::move(name), parent, left, top, width, height);
  for (const auto& column : columns) list->AddColumn(column.caption, column.width);
  // These are defaults, and callers can change them afterwards, as the backup list does to owner
  // drawing.
  list->SetOwnerDraw(true);
  list->SetReadOnly(true);
  list->SetGridLines(true);
  return list;
}

}  // namespace form_parts
