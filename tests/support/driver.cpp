/*
 * Implements the Driver members that work by control name and the read-backs both drivers share.
 * Each one resolves the control through Find, which records a test failure for an unknown name. It
 * then returns a neutral value (null, empty text, a default Rect, false), so the test goes on
 * running after the failure is reported.
 */
#include "tests/support/driver.h"

#include <gtest/gtest.h>

namespace testing_support {

ui::Control* Driver::Find(std::string_view name) const {
  ui::Control* control = form_.Find(name);
  if (control == nullptr) ADD_FAILURE() << "no control named " << name;
  return control;
}

void Driver::Click(std::string_view name) {
  if (ui::Control* control = Find(name)) Click(*control);
}

// Searches the items in order, so with duplicate texts the first one is picked. It hands the index
// to the driver's own index-based Pick. A missing item gives false without adding a failure.
bool Driver::Pick(ui::ComboBox& combo, std::u16string_view item) {
  const auto& items = combo.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return Pick(combo, static_cast<int>(i));
  return false;
}

std::u16string Driver::LastMessage() const {
  if (message_box_.shown.empty()) return {};
  return message_box_.shown.back().Text();
}

std::u16string Driver::TextOf(std::string_view name) const {
  ui::Control* control = Find(name);
  return control ? control->Text() : std::u16string();
}

ui::Rect Driver::BoundsOf(std::string_view name) const {
  ui::Control* control = Find(name);
  return control ? control->BoundsRect() : ui::Rect{};
}

bool Driver::IsVisible(std::string_view name) const {
  ui::Control* control = Find(name);
  return control != nullptr && control->Visible();
}

bool Driver::IsShowing(std::string_view name) const {
  ui::Control* control = Find(name);
  return control != nullptr && control->Showing();
}

// Uses form_.Find rather than Find, so an unknown name gives -1 without a failure. A control of
// that name that is not a Notebook also gives -1.
int Driver::PageShown(std::string_view notebook) const {
  auto* book = dynamic_cast<ui::Notebook*>(form_.Find(notebook));
  return book ? book->PageIndex() : -1;
}

}  // namespace testing_support
