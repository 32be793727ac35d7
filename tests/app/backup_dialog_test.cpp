// The backup dialog on the main menu, driven as a person drives the window.
#include "app/backup_dialog.h"

#include "platform/card_lock.h"
#include "platform/text.h"
#include "tests/app/window_fixture.h"
#include "tests/support/card_builder.h"

namespace window_test {
namespace {

// Each test gets its own temporary folder holding the backup store; the dialog can only be built
// once Start has made the window.
class BackupDialogTest : public WindowTest {
 protected:
  testing_support::TempFolder store_folder;
  // Declared after store_folder, so the folder exists before its path is taken.
  backup::BackupStore store{store_folder.path() + "/backups"};
  std::unique_ptr<BackupDialog> dialog;

  void StartWithDialog() {
    Start();
    dialog = std::make_unique<BackupDialog>(*window, store);
  }
  void PutHostFile(const std::string& relative, const std::string& bytes) {
    // Writes straight into the host folder behind E, as a change made outside the program would;
    // trunc replaces any earlier bytes.
    std::ofstream(HostRoot('E') + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string HostFile(const std::string& relative) {
    std::ifstream in(HostRoot('E') + "/" + relative, std::ios::binary);
    // Reads the whole file; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The caption comes first, then the sub items: date, time, description. A row that is not there
  // gives an empty vector.
  std::vector<std::u16string> Row(int row) const {
    const ui::ListItem* item = dialog->lvBackup->Item(row);
    if (item == nullptr) return {};
    std::vector<std::u16string> cells{item->caption};
    cells.insert(cells.end(), item->sub_items.begin(), item->sub_items.end());
    return cells;
  }
};

TEST_F(BackupDialogTest, ButtonSitsBesideTheDriveControls) {
  StartWithDialog();
  const ui::Control& button = *window->btnBackup;
  EXPECT_EQ(button.Text(), u"バックアップ");
  EXPECT_EQ(std::vector<int>({button.Left(), button.Top(), button.Width(), button.Height()}),
            std::vector<int>({290, 481, 110, 23}));
  EXPECT_EQ(button.Parent(), window->pgDefault);
  // The panel stays hidden until the button is clicked.
  EXPECT_FALSE(driver->IsShowing("pnlBackup"));
}

TEST_F(BackupDialogTest, WithoutACardItAsksForOne) {
  StartWithDialog();
  driver->Click("btnBackup");
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kInsertCardMessage});
  EXPECT_FALSE(driver->IsShowing("pnlBackup"));
}

TEST_F(BackupDialogTest, ARestoreIsRefusedWhileAnotherWindowHoldsTheCard) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  std::filesystem::create_directories(HostRoot('E') + "/Navi/User");
  StartWithDialog();
  // The backup is made directly, before the dialog opens, at the fake clock's time.
  ASSERT_EQ(backup::BackupCard(platform.files, 'E', store, platform.clock).status, backup::CardStatus::Ok);
  PutHostFile("Navi/Version.ini", VersionIni("2.0.0", "1.0.0", "1.0.0"));
  // Another window takes the card while this one lets it go.
  window->ReleaseCard();
  platform::CardLock other;
  ASSERT_EQ(other.Take(HostRoot('E')), platform::CardLockStatus::Taken);

  driver->Click("btnBackup");
  ASSERT_EQ(dialog->lvBackup->Count(), 1);
  // The queued Yes answers the confirmation; the restore is still refused and Version.ini keeps
  // 2.0.0.
  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click("btnBackupRestore");
  EXPECT_EQ(driver->LastMessage(), kCardInUseMessage);
  EXPECT_EQ(HostFile("Navi/Version.ini"), VersionIni("2.0.0", "1.0.0", "1.0.0"));

  // Once the other window lets go, the restore goes ahead.
  other.Release();
  // With the other lock released, the same steps now restore 1.0.0.
  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click("btnBackupRestore");
  EXPECT_EQ(HostFile("Navi/Version.ini"), VersionIni("1.0.0", "1.0.0", "1.0.0"));
}

TEST_F(BackupDialogTest, ListsTheBackupsAndRestoresTheChosenOne) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  std::filesystem::create_directories(HostRoot('E') + "/Navi/User");
  PutHostFile("Navi/Pelmo.adb", testing_support::BuildRouteFile({}));
  StartWithDialog();
  const std::string original_route = HostFile("Navi/Pelmo.adb");
  ASSERT_EQ(backup::BackupCard(platform.files, 'E', store, platform.clock).status, backup::CardStatus::Ok);

