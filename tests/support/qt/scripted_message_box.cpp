/*
 * Answers the real window's message boxes from a script. Show first asks the recording fake for
 * the scripted answer and maps it to a Qt standard button. It then queues a zero-delay timer and
 * shows the real box. Once an event loop runs, the timer polls for a visible QMessageBox, clicks
 * that button with a synthetic mouse click, and the box's returned answer is checked against the
 * script.
 */
#include "tests/support/qt/scripted_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

namespace testing_support {
namespace {

// Scans the top-level widgets and returns the first visible QMessageBox, or null when none is on
// screen yet.
QMessageBox* ShownBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

// Waits in the box's own event loop until it shows, then clicks the button.
void ClickWhenShown(QMessageBox::StandardButton which, int tries_left) {
  QMessageBox* box = ShownBox();
  if (box == nullptr) {
    // Retries every 5 ms while tries remain, so the 200 tries Show grants allow about a second for
    // the box to appear; after the last try it stops without clicking.
    if (tries_left > 0) QTimer::singleShot(5, [which, tries_left] { ClickWhenShown(which, tries_left - 1); });
    return;
  }
  QAbstractButton* button = box->button(which);
  if (button == nullptr) {
    ADD_FAILURE() << "the message box has no button for the scripted answer";
    // Rejecting closes the box so the modal call can return instead of waiting for a click that
    // never comes.
    box->reject();
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

platform::MessageAnswer ScriptedMessageBox::Show(std::string_view text, std::string_view caption,
                                                 platform::MessageButtons buttons, bool owned) {
  const platform::MessageAnswer scripted = script_.Show(text, caption, buttons, owned);
  // Every button set other than YesNo is answered with Ok; for YesNo anything but a scripted No
  // clicks Yes.
  QMessageBox::StandardButton which = QMessageBox::Ok;
  if (buttons == platform::MessageButtons::YesNo) {
    which = scripted == platform::MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes;
  }
  QTimer::singleShot(0, [which] { ClickWhenShown(which, 200); });
  const platform::MessageAnswer answer = real_.Show(text, caption, buttons, owned);
  EXPECT_EQ(answer, scripted) << "the box answered otherwise than the click";
  return answer;
}

}  // namespace testing_support
