// A file's stamp taken when it was read, and the check before a rewrite that it is still
// that file: any change by anyone counts, and a file that cannot be checked counts as changed.
#include "platform/file_stamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/fake_services.h"

namespace platform {
namespace {

class FileStampTest : public ::testing::Test {
 public:
  testing_support::TempFolder folder;
  VolumeTable volumes;
  FileSystem files{volumes};

  FileStampTest() { volumes.AttachFolder(folder.path(), 'E'); }
  std::filesystem::path Host(const char* name) const { return std::filesystem::path(folder.path()) / name; }
  void WriteHost(const char* name, const std::string& bytes) {
    std::ofstream(Host(name), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(FileStampTest, AnyChangeSinceTheReadIsSeen) {
  struct Case {
    const char* what;
    std::function<void(FileStampTest&)> change;  // none: left alone
    bool still_as_read;
  };
  const Case cases[] = {
      {"left alone", nullptr, true},
      {"same size, other bytes", [](FileStampTest& t) { t.WriteHost("A.DAT", "abcdeX"); }, false},
      {"appended", [](FileStampTest& t) { t.WriteHost("A.DAT", "abcdef+"); }, false},
      {"same bytes again, new time",
       [](FileStampTest& t) {
         const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
         utimensat(AT_FDCWD, t.Host("A.DAT").c_str(), times, 0);
       },
       false},
      {"replaced by another file of the same bytes",
       [](FileStampTest& t) {
         t.WriteHost("B.DAT", "abcdef");
         std::filesystem::rename(t.Host("B.DAT"), t.Host("A.DAT"));
       },
       false},
      {"deleted", [](FileStampTest& t) { std::filesystem::remove(t.Host("A.DAT")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("A.DAT", "abcdef");
    const std::optional<std::string> read = files.ReadAll("E:\\A.DAT");
    ASSERT_TRUE(read);
    const FileStamp stamp = StampAsRead(files, "E:\\A.DAT", *read);
    EXPECT_TRUE(stamp.present);
    if (c.change) c.change(*this);
    EXPECT_EQ(StillAsRead(files, "e:\\a.dat", stamp), c.still_as_read);
  }
}

TEST_F(FileStampTest, StampOfReadBytesThatAreNotTheFileNeverPasses) {
  // The file changed between the read and the stamp: the stamp must not match the new file.
  WriteHost("A.DAT", "new content");
  const FileStamp stamp = StampAsRead(files, "E:\\A.DAT", "old content");
  EXPECT_FALSE(StillAsRead(files, "E:\\A.DAT", stamp));
}

TEST_F(FileStampTest, AFileMissingWhenReadMustStillBeMissing) {
  const FileStamp stamp = StampAsRead(files, "E:\\NONE.DAT", "");
  EXPECT_FALSE(stamp.present);
  EXPECT_TRUE(StillAsRead(files, "E:\\NONE.DAT", stamp));
  WriteHost("NONE.DAT", "");
  EXPECT_FALSE(StillAsRead(files, "E:\\NONE.DAT", stamp));
}

TEST_F(FileStampTest, AFileHeldWithoutSharingCanBeChecked) {
  WriteHost("A.DAT", "abcdef");
  const std::optional<FileStamp> stamp = StampNow(files, "E:\\A.DAT");
  ASSERT_TRUE(stamp);
  File held = files.Open("E:\\A.DAT", Access::ReadWrite, Share::None, Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  EXPECT_TRUE(StillAsRead(files, "E:\\A.DAT", *stamp));
  // A path that reaches no volume cannot be checked, so it is never taken as unchanged.
  EXPECT_FALSE(StillAsRead(files, "Q:\\A.DAT", *stamp));
}

}  // namespace
}  // namespace platform
