/*
 * Tests how card drives are found and how each step is traced. FindDeviceCards returns, in
 * ascending order, the letters of drives that are removable, have a file system named exactly
 * "FAT" or "FAT32", are not A: or B:, and hold a file named exactly Navi.exe. The file is looked
 * for by CopyDirAllToWinCe's walk of the folders. When the log's debugger channel is on, every
 * step writes a line to the fake debug output, so tests compare those lines in order. The volume
 * helpers turn the volume table into text of fixed form and length.
 */
#include "card/device_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "log/log.h"
#include "tests/support/card_builder.h"

namespace {

using card::CopyDirAllToWinCe;
using card::FindDeviceCards;
using testing_support::CardBuilder;
using testing_support::CardOptions;
using testing_support::TestPlatform;

// A log whose debugger channel is on, collecting every line the search traces.
class TracedTest : public ::testing::Test {
 protected:
  // installed_ is built from log_ before this body runs, so the log is installed first and then
  // given its output and the debugger mask for the fixture's lifetime.
  TracedTest() {
    log_.SetDebugOutput(&platform_.debug_output);
    log_.SetMask(CLog::kDebugger);
  }
  const std::vector<std::string>& Lines() const { return platform_.debug_output.pieces; }

  TestPlatform platform_;
  CLog log_;
  ScopedLog installed_{log_};
};

using DeviceSearchTest = TracedTest;

TEST_F(DeviceSearchTest, QualifiesOnlyRemovableFatDrivesHoldingTheProgram) {
  using Fill = std::function<void(CardBuilder&)>;
  const Fill in_navi = [](CardBuilder& c) { c.NaviExe("Navi"); };
  struct Case {
    const char* what;
    CardOptions options;
    Fill fill;
    bool qualifies;
  };
  // Matching is case-sensitive, both for the program's name and for the file system name. A folder
  // named Navi.exe does not count as the program.
  const Case cases[] = {
      {"FAT32 card, Navi\\Navi.exe", {}, in_navi, true},
      {"FAT card", {.file_system = "FAT"}, in_navi, true},
      {"program at the root", {}, [](CardBuilder& c) { c.NaviExe(""); }, true},
      {"program outside Navi, deep down", {}, [](CardBuilder& c) { c.NaviExe("Backup/old/2009"); }, true},
      {"program after other folders",
       {},
       [](CardBuilder& c) { c.MakeFolder("Music/a/b").WriteFile("Photos/x.jpg", "x").NaviExe("Photos"); },
       true},
      {"name in capitals", {}, [](CardBuilder& c) { c.NaviExe("Navi", "NAVI.EXE"); }, false},
      // The folder shows as "Caf?", a path that leads nowhere: it is not searched.
      {"program in a folder code page 932 cannot name", {}, [](CardBuilder& c) { c.NaviExe("Caf\u2603"); },
       false},
      {"name in small letters", {}, [](CardBuilder& c) { c.NaviExe("Navi", "navi.exe"); }, false},
      {"a folder named Navi.exe", {}, [](CardBuilder& c) { c.MakeFolder("Navi/Navi.exe"); }, false},
      {"no program, Navi folder only", {}, [](CardBuilder& c) { c.MakeFolder("Navi/Data"); }, false},
      {"empty card", {}, [](CardBuilder&) {}, false},
      {"exFAT", {.file_system = "exFAT"}, in_navi, false},
      {"NTFS", {.file_system = "NTFS"}, in_navi, false},
      {"fat32 in small letters", {.file_system = "fat32"}, in_navi, false},
      {"no file system name", {.file_system = ""}, in_navi, false},
      {"fixed disk", {.type = platform::DriveType::Fixed}, in_navi, false},
      {"network drive", {.type = platform::DriveType::Remote}, in_navi, false},
      {"optical drive", {.type = platform::DriveType::CdRom}, in_navi, false},
      {"drive A:", {.letter = 'A'}, in_navi, false},
      {"drive B:", {.letter = 'B'}, in_navi, false},
  };
  // Each case gets its own platform, so drives from earlier cases never take part. The expected
  // result is the case's own letter or nothing.
  for (const Case& c : cases) {
    TestPlatform platform;
    CardBuilder card(platform, c.options);
    c.fill(card);
    const std::vector<char> expected =
        c.qualifies ? std::vector<char>{c.options.letter} : std::vector<char>{};
    EXPECT_EQ(FindDeviceCards(platform.files), expected) << c.what;
  }
}

TEST_F(DeviceSearchTest, ListsEveryCardAscending) {
  CardBuilder g(platform_, {.letter = 'G'});
  CardBuilder e(platform_, {.letter = 'E'});
  // F: is removable FAT but holds no program, and C: is a fixed NTFS disk, so only E: and G:
  // qualify. They are returned sorted even though G: was made first.
  CardBuilder f(platform_, {.letter = 'F', .file_system = "FAT"});  // removable FAT, no program
  CardBuilder c(platform_, {.letter = 'C', .type = platform::DriveType::Fixed, .file_system = "NTFS"});
  g.NaviExe();
  e.NaviExe();
  f.MakeFolder("Navi");
  c.NaviExe();
  EXPECT_EQ(FindDeviceCards(platform_.files), (std::vector<char>{'E', 'G'}));
  EXPECT_EQ(FindDeviceCards(platform_.files), (std::vector<char>{'E', 'G'}));  // a search starts afresh
}

TEST_F(DeviceSearchTest, TracesEveryStepInOrder) {
  CardBuilder a(platform_, {.letter = 'A', .serial = 1});
  CardBuilder c(platform_, {.letter = 'C',
                            .type = platform::DriveType::Fixed,
                            .file_system = "NTFS",
                            .label = "SYSTEM",
                            .serial = 0xABCDEF12});
  CardBuilder e(platform_, {.letter = 'E'});
  a.NaviExe();
  e.NaviExe();
  // Tracing stops after the first failing test for each drive. A: stops before its type is read,
  // C: stops after its file system, serial and label are traced, and E: passes on to the folder
  // walk. That walk traces each folder it lists and each name it matches, then ends with the
  // drive's search line.
  ASSERT_EQ(FindDeviceCards(platform_.files), std::vector<char>{'E'});
  const std::vector<std::string> expected = {
      "21  --------  Drive GetLogicalDrives()\n",
      "21  --------  Drive GetLogicalDrives()\n",
      "A:\\  --------  Drive Search\n",
      "5  --------  Drive GetLogicalDrives()\n",
      "C:\\  --------  Drive Search\n",
      "3  --------  Drive GetDriveType()\n",
      "NTFS  --------  GetDrvFileSystemString()\n",
      "ABCDEF12  --------  GetDrvSerialString()\n",
      "SYSTEM  --------  GetDrvNameString()\n",
      "1  --------  Drive GetLogicalDrives()\n",
      "E:\\  --------  Drive Search\n",
      "2  --------  Drive GetDriveType()\n",
      "FAT32  --------  GetDrvFileSystemString()\n",
      "00C0FFEE  --------  GetDrvSerialString()\n",
      "NAVI  --------  GetDrvNameString()\n",
      "CopyDirAllToWinCe.....\n",
      "E:\\* : szDirAll.....\n",
      "Navi : wfd.cFileName.....\n",
      "CopyDirAllToWinCe.....\n",
      "E:\\Navi\\* : szDirAll.....\n",
      "Navi.exe : wfd.cFileName.....\n",
      "E:  --------  Drive Search\n",
  };
  EXPECT_EQ(Lines(), expected);
}

TEST(DeviceSearchQuietTest, TracesNothingWhileTheLogIsOff) {
  TestPlatform platform;
  CLog log;
  log.SetDebugOutput(&platform.debug_output);
  ScopedLog installed(log);
  CardBuilder e(platform);
  e.NaviExe();
  // The debug output is set but the debugger mask is not, so the search still finds E: while
  // tracing nothing.
  EXPECT_EQ(FindDeviceCards(platform.files), std::vector<char>{'E'});
  EXPECT_TRUE(platform.debug_output.pieces.empty());
}

using CopyDirAllTest = TracedTest;

TEST_F(CopyDirAllTest, MissingFolderTracesOnlyItsFirstLine) {
  CardBuilder e(platform_);
  // A folder that does not exist returns 0 after only the walk's opening line.
  EXPECT_EQ(CopyDirAllToWinCe(platform_.files, "E:\\nowhere", "0"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"CopyDirAllToWinCe.....\n"});
}

TEST_F(CopyDirAllTest, EndsOnFoldersTooDeepAndOnLoops) {
  CardBuilder e(platform_);
  // A program deeper than a path can reach is not found.
  std::string deep;
  // 40 nested folders make a path longer than the walk can reach, so the program there is not
  // found.
  for (int i = 0; i < 40; ++i) deep += "folder" + std::to_string(i % 10) + "/";
  e.NaviExe(deep);
  // A folder that contains itself through a host link.
  e.MakeFolder("loop");
  std::filesystem::create_directory_symlink(".", e.HostPath("loop/again"));
  EXPECT_EQ(CopyDirAllToWinCe(platform_.files, "E:", "0"), 0);
  e.NaviExe("loop");
  // The loop link does not make the walk run forever. Once the program sits in loop, the same walk
  // returns 1.
  EXPECT_EQ(CopyDirAllToWinCe(platform_.files, "E:", "0"), 1);
}

// Two links to the card's root: every path through them is another way into the same
// three folders. Long link names keep a walk that follows every path short enough to
// finish, so that it fails here rather than hangs.
TEST_F(CopyDirAllTest, SelfLinksAreFollowedOnceSoTheSearchTakesOnePass) {
  CardBuilder e(platform_);
  e.MakeFolder("Navi/Data");
  for (const char* link : {"a", "b"}) {
    std::filesystem::create_directory_symlink(".", e.HostPath(std::string(40, *link)));
  }
  std::filesystem::create_directory_symlink("..", e.HostPath("Navi/Data/up"));
  auto folders_listed = [&] {
    int listed = 0;
    // Each folder the walk lists writes one ": szDirAll" line, so the count is the number of
    // folders listed.
    for (const std::string& line : Lines()) listed += line.find(": szDirAll") != std::string::npos;
    return listed;
  };
  EXPECT_EQ(CopyDirAllToWinCe(platform_.files, "E:", "0"), 0);
  EXPECT_EQ(folders_listed(), 3) << "E:, Navi and Navi\\Data, each once";

  e.NaviExe("Navi/Data");
  platform_.debug_output.pieces.clear();
  EXPECT_EQ(CopyDirAllToWinCe(platform_.files, "E:", "0"), 1);
  // At most 3, since the walk may stop as soon as it finds the program.
  EXPECT_LE(folders_listed(), 3);
}

TEST(DriveInformationTest, ReadsTheVolumeTable) {
  TestPlatform platform;
  CardBuilder e(platform, {.letter = 'E', .label = std::string(1500, 'L'), .serial = 0x0000ABCD});
  CardBuilder f(platform,
                {.letter = 'F', .file_system = std::string(40, 'F'), .label = "", .serial = 0xFEDCBA98});
  const platform::VolumeTable& volumes = platform.volumes;
  // The serial is written as eight upper-case hex digits with leading zeros. A letter with no
  // volume, Q:, gives all zeros and empty strings.
  EXPECT_EQ(card::GetDrvSerialString(volumes, 'E'), "0000ABCD");
  EXPECT_EQ(card::GetDrvSerialString(volumes, 'F'), "FEDCBA98");
  EXPECT_EQ(card::GetDrvSerialString(volumes, 'Q'), "00000000");
  // The 1500-character label comes back cut to 1023 characters, and the 40-character file system
  // name to 29.
  EXPECT_EQ(card::GetDrvNameString(volumes, 'E'), std::string(1023, 'L'));
  EXPECT_EQ(card::GetDrvNameString(volumes, 'F'), "");
  EXPECT_EQ(card::GetDrvNameString(volumes, 'Q'), "");
  EXPECT_EQ(card::GetDrvFileSystemString(volumes, 'E'), "FAT32");
  EXPECT_EQ(card::GetDrvFileSystemString(volumes, 'F'), std::string(29, 'F'));
  EXPECT_EQ(card::GetDrvFileSystemString(volumes, 'Q'), "");
}

}  // namespace
