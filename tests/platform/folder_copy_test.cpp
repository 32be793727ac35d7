// The folder copy onto the card: what it copies and replaces, that a cancel or a failure
// leaves no partial file in place of a complete one, the bytes it reports, and the space
// it asks of the card.
#include "platform/folder_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fake_services.h"

namespace platform_tests {
namespace {

namespace fs = std::filesystem;
using platform::CopyProgress;
using platform::CopyStatus;
using platform::FolderCopyOutcome;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Bytes that differ from piece to piece, so a piece copied twice or skipped shows.
std::string Pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 4096);
  return bytes;
}

// Everything below `root` whose name says it is a temporary file of a replacement.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename().string().rfind(".~", 0) == 0) found.push_back(entry.path().string());
  return found;
}

// A release on drive D: and a card on drive E:. The release holds a file of several
// pieces between two small ones, and a nested folder.
class FolderCopy : public ::testing::Test {
 protected:
  testing_support::TempFolder card;
  std::optional<testing_support::TempFolder> release_on_disk;
  fs::path release_root;
  platform::VolumeTable volumes;
  platform::FileSystem files{volumes};
  const std::string big = Pattern(5 << 20, 'b');

  // `elsewhere`: the release lies on another file system than the card, where the kernel
  // cannot copy between them and the copy reads and writes instead.
  void MakeRelease(bool elsewhere = false) {
    if (elsewhere) {
      release_root = fs::path("/dev/shm") / ("tarnix-copy-" + std::to_string(getpid()));
      fs::create_directories(release_root);
    } else {
      release_on_disk.emplace();
      release_root = release_on_disk->path();
    }
    ASSERT_EQ(volumes.AttachFolder(release_root.string(), 'D'), 'D');
    ASSERT_EQ(volumes.AttachFolder(card.path(), 'E'), 'E');
    const fs::path data = release_root / "rel" / "Data";
    Write(data / "a.bin", "new a");
    Write(data / "big.bin", big);
    Write(data / "c.bin", "new c");
    Write(data / "Sub" / "Deep" / "d.txt", "deep");
  }
  void TearDown() override {
    if (!release_on_disk && !release_root.empty()) fs::remove_all(release_root);
  }

  void CopiesEveryFileReplacingWhatIsThereAndReportsEveryByte(bool elsewhere);

  fs::path Card(const std::string& relative) const { return fs::path(card.path()) / relative; }

  FolderCopyOutcome Copy(const std::string& destination,
                         const platform::CopyProgressCallback& progress = {}) {
    const std::optional<platform::FolderCopyPlan> plan =
        platform::PlanFolderCopy(files, "D:\\rel\\Data\\*.*", destination);
    EXPECT_TRUE(plan);
    if (!plan) return {CopyStatus::Failed, {}, {}, {}};
    return platform::RunFolderCopy(files, *plan, progress);
  }
};

