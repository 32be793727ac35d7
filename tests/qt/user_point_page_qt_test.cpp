// The user point page in the real window: a name typed into a row's editor for a point
// whose serial is below a named one is registered, and the page shows it again when it is
// opened anew; the position column shows the exact map unit conversion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/orbis_builder.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

TEST(UserPointPageQt, NameTypedForALowerSerialIsShownAfterReopening) {
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card(platform);
  card.NaviExe();
  card.WriteFile("Navi/Data/orbis.orb", testing_support::OrbisFileBuilder().Point(3, 0, 100, 200).Bytes());
  // Serial 2 at x 10960588, y 3920000 units (137.00735 E, 32.666... N, Tokyo datum).
  card.WriteFile(
      "Navi/User/user.orb",
      testing_support::OrbisFileBuilder().Point(22, 2, 300147, 380000).Point(22, 5, 10, 10).Bytes());
  card.WriteFile("Navi/User/UserName.orb",
                 testing_support::UserNameFileBuilder().Name(22, 5, u"Five").Bytes());

  ShownProgram program(platform);
  ASSERT_NO_FATAL_FAILURE(program.Show(log));
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  QTest::mouseClick(binding->WidgetNamed("btnEditUserPoint"), Qt::LeftButton);
  ASSERT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kUserPointPage);
  ASSERT_EQ(window->lvUser->Count(), 2);
  EXPECT_EQ(window->lvUser->Item(0)->sub_items.at(1), u"E137,0,16 N32,40,12");

  auto* name = qobject_cast<QLineEdit*>(binding->WidgetNamed("pEdUserPointName[0]"));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->isVisible());
  QTest::mouseClick(name, Qt::LeftButton);
  name->selectAll();
  QTest::keyClicks(name, "Two");
  QTest::mouseClick(binding->WidgetNamed("TntButton15"), Qt::LeftButton);

  QTest::mouseClick(binding->WidgetNamed("btnGoMenu2"), Qt::LeftButton);
  QTest::mouseClick(binding->WidgetNamed("btnEditUserPoint"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(window->lvUser->Count(), 2);
  EXPECT_EQ(window->lvUser->Item(0)->sub_items.at(0), u"Two");
  EXPECT_EQ(window->lvUser->Item(1)->sub_items.at(0), u"Five");
  EXPECT_EQ(name->text(), QStringLiteral("Two"));
}

}  // namespace
}  // namespace ui_qt
