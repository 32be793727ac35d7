// Backups and restores of whole cards: byte for byte, contents kept once, the last 30 kept,
// and damaged backups refused before anything is written.
#include <QByteArray>

#include "backup/card_data.h"
#include "backup/manifest.h"
#include "tests/backup/backup_fixture.h"

namespace backup_test {
namespace {

TEST_F(BackupTest, BackupHoldsTheUserDataAndNothingElse) {
  const backup::BackupResult result = Backup();
  ASSERT_EQ(result.status, backup::CardStatus::Ok) << result.detail;
  EXPECT_TRUE(result.created);
  EXPECT_EQ(result.backup.name, "2009-07-03_09-05-07");  // the fake clock's local time
  Tree held = ReadTree(result.backup.folder);
  // backup.json is removed before the comparison because it is the backup's manifest, not card
  // data. The rest must be exactly the user files and their folders, without
  // Navi/Data/MapCode.bin.
  ASSERT_EQ(held.erase("backup.json"), 1u);
  const Tree expected = {
      {"Navi/", ""},
      {"Navi/Pelmo.adb", *card.ReadFile("Navi/Pelmo.adb")},
      {"Navi/Version.ini", *card.ReadFile("Navi/Version.ini")},
      {"Navi/User/", ""},
      {"Navi/User/user.orb", *card.ReadFile("Navi/User/user.orb")},
      {"Navi/User/お気に入りフォルダ/", ""},
      {"Navi/User/お気に入りフォルダ/FavList.txt",
       *card.ReadFile("Navi/User/お気に入りフォルダ/FavList.txt")},
      {"Navi/User/お気に入りフォルダ/旅行/", ""},
      {"Navi/User/お気に入りフォルダ/旅行/旅行.txt",
       *card.ReadFile("Navi/User/お気に入りフォルダ/旅行/旅行.txt")},
  };
  EXPECT_EQ(held, expected);
}

TEST_F(BackupTest, FileTheCardCannotNameFailsTheBackupInsteadOfBeingLeftOut) {
  // The file name has no code page 932 form, so the card shows it with "?". The backup reports
  // that path with backslashes and fails before any folder for the card is created.
  card.WriteFile("Navi/User/\xF0\x9F\x98\x80.txt", "a name code page 932 has no character for");
  const backup::BackupResult result = Backup();
  EXPECT_EQ(result.status, backup::CardStatus::CannotReadCard);
  EXPECT_EQ(result.detail, "Navi\\User\\?.txt");
  EXPECT_FALSE(std::filesystem::exists(CardFolder()));
}

TEST_F(BackupTest, RestoreGivesTheCardBackByteForByte) {
  const Tree original = ReadTree(card.host_root());
  ASSERT_EQ(Backup().status, backup::CardStatus::Ok);
  const std::string taken = store.List({0x00C0FFEE, "NAVI"}).front().name;

  struct Case {
    backup::RestoreMode mode;
    bool keeps_new_folder;
  } cases[] = {{backup::RestoreMode::KeepOthers, true}, {backup::RestoreMode::Exact, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keeps_new_folder ? "keep others" : "exact");
    // Every kind of change: a file rewritten, a folder gone, a folder and a file added.
    card.WriteFile("Navi/Pelmo.adb", c.keeps_new_folder ? "overwritten once" : "overwritten twice");
    card.WriteFile("Navi/Version.ini", "[Version]\r\nGPS Version=9.9.9\r\n");
    std::filesystem::remove_all(card.HostPath("Navi/User/お気に入りフォルダ/旅行"));
    std::filesystem::remove(card.HostPath("Navi/User/user.orb"));
    card.FavFolder("新しい", {FavLine("店", 3)});
    Tick();

    const backup::RestoreResult result =
        backup::RestoreCard(platform.files, card.letter(), store, platform.clock, taken, c.mode);
    ASSERT_EQ(result.status, backup::CardStatus::Ok) << result.detail;
    EXPECT_TRUE(result.before.created);  // the changed card was backed up first
    Tree now = ReadTree(card.host_root());
    // Each erase returns 0 or 1. KeepOthers leaves the added folder and its file in place (2),
    // while Exact removes them (0). Everything else must equal the original.
    const size_t new_entries = now.erase("Navi/User/お気に入りフォルダ/新しい/") +
                               now.erase("Navi/User/お気に入りフォルダ/新しい/新しい.txt");
    EXPECT_EQ(new_entries, c.keeps_new_folder ? 2u : 0u);
    EXPECT_EQ(now, original);
    // Removes the added folder so the next case starts from the fixture's card plus only its own
    // changes.
    std::filesystem::remove_all(card.HostPath("Navi/User/お気に入りフォルダ/新しい"));
  }
}

TEST_F(BackupTest, UnchangedCardAddsNoBackupAndSameContentsAreStoredOnce) {
  const backup::BackupResult first = Backup();
  ASSERT_TRUE(first.created);
  Tick();
  const backup::BackupResult again = Backup();
  ASSERT_EQ(again.status, backup::CardStatus::Ok);
  // The card matches the newest backup, so no backup is added and the existing name is returned.
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.backup.name, first.backup.name);
  EXPECT_EQ(ObjectCount(), 5);  // route, Version.ini, FavList, 旅行.txt, user.orb

