// The update pages' folder edit in the window: the picked folder is shown as the user knows
// it on this system while the page goes on working with its drive path.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "app/shown_text.h"
#include "platform/text.h"
#include "tests/qt/shown_window.h"

namespace ui_qt {
namespace {

TEST_F(ShownWindowTest, APickedFolderIsShownByItsHostPathAndUsedByItsDrivePath) {
  InsertCard();
  testing_support::TempFolder host;
  std::filesystem::create_directories(std::filesystem::path(host.path()) / "release" / "Navi");
  platform::Volume fixed;
  fixed.host_root = host.path();
  fixed.type = platform::DriveType::Fixed;
  fixed.file_system = "ext4";
  ASSERT_TRUE(platform.volumes.Attach('C', fixed));
  Start();
  binding->SetShownText([this](const ui::Control& edit) { return ShownText(*window, edit); });

  QTest::mouseClick(Widget("btnSetNavi"), Qt::LeftButton);
  ASSERT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kNaviPage);
  platform.folder_picker.next = "C:\\release";
  QTest::mouseClick(Widget("btnNaviFolder"), Qt::LeftButton);

  auto* edit = qobject_cast<QLineEdit*>(Widget("edNavi"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), host.path() + "/release");
  EXPECT_EQ(window->edNavi->Text(), u"C:\\release");  // what the page holds and reads
  EXPECT_EQ(window->m_wsUpdateSrc, u"C:\\release");

  // Leaving the page blanks the edit; a blank is shown as it is.
  QTest::mouseClick(Widget("btnGoMenu5"), Qt::LeftButton);
  EXPECT_EQ(edit->text(), QString::fromStdU16String(window->edNavi->Text()));
}

}  // namespace
}  // namespace ui_qt
