#include "ui/qt/binding.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include "ui/qt/list_widget.h"
#include "ui/qt/shell_services.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// A small form of the kinds the window uses: two edits, a push button, a drive selector
// that discards every typed key, and a list with an editor laid over each visible row.
struct SmallForm {
  ui::Form form{"FSmall"};
  ui::Edit* digits = nullptr;
  ui::Edit* name = nullptr;
  ui::Button* apply = nullptr;
  ui::ComboBox* drive = nullptr;
  ui::ListView* list = nullptr;
  std::vector<ui::Edit*> row_editors;
  std::vector<std::string> events;

  SmallForm() {
    form.SetClientSize(400, 300);
    form.SetText(u"TARNIX MANEGER");
    digits = form.Create<ui::Edit>("edDigits", nullptr);
    digits->SetBounds(10, 10, 100, 20);
    name = form.Create<ui::Edit>("edName", nullptr);
    name->SetBounds(10, 40, 100, 20);
    apply = form.Create<ui::Button>("btnApply", nullptr);
    apply->SetBounds(120, 10, 80, 24);
    apply->SetText(u"登録");
    drive = form.Create<ui::ComboBox>("ComboBoxDrive", nullptr);
    drive->SetBounds(210, 10, 60, 20);
    drive->SetItems({u"E:", u"G:"});
    drive->SetItemIndex(1);
    list = form.Create<ui::ListView>("lvRows", nullptr);
    list->SetBounds(10, 80, 300, 2 * ui::ListView::kBorder + ui::ListView::kHeaderHeight + 5 * 18);
    list->AddColumn(u"No.", 40);
    list->AddColumn(u"名称", 140);
    for (int row = 0; row < 20; ++row) list->AddItem(std::u16string(u"行") + char16_t(u'0' + row % 10));
    for (int row = 0; row < 20; ++row) {
      ui::Edit* editor = form.Create<ui::Edit>("pEdRow_" + std::to_string(row), list);
      editor->SetBounds(-1000, 0, 140, 18);
      editor->SetTag(row);
      row_editors.push_back(editor);
    }
    digits->OnKeyPress = [this](ui::Control&, char16_t& key) {
      if (!(key >= u'0' && key <= u'9') && key != 8) key = 0;
    };
    digits->OnChange = [this](ui::Control&) { events.push_back("digits change"); };
    digits->OnExit = [this](ui::Control&) { events.push_back("digits exit"); };
    digits->OnEnter = [this](ui::Control&) { events.push_back("digits enter"); };
    apply->OnClick = [this](ui::Control&) { events.push_back("apply click"); };
    drive->OnKeyPress = [](ui::Control&, char16_t& key) { key = 0; };
    // The rows' editors follow their rows whenever the list paints, parked when out of view.
    list->OnDrawItem = [this](ui::ListView& sender, int item, const ui::Rect& rect, ui::ItemState,
                              ui::Canvas& canvas) {
      canvas.SetBrushColor(ui::kWhite);
      canvas.TextRect(rect, rect.left + 2, rect.top + 2, sender.Item(item)->caption);
      for (int row = 0; row < 20; ++row) {
        const bool in_view = row >= sender.TopIndex() && row < sender.TopIndex() + sender.VisibleRowCount();
        row_editors[row]->SetLeft(in_view ? sender.ColumnLeft(1) : -1000);
        if (in_view) row_editors[row]->SetTop(sender.ItemRect(row).top);
      }
    };
    list->LockHeader();
  }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class BindingTest : public ::testing::Test {
 protected:
  SmallForm small;
  Binding binding{small.form};

  void SetUp() override {
    binding.Window().ShowCentred();
    binding.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&binding.Window()));
  }
  template <class T>
  T* Widget(const char* name) {
    return qobject_cast<T*>(binding.WidgetNamed(name));
  }
};

