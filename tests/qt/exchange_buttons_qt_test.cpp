// The exchange buttons of the favorites page in the real window: clicked with the mouse,
// they write a file on the PC and add a file's points to the folder picked in the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "exchange/point_files.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

using testing_support::Sjis;

TEST(ExchangeButtonsQt, ExportAndImportFromTheFavoritesPage) {
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card(platform);
  card.NaviExe().FavList({Sjis("自宅") + ",35.681236,139.767125,0,2009/4/1 9:5:0,0"});
  card.FavFolder("旅行", {Sjis("清水寺") + ",34.994856,135.785046,0,2011/1/2 3:4:5,0"});
  testing_support::TempFolder pc;

  ShownProgram program(platform);
  ASSERT_NO_FATAL_FAILURE(program.Show(log));
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;
  QTest::mouseClick(binding->WidgetNamed("btnEditBookmark"), Qt::LeftButton);
  ASSERT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kBookmarkPage);

  // No folder picked: every folder goes into the file.
  const std::string gpx = pc.path() + "/all.gpx";
  platform.file_picker.next = platform::PickedFile{gpx, 0};
  QTest::mouseClick(binding->WidgetNamed("btnFavExport"), Qt::LeftButton);
  const exchange::ReadResult exported = exchange::ReadPointsFile(gpx, {});
  ASSERT_EQ(exported.points.size(), 2u);
  EXPECT_EQ(exported.points[1].folder, u"旅行");

  // The second row of the folder list (旅行), picked with the mouse: below the 20-pixel
  // header, rows of 18.
  auto* folders = qobject_cast<ListWidget*>(binding->WidgetNamed("lvFav"));
  ASSERT_NE(folders, nullptr);
  QTest::mouseClick(folders->Client(), Qt::LeftButton, {}, QPoint(20, 20 + 18 + 9));
  ASSERT_EQ(window->lvFav->Selected(), 1);

  const std::string csv = pc.path() + "/new.csv";
  std::ofstream(csv, std::ios::binary) << "name,latitude,longitude\n銀閣寺,35.027027,135.798244\n";
  platform.file_picker.next = platform::PickedFile{csv, 0};
  QTest::mouseClick(binding->WidgetNamed("btnFavImport"), Qt::LeftButton);
  ASSERT_EQ(platform.message_box.shown.size(), 3u);  // exported, the plan, added
  EXPECT_EQ(platform.message_box.shown[2].Text(), u"1件の地点を追加しました。");
  const std::string file =
      card.ReadFile(std::string(testing_support::kFavoritesHostPath) + "/旅行/旅行.txt").value();
  EXPECT_NE(file.find(Sjis("銀閣寺") + ",35.027027,135.798248,"), std::string::npos);
  EXPECT_EQ(window->lvFavList->Count(), 2);
}

}  // namespace
}  // namespace ui_qt
