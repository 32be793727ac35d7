#include "platform/host/drive_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fake_services.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

// The window polls the watch on a timer of this period: a drive is noticed by the first
// poll after it went away, so within a second.
static_assert(DriveWatch::kPollPeriod <= std::chrono::seconds(1));

// A machine with its root disk and one card mounted, and a card folder attached at E:.
class DriveWatchTest : public ::testing::Test {
 protected:
  testing_support::TempFolder temp;
  fs::path table = fs::path(temp.path()) / "mountinfo";
  fs::path card_folder = fs::path(temp.path()) / "card";
  VolumeTable volumes;
  std::vector<char> removed;

  static std::string Line(int id, const std::string& numbers, const std::string& point) {
    return std::to_string(id) + " 1 " + numbers + " / " + point +
           " rw,relatime shared:1 - vfat /dev/none rw\n";
  }
  const std::string root_line = Line(21, "8:1", "/");
  const std::string card_line = Line(30, "8:17", "/media/user/CARD");

  void SetUp() override {
    std::ofstream(table) << root_line + card_line;
    fs::create_directory(card_folder);
    ASSERT_EQ(volumes.AttachFolder(card_folder.string(), 'E'), 'E');
    volumes.OnRemoval([this](char letter) { removed.push_back(letter); });
  }
  DriveWatch Watch() { return DriveWatch(volumes, {table.string(), temp.path() + "/sys", false}); }
  char LetterOf(const std::string& root) const {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const Volume* volume = volumes.Find(letter);
      if (volume != nullptr && volume->host_root == root) return letter;
    }
    return 0;
  }
};

TEST_F(DriveWatchTest, AnUnmountedCardIsNoticedByTheNextPoll) {
  DriveWatch watch = Watch();
  ASSERT_TRUE(watch.Start());
  const char card = LetterOf("/media/user/CARD");
  ASSERT_NE(card, 0);
  watch.Poll();
  EXPECT_TRUE(removed.empty());

  std::ofstream(table) << root_line;  // the card is unmounted
  watch.Poll();
  EXPECT_EQ(removed, std::vector<char>{card});
  EXPECT_EQ(volumes.Find(card), nullptr);
  watch.Poll();
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_NE(volumes.Find('E'), nullptr);  // the attached folder is still there
}

TEST_F(DriveWatchTest, ARenamedCardFolderIsNoticedByTheNextPoll) {
  DriveWatch watch = Watch();
  ASSERT_TRUE(watch.Start());
  fs::rename(card_folder, card_folder.string() + "-renamed");
  watch.Poll();
  EXPECT_EQ(removed, std::vector<char>{'E'});
  EXPECT_EQ(volumes.Find('E'), nullptr);
  EXPECT_NE(LetterOf("/media/user/CARD"), 0);  // host drives stay
}

TEST_F(DriveWatchTest, APollAskedForDuringANoticeWaitsForTheRunningOne) {
  // A removal notice shows a box, whose event loop fires the poll timer again.
  DriveWatch watch = Watch();
  ASSERT_TRUE(watch.Start());
  const char card = LetterOf("/media/user/CARD");
  int depth = 0, deepest = 0;
  volumes.OnRemoval([&](char) {
    deepest = std::max(deepest, ++depth);
    fs::remove_all(card_folder);  // meanwhile the attached folder goes too
    watch.Poll();
    --depth;
  });
  std::ofstream(table) << root_line;
  watch.Poll();
  EXPECT_EQ(removed, (std::vector<char>{card, 'E'}));  // both, each once, by the running poll
  EXPECT_EQ(deepest, 1);
}

}  // namespace
}  // namespace platform::host
