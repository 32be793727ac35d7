/*
 * Drives the real Qt window through key, mouse and input method events, so that a scenario runs
 * through the widgets as well as the model. Every action ends with Settle, a short wait that lets
 * queued events and paints run. Whether an action worked is read back from the ui model (Focused,
 * TopIndex) or from the combo box's activated signal. The constructor shortens the
 * application-wide caret flash time and double-click interval, and the destructor puts both values
 * back.
 */
#include "tests/support/qt/qt_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>

#include "ui/qt/list_widget.h"
#include "ui/qt/widgets.h"

namespace testing_support {
namespace {

// Long enough for queued paints and, with the caret flashing every 10 ms, several blinks.
constexpr int kSettleMilliseconds = 40;
// Installed as the caret flash time by the constructor.
constexpr int kCaretFlashMilliseconds = 20;
// A dropped-down list ignores a release this soon after it opened; kept short for speed.
constexpr int kDoubleClickMilliseconds = 60;

// Passes the length explicitly, so the view need not end in a null character.
QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Sends one typed character to the widget with the focus: a key for what a keyboard types
// directly, an input method commit for the rest (Japanese text).
void TypeCharacter(char16_t key) {
  // The control codes 8, 13 and 27 become Backspace, Return and Escape keys. Printable ASCII (0x20
  // to 0x7E) is sent as key clicks, so u'a' is a key while u'あ' goes as an input method commit.
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) {
    ADD_FAILURE() << "no widget has the focus to type into";
    return;
  }
  switch (key) {
    case 8:
      QTest::keyClick(target, Qt::Key_Backspace);
      return;
    case 13:
      QTest::keyClick(target, Qt::Key_Return);
      return;
    case 27:
      QTest::keyClick(target, Qt::Key_Escape);
      return;
    default:
      break;
  }
  if (key >= 0x20 && key < 0x7F) {
    QTest::keyClick(target, static_cast<char>(key));
    return;
  }
  // An input method sends nothing to a widget that takes none (a read-only edit).
  if (!target->testAttribute(Qt::WA_InputMethodEnabled)) return;
  QInputMethodEvent commit;
  commit.setCommitString(QString(QChar(key)));
  QApplication::sendEvent(target, &commit);
}

// Copies the bar's range, position, steps and orientation into a style option, so that the style
// computes the arrow's rectangle where it is actually drawn. With forward it is the add-line arrow
// (down or right); otherwise it is the sub-line arrow.
QRect ScrollArrow(const QScrollBar& bar, bool forward) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  option.orientation = bar.orientation();
  if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                     forward ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine,
                                     &bar);
}

}  // namespace

// Keeps the old hints so that the destructor can restore them. Settle lets the window's pending
// paints run before the first action.
QtDriver::QtDriver(ui::Form& form, FakeMessageBox& message_box, ui_qt::Binding& binding)
    : Driver(form, message_box), binding_(binding) {
  QStyleHints* hints = QGuiApplication::styleHints();
  flash_time_ = hints->cursorFlashTime();
  double_click_interval_ = hints->mouseDoubleClickInterval();
  hints->setCursorFlashTime(kCaretFlashMilliseconds);
  hints->setMouseDoubleClickInterval(kDoubleClickMilliseconds);
  Settle();
}

QtDriver::~QtDriver() {
  QStyleHints* hints = QGuiApplication::styleHints();
  hints->setCursorFlashTime(flash_time_);
  hints->setMouseDoubleClickInterval(double_click_interval_);
}

void QtDriver::Settle() {
  QTest::qWait(kSettleMilliseconds);
}

// Keys for a combo box go to its line edit. For a combo box that is not editable, lineEdit() is
// null, so Focus refuses it.
QWidget* QtDriver::KeyTarget(ui::Control& control) const {
  QWidget* widget = binding_.WidgetOf(&control);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return widget;
}

void QtDriver::Activate() {
  // A click into the window activates it, as the window manager does; a closed message box
  // may have left no window active.
  QWidget* window = &binding_.Window();
  // While a modal widget such as a message box is up, the main window is left alone, so input
  // keeps going to the box.
  if (QApplication::activeModalWidget() != nullptr || window->isActiveWindow()) return;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window does not become active";
}