  // A newest backup that lost a file no longer stands for the card.
  std::filesystem::remove(first.backup.folder + "/Navi/Version.ini");
  Tick();
  const backup::BackupResult replaced = Backup();
  EXPECT_TRUE(replaced.created);
  // Removing the replacing backup leaves first as the newest again, which is why the list below
  // holds two entries.
  std::filesystem::remove_all(replaced.backup.folder);

  card.VersionIni("[Version]\r\nGPS Version=2.0.0\r\n");
  Tick();
  const backup::BackupResult second = Backup();
  ASSERT_TRUE(second.created);
  EXPECT_EQ(store.List({0x00C0FFEE, "NAVI"}).size(), 2u);
  EXPECT_EQ(ObjectCount(), 6);  // only the new Version.ini is new
  // equivalent holds when both paths name the same file on disk, so unchanged contents are shared
  // between backups rather than copied.
  EXPECT_TRUE(std::filesystem::equivalent(first.backup.folder + "/Navi/Pelmo.adb",
                                          second.backup.folder + "/Navi/Pelmo.adb"));
}

TEST_F(BackupTest, KeepsTheLast30AndDropsTheContentsOnlyOlderOnesHeld) {
  for (int i = 0; i < 32; ++i) {
    card.VersionIni("[Version]\r\nGPS Version=" + std::to_string(i) + "\r\n");
    Tick();
    ASSERT_TRUE(Backup().created) << i;
  }
  const std::vector<backup::BackupInfo> kept = store.List({0x00C0FFEE, "NAVI"});
  ASSERT_EQ(kept.size(), 30u);
  // Backup i was taken at 09:05:07 + (i + 1) s: the newest is i = 31, the oldest kept i = 2.
  EXPECT_EQ(kept.front().name, "2009-07-03_09-05-39");
  EXPECT_EQ(kept.back().name, "2009-07-03_09-05-10");
  // The two dropped backups held the only copies of the Version.ini contents for i = 0 and i = 1.
  // Those contents go, leaving 32 − 2 = 30 Version.ini objects plus the four contents every backup
  // shares.
  EXPECT_EQ(ObjectCount(), 30 + 4);  // 30 Version.ini contents and the four unchanged files
}

TEST_F(BackupTest, TwoBackupsInOneSecondAreBothKept) {
  ASSERT_TRUE(Backup().created);
  card.VersionIni("[Version]\r\nGPS Version=2.0.0\r\n");
  // Without a tick both backups fall in the same second. The later one gets the "_2" suffix and is
  // listed first.
  ASSERT_TRUE(Backup().created);
  const std::vector<backup::BackupInfo> list = store.List({0x00C0FFEE, "NAVI"});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "2009-07-03_09-05-07_2");
  EXPECT_EQ(list[1].name, "2009-07-03_09-05-07");
  EXPECT_EQ(ReadTree(list[0].folder).at("Navi/Version.ini"), "[Version]\r\nGPS Version=2.0.0\r\n");
}

TEST_F(BackupTest, WhatAStoppedBackupLeftIsNeverListedAndIsCleanedUp) {
  ASSERT_TRUE(Backup().created);
  // A run that stopped while writing: a half-built backup folder and a half-written content.
  std::filesystem::create_directories(CardFolder() + "/.incomplete-2009-07-03_09-05-08/Navi");
  std::ofstream(CardFolder() + "/.objects/.tmp-0123") << "half";
  // The ".incomplete-" folder and the ".tmp-" object are not counted as backups. The next backup
  // removes both.
  EXPECT_EQ(store.List({0x00C0FFEE, "NAVI"}).size(), 1u);

  card.VersionIni("[Version]\r\nGPS Version=2.0.0\r\n");
  Tick();
  ASSERT_TRUE(Backup().created);
  EXPECT_FALSE(std::filesystem::exists(CardFolder() + "/.incomplete-2009-07-03_09-05-08"));
  EXPECT_FALSE(std::filesystem::exists(CardFolder() + "/.objects/.tmp-0123"));
  EXPECT_EQ(store.List({0x00C0FFEE, "NAVI"}).size(), 2u);
}