void FolderCopy::CopiesEveryFileReplacingWhatIsThereAndReportsEveryByte(bool elsewhere) {
  {
    MakeRelease(elsewhere);
    Write(Card("Navi/data/big.bin"), "old and shorter");
    Write(Card("Navi/data/keep.txt"), "kept");

    std::vector<CopyProgress> reports;
    std::vector<std::string> currents;
    const FolderCopyOutcome outcome = Copy("E:\\Navi\\data", [&](const CopyProgress& p) {
      reports.push_back(p);
      currents.emplace_back(p.current);
      return true;
    });
    ASSERT_EQ(outcome.status, CopyStatus::Done);
    EXPECT_EQ(Read(Card("Navi/data/a.bin")), "new a");
    EXPECT_EQ(Read(Card("Navi/data/big.bin")), big);
    EXPECT_EQ(Read(Card("Navi/data/c.bin")), "new c");
    EXPECT_EQ(Read(Card("Navi/data/Sub/Deep/d.txt")), "deep");
    EXPECT_EQ(Read(Card("Navi/data/keep.txt")), "kept");
    EXPECT_TRUE(Leftovers(card.path()).empty());
    EXPECT_EQ(outcome.replaced, std::vector<std::string>{"E:\\Navi\\data\\big.bin"});
    // Each folder's entries in name order, bytes compared: "Sub" before "a.bin".
    EXPECT_EQ(outcome.added, (std::vector<std::string>{"E:\\Navi\\data\\Sub\\Deep\\d.txt",
                                                       "E:\\Navi\\data\\a.bin", "E:\\Navi\\data\\c.bin"}));

    // d.txt (4 bytes), a.bin (5), big.bin (5 MiB) in pieces, c.bin (5), counted as they go,
    // and one last report while the card is written out.
    const uint64_t total = 4 + 5 + (5u << 20) + 5;
    ASSERT_GE(reports.size(), 3u);
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].bytes_done, reports[i - 1].bytes_done);
    EXPECT_EQ(reports.back().bytes_total, total);
    EXPECT_EQ(reports.back().bytes_done, total);
    EXPECT_TRUE(reports.back().syncing);
    // Reports inside big.bin, not only at its end.
    size_t inside_big = 0;
    for (size_t i = 0; i < reports.size(); ++i)
      if (currents[i] == "D:\\rel\\Data\\big.bin" && reports[i].bytes_done > 9 &&
          reports[i].bytes_done < 9 + (5u << 20))
        ++inside_big;
    EXPECT_GE(inside_big, 1u);
  }
}

TEST_F(FolderCopy, CopiesEveryFileInTheKernel) {
  CopiesEveryFileReplacingWhatIsThereAndReportsEveryByte(false);
}

TEST_F(FolderCopy, CopiesEveryFileByReadingAndWritingFromAnotherFileSystem) {
  CopiesEveryFileReplacingWhatIsThereAndReportsEveryByte(true);
}

TEST_F(FolderCopy, MakesAMissingDestinationWithTheFoldersAboveIt) {
  MakeRelease();
  ASSERT_EQ(Copy("E:\\New\\Deeper").status, CopyStatus::Done);
  EXPECT_EQ(Read(Card("New/Deeper/big.bin")), big);
  // A file where the destination folder should be stops the copy.
  Write(Card("blocked"), "a file");
  const FolderCopyOutcome outcome = Copy("E:\\blocked");
  EXPECT_EQ(outcome.status, CopyStatus::Failed);
  EXPECT_EQ(Read(Card("blocked")), "a file");
}

TEST_F(FolderCopy, ACancelInsideAFileKeepsTheOldFileAndRemovesThePartOne) {
  MakeRelease();
  Write(Card("Navi/data/a.bin"), "old a");
  Write(Card("Navi/data/big.bin"), "old big");
  std::optional<uint64_t> big_started;
  const FolderCopyOutcome outcome = Copy("E:\\Navi\\data", [&](const CopyProgress& p) {
    if (p.current != "D:\\rel\\Data\\big.bin") return true;
    if (!big_started) big_started = p.bytes_done;
    return p.bytes_done == *big_started;  // cancel after its first piece
  });
  EXPECT_EQ(outcome.status, CopyStatus::Cancelled);
  // What came before big.bin was complete: it stays, and is reported.
  EXPECT_EQ(outcome.replaced, std::vector<std::string>{"E:\\Navi\\data\\a.bin"});
  EXPECT_EQ(outcome.added, std::vector<std::string>{"E:\\Navi\\data\\Sub\\Deep\\d.txt"});
  EXPECT_EQ(Read(Card("Navi/data/a.bin")), "new a");
  EXPECT_EQ(Read(Card("Navi/data/big.bin")), "old big");
  EXPECT_FALSE(fs::exists(Card("Navi/data/c.bin")));
  EXPECT_TRUE(Leftovers(card.path()).empty());
}

TEST_F(FolderCopy, ACancelBeforeAnyFileLeavesNoFolderItMade) {
  MakeRelease();
  // The destination's folders report no source; the release's first entry cancels.
  const FolderCopyOutcome outcome =
      Copy("E:\\Fresh\\Data", [](const CopyProgress& p) { return p.current.empty(); });
  EXPECT_EQ(outcome.status, CopyStatus::Cancelled);
  EXPECT_TRUE(outcome.replaced.empty());
  EXPECT_TRUE(outcome.added.empty());
  EXPECT_FALSE(fs::exists(Card("Fresh")));
}