// In the main window the click goes to the topmost child under the point, as a real click would.
// So a panel lying over the button at that point receives it. Widgets in other windows, such as a
// dropped-down list, get the click directly at `at`.
void QtDriver::ClickAt(QWidget* widget, QPoint at) {
  QWidget* window = &binding_.Window();
  if (widget->window() == window) Activate();
  QWidget* target = widget;
  QPoint local = at;
  if (widget->window() == window) {
    const QPoint in_window = widget->mapTo(window, at);
    target = window->childAt(in_window);
    if (target == nullptr) target = window;
    local = target->mapFrom(window, in_window);
  }
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
}

void QtDriver::KeyToFocus(int key, Qt::KeyboardModifiers modifiers) {
  Activate();
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) {
    ADD_FAILURE() << "no widget has the focus for the key";
    return;
  }
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// End followed by Shift+Home selects from the start to the end, so the next typed character
// replaces all of it.
void QtDriver::SelectAllText(QWidget* target) {
  QTest::keyClick(target, Qt::Key_End);
  QTest::keyClick(target, Qt::Key_Home, Qt::ShiftModifier);
}

bool QtDriver::Focus(ui::Control& control) {
  if (control.Focused()) return true;
  QWidget* widget = KeyTarget(control);
  // A hidden, not showing or disabled control is refused before any event is sent. The result is
  // then read back from the model, so focus that the model does not see counts as failure.
  if (widget == nullptr || !widget->isVisible() || !control.Showing() || !control.Enabled()) return false;
  if (control.kind() == ui::Kind::Edit || control.kind() == ui::Kind::ComboBox) {
    // Near the right end, so that the caret lands after the text.
    ClickAt(widget, QPoint(std::max(1, widget->width() - 4), widget->height() / 2));
  } else {
    widget->setFocus(Qt::TabFocusReason);
  }
  Settle();
  return control.Focused();
}

void QtDriver::Leave() {
  if (form_.FocusedControl() == nullptr) return;
  // Tab moves the focus on, which is how the model's OnExit for the field gets to run.
  KeyToFocus(Qt::Key_Tab);
  Settle();
}

void QtDriver::Type(ui::Control& control, std::u16string_view text, bool replace) {
  if (!control.Focused() && !Focus(control)) {
    ADD_FAILURE() << control.Name() << " cannot take the focus";
    return;
  }
  if (replace) SelectAllText(KeyTarget(control));
  Activate();
  for (char16_t key : text) {
    TypeCharacter(key);
    // Processing events after each character lets its handlers finish before the next character
    // arrives.
    QCoreApplication::processEvents();
  }
  Settle();
}

void QtDriver::TypeKey(char16_t key) {
  Activate();
  TypeCharacter(key);
  Settle();
}

void QtDriver::Paste(ui::Control& control, std::u16string_view text) {
  auto* line = qobject_cast<QLineEdit*>(KeyTarget(control));
  if (line == nullptr) {
    ADD_FAILURE() << control.Name() << " takes no pasted text";
    return;
  }
  if (!control.Focused() && !Focus(control)) {
    ADD_FAILURE() << control.Name() << " cannot take the focus";
    return;
  }
  SelectAllText(line);
  // Goes through the system clipboard, replacing whatever it held.
  QGuiApplication::clipboard()->setText(ToQString(text));
  line->paste();
  Settle();
}

void QtDriver::Click(ui::Control& control) {
  QWidget* widget = binding_.WidgetOf(&control);
  // A hidden or unbound control is ignored without a failure.
  if (widget == nullptr || !widget->isVisible()) return;
  ClickAt(widget, widget->rect().center());
  Settle();
}