  // The card changes after the backup, and the window shows the change.
  PutHostFile("Navi/Version.ini", VersionIni("2.0.0", "1.0.0", "1.0.0"));
  PutHostFile("Navi/Pelmo.adb", "a route the device would refuse");
  // This refresh must show 2.0.0 before the dialog opens, so the later label check proves the
  // restore refreshed it.
  driver->Click("TntSpeedButton1");
  ASSERT_EQ(window->lblGPSVer->Text(), u"2.0.0");
  // The destination page keeps the route file open while the window runs.
  window->m_hAdb = platform.files.Open("E:\\Navi\\Pelmo.adb", platform::Access::ReadWrite,
                                       platform::Share::None, platform::Disposition::OpenExisting);
  ASSERT_TRUE(window->m_hAdb.IsOpen());

  driver->Click("btnBackup");
  ASSERT_TRUE(driver->IsShowing("pnlBackup"));
  ASSERT_EQ(dialog->lvBackup->Count(), 1);
  // The first version is the backup's, the one in brackets is the card's now: the backup holds
  // 1.0.0, the card says 2.0.0.
  EXPECT_EQ(Row(0),
            (std::vector<std::u16string>{u"2009/07/03", u"09:05:07", u"GPSデータ 1.0.0（カード 2.0.0）"}));
  EXPECT_EQ(dialog->lvBackup->Selected(), 0);