TEST_F(BindingTest, WindowAndWidgetsCarryTheModelsNamesSizeAndTexts) {
  EXPECT_EQ(binding.Window().windowTitle(), QStringLiteral("TARNIX MANEGER"));
  EXPECT_EQ(binding.Window().size(), QSize(400, 300));
  EXPECT_EQ(binding.Window().minimumSize(), binding.Window().maximumSize());  // not resizable
  const Qt::WindowFlags flags = binding.Window().windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  for (const char* name : {"edDigits", "btnApply", "ComboBoxDrive", "lvRows", "pEdRow_3"}) {
    QWidget* widget = binding.WidgetNamed(name);
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(widget->objectName(), QString::fromUtf8(name));
  }
  small.name->SetText(u"東京タワー");
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(binding.WidgetNamed("edName"));
  EXPECT_EQ(edit->text(QAccessible::Value), QStringLiteral("東京タワー"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(binding.WidgetNamed("btnApply"));
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("登録"));  // its caption, not its name
  EXPECT_EQ(Widget<QComboBox>("ComboBoxDrive")->currentText(), QStringLiteral("G:"));
  EXPECT_EQ(Widget<QComboBox>("ComboBoxDrive")->count(), 2);
}

// A name may begin with U+FEFF (read from another program's file); Qt's UTF-16 readers take
// it for a byte-order mark and drop it. The field shows it, the list draws it, and a key typed
// at the end leaves it in the model's text.
TEST_F(BindingTest, ATextBeginningWithUFeffKeepsItOnItsWayThroughQt) {
  const std::u16string name = u"\uFEFF東京";
  small.name->SetText(name);
  QLineEdit* edit = Widget<QLineEdit>("edName");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().size(), 3);
  edit->setFocus();
  edit->end(false);
  QTest::keyClicks(edit, "A");
  EXPECT_EQ(small.name->Text(), name + u"A");
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(binding.WidgetNamed("btnApply"));
  small.apply->SetText(u"\uFEFF登録");
  EXPECT_EQ(button->text(QAccessible::Name).size(), 3);
}

TEST_F(BindingTest, KeysReachOnKeyPressFirstAndDiscardedOnesNeverShow) {
  auto* digits = Widget<QLineEdit>("edDigits");
  QTest::mouseClick(digits, Qt::LeftButton);
  QTest::keyClicks(digits, "1a2b3");
  EXPECT_EQ(digits->text(), QStringLiteral("123"));
  EXPECT_EQ(small.digits->Text(), u"123");
  QTest::keyClick(digits, Qt::Key_Backspace);
  EXPECT_EQ(small.digits->Text(), u"12");

  auto* drive = Widget<QComboBox>("ComboBoxDrive");
  QTest::mouseClick(drive->lineEdit(), Qt::LeftButton);
  QTest::keyClicks(drive->lineEdit(), "X:");
  QTest::keyClick(drive->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(drive->currentText(), QStringLiteral("G:"));
  EXPECT_EQ(small.drive->Text(), u"G:");

  // Text committed by the input method goes through OnKeyPress character by character.
  auto commit = [](QWidget* target, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
  };
  commit(digits, QStringLiteral("東4京"));
  EXPECT_EQ(small.digits->Text(), u"124");
  commit(drive->lineEdit(), QStringLiteral("東京"));
  EXPECT_EQ(drive->currentText(), QStringLiteral("G:"));

  // An edit without a key handler edits as usual, and the model follows.
  auto* name = Widget<QLineEdit>("edName");
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, "ab");
  QTest::keyClick(name, Qt::Key_Home);
  QTest::keyClicks(name, "x");
  EXPECT_EQ(small.name->Text(), u"xab");
  commit(name, QStringLiteral("東京"));
  EXPECT_EQ(small.name->Text(), u"x東京ab");  // at the cursor
}

TEST_F(BindingTest, AClickedButtonTakesTheFocusSoTheFieldsExitRunsFirst) {
  QTest::mouseClick(Widget<QLineEdit>("edDigits"), Qt::LeftButton);
  EXPECT_EQ(small.form.FocusedControl(), small.digits);
  small.events.clear();
  QTest::mouseClick(Widget<QPushButton>("btnApply"), Qt::LeftButton);
  EXPECT_EQ(small.events, (std::vector<std::string>{"digits exit", "apply click"}));
  EXPECT_EQ(small.form.FocusedControl(), small.apply);
}