TEST_F(BackupTest, DamagedBackupIsRefusedBeforeTheCardIsTouched) {
  const backup::BackupResult taken = Backup();
  ASSERT_TRUE(taken.created);
  const std::string manifest = taken.backup.folder + "/backup.json";
  // The manifest holds paths hex-encoded, so the test finds the hex of Navi\Pelmo.adb in the JSON
  // and swaps in the hex of a path leading two levels up.
  const std::string outside = QByteArray("..\\..\\escaped.txt").toHex().toStdString();
  const std::string pelmo = QByteArray("Navi\\Pelmo.adb").toHex().toStdString();

  struct Case {
    const char* what;
    std::function<void()> damage;
    backup::CardStatus expected;
  } cases[] = {
      {"a stored file altered",
       [&] { std::ofstream(taken.backup.folder + "/Navi/Version.ini", std::ios::app) << "x"; },
       backup::CardStatus::Damaged},
      {"a manifest path leading out of the card",
       [&] {
         std::ifstream in(manifest);
         std::string json(std::istreambuf_iterator<char>(in), {});
         json.replace(json.find(pelmo), pelmo.size(), outside);
         std::ofstream(manifest, std::ios::trunc) << json;
       },
       backup::CardStatus::Damaged},
      {"no manifest", [&] { std::filesystem::remove(manifest); }, backup::CardStatus::Damaged},
  };
  // The card is changed after the backup, so any file a refused restore wrote would show in the
  // tree comparison below.
  card.VersionIni("[Version]\r\nGPS Version=5.0.0\r\n");
  const Tree changed = ReadTree(card.host_root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder copy;
    // Each case damages the store, so the card's folder is saved first and put back afterwards.
    // This way every case starts from the intact backup.
    std::filesystem::copy(CardFolder(), copy.path(), std::filesystem::copy_options::recursive);
    c.damage();
    const backup::RestoreResult result = backup::RestoreCard(
        platform.files, card.letter(), store, platform.clock, taken.backup.name, backup::RestoreMode::Exact);
    EXPECT_EQ(result.status, c.expected);
    EXPECT_EQ(ReadTree(card.host_root()), changed);
    // Nothing may be written beside the card's root, which is where the escaping path would lead.
    EXPECT_FALSE(std::filesystem::exists(card.host_root() + "/../escaped.txt"));
    std::filesystem::remove_all(CardFolder());
    std::filesystem::copy(copy.path(), CardFolder(), std::filesystem::copy_options::recursive);
  }
  const backup::RestoreResult missing =
      backup::RestoreCard(platform.files, card.letter(), store, platform.clock, "2001-01-01_00-00-00",
                          backup::RestoreMode::Exact);
  // A name that no backup has gives NotFound rather than Damaged.
  EXPECT_EQ(missing.status, backup::CardStatus::NotFound);
}

TEST_F(BackupTest, ManifestKeepsAnyCardNameExactly) {
  backup::Manifest manifest;
  manifest.created = "2009-07-03 09:05:07";
  manifest.card = {0xDEADBEEF, "\x83\x5C\x83\x74\x83\x67"};  // "ソフト": a 0x5C trail byte
  // Trail bytes equal to the backslash must survive the round trip without being taken as path
  // separators. The folder list and file path are compared byte for byte.
  manifest.folders = {"Navi\\User", "Navi\\User\\\x83\x5C"};
  manifest.files = {{"Navi\\User\\\x83\x5C\\\x83\x5C.txt", 3, std::string(64, 'a')}};
  const std::optional<backup::Manifest> back = backup::ManifestFromJson(backup::ManifestToJson(manifest));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->card.serial, 0xDEADBEEFu);
  EXPECT_EQ(back->card.label, manifest.card.label);
  EXPECT_EQ(back->folders, manifest.folders);
  ASSERT_EQ(back->files.size(), 1u);
  EXPECT_EQ(back->files[0].path, manifest.files[0].path);
  EXPECT_TRUE(back->SameContent(manifest));
  // Each of these must be refused: empty text, an object with no fields, an array, and a format
  // number of 2 carrying only a creation time.
  for (const char* bad : {"", "{}", "[1]", "{\"format\": 2, \"created\": \"x\"}"}) {
    EXPECT_FALSE(backup::ManifestFromJson(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace backup_test