  // No: nothing is written.
  driver->AnswerNext(platform::MessageAnswer::No);
  driver->Click("btnBackupRestore");
  // No leaves exactly one box, a Yes/No question with caption " ".
  ASSERT_EQ(platform.message_box.shown.size(), 1u);
  EXPECT_EQ(platform.message_box.shown[0].Text(), u"復元しますか？");
  EXPECT_EQ(platform.message_box.shown[0].caption, " ");
  EXPECT_EQ(platform.message_box.shown[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(HostFile("Navi/Version.ini"), VersionIni("2.0.0", "1.0.0", "1.0.0"));

  // Yes: the card as it is is backed up, then the backup is written back.
  platform.clock.now.second += 5;
  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click("btnBackupRestore");
  EXPECT_EQ(HostFile("Navi/Version.ini"), VersionIni("1.0.0", "1.0.0", "1.0.0"));
  EXPECT_EQ(HostFile("Navi/Pelmo.adb"), original_route);
  EXPECT_EQ(Messages().back(), u"復元しました。");
  EXPECT_EQ(window->lblGPSVer->Text(), u"1.0.0");  // the window shows the card as it now is
  // Newest first: row 0 is the card as it was before the restore (2.0.0 against the card's 1.0.0
  // now); row 1 now matches the card.
  ASSERT_EQ(dialog->lvBackup->Count(), 2);
  EXPECT_EQ(Row(0)[1], u"09:05:12");
  EXPECT_NE(Row(0)[2].find(u"GPSデータ 2.0.0（カード 1.0.0）"), std::u16string::npos);
  EXPECT_EQ(Row(1)[2], u"カードと同じ");

  driver->Click("btnBackupClose");
  EXPECT_FALSE(driver->IsShowing("pnlBackup"));
}

TEST_F(BackupDialogTest, ExactRestoreRemovesWhatTheBackupLacks) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  const std::string favorites = HostRoot('E') + "/Navi/User/お気に入りフォルダ";
  std::filesystem::create_directories(favorites);
  StartWithDialog();
  ASSERT_EQ(backup::BackupCard(platform.files, 'E', store, platform.clock).status, backup::CardStatus::Ok);
  std::filesystem::create_directories(favorites + "/新しい");
  std::ofstream(favorites + "/新しい/新しい.txt") << "x\n";

  // A plain restore keeps the folder added after the backup; an exact restore removes it.
  struct Case {
    const char* button;
    bool kept;
  } cases[] = {{"btnBackupRestore", true}, {"btnBackupExact", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each round's backup before the restore gets a second of its own.
    platform.clock.now.second += 1;
    driver->Click("btnBackup");
    // Rows run newest first, so the last row is the first backup.
    dialog->lvBackup->UserClickRow(dialog->lvBackup->Count() - 1);  // the oldest: before the folder
    driver->AnswerNext(platform::MessageAnswer::Yes);
    driver->Click(c.button);
    EXPECT_EQ(Messages().back(), u"復元しました。");
    EXPECT_EQ(std::filesystem::exists(favorites + "/新しい"), c.kept);
  }
}

TEST_F(BackupDialogTest, FailedRestoreSaysWhatTheCardHolds) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  std::filesystem::create_directories(HostRoot('E') + "/Navi/User");
  PutHostFile("Navi/User/user.orb", "points before");
  StartWithDialog();
  ASSERT_EQ(backup::BackupCard(platform.files, 'E', store, platform.clock).status, backup::CardStatus::Ok);
  PutHostFile("Navi/Version.ini", VersionIni("2.0.0", "1.0.0", "1.0.0"));
  PutHostFile("Navi/User/user.orb", "points after");
  const std::string card_folder = store.CardFolder({0, "CARD"});
  driver->Click("btnBackup");
  ASSERT_EQ(dialog->lvBackup->Count(), 1);

  // The card as it is cannot be backed up: nothing is written.
  std::filesystem::rename(card_folder + "/.objects", card_folder + "/objects.aside");
  std::ofstream(card_folder + "/.objects") << "in the way";
  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click("btnBackupRestore");
  EXPECT_EQ(Messages().back(),
            u"復元の前にカードのバックアップを作成できなかったため、復元しませんでした。\n"
            u"カードは変更されていません。");
  EXPECT_EQ(HostFile("Navi/Version.ini"), VersionIni("2.0.0", "1.0.0", "1.0.0"));
  // Put back before the second part, so its backup succeeds.
  std::filesystem::remove(card_folder + "/.objects");
  std::filesystem::rename(card_folder + "/objects.aside", card_folder + "/.objects");

  // A file of the card is held open (for reading, so the backup still reads it) and cannot be
  // replaced: the notice names it and the backup of the card as it was.
  platform.clock.now.second += 3;
  // Share::Read lets the backup read the file but keeps the restore from replacing it.
  platform::File held = platform.files.Open("E:\\Navi\\User\\user.orb", platform::Access::Read,
                                            platform::Share::Read, platform::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  driver->Click("btnBackup");
  dialog->lvBackup->UserClickRow(0);
  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click("btnBackupRestore");
  EXPECT_NE(Messages().back().find(u"復元の途中でカードに書き込めませんでした:\nNavi\\User\\user.orb"),
            std::u16string::npos)
      << platform::WideToUtf8(Messages().back());
  EXPECT_NE(Messages().back().find(u"復元前のカードはバックアップ 2009-07-03_09-05-10 に保存されています。"),
            std::u16string::npos);
  // The held file keeps the content it had before the restore.
  EXPECT_EQ(HostFile("Navi/User/user.orb"), "points after");
}

TEST_F(BackupDialogTest, ClosesWhenItsCardIsRemoved) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  StartWithDialog();
  driver->Click("btnBackup");
  ASSERT_TRUE(driver->IsShowing("pnlBackup"));
  // The removal notice alone closes the panel.
  platform.volumes.Detach('E');
  EXPECT_FALSE(driver->IsShowing("pnlBackup"));
}

TEST_F(BackupDialogTest, RestoreNeedsAChosenBackup) {
  AddCard('E', CardSpec().Ini(VersionIni("1.0.0", "1.0.0", "1.0.0")));
  StartWithDialog();
  driver->Click("btnBackup");
  // An empty store shows no rows and the stBackupNone notice; restoring then gives only the
  // prompt, with no confirmation.
  EXPECT_EQ(dialog->lvBackup->Count(), 0);
  EXPECT_TRUE(driver->IsShowing("stBackupNone"));
  driver->Click("btnBackupRestore");
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"復元するバックアップを選んでください。"});
}

}  // namespace
}  // namespace window_test
