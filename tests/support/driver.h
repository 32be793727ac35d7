// What a test does with the window, the way a person does it: focus or type into a field,
// press Enter, leave it, click, pick from a combo box, scroll a list, answer the next
// message box; and what it reads back. Two drivers implement it: one feeds the control
// model directly, the other sends real key and mouse events to the Qt window, so that
// one scenario runs both ways.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/fake_services.h"
#include "ui/ui.h"

namespace testing_support {

class Driver {
 public:
  Driver(ui::Form& form, FakeMessageBox& message_box) : form_(form), message_box_(message_box) {}
  virtual ~Driver() = default;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The control of that name; a test failure (and null) when there is none.
  ui::Control* Find(std::string_view name) const;
  template <class T>
  T* FindAs(std::string_view name) const {
    return dynamic_cast<T*>(Find(name));
  }

  // Focus, as a click into the field would; false when it cannot take it.
  virtual bool Focus(ui::Control& control) = 0;
  // Leaves the focused field, so that its OnExit runs.
  virtual void Leave() = 0;
  // Types each character into the control, focusing it first. With `replace` the first
  // character replaces the whole text, as after selecting it all.
  virtual void Type(ui::Control& control, std::u16string_view text, bool replace = true) = 0;
  // Types into the focused control only.
  virtual void TypeKey(char16_t key) = 0;
  void PressEnter() { TypeKey(u'\r'); }
  // Pastes text over the whole text of an edit or combo box (focusing it): no key events.
  virtual void Paste(ui::Control& control, std::u16string_view text) = 0;
  // Types the text, then leaves the field.
  void Enter(ui::Control& control, std::u16string_view text) {
    Type(control, text);
    Leave();
  }

  virtual void Click(ui::Control& control) = 0;
  void Click(std::string_view name);
  // Opens the box's list and picks an item; false when there is none.
  virtual bool Pick(ui::ComboBox& combo, int index) = 0;
  bool Pick(ui::ComboBox& combo, std::u16string_view item);

  // Clicks a row in view (-1: beside the rows).
  virtual void ClickRow(ui::ListView& list, int row) = 0;
  // Scrolls so that `top` is the top row, then lets the list paint as the screen would.
  virtual void ScrollTo(ui::ListView& list, int top) = 0;
  // Lets the list paint as the screen would.
  virtual void Paint(ui::ListView& list) = 0;
  // Lets every list view on screen paint.
  virtual void PaintShowing() = 0;

  // The answer to the next message box; without one a box answers OK or Yes.
  void AnswerNext(platform::MessageAnswer answer) { message_box_.AnswerNext(answer); }
  size_t MessageCount() const { return message_box_.shown.size(); }
  // The text of the last box shown, in UTF-16; empty when none was shown.
  std::u16string LastMessage() const;

  // Reading back.
  std::u16string TextOf(std::string_view name) const;
  ui::Rect BoundsOf(std::string_view name) const;
  bool IsVisible(std::string_view name) const;
  bool IsShowing(std::string_view name) const;
  // The page index of a notebook; -1 when there is no such notebook.
  int PageShown(std::string_view notebook) const;
  ui::Control* Focused() const { return form_.FocusedControl(); }

  ui::Form& form() { return form_; }

 protected:
  ui::Form& form_;
  FakeMessageBox& message_box_;
};

}  // namespace testing_support
