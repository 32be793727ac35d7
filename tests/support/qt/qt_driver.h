// Drives the real Qt window with real events: keys go to the widget that has the focus,
// clicks to the widget under the pointer, and the event loop runs after each step long
// enough for pending paints and several caret blinks. Lists paint only when Qt paints
// them. Message boxes are the window's own, answered from the script.
#pragma once

#include <QPoint>

#include "tests/support/driver.h"
#include "ui/qt/binding.h"

class QWidget;

namespace testing_support {

class QtDriver : public Driver {
 public:
  QtDriver(ui::Form& form, FakeMessageBox& message_box, ui_qt::Binding& binding);
  ~QtDriver() override;
  using Driver::Click;
  using Driver::Pick;

  // A click into the field (a push button or a list takes the focus by Tab instead, as a
  // click would also press or select).
  bool Focus(ui::Control& control) override;
  // Tab: the focus moves on to the next control, as a person leaves a field.
  void Leave() override;
  void Type(ui::Control& control, std::u16string_view text, bool replace = true) override;
  void TypeKey(char16_t key) override;
  // Through the clipboard, as the field's Paste command does.
  void Paste(ui::Control& control, std::u16string_view text) override;

  void Click(ui::Control& control) override;
  // Clicks the box's arrow, then the item in the list that drops down.
  bool Pick(ui::ComboBox& combo, int index) override;

  void ClickRow(ui::ListView& list, int row) override;
  // Clicks the arrows of the list's scroll bar.
  void ScrollTo(ui::ListView& list, int top) override;
  void Paint(ui::ListView&) override { Settle(); }
  void PaintShowing() override { Settle(); }

  // Runs the event loop for a while: pending paints, timers and caret blinks happen.
  void Settle();

 private:
  ui_qt::Binding& binding_;
  int flash_time_;
  int double_click_interval_;

  // The widget that takes keys for the control (a combo box's edit).
  QWidget* KeyTarget(ui::Control& control) const;
  void Activate();
  // A click at `at` in the widget's coordinates, delivered to whatever lies there.
  void ClickAt(QWidget* widget, QPoint at);
  void KeyToFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void SelectAllText(QWidget* target);
};

}  // namespace testing_support
