// Selecting a folder of 100 points on the favorites page for the first time in a real
// window: from the click on the folder's row until the window has painted what it shows.
// Each round gets a new window, so that Qt makes and shows the rows' widgets for the first
// time, as it does for the user.
//
// Two figures from one set of rounds:
// - favorites-select-100-vs-qt: against what Qt itself needs for what the user then sees,
//   in alternating rounds in the same process: a window of the same size in which a click
//   makes, shows and paints the widgets of the nine rows in view (eight line edits, an
//   editable combo box of the folder numbers and a button each) with texts like the
//   points'. Under load both sides slow down alike, so this ratio holds where a fixed
//   time does not;
// - favorites-select-100: the same median against a fixed 50 ms, the most a click may take
//   to feel immediate; the target is a ratio of 1.
//
// Runs on the X display (scripts/bench gives it one of its own), or offscreen without one.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/side_by_side.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/widgets.h"

namespace {

constexpr int kPoints = 100;
constexpr int kFolders = 5;  // all in view: folders are listed in the card's own order
constexpr int kRounds = 41;
constexpr int kRowsInView = 9;
constexpr int kFolderRowsInView = 5;
constexpr double kImmediateSeconds = 0.050;

// Counts the paints of every widget, so that a round ends when the window has settled.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

PaintCounter* g_paints = nullptr;

// Runs the event loop until a pass paints nothing: what the click changed is on screen.
void SettlePaints() {
  for (int pass = 0; pass < 20; ++pass) {
    const int before = g_paints->paints;
    QCoreApplication::processEvents();
    if (g_paints->paints == before) return;
  }
}

std::vector<std::string> PointLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kPoints; ++i) {
    const std::string name = testing_support::Sjis("地点" + std::to_string(i));
    lines.push_back(name + "," + std::to_string(35.1234 + i * 0.01) + "," +
                    std::to_string(139.5678 + i * 0.01) + ",0,2009/4/1 9:5:0," + std::to_string(i));
  }
  return lines;
}

struct Card {
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  Card() {
    card.NaviExe();
    card.FavList({testing_support::Sjis("自宅") + ",35.5,139.5,0,2009/4/1 9:5:0,1"});
    card.FavFolder("旅行", PointLines());
    for (int i = 2; i < kFolders; ++i) card.FavFolder("フォルダ" + std::to_string(i), {});
  }
};

void Fail(const char* what) {
  std::fprintf(stderr, "bench_favorites_select: %s\n", what);
  std::exit(1);
}

// The window on the favorites page, settled; the click on the folder's row is timed.
double SelectInNewWindow(Card& card) {
  CLog log;
  ScopedLog installed(log);
  geo::CBoundary boundary;
  card::COrbis orbis(card.platform.files, card.platform.clock, card.platform.message_box);
  card::AdbImage route;
  auto window = std::make_unique<TFNaviEdit>(card.platform.services(), log, boundary, orbis, route);
  pages::InstallPages(*window);
  window->FormCreate();
  if (window->m_nCardFound != 1) Fail("the card was not found");
  auto binding = std::make_unique<ui_qt::Binding>(window->Form());
  binding->Window().show();
  SettlePaints();
  window->btnEditBookmark->Click();
  SettlePaints();

  int row = -1;  // the folder's row: folders are listed in the card's own order
  const std::vector<ui::ListItem>& folders = window->lvFav->Items();
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].sub_items.size() > 0 && folders[i].sub_items[0] == u"旅行") row = static_cast<int>(i);
  }
  if (row < 1 || row >= kFolderRowsInView) Fail("the folder is not in view");
  auto* list = qobject_cast<ui_qt::ListWidget*>(binding->WidgetOf(window->lvFav));
  const ui::Rect rect = window->lvFav->ItemRect(row);
  const QPoint at(rect.left + 10, rect.top + ui::ListView::kRowHeight / 2);
  const double seconds = bench::Seconds([&] {
    QTest::mouseClick(list->Client(), Qt::LeftButton, Qt::NoModifier, at);
    SettlePaints();
  });

  if (window->lvFavList->Count() != kPoints) Fail("the folder's points are not listed");
  auto* name = qobject_cast<QLineEdit*>(binding->WidgetOf(window->pEdFavListName[0]));
  if (name == nullptr || !name->isVisible() || name->text() != QString::fromUtf8("地点0")) {
    Fail("the first point's name is not shown");
  }
  binding.reset();
  window.reset();
  return seconds;
}

// The floor: a window of the same size whose click makes and shows the widgets of the rows
// in view, filled with texts of the same length.
double PlainWidgetsInNewWindow() {
  QWidget window;
  window.setFixedSize(798, 564);
  auto* area = new QWidget(&window);
  area->setGeometry(24, 300, 750, 194);
  window.show();
  SettlePaints();
  QStringList folders;
  for (int i = 1; i <= kFolders; ++i) folders << QString::number(i);
  const int widths[] = {140, 36, 36, 36, 36, 36, 36, 125};
  const double seconds = bench::Seconds([&] {
    for (int row = 0; row < kRowsInView; ++row) {
      const int top = 20 + row * ui::ListView::kRowHeight;
      int left = 40;
      const QString texts[] = {
          QString::fromUtf8("地点") + QString::number(row), "139", "34", "4.1", "35", "7", "24.2", ""};
      for (int field = 0; field < 8; ++field) {
        auto* edit = new QLineEdit(texts[field], area);
        edit->setGeometry(left, top, widths[field], 21);
        edit->show();
        left += widths[field];
      }
      auto* combo = new QComboBox(area);
      combo->setEditable(true);
      combo->addItems(folders);
      combo->setEditText("2");
      combo->setGeometry(left, top, 140, 21);
      combo->show();
      auto* button = new QPushButton(QString::fromUtf8("削除"), area);
      button->setGeometry(left + 140, top, 65, 17);
      button->show();
    }
    SettlePaints();
  });
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  PaintCounter paints;
  g_paints = &paints;
  app.installEventFilter(&paints);
  Card card;

  // One set of rounds gives both figures: the program's median against Qt's and against 50 ms.
  std::vector<double> selections;
  auto select = [&] {
    selections.push_back(SelectInNewWindow(card));
    return selections.back();
  };
  bench::SideBySide("favorites-select-100-vs-qt", "-", kRounds, select,
                    [] { return PlainWidgetsInNewWindow(); });
  selections.erase(selections.begin());  // the round that warmed the caches
  const double median = bench::Median(selections);
  bench::PrintRatio("favorites-select-100", bench::SecondsText(median), bench::SecondsText(kImmediateSeconds),
                    median / kImmediateSeconds, "1");
  return 0;
}
