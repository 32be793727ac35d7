/*
 * Implements the base control. Each control adds itself to its parent's children when it is
 * constructed. Every setter compares with the stored value and only then calls Notify, which
 * reaches the owning Form once the control is adopted. Focus changes go through the Form: hiding
 * or disabling a control calls TakeFocusFrom before the flag changes, and Click asks the form for
 * the focus before running OnClick. Showing walks up the parent chain and also requires each Page
 * on it to be its Notebook's current page.
 */
#include "ui/control.h"

#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

Control::Control(Form& form, Kind kind, std::string name, Control* parent)
    : form_(form), kind_(kind), name_(std::move(name)), parent_(parent) {
  // Appending in constructor order makes creation order the stacking order; a control with a null
  // parent is added to no list.
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

Control::~Control() = default;

void Control::Run(const Handler& handler, Control& sender) {
  // A copy, so that a handler may replace itself while it runs.
  if (!handler) return;
  Handler copy = handler;
  copy(sender);
}

void Control::Notify(Property what) {
  if (adopted_) form_.NotifyChanged(*this, what);
}

bool Control::Contains(const Control* other) const {
  // Walks from other up through its parents, so Contains(this) is true; SetParent relies on this
  // to refuse moving a control into itself or a descendant.
  for (; other != nullptr; other = other->parent_)
    if (other == this) return true;
  return false;
}

bool Control::SetParent(Control* parent) {
  // A control with no parent cannot be moved. Erasing it from the old siblings before appending it
  // to the new ones puts it on top of its new parent's children.
  if (parent == nullptr || parent_ == nullptr || Contains(parent)) return false;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  parent_ = parent;
  parent_->children_.push_back(this);
  Notify(Property::Parent);
  return true;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(Property::Bounds);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  // A control that is hidden gives the focus up, as a hidden window does.
  if (!visible) form_.TakeFocusFrom(*this);
  visible_ = visible;
  Notify(Property::Visible);
}

bool Control::Showing() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
    // A Page counts as showing only while its parent Notebook's PageIndex equals the page's index;
    // for example, page 1 under a notebook showing page 0 hides every control on it, even though
    // each Visible flag is true.
    if (c->kind_ == Kind::Page) {
      auto* page = static_cast<const Page*>(c);
      auto* book = static_cast<const Notebook*>(c->parent_);
      if (book == nullptr || book->PageIndex() != page->Index()) return false;
    }
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Focus is taken before enabled_ changes, so any handlers that TakeFocusFrom runs still see the
  // control enabled.
  if (!enabled) form_.TakeFocusFrom(*this);
  enabled_ = enabled;
  Notify(Property::Enabled);
}

void Control::SetTag(int tag) {
  if (tag == tag_) return;
  tag_ = tag;
  Notify(Property::Tag);
}

void Control::SetAccessibleName(std::u16string_view name) {
  if (name == accessible_name_) return;
  accessible_name_ = name;
  Notify(Property::AccessibleName);
}

bool Control::StoreText(std::u16string_view text) {
  // Returning false on equal text lets SetText skip TextChanged, which is how OnChange runs only
  // on a real change.
  if (text == text_) return false;
  text_ = std::u16string(text);
  Notify(Property::Text);
  return true;
}

void Control::SetText(std::u16string_view text) {
  if (StoreText(text)) TextChanged();
}

void Control::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  Notify(Property::Font);
}

void Control::SetFontSize(int points) {
  SetFontHeight(PointsToPixels(points));
}

void Control::SetFontHeight(int pixels) {
  // The font helpers copy the whole font, change one field and go through SetFont, so the equality
  // check and the single Font notice apply to each of them.
  Font font = font_;
  font.height = pixels;
  SetFont(font);
}

void Control::SetFontBold(bool bold) {
  Font font = font_;
  font.bold = bold;
  SetFont(font);
}

void Control::SetFontColor(Color color) {
  Font font = font_;
  font.color = color;
  SetFont(font);
}

void Control::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  Notify(Property::Color);
}

void Control::SetCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Notify(Property::Cursor);
}

bool Control::Focused() const {
  return form_.FocusedControl() == this;
}

bool Control::SetFocus() {
  return form_.SetFocusTo(this);
}

void Control::Click() {
  if (!enabled_ || !Showing()) return;
  // Only focusable controls ask for the focus; if the form refuses it, OnClick does not run.
  if (CanFocus() && !SetFocus()) return;
  Run(OnClick, *this);
}

void Control::KeyPress(char16_t key) {
  if (OnKeyPress) {
    KeyHandler copy = OnKeyPress;
    copy(*this, key);
  }
  // The handler receives the key by reference; a key it sets to 0 never reaches AcceptKey.
  if (key != 0) AcceptKey(key);
}

void Control::Repaint() {
  form_.NotifyRepaint(*this);
}

}  // namespace ui
