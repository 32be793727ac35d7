/*
 * Exercises VolumeTable, which maps drive letters to host volumes and to folders attached as
 * removable FAT32 cards. Lookups and most calls take the letter in either case, and LogicalDrives
 * returns a mask in which bit n stands for letter 'A' + n. Every removal, whether by Detach, by
 * ReplaceHostVolumes or by DetachVanishedFolders, raises one notice per letter to each listener
 * given to OnRemoval, and it clears Current if that letter was current. ReplaceHostVolumes brings
 * host volumes in line with a new list and leaves attached folders alone, while
 * DetachVanishedFolders polls only the attached folders.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tests/support/fake_services.h"

namespace {

using platform::DriveType;
using platform::Volume;
using platform::VolumeTable;

// Builds a Volume the way a host mount would describe it; the label and any other fields keep
// Volume's defaults, so two such volumes differ only in root, type, file system and serial.
Volume HostVolume(const std::string& root, DriveType type, const char* file_system, uint32_t serial) {
  Volume volume;
  volume.host_root = root;
  volume.type = type;
  volume.file_system = file_system;
  volume.serial = serial;
  return volume;
}

// With an explicit letter, label and serial, AttachFolder returns that letter and fills in the
// card's fixed type and file system. G is index 6, so the mask is 1u << 6.
TEST(VolumeTable, AttachedFolderIsARemovableFat32Card) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  ASSERT_EQ(volumes.AttachFolder(folder.path(), 'G', "MYCARD", 0x00C0FFEE), 'G');
  const Volume* card = volumes.Find('G');
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->host_root, folder.path());
  EXPECT_EQ(card->type, DriveType::Removable);
  EXPECT_EQ(card->file_system, "FAT32");
  EXPECT_EQ(card->label, "MYCARD");
  EXPECT_EQ(card->serial, 0x00C0FFEEu);
  EXPECT_EQ(volumes.Find('g'), card);
  EXPECT_EQ(volumes.LogicalDrives(), 1u << ('G' - 'A'));
}

TEST(VolumeTable, AttachFolderTakesTheFirstFreeLetterFromE) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  ASSERT_TRUE(volumes.Attach('E', HostVolume("/", DriveType::Fixed, "ext4", 1)));
  EXPECT_EQ(volumes.AttachFolder(folder.path()), 'F');       // no preference
  EXPECT_EQ(volumes.AttachFolder(folder.path(), 'F'), 'G');  // preferred letter taken
  EXPECT_EQ(volumes.AttachFolder(folder.path(), 'c'), 'C');  // either case
  EXPECT_EQ(volumes.AttachFolder(folder.path(), '7'), 'H');  // not a letter
  EXPECT_EQ(volumes.LogicalDrives(), (1u << 2) | (0xFu << 4));
  for (char letter = 'I'; letter <= 'Z'; ++letter) ASSERT_EQ(volumes.AttachFolder(folder.path()), letter);
  EXPECT_EQ(volumes.AttachFolder(folder.path()), 0);  // every letter from E on is taken
}

// Attach returns false for a non-letter, and AttachFolder returns 0 for a missing or empty path;
// neither leaves a trace in the mask or in Find.
TEST(VolumeTable, RefusesBadLettersAndMissingFolders) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  EXPECT_FALSE(volumes.Attach('1', HostVolume("/", DriveType::Fixed, "ext4", 1)));
  EXPECT_FALSE(volumes.Attach('\0', HostVolume("/", DriveType::Fixed, "ext4", 1)));
  EXPECT_EQ(volumes.AttachFolder(folder.path() + "/missing"), 0);
  EXPECT_EQ(volumes.AttachFolder(""), 0);
  EXPECT_EQ(volumes.LogicalDrives(), 0u);
  EXPECT_EQ(volumes.Find('E'), nullptr);
}

// Only "X:", "X:\" and "X:/" count as roots, with the letter in either case. A path below the
// root, a bare letter, a wrong separator or an unused letter all give NoRootDir.
TEST(VolumeTable, TypeOfRootAcceptsTheRootFormsOnly) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  volumes.AttachFolder(folder.path(), 'E');
  ASSERT_TRUE(volumes.Attach('C', HostVolume("/", DriveType::Fixed, "ext4", 1)));
  struct Case {
    const char* root;
    DriveType type;
  };
  const Case cases[] = {
      {"E:\\", DriveType::Removable},     {"e:\\", DriveType::Removable}, {"E:", DriveType::Removable},
      {"E:/", DriveType::Removable},      {"C:\\", DriveType::Fixed},     {"F:\\", DriveType::NoRootDir},
      {"E:\\Navi", DriveType::NoRootDir}, {"E", DriveType::NoRootDir},    {"", DriveType::NoRootDir},
      {"1:\\", DriveType::NoRootDir},     {"E;\\", DriveType::NoRootDir},
  };
  for (const Case& c : cases) EXPECT_EQ(volumes.TypeOfRoot(c.root), c.type) << c.root;
}

// Both listeners hear E exactly once. A second Detach of the same letter, or a Detach of a letter
// never used, returns false without a notice.
TEST(VolumeTable, DetachRaisesOneNoticeAndForgetsTheCurrentDrive) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  std::vector<char> first, second;
  volumes.OnRemoval([&](char letter) { first.push_back(letter); });
  volumes.OnRemoval([&](char letter) { second.push_back(letter); });
  volumes.AttachFolder(folder.path(), 'E');
  volumes.SetCurrent('E');
  EXPECT_TRUE(volumes.Detach('e'));
  EXPECT_FALSE(volumes.Detach('E'));  // already gone: no second notice
  EXPECT_FALSE(volumes.Detach('Q'));
  EXPECT_EQ(first, std::vector<char>{'E'});
  EXPECT_EQ(second, std::vector<char>{'E'});
  EXPECT_EQ(volumes.Current(), 0);
  EXPECT_EQ(volumes.LogicalDrives(), 0u);
}

// The listener detaches F and adds a listener while E's notice is still running. The expected
// {'E', 'F'} shows that the nested removal reaches the running listener once and that the added
// listeners do not add extra notices.
TEST(VolumeTable, ListenerMayChangeTheTableDuringANotice) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  std::vector<char> heard;
  volumes.AttachFolder(folder.path(), 'E');
  volumes.AttachFolder(folder.path(), 'F');
  volumes.OnRemoval([&](char letter) {
    heard.push_back(letter);
    if (letter == 'E') volumes.Detach('F');
    volumes.OnRemoval([](char) {});
  });
  EXPECT_TRUE(volumes.Detach('E'));
  EXPECT_EQ(heard, (std::vector<char>{'E', 'F'}));
}

// The list also names E, which collides with the attached folder; the folder keeps E, and no
// notice is raised for it.
TEST(VolumeTable, ReplaceHostVolumesKeepsAttachedFoldersAndReportsEachVanishedVolume) {
  testing_support::TempFolder folder;
  VolumeTable volumes;
  std::vector<char> removed;
  volumes.OnRemoval([&](char letter) { removed.push_back(letter); });
  volumes.AttachFolder(folder.path(), 'E');

  volumes.ReplaceHostVolumes({{'C', HostVolume("/", DriveType::Fixed, "ext4", 1)},
                              {'F', HostVolume("/media/a", DriveType::Removable, "FAT32", 2)},
                              {'G', HostVolume("/media/b", DriveType::Removable, "FAT", 3)},
                              {'E', HostVolume("/media/c", DriveType::Removable, "FAT", 4)}});
  EXPECT_EQ(volumes.Find('E')->host_root, folder.path());  // the attached folder keeps E
  EXPECT_EQ(volumes.TypeOfRoot("C:\\"), DriveType::Fixed);
  EXPECT_TRUE(removed.empty());

  // F vanishes, G is unchanged, C now reaches another volume, H arrives.
  volumes.ReplaceHostVolumes({{'C', HostVolume("/", DriveType::Fixed, "ext4", 9)},
                              {'G', HostVolume("/media/b", DriveType::Removable, "FAT", 3)},
                              {'h', HostVolume("/media/d", DriveType::CdRom, "", 5)}});
  // C counts as removed because its serial changed from 1 to 9, while G, identical to before, does
  // not. Notices come in letter order, and the lower-case 'h' is taken as H.
  EXPECT_EQ(removed, (std::vector<char>{'C', 'F'}));
  EXPECT_EQ(volumes.Find('F'), nullptr);
  EXPECT_EQ(volumes.Find('C')->serial, 9u);
  EXPECT_EQ(volumes.TypeOfRoot("H:\\"), DriveType::CdRom);
  EXPECT_NE(volumes.Find('E'), nullptr);

  removed.clear();
  // An empty list removes every host volume, with one notice each in letter order; only the
  // attached E stays in the mask.
  volumes.ReplaceHostVolumes({});
  EXPECT_EQ(removed, (std::vector<char>{'C', 'G', 'H'}));
  EXPECT_EQ(volumes.LogicalDrives(), 1u << ('E' - 'A'));
}

// Each case starts with a card at E and another folder at F. The case where the folder is replaced
// by a new one of the same name counts as vanished, so the check compares more than whether the
// path is still a folder. Writing inside the folder does not count.
TEST(VolumeTable, AttachedFoldersThatVanishAreDetachedWithOneNotice) {
  namespace fs = std::filesystem;
  // What happens to the folder of a card attached at E: while the program runs.
  const struct {
    const char* what;
    std::function<void(const fs::path& card)> change;
    bool vanished;
  } cases[] = {
      {"left alone", [](const fs::path&) {}, false},
      {"a file written inside", [](const fs::path& card) { std::ofstream(card / "new.txt") << "x"; }, false},
      {"renamed", [](const fs::path& card) { fs::rename(card, card.string() + "-old"); }, true},
      {"deleted", [](const fs::path& card) { fs::remove_all(card); }, true},
      {"replaced by another folder of the same name",
       [](const fs::path& card) {
         fs::rename(card, card.string() + "-old");
         fs::create_directory(card);
       },
       true},
      {"replaced by a file",
       [](const fs::path& card) {
         fs::remove_all(card);
         std::ofstream(card) << "x";
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder temp;
    const fs::path card = fs::path(temp.path()) / "card";
    const fs::path other = fs::path(temp.path()) / "other";
    fs::create_directory(card);
    fs::create_directory(other);
    VolumeTable volumes;
    std::vector<char> removed;
    volumes.OnRemoval([&](char letter) { removed.push_back(letter); });
    ASSERT_EQ(volumes.AttachFolder(card.string(), 'E'), 'E');
    ASSERT_EQ(volumes.AttachFolder(other.string(), 'F'), 'F');
    // C's host root does not exist, yet C survives every poll and stays in the mask, because
    // DetachVanishedFolders checks only attached folders.
    volumes.ReplaceHostVolumes({{'C', HostVolume("/no/such/host/root", DriveType::Fixed, "ext4", 1)}});
    volumes.SetCurrent('E');

    c.change(card);
    volumes.DetachVanishedFolders();
    volumes.DetachVanishedFolders();  // a second poll finds nothing new

    const uint32_t c_and_f = (1u << ('C' - 'A')) | (1u << ('F' - 'A'));
    if (c.vanished) {
      EXPECT_EQ(removed, std::vector<char>{'E'});
      EXPECT_EQ(volumes.LogicalDrives(), c_and_f);
      EXPECT_EQ(volumes.Current(), 0);
    } else {
      EXPECT_TRUE(removed.empty());
      EXPECT_EQ(volumes.LogicalDrives(), c_and_f | (1u << ('E' - 'A')));
      EXPECT_EQ(volumes.Current(), 'E');
    }
  }
}

// The folder did not exist when it was attached, so polling leaves G in place with no notice.
TEST(VolumeTable, AFolderMissingWhenAttachedIsNeverTakenAway) {
  // Tests and the picker may put a volume at a folder made later; only a folder that was
  // there can vanish.
  testing_support::TempFolder temp;
  VolumeTable volumes;
  std::vector<char> removed;
  volumes.OnRemoval([&](char letter) { removed.push_back(letter); });
  Volume later;
  later.host_root = temp.path() + "/made-later";
  ASSERT_TRUE(volumes.Attach('G', later));
  volumes.DetachVanishedFolders();
  EXPECT_TRUE(removed.empty());
  EXPECT_NE(volumes.Find('G'), nullptr);
}

}  // namespace
