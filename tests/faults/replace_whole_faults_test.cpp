// What a whole-file replace and an INI write leave after any single failure: the old
// content or the new, never a mix, never a stray temporary file, and a result that
// tells which.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/files.h"
#include "platform/ini.h"
#include "tests/faults/fault_matrix.h"
#include "tests/support/fake_services.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(volumes.AttachFolder(folder.path(), 'E'), 'E'); }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder.path() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder.path() + "/" + name, std::ios::binary) << bytes;
  }
  int EntryCount() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++n;
    return n;
  }

  testing_support::TempFolder folder;
  platform::VolumeTable volumes;
  platform::FileSystem files{volumes};
};

TEST_F(ReplaceFaults, EveryFailureLeavesTheOldOrTheNewFileAndSaysWhich) {
  const std::string old_bytes = "old content\n", new_bytes = "new content, longer than the old\n";
  platform::ReplaceResult result{};
  std::map<platform::ReplaceResult, int> results;
  fault::RunEveryFault(
      folder.path(), [&] { Put("data.txt", old_bytes); },
      [&] { result = files.Replace("E:\\data.txt", new_bytes); },
      [&](const fault::Case&) {
        const std::string now = Read("data.txt");
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << now;
        EXPECT_EQ(now == new_bytes, result != platform::ReplaceResult::NotReplaced);
        EXPECT_EQ(EntryCount(), 1);  // no temporary file left beside it
        ++results[result];
      });
  // The failures reached every outcome: before the rename, and the folder sync after it.
  EXPECT_GT(results[platform::ReplaceResult::NotReplaced], 0);
  EXPECT_GT(results[platform::ReplaceResult::ReplacedNotSynced], 0);
  EXPECT_GT(results[platform::ReplaceResult::Replaced], 0);
}

TEST_F(ReplaceFaults, AnIniWriteReportsSuccessExactlyWhenTheFileHoldsTheValue) {
  const std::string old_text = "[Version]\r\nGPS Version=1.0.0\r\nFirm Version=2.0.0\r\n";
  const char* path = "E:\\Version.ini";
  bool written = false;
  fault::RunEveryFault(
      folder.path(), [&] { Put("Version.ini", old_text); },
      [&] { written = platform::WritePrivateProfileString(files, "Version", "GPS Version", "1.1.0", path); },
      [&](const fault::Case&) {
        const std::string now = Read("Version.ini");
        const bool is_new = now == "[Version]\r\nGPS Version=1.1.0\r\nFirm Version=2.0.0\r\n";
        EXPECT_TRUE(now == old_text || is_new) << now;
        // Either way round: a failure reported for a file that took the value would tell
        // the user the card still holds the old one.
        EXPECT_EQ(written, is_new);
        EXPECT_EQ(EntryCount(), 1);
      });
}

}  // namespace
