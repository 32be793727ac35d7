// A page's change to a card goes through the backup first: here the update copy, which
// writes through the shell's copier rather than through a store of the card.
#include <sys/mount.h>
#include <unistd.h>

#include "backup/backup_guard.h"
#include "tests/backup/backup_fixture.h"
#include "tests/pages/update_fixture.h"

namespace backup_test {
namespace {

class UpdateWithBackups : public update_test::UpdatePageTest {
 protected:
  testing_support::TempFolder store_folder;
  backup::BackupStore store{store_folder.path() + "/backups"};
  backup::BackupBeforeChange guard{platform.files, store, platform.clock, platform.message_box};

  void SetUp() override {
    UpdatePageTest::SetUp();
    platform.files.SetChangeGuard(&guard);
    card.VersionIni(update_test::Ini("GPS Version=1.0.0\r\n"));
    card.WriteFile("Navi/User/user.orb", "points");
    ReleaseFile("r/Data/a.bin", "new-a");
    ReleaseFile("r/Version.ini", update_test::Ini("GPS Version=2.0.0\r\n"));
  }
  void RegisterGpsRelease() {
    driver->Click(*window->btnSetGPS);
    PickNext("C:\\r");
    driver->Click(*window->btnGpsFolder);
    driver->Click(*window->TntButton5);
  }
};

TEST_F(UpdateWithBackups, CopyIsPrecededByABackupOfTheCardAsItWas) {
  Start();
  RegisterGpsRelease();
  EXPECT_EQ(card.ReadFile("Navi/data/a.bin"), "new-a");
  EXPECT_EQ(CardVersion("GPS Version"), "2.0.0");
  const std::vector<backup::BackupInfo> list = store.List({0x00C0FFEE, "NAVI"});
  ASSERT_EQ(list.size(), 1u);
  const Tree held = ReadTree(list[0].folder);
  EXPECT_EQ(held.at("Navi/Version.ini"), update_test::Ini("GPS Version=1.0.0\r\n"));
  EXPECT_EQ(held.at("Navi/User/user.orb"), "points");
}

TEST_F(UpdateWithBackups, NoBackupAndNoLeavesTheCardAsItWas) {
  // The store's folder is a file: nothing can be created below it.
  std::ofstream(store_folder.path() + "/backups") << "in the way";
  Start();
  const Tree before = ReadTree(card.host_root());
  platform.message_box.AnswerNext(platform::MessageAnswer::No);  // change the card without a backup?
  RegisterGpsRelease();
  EXPECT_EQ(ReadTree(card.host_root()), before);
  bool asked = false;
  for (const std::u16string& text : Messages()) {
    asked = asked || text.find(u"バックアップなしでカードを変更しますか？") != std::u16string::npos;
  }
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace backup_test