bool QtDriver::Pick(ui::ComboBox& combo, int index) {
  auto* box = qobject_cast<QComboBox*>(binding_.WidgetOf(&combo));
  if (box == nullptr || !box->isVisible() || index < 0 || index >= box->count()) return false;
  int activated = -1;
  const auto connection =
      QObject::connect(box, &QComboBox::activated, [&activated](int i) { activated = i; });
  // The arrow lies at the right end of the box.
  ClickAt(box, QPoint(box->width() - 6, box->height() / 2));
  QAbstractItemView* view = box->view();
  // Waits up to 100 × 5 ms = 500 ms for the popup to appear.
  for (int i = 0; i < 100 && !view->isVisible(); ++i) QTest::qWait(5);
  if (view->isVisible()) {
    // Waits 60 + 20 = 80 ms, past the shortened double-click interval, so that the list does not
    // ignore the release. Scrolling the item into view first makes its visual rectangle valid to
    // click.
    QTest::qWait(kDoubleClickMilliseconds + 20);
    const QModelIndex item = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
  } else {
    ADD_FAILURE() << combo.Name() << "'s list did not drop down";
  }
  QObject::disconnect(connection);
  Settle();
  // Success means the activated signal reported exactly the requested index.
  return activated == index;
}

void QtDriver::ClickRow(ui::ListView& list, int row) {
  auto* widget = qobject_cast<ui_qt::ListWidget*>(binding_.WidgetOf(&list));
  if (widget == nullptr || !widget->isVisible()) return;
  QWidget* client = widget->Client();
  const int top = list.TopIndex();
  constexpr int kRow = ui::ListView::kRowHeight;
  QPoint at;
  if (row >= 0) {
    // A row has to be in view: for top 3 and 4 visible rows, only rows 3 to 6 are allowed. The
    // point is half-way across column 0 (at least 2 px) and in the middle of the row below the
    // header.
    if (row < top || row >= top + list.VisibleRowCount()) {
      ADD_FAILURE() << "row " << row << " of " << list.Name() << " is out of view";
      return;
    }
    at = QPoint(std::max(2, list.ColumnWidth(0) / 2 - list.ScrollX()),
                ui::ListView::kHeaderHeight + (row - top) * kRow + kRow / 2);
  } else {
    // For -1 the point below the last row is preferred when it lies above the client's last row
    // height. Otherwise a point 4 px right of the last column is used when at least 20 px remain;
    // failing both, a failure is recorded.
    const int below = ui::ListView::kHeaderHeight + (list.Count() - top) * kRow + kRow / 2;
    const int beside = list.ColumnLeft(list.ColumnCount()) - list.ScrollX() + 4;
    if (below < client->height() - kRow) {
      at = QPoint(std::max(2, list.ColumnWidth(0) / 2 - list.ScrollX()), below);
    } else if (beside < client->width() - 20) {
      at = QPoint(beside, ui::ListView::kHeaderHeight + kRow / 2);
    } else {
      ADD_FAILURE() << list.Name() << " has no room beside its rows";
      return;
    }
  }
  ClickAt(client, at);
  Settle();
}

void QtDriver::ScrollTo(ui::ListView& list, int top) {
  auto* widget = qobject_cast<ui_qt::ListWidget*>(binding_.WidgetOf(&list));
  if (widget == nullptr || !widget->isVisible()) return;
  QScrollBar* bar = nullptr;
  for (QScrollBar* candidate : widget->findChildren<QScrollBar*>()) {
    if (candidate->orientation() == Qt::Vertical) bar = candidate;
  }
  // Clamps the target to the last full page: 10 rows with 4 visible turns top 8 into 6.
  top = std::clamp(top, 0, std::max(0, list.Count() - list.VisibleRowCount()));
  // Clicks one arrow at a time, choosing the direction afresh each time, for at most 200 clicks.
  for (int clicks = 0; list.TopIndex() != top && clicks < 200; ++clicks) {
    if (bar == nullptr || bar->isHidden()) {
      ADD_FAILURE() << list.Name() << " shows no scroll bar";
      break;
    }
    ClickAt(bar, ScrollArrow(*bar, top > list.TopIndex()).center());
    QCoreApplication::processEvents();
  }
  Settle();
}

}  // namespace testing_support