// Qt hands a click's focus to the nearest parent that takes it; a flat button lying on the
// list or on the window must leave the field focused, with no OnExit.
TEST_F(BindingTest, AClickedFlatButtonLeavesTheFocusWhereItWas) {
  ui::SpeedButton* on_list = small.form.Create<ui::SpeedButton>("btnOnList", small.list);
  on_list->SetBounds(200, ui::ListView::kHeaderHeight, 40, 18);
  on_list->OnClick = [this](ui::Control&) { small.events.push_back("list button click"); };
  ui::SpeedButton* on_form = small.form.Create<ui::SpeedButton>("btnOnForm", nullptr);
  on_form->SetBounds(320, 10, 40, 20);
  on_form->OnClick = [this](ui::Control&) { small.events.push_back("form button click"); };
  auto* digits = Widget<QLineEdit>("edDigits");
  QTest::mouseClick(digits, Qt::LeftButton);
  ASSERT_EQ(small.form.FocusedControl(), small.digits);
  small.events.clear();

  for (const char* name : {"btnOnList", "btnOnForm"}) {
    SCOPED_TRACE(name);
    QWidget* button = binding.WidgetNamed(name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(small.form.FocusedControl(), small.digits);
    EXPECT_EQ(QApplication::focusWidget(), digits);
  }
  EXPECT_EQ(small.events, (std::vector<std::string>{"list button click", "form button click"}));

  // A click on the list's own rows still takes the focus, running the field's OnExit.
  QTest::mouseClick(Widget<ListWidget>("lvRows")->Client(), Qt::LeftButton, {},
                    QPoint(20, ui::ListView::kHeaderHeight + 9));
  EXPECT_EQ(small.form.FocusedControl(), small.list);
  EXPECT_EQ(small.events.back(), "digits exit");
  EXPECT_EQ(small.list->Selected(), 0);
}

// Widgets are made when their controls first come into view, and then stack as the model's
// controls do (in creation order), whatever order they were made in.
TEST(LazyWidgets, AControlBecomesAWidgetWhenFirstInViewAndKeepsItsPlaceInTheStack) {
  ui::Form form{"FLazy"};
  form.SetClientSize(300, 200);
  ui::Edit* shown = form.Create<ui::Edit>("edShown", nullptr);
  shown->SetBounds(10, 10, 100, 20);
  ui::Edit* parked = form.Create<ui::Edit>("edParked", nullptr);
  parked->SetBounds(-1000, 40, 100, 20);
  ui::Edit* hidden = form.Create<ui::Edit>("edHidden", nullptr);
  hidden->SetBounds(10, 70, 100, 20);
  hidden->Hide();
  ui::Edit* later = form.Create<ui::Edit>("edLater", nullptr);  // made after, lies on top
  later->SetBounds(60, 40, 100, 20);
  Binding binding(form);
  QWidget& window = binding.Window();
  auto made = [&window]() {
    QStringList names;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) names << edit->objectName();
    names.sort();
    return names;
  };
  EXPECT_EQ(made(), (QStringList{"edLater", "edShown"}));

  parked->SetLeft(10);
  hidden->Show();
  EXPECT_EQ(made(), (QStringList{"edHidden", "edLater", "edParked", "edShown"}));
  EXPECT_EQ(window.childAt(30, 50), window.findChild<QLineEdit*>("edParked"));
  EXPECT_EQ(window.childAt(80, 50), window.findChild<QLineEdit*>("edLater"));
  EXPECT_EQ(window.findChild<QLineEdit*>("edParked")->geometry(), QRect(10, 40, 100, 20));
}

// The editors of a long list's later rows wait below its area: they are made only once a
// move, a scroll or a larger parent brings them inside, whichever side they lay beyond.
TEST(LazyWidgets, AControlBeyondAnyEdgeOfItsParentIsMadeOnlyOnceInside) {
  ui::Form form{"FBeyond"};
  form.SetClientSize(300, 200);
  ui::Panel* area = form.Create<ui::Panel>("pnArea", nullptr);
  area->SetBounds(0, 0, 200, 100);
  auto edit = [&form](const char* name, ui::Control* parent, int left, int top) {
    ui::Edit* e = form.Create<ui::Edit>(name, parent);
    e->SetBounds(left, top, 50, 20);
    return e;
  };
  edit("edInside", area, 10, 10);
  edit("edLastLine", area, 10, 99);  // one line of it lies inside
  ui::Edit* below = edit("edBelow", area, 10, 100);
  edit("edRight", area, 200, 10);
  edit("edBelowForm", nullptr, 10, 200);
  Binding binding(form);
  auto made = [&binding]() {
    QStringList names;
    for (const QLineEdit* e : binding.Window().findChildren<QLineEdit*>()) names << e->objectName();
    names.sort();
    return names;
  };
  EXPECT_EQ(made(), (QStringList{"edInside", "edLastLine"}));

  below->SetTop(60);
  EXPECT_EQ(made(), (QStringList{"edBelow", "edInside", "edLastLine"}));
  area->SetWidth(201);
  EXPECT_EQ(made(), (QStringList{"edBelow", "edInside", "edLastLine", "edRight"}));
  form.SetClientSize(300, 201);
  EXPECT_EQ(made(), (QStringList{"edBelow", "edBelowForm", "edInside", "edLastLine", "edRight"}));
  EXPECT_EQ(binding.Window().findChild<QLineEdit*>("edRight")->geometry(), QRect(200, 10, 50, 20));
}

