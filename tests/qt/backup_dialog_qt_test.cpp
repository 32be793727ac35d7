// The backup dialog in the real window: opened with the mouse, it shows the card's backups
// over the main menu and restores with the mouse too. TARNIX_SCREENSHOT_DIR, when set,
// receives a picture of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>
#include <optional>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "backup/card_backup.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// The card is backed up while its GPS version is 1.0.1, then changed to 1.0.2, so only a working
// restore can bring 1.0.1 back.
TEST(BackupDialogQt, OpensOverTheMenuListsAndRestoresWithTheMouse) {
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card(platform);
  card.NaviExe().RouteFile().VersionIni("[Version]\r\nGPS Version=1.0.1\r\n");
  card.FavFolder("旅行", {testing_support::Sjis("宿") + ",35.5,139.5,0,2009/4/1 9:5:0,1"});
  testing_support::TempFolder store_folder;
  backup::BackupStore store(store_folder.path() + "/backups");
  // The backup must succeed here, or the dialog would have no entry to list or restore.
  ASSERT_EQ(backup::BackupCard(platform.files, card.letter(), store, platform.clock).status,
            backup::CardStatus::Ok);
  card.VersionIni("[Version]\r\nGPS Version=1.0.2\r\n");

  ShownProgram program(platform);
  std::optional<BackupDialog> dialog;
  // The dialog needs the window, so it is built inside the callback Show passes the window to. The
  // optional holds it because it cannot exist before then.
  ASSERT_NO_FATAL_FAILURE(program.Show(log, [&](TFNaviEdit& window) { dialog.emplace(window, store); }));
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  QWidget* panel = binding->WidgetNamed("pnlBackup");
  QWidget* button = binding->WidgetNamed("btnBackup");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  // The panel stays hidden until the button is clicked.
  EXPECT_FALSE(panel->isVisible());
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  QApplication::processEvents();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), QRect(40, 86, 718, 374));
  // The one backup made above is the only entry.
  EXPECT_EQ(dialog->lvBackup->Count(), 1);
  // Nothing of the menu's bottom row is covered.
  for (const char* name : {"btnBackup", "ComboBoxDrive", "TntSpeedButton1"}) {
    EXPECT_FALSE(panel->geometry().intersects(binding->WidgetNamed(name)->geometry())) << name;
  }

  // The picture is saved only when the variable is set, so the test runs the same without it.
  if (const char* folder = std::getenv("TARNIX_SCREENSHOT_DIR")) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    binding->Window().grab().save(QDir(QString::fromLocal8Bit(folder)).absoluteFilePath("backups.png"),
                                  "PNG");
  }

  // Restoring asks a question first, so the Yes answer must be queued before the click.
  platform.message_box.AnswerNext(platform::MessageAnswer::Yes);
  QWidget* restore = binding->WidgetNamed("btnBackupRestore");
  QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
  QApplication::processEvents();
  EXPECT_EQ(*card.ReadFile("Navi/Version.ini"), "[Version]\r\nGPS Version=1.0.1\r\n");
  // After the restore the list holds a second entry next to the first.
  EXPECT_EQ(dialog->lvBackup->Count(), 2);

  QWidget* close = binding->WidgetNamed("btnBackupClose");
  QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
  QApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  // The binding is released before the window it was made for.
  binding.reset();
  window.reset();
}

}  // namespace
}  // namespace ui_qt
