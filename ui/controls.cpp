/*
 * Implements the concrete controls on top of Control. Constructors set default bounds and colours,
 * and each setter notifies only on a real change. Edit turns accepted keys into a new text and
 * passes it through SetText, so OnChange runs only when the text differs. ComboBox re-matches
 * ItemIndex to the text on every change before OnChange runs. Notebook creates its pages through
 * the form and tracks the shown page by index, which Control::Showing reads.
 */
#include "ui/controls.h"

#include "ui/form.h"

namespace ui {

// Edit

Edit::Edit(Form& form, std::string name, Control* parent, Kind kind)
    : Control(form, kind, std::move(name), parent) {
  SetColor(kWhite);
  SetBounds(0, 0, 121, 21);
}

void Edit::SetReadOnly(bool read_only) {
  if (read_only == read_only_) return;
  read_only_ = read_only;
  Notify(Property::Style);
}

void Edit::TextChanged() {
  Run(OnChange, *this);
}

void Edit::Paste(std::u16string_view text) {
  if (read_only_) return;
  replace_on_type_ = false;
  SetText(text);
}

void Edit::AcceptKey(char16_t key) {
  if (read_only_) return;
  // After SelectAll the new text starts empty, so typing 'a' over "hello" gives "a".
  std::u16string text = replace_on_type_ ? std::u16string() : Text();
  if (key == 8) {
    // Backspace after SelectAll clears the whole text rather than removing one character.
    if (replace_on_type_) {
      replace_on_type_ = false;
      SetText(u"");
      return;
    }
    if (!text.empty()) text.pop_back();
  } else if (key < 0x20) {
    return;  // Enter and other control characters insert nothing
  } else {
    text.push_back(key);
  }
  replace_on_type_ = false;
  SetText(text);
}

// ComboBox

ComboBox::ComboBox(Form& form, std::string name, Control* parent)
    : Edit(form, std::move(name), parent, Kind::ComboBox) {
  SetWidth(145);
}

void ComboBox::SetItems(std::vector<std::u16string> items) {
  items_ = std::move(items);
  Notify(Property::Items);
  // After the items are replaced, the old index may point at a different string, so it is reset to
  // -1; the text is left as it is.
  if (item_index_ != -1) {
    item_index_ = -1;
    Notify(Property::ItemIndex);
  }
}

void ComboBox::AddItem(std::u16string_view item) {
  items_.emplace_back(item);
  Notify(Property::Items);
}

void ComboBox::ClearItems() {
  // Skipping when the list is already empty and unselected avoids sending an Items notice for
  // nothing.
  if (items_.empty() && item_index_ == -1) return;
  SetItems({});
}

void ComboBox::SetItemIndex(int index) {
  // An out-of-range index is ignored: with 3 items, 3 changes nothing, while -1 clears the
  // selection.
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  if (index != item_index_) {
    item_index_ = index;
    Notify(Property::ItemIndex);
  }
  // StoreText rather than SetText, so neither TextChanged's re-matching nor OnChange runs.
  StoreText(index >= 0 ? std::u16string_view(items_[index]) : std::u16string_view());
}

bool ComboBox::Pick(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  // A copy, so the string stays valid if a handler run by SetText replaces the items.
  std::u16string item = items_[index];
  SetDroppedDown(false);
  SetText(item);
  // SetText's re-matching picks the first equal item, so the picked index is set here afterwards.
  // For example, with items {"a", "a"}, picking 1 re-matches to 0 and then becomes 1.
  if (item_index_ != index) {
    item_index_ = index;
    Notify(Property::ItemIndex);
  }
  Run(OnSelect, *this);
  return true;
}

void ComboBox::SetDroppedDown(bool dropped) {
  if (dropped == dropped_down_) return;
  dropped_down_ = dropped;
  Notify(Property::DroppedDown);
}

void ComboBox::TextChanged() {
  int match = -1;
  // The first exact match wins; free text that matches no item gives -1.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == Text()) {
      match = static_cast<int>(i);
      break;
    }
  if (match != item_index_) {
    item_index_ = match;
    Notify(Property::ItemIndex);
  }
  // ItemIndex is updated before OnChange runs, so handlers see the index that matches the new
  // text.
  Edit::TextChanged();
}

// Buttons, labels, containers

Button::Button(Form& form, std::string name, Control* parent)
    : Control(form, Kind::Button, std::move(name), parent) {
  SetBounds(0, 0, 75, 25);
}

void Button::AcceptKey(char16_t key) {
  // Enter (13) and Space press the button through Click, which still checks that it is enabled and
  // showing.
  if (key == 13 || key == u' ') Click();
}

SpeedButton::SpeedButton(Form& form, std::string name, Control* parent)
    : Control(form, Kind::SpeedButton, std::move(name), parent) {
  SetBounds(0, 0, 23, 22);
}

void SpeedButton::SetImage(std::string image) {
  if (image == image_) return;
  image_ = std::move(image);
  Notify(Property::Image);
}

void SpeedButton::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  Notify(Property::Style);
}

Label::Label(Form& form, std::string name, Control* parent, Kind kind)
    : Control(form, kind, std::move(name), parent) {}

void Label::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Notify(Property::Style);
}

StaticText::StaticText(Form& form, std::string name, Control* parent)
    : Label(form, std::move(name), parent, Kind::StaticText) {
  // StaticText differs from Label only in being opaque.
  SetTransparent(false);
}

Panel::Panel(Form& form, std::string name, Control* parent)
    : Control(form, Kind::Panel, std::move(name), parent) {
  SetBounds(0, 0, 185, 41);
}

void Panel::SetBevel(BevelStyle bevel) {
  if (bevel == bevel_) return;
  bevel_ = bevel;
  Notify(Property::Style);
}

Bevel::Bevel(Form& form, std::string name, Control* parent)
    : Control(form, Kind::Bevel, std::move(name), parent) {
  SetBounds(0, 0, 50, 50);
}

void Bevel::SetStyle(BevelStyle style) {
  if (style == style_) return;
  style_ = style;
  Notify(Property::Style);
}

Shape::Shape(Form& form, std::string name, Control* parent)
    : Control(form, Kind::Shape, std::move(name), parent) {
  SetBounds(0, 0, 65, 65);
  SetColor(kWhite);
}

// Notebook

Page::Page(Form& form, std::string name, Control* parent, int index)
    : Control(form, Kind::Page, std::move(name), parent), index_(index) {
  // Each char of the name becomes one char16_t of the caption.
  SetText(std::u16string(Name().begin(), Name().end()));
}

Notebook::Notebook(Form& form, std::string name, Control* parent)
    : Control(form, Kind::Notebook, std::move(name), parent) {}

Page* Notebook::AddPage(std::string name) {
  // The new page's index is the page count before it is added, so the third page gets 2; it is
  // sized to the notebook's current size.
  Page* page = OwnerForm().Create<Page>(std::move(name), this, PageCount());
  page->SetBounds(0, 0, Width(), Height());
  pages_.push_back(page);
  // Only the first page added becomes the shown page; later pages leave the index unchanged.
  if (page_index_ < 0) {
    page_index_ = 0;
    Notify(Property::PageIndex);
  }
  return page;
}

Page* Notebook::PageAt(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages_[index];
}

void Notebook::SetPageIndex(int index) {
  if (index < 0 || index >= PageCount() || index == page_index_) return;
  // The focus leaves the old page before the index changes, while its controls still count as
  // showing.
  if (Page* old = PageAt(page_index_)) OwnerForm().TakeFocusFrom(*old);
  page_index_ = index;
  Notify(Property::PageIndex);
}

}  // namespace ui
