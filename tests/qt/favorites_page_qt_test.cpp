// The favorites page in the real window: a refill after a point delete leaves nothing
// for the next register to rewrite, and a row outside the valid area is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "pages/messages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

constexpr char kFavList[] = "Navi/User/お気に入りフォルダ/FavList.txt";

TEST(FavoritesPageQt, ADeleteRefillAndAnOutOfAreaRowWriteNothingMore) {
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card(platform);
  card.NaviExe().FavList({"A,35.5,139.5,0,2009/4/1 9:5:0,7", "B,36.25,138.75,0,2009/4/1 9:5:0,8",
                          "C,37.125,137.375,0,2009/4/1 9:5:0,9"});

  ShownProgram program(platform);
  ASSERT_NO_FATAL_FAILURE(program.Show(log));
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  QTest::mouseClick(binding->WidgetNamed("btnEditBookmark"), Qt::LeftButton);
  auto* folders = qobject_cast<ListWidget*>(binding->WidgetNamed("lvFav"));
  ASSERT_NE(folders, nullptr);
  // The first folder row, below the header, left of the name field over its second column.
  QTest::mouseClick(folders->Client(), Qt::LeftButton, {}, QPoint(20, ui::ListView::kHeaderHeight + 9));
  ASSERT_EQ(window->lvFavList->Count(), 3);

  QWidget* delete_first = binding->WidgetNamed("btnFavListDelete[0]");
  ASSERT_NE(delete_first, nullptr);
  QTest::mouseClick(delete_first, Qt::LeftButton);  // the fake box answers Yes
  const std::string after_delete = card.ReadFile(kFavList).value();
  EXPECT_EQ(after_delete,
            "B,36.250000,138.750000,0,2009/4/1 9:5:0,8\nC,37.125000,137.375000,0,2009/4/1 9:5:0,9\n");
  QTest::mouseClick(binding->WidgetNamed("TntButton3"), Qt::LeftButton);
  EXPECT_EQ(card.ReadFile(kFavList).value(), after_delete);

  // 154 degrees 30 minutes east: each field accepts its part, the position is outside.
  for (const auto& [name, text] : {std::pair{"pEdNDeg[1]", "154"}, std::pair{"pEdNMin[1]", "30"}}) {
    auto* edit = qobject_cast<QLineEdit*>(binding->WidgetNamed(name));
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  platform.message_box.shown.clear();
  QTest::mouseClick(binding->WidgetNamed("TntButton3"), Qt::LeftButton);
  ASSERT_FALSE(platform.message_box.shown.empty());
  EXPECT_EQ(platform.message_box.shown.back().Text(), pages::kNoCoordinate);
  EXPECT_EQ(card.ReadFile(kFavList).value(), after_delete);
}

}  // namespace
}  // namespace ui_qt
