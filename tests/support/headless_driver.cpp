/*
 * Implements the driver by calling the control model directly, with no event loop. Focusing,
 * typing, pasting and picking go straight to the ui controls. Lists paint only through Paint,
 * ScrollTo or PaintShowing. A field that cannot take the focus is reported as a test failure, and
 * the action is skipped.
 */
#include "tests/support/headless_driver.h"

#include <gtest/gtest.h>

namespace testing_support {

bool HeadlessDriver::Focus(ui::Control& control) {
  return control.SetFocus();
}

void HeadlessDriver::Leave() {
  form_.SetFocusTo(nullptr);
}

// Focuses only when the control is not already focused. SelectAll is applied only when the control
// is a ui::Edit, so that the first KeyPress replaces the whole text.
void HeadlessDriver::Type(ui::Control& control, std::u16string_view text, bool replace) {
  if (!control.Focused() && !Focus(control)) {
    ADD_FAILURE() << control.Name() << " cannot take the focus";
    return;
  }
  if (replace)
    if (auto* edit = dynamic_cast<ui::Edit*>(&control)) edit->SelectAll();
  for (char16_t key : text) control.KeyPress(key);
}

// The Edit check comes before focusing, so a control that is not an Edit is never focused.
void HeadlessDriver::Paste(ui::Control& control, std::u16string_view text) {
  auto* edit = dynamic_cast<ui::Edit*>(&control);
  if (edit == nullptr) {
    ADD_FAILURE() << control.Name() << " takes no pasted text";
    return;
  }
  if (!control.Focused() && !Focus(control)) {
    ADD_FAILURE() << control.Name() << " cannot take the focus";
    return;
  }
  edit->Paste(text);
}

// The list is opened before the pick, as a person's pick would find it. It is closed here only
// when the pick fails, for example for an index out of range.
bool HeadlessDriver::Pick(ui::ComboBox& combo, int index) {
  if (!combo.Focused() && !Focus(combo)) return false;
  combo.SetDroppedDown(true);
  if (!combo.Pick(index)) {
    combo.SetDroppedDown(false);
    return false;
  }
  return true;
}

void HeadlessDriver::ScrollTo(ui::ListView& list, int top) {
  // Painting right after moving the top index lets the rows now in view be drawn, as the screen
  // would draw them.
  list.SetTopIndex(top);
  list.Paint();
}

// Only showing controls of kind ListView are painted. The static_cast relies on that kind check.
void HeadlessDriver::PaintShowing() {
  for (ui::Control* control : form_.AllControls())
    if (control->kind() == ui::Kind::ListView && control->Showing())
      static_cast<ui::ListView*>(control)->Paint();
}

}  // namespace testing_support