TEST_F(BindingTest, MessageBoxesAndOtherWindowsMoveNoModelFocus) {
  // Activating the window made Qt focus its first edit; the model's focus stays on the form.
  QApplication::processEvents();
  EXPECT_EQ(small.form.FocusedControl(), nullptr);
  EXPECT_TRUE(small.events.empty());

  QTest::mouseClick(Widget<QLineEdit>("edDigits"), Qt::LeftButton);
  small.events.clear();
  QtMessageBox boxes;
  boxes.SetOwner(&binding.Window());
  QTimer::singleShot(0, []() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  boxes.Show("text", "", platform::MessageButtons::Ok);
  QApplication::processEvents();

  QWidget other;
  other.resize(100, 100);
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  QApplication::setActiveWindow(&binding.Window());
  QApplication::processEvents();
  EXPECT_TRUE(small.events.empty()) << small.events.front();
  EXPECT_EQ(small.form.FocusedControl(), small.digits);
}

TEST_F(BindingTest, ListRowsPaintThroughTheHandlerAndEditorsStayOverTheirRows) {
  auto* list = Widget<ListWidget>("lvRows");
  ASSERT_NE(list, nullptr);
  const size_t paints = small.list->PaintCount();
  list->Client()->repaint();
  EXPECT_GT(small.list->PaintCount(), paints);
  QWidget* row2 = binding.WidgetNamed("pEdRow_2");
  EXPECT_EQ(row2->parentWidget(), list->Client());
  EXPECT_EQ(row2->geometry(), QRect(40, ui::ListView::kHeaderHeight + 2 * 18, 140, 18));

  // Scrolling by the scroll bar moves the top row; the next paint lays the editors anew.
  auto* bar = list->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  bar->setValue(2);
  EXPECT_EQ(small.list->TopIndex(), 2);
  list->Client()->repaint();
  EXPECT_EQ(row2->geometry().top(), ui::ListView::kHeaderHeight);
  EXPECT_EQ(binding.WidgetNamed("pEdRow_6")->geometry().top(), ui::ListView::kHeaderHeight + 4 * 18);
  EXPECT_EQ(binding.WidgetNamed("pEdRow_0")->geometry().left(), -1000);
}

TEST_F(BindingTest, ALockedHeaderRefusesClicksDragsAndTheResizeCursor) {
  auto* list = Widget<ListWidget>("lvRows");
  QWidget* client = list->Client();
  int clicks = 0;
  small.list->OnColumnClick = [&](ui::ListView&, int) { ++clicks; };
  const QPoint border(40, 10);  // between column 0 and 1, in the header
  auto drag = [&]() {
    QTest::mousePress(client, Qt::LeftButton, {}, border);
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(30, 0)),
                     client->mapToGlobal(QPointF(border + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    QTest::mouseRelease(client, Qt::LeftButton, {}, border + QPoint(30, 0));
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(100, 10));
  };
  auto hover_cursor = [&]() {
    QMouseEvent move(QEvent::MouseMove, QPointF(border), client->mapToGlobal(QPointF(border)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    return client->cursor().shape();
  };
  drag();
  EXPECT_EQ(small.list->ColumnWidth(0), 40);
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(hover_cursor(), Qt::SplitHCursor);

  // The same gestures on an unlocked header do change it: the test sees what a lock prevents.
  small.list->SetHeaderLocked(false);
  EXPECT_EQ(hover_cursor(), Qt::SplitHCursor);
  drag();
  EXPECT_EQ(small.list->ColumnWidth(0), 70);
  EXPECT_EQ(clicks, 1);
}

// The list's owner-draw runs only when the list itself must be painted: a row editor that
// repaints for its keys and its caret shows over the rows as they were, so handlers that
// clear state when the list paints (as the pages' do) keep it while the user types.
TEST_F(BindingTest, AnEditorRepaintingOverTheRowsRunsNoOwnerDraw) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flash_time = hints->cursorFlashTime();
  hints->setCursorFlashTime(20);  // a caret blink every 10 ms
  auto* list = Widget<ListWidget>("lvRows");
  auto* editor = Widget<QLineEdit>("pEdRow_1");
  QTest::qWait(50);
  ASSERT_TRUE(editor->isVisible());
  QTest::mouseClick(editor, Qt::LeftButton);
  ASSERT_EQ(small.form.FocusedControl(), small.row_editors[1]);
  QTest::qWait(50);

  PaintCounter editor_paints(editor);
  const size_t paints = small.list->PaintCount();
  QTest::keyClicks(editor, "abc");
  QTest::qWait(100);
  EXPECT_EQ(small.row_editors[1]->Text(), u"abc");
  EXPECT_GE(editor_paints.count, 3);  // the editor did repaint, for keys and the caret
  EXPECT_EQ(small.list->PaintCount(), paints);

  // What the list itself must paint for runs the owner-draw again.
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"selection", [&] { small.list->SetSelected(3); }},
      {"scrolled", [&] { small.list->SetTopIndex(1); }},
      {"rows changed", [&] { small.list->SetCaptionOf(2, u"新"); }},
      {"uncovered", [&] { small.row_editors[2]->SetLeft(-1000); }},
      {"resized", [&] { small.list->SetHeight(small.list->Height() + 18); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t before = small.list->PaintCount();
    step.change();
    QTest::qWait(30);
    EXPECT_GT(small.list->PaintCount(), before);
  }
  hints->setCursorFlashTime(flash_time);
  (void)list;
}

// Enter on the focused push button presses it, as Space does.
TEST_F(BindingTest, EnterOrSpaceOnAFocusedPushButtonPressesIt) {
  auto* apply = Widget<QPushButton>("btnApply");
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(small.apply->SetFocus());
    ASSERT_TRUE(apply->hasFocus());
    small.events.clear();
    QTest::keyClick(apply, key);
    EXPECT_EQ(small.events, std::vector<std::string>{"apply click"});
  }
  // Enter in an edit presses no button.
  QTest::mouseClick(Widget<QLineEdit>("edName"), Qt::LeftButton);
  small.events.clear();
  QTest::keyClick(Widget<QLineEdit>("edName"), Qt::Key_Return);
  EXPECT_TRUE(small.events.empty());
}

// A list whose rows are drawn the way the pages draw them: a row fill, then a text cell and
// an unclipped text, highlight only set for the selected row.
struct HighlightForm {
  ui::Form form{"FHighlight"};
  ui::ListView* list = nullptr;

  explicit HighlightForm(int rows, int second_column_width) {
    form.SetClientSize(400, 300);
    list = form.Create<ui::ListView>("lvHighlight", nullptr);
    list->SetBounds(10, 10, 300, 2 * ui::ListView::kBorder + ui::ListView::kHeaderHeight + 6 * 18);
    list->AddColumn(u"No.", 40);
    list->AddColumn(u"名称", second_column_width);
    for (int row = 0; row < rows; ++row) list->AddItem(u"P");
    list->OnDrawItem = [](ui::ListView&, int, const ui::Rect& rect, ui::ItemState state, ui::Canvas& canvas) {
      if (state.selected) canvas.SetBrushColor(ui::kHighlight);
      canvas.FillRect(rect);
      canvas.TextRect({rect.left, rect.top, rect.left + 40, rect.bottom}, rect.left + 8, rect.top + 2, u"1");
      canvas.TextOut(rect.left + 44, rect.top + 2, u"名");
    };
  }
};

TEST(ListHighlight, TheSelectedRowsHighlightStaysInItsRow) {
  const QColor highlight(0x33, 0x99, 0xFF);
  struct Case {
    const char* what;
    int rows;
    int second_width;  // wider than the view: a horizontal scroll bar
    int selected;
  };
  const Case cases[] = {
      {"last of a short list", 3, 200, 2},
      {"middle of a long list", 20, 200, 2},
      {"middle of a wide, long list", 20, 400, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HighlightForm small(c.rows, c.second_width);
    Binding binding(small.form);
    binding.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&binding.Window()));
    small.list->SetSelected(c.selected);
    QTest::qWait(20);
    auto* list = qobject_cast<ListWidget*>(binding.WidgetNamed("lvHighlight"));
    const QImage image = list->Client()->grab().toImage();
    auto highlighted_rows = [&](int x) {
      std::vector<int> rows;
      for (int row = 0; row < 6; ++row) {
        const int y = ui::ListView::kHeaderHeight + row * 18 + 9;
        if (image.pixelColor(x, y) == highlight) rows.push_back(row);
      }
      return rows;
    };
    // Inside the rows, right of the unclipped text: only the selected row is highlighted.
    EXPECT_EQ(highlighted_rows(150), std::vector<int>{c.selected});
    // Below the last row and in the scroll bar: no highlight at all.
    for (const QScrollBar* bar : list->findChildren<QScrollBar*>()) {
      if (bar->orientation() != Qt::Vertical || bar->isHidden()) continue;
      const int x = bar->geometry().center().x() - list->Client()->x();
      EXPECT_EQ(highlighted_rows(x), std::vector<int>{});
    }
    if (c.rows < 6) {
      EXPECT_NE(image.pixelColor(150, ui::ListView::kHeaderHeight + c.rows * 18 + 9), highlight);
    }
    binding.Window().hide();
  }
}

}  // namespace
}  // namespace ui_qt