TEST_F(FolderCopy, AFileThatCannotBeReplacedStopsTheCopyAndStaysAsItWas) {
  MakeRelease();
  Write(Card("Navi/data/big.bin"), "old big");
  Write(Card("Navi/data/c.bin"), "old c");
  // Held without sharing, as the device's program would hold it.
  platform::File held = files.Open("E:\\Navi\\data\\big.bin", platform::Access::Read, platform::Share::None,
                                   platform::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  const FolderCopyOutcome outcome = Copy("E:\\Navi\\data");
  held.Close();
  EXPECT_EQ(outcome.status, CopyStatus::Failed);
  EXPECT_EQ(outcome.failed_at, "E:\\Navi\\data\\big.bin");
  EXPECT_EQ(outcome.added,
            (std::vector<std::string>{"E:\\Navi\\data\\Sub\\Deep\\d.txt", "E:\\Navi\\data\\a.bin"}));
  EXPECT_EQ(Read(Card("Navi/data/big.bin")), "old big");
  EXPECT_EQ(Read(Card("Navi/data/c.bin")), "old c");
  EXPECT_TRUE(Leftovers(card.path()).empty());
}

TEST_F(FolderCopy, AReleaseThatCannotBeReadIsNoPlan) {
  MakeRelease();
  EXPECT_FALSE(platform::PlanFolderCopy(files, "D:\\missing\\*.*", "E:\\Navi"));
  EXPECT_FALSE(platform::PlanFolderCopy(files, "Q:\\rel\\Data\\*.*", "E:\\Navi"));
  EXPECT_FALSE(platform::PlanFolderCopy(files, "no pattern", "E:\\Navi"));
}

TEST(FolderCopyPlan, SpaceNeededIsTheFullestMomentInWholeClusters) {
  using platform::CopyStep;
  auto folder = [](bool exists) { return CopyStep{"", "", true, exists, 0, 0}; };
  auto file = [](uint64_t size, bool replaces = false, uint64_t replaced = 0) {
    return CopyStep{"", "", false, replaces, size, replaced};
  };
  struct Case {
    const char* what;
    std::vector<CopyStep> steps;
    uint64_t cluster;
    uint64_t needed;
  } cases[] = {
      {"new files round up each", {folder(true), file(1), file(4096), file(4097)}, 4096, 4096 + 4096 + 8192},
      {"a new folder takes a cluster", {folder(false), file(10)}, 32768, 32768 + 32768},
      {"an empty file takes nothing", {folder(true), file(0)}, 4096, 0},
      // Each replacement needs its own size while the old file still stands, then frees it.
      {"same-size replacements need the largest",
       {folder(true), file(100000, true, 100000), file(300000, true, 300000), file(5000, true, 5000)},
       4096,
       303104},  // 300000 rounded up to 74 clusters
      {"a shrinking file frees more than it takes",
       {folder(true), file(4096, true, 40960), file(8192)},
       4096,
       8192},  // 4096, then 4096 - 40960 leaves 0, then 8192
      {"a growing file keeps the difference", {folder(true), file(8192, true, 4096), file(4096)}, 4096, 8192},
      {"no cluster size: plain bytes", {folder(true), file(10), file(20)}, 0, 30},
  };
  for (const Case& c : cases) {
    platform::FolderCopyPlan plan;
    plan.steps = c.steps;
    EXPECT_EQ(plan.SpaceNeeded(c.cluster), c.needed) << c.what;
  }
}

TEST(MatchesPattern, WildcardsIgnoreLetterCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {{"Navi.exe", "*.*", true}, {"README", "*.*", true},       {"navi.EXE", "NAVI.exe", true},
               {"a.mzb", "*.mzb", true},  {"a.mzb.bak", "*.mzb", false}, {"ab", "a?", true},
               {"a", "a?", false},        {"x.bin", "*.mzb", false}};
  for (const Case& c : cases)
    EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace platform_tests
