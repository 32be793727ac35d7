// Drives the control model directly: events go to the model's controls and lists paint
// when the test asks, as the screen would.
#pragma once

#include "tests/support/driver.h"

namespace testing_support {

class HeadlessDriver : public Driver {
 public:
  HeadlessDriver(ui::Form& form, FakeMessageBox& message_box) : Driver(form, message_box) {}
  using Driver::Click;
  using Driver::Pick;

  bool Focus(ui::Control& control) override;
  // The focus goes to the form.
  void Leave() override;
  void Type(ui::Control& control, std::u16string_view text, bool replace = true) override;
  void TypeKey(char16_t key) override { form_.TypeChar(key); }
  void Paste(ui::Control& control, std::u16string_view text) override;

  void Click(ui::Control& control) override { control.Click(); }
  bool Pick(ui::ComboBox& combo, int index) override;

  void ClickRow(ui::ListView& list, int row) override { list.UserClickRow(row); }
  void ScrollTo(ui::ListView& list, int top) override;
  void Paint(ui::ListView& list) override { list.Paint(); }
  void PaintShowing() override;
};

}  // namespace testing_support
