// A card with a little of everything a backup holds, a store in a temporary folder, and a
// way to read the whole card back for byte-for-byte comparisons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "backup/backup_store.h"
#include "backup/card_backup.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/orbis_builder.h"

namespace backup_test {

// Every file below a host folder (relative path -> bytes) and every folder ("dir/" keys).
using Tree = std::map<std::string, std::string>;

// Walks every entry below root recursively and keys it by its path relative to root, so two trees
// taken from different folders compare equal when their contents match. The map keeps keys sorted,
// so EXPECT_EQ on two trees does not depend on the order the walk returns entries in. Paths use
// the host separator, "/" here.
inline Tree ReadTree(const std::string& root) {
  Tree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      // The trailing "/" with an empty value tells an empty folder apart from an empty file, so a
      // comparison also catches folders that were added or removed.
      tree[relative + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      // Binary mode keeps bytes such as "\r\n" as they are, which the byte-for-byte comparisons
      // need.
      tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

// Builds one favorites line, with n placed after the latitude's decimal point so that lines
// differ: FavLine("宿", 1) gives Sjis("宿") followed by ",35.1,139.25,0,2009/4/1 9:5:0,1".
inline std::string FavLine(const std::string& name, int n) {
  return testing_support::Sjis(name) + ",35." + std::to_string(n) + ",139.25,0,2009/4/1 9:5:0,1";
}

class BackupTest : public ::testing::Test {
 protected:
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  testing_support::TempFolder store_folder;
  // Members are built in declaration order, so store_folder exists before the store is rooted in
  // its "backups" subfolder, and the card is built after the platform it writes through.
  backup::BackupStore store{store_folder.path() + "/backups"};

  // Gives the card versions, a route, favorites at the top level and in one subfolder, and a user
  // point file, which is what the summary and backup tests read back. Navi/Data/MapCode.bin is the
  // file the backup must leave out.
  void SetUp() override {
    testing_support::RouteFileContent route;
    route.destination_flag = 1;
    route.destination_name = testing_support::Sjis("大阪城");
    route.destination_x = 10842321;
    route.destination_y = 4162080;
    card.NaviExe()
        .VersionIni("[Version]\r\nGPS Version=1.2.0\r\nFirm Version=1.1.0\r\nNavi Version=1.0.3\r\n")
        .RouteFile(route)
        .FavList({FavLine("自宅", 1)})
        .FavFolder("旅行", {FavLine("宿", 1), FavLine("温泉", 2)})
        .WriteFile("Navi/User/user.orb", testing_support::OrbisFileBuilder().Point(22, 5, 10, 20).Bytes())
        .WriteFile("Navi/Data/MapCode.bin", "not user data");
  }

  // Only seconds carry into minutes, with no carry into hours: second 59 plus 1 gives second 0 and
  // minute plus 1. Backups are named by the second, so tests tick between backups to get distinct
  // names.
  void Tick(int seconds = 1) {
    platform::LocalTime& now = platform.clock.now;
    now.second += seconds;
    while (now.second >= 60) {
      now.second -= 60;
      ++now.minute;
    }
  }

  backup::BackupResult Backup() {
    return backup::BackupCard(platform.files, card.letter(), store, platform.clock);
  }

  // Serial 0x00C0FFEE and label "NAVI" are the identity the tests pass to List for this card.
  std::string CardFolder() const { return store.CardFolder({0x00C0FFEE, "NAVI"}); }
  // directory_iterator is not recursive, so the count is the number of top-level entries in
  // .objects. The tests use this as the number of distinct contents stored.
  int ObjectCount() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(CardFolder() + "/.objects"))
      ++count;
    return count;
  }
};

}  // namespace backup_test
