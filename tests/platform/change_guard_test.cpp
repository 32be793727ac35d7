// The guard asked before the first change to a volume in a run, and only then.
#include <filesystem>
#include <functional>

#include "tests/platform/card_folder.h"

namespace platform_tests {
namespace {

// Records each question with what the file "f.txt" held at that moment.
class RecordingGuard : public platform::ChangeGuard {
 public:
  // The reader runs at each question, so the test can see whether the file had already changed
  // when the guard was asked.
  explicit RecordingGuard(std::function<std::string()> read) : read_(std::move(read)) {}
  // Records the drive letter and what f.txt held at that moment, then answers with allow.
  bool AllowChanges(char drive) override {
    asked.push_back(drive);
    seen.push_back(read_());
    return allow;
  }
  std::vector<char> asked;
  std::vector<std::string> seen;
  // The answer given to every question; true unless a test sets it false.
  bool allow = true;

 private:
  std::function<std::string()> read_;
};

using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::Share;

// Every test starts with f.txt holding "old" and an empty folder, with the recording guard set on
// the fixture's file system.
class ChangeGuardTest : public CardFolder {
 protected:
  void SetUp() override {
    CardFolder::SetUp();
    PutHostFile("f.txt", "old");
    MakeHostFolder("empty");
    files.SetChangeGuard(&guard);
  }
  // Reads f.txt from the host folder at each question.
  RecordingGuard guard{[this] { return HostFile("f.txt"); }};
};

struct Change {
  const char* what;
  std::function<bool(platform::FileSystem&, FileError*)> run;
};

// Each entry is one call that must ask before changing E. A read-only open with OpenAlways counts,
// because it may create new.txt.
const Change kChanges[] = {
    {"open for writing",
     [](platform::FileSystem& f, FileError* e) {
       return f.Open("E:\\f.txt", Access::Write, Share::None, Disposition::OpenExisting, e).IsOpen();
     }},
    {"open for reading and writing",
     [](platform::FileSystem& f, FileError* e) {
       return f.Open("E:\\f.txt", Access::ReadWrite, Share::None, Disposition::OpenExisting, e).IsOpen();
     }},
    {"open for reading that creates",
     [](platform::FileSystem& f, FileError* e) {
       return f.Open("E:\\new.txt", Access::Read, Share::Read, Disposition::OpenAlways, e).IsOpen();
     }},
    {"replace", [](platform::FileSystem& f, FileError* e) { return f.ReplaceWhole("E:\\f.txt", "new", e); }},
    {"rename", [](platform::FileSystem& f, FileError* e) { return f.Rename("E:\\f.txt", "E:\\g.txt", e); }},
    {"delete", [](platform::FileSystem& f, FileError* e) { return f.Delete("E:\\f.txt", e); }},
    {"create a folder", [](platform::FileSystem& f, FileError* e) { return f.CreateFolder("E:\\made", e); }},
    {"remove a folder", [](platform::FileSystem& f, FileError* e) { return f.RemoveFolder("E:\\empty", e); }},
};

// Each change runs twice on fresh file systems, once refused and once allowed. The host folder is
// restored between changes so each change starts from the same state.
TEST_F(ChangeGuardTest, EveryKindOfChangeAsksFirstAndARefusalChangesNothing) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    // A refusal: the change fails as access denied and the card is as it was.
    platform::FileSystem refused_run(volumes);
    RecordingGuard refusing{[this] { return HostFile("f.txt"); }};
    refusing.allow = false;
    refused_run.SetChangeGuard(&refusing);
    FileError error = FileError::None;
    EXPECT_FALSE(change.run(refused_run, &error));
    EXPECT_EQ(error, FileError::AccessDenied);
    EXPECT_EQ(refusing.asked, std::vector<char>{'E'});
    EXPECT_EQ(HostFile("f.txt"), "old");
    EXPECT_FALSE(HostExists("g.txt") || HostExists("new.txt") || HostExists("made"));
    EXPECT_TRUE(HostExists("empty"));

    // Allowed: asked once, before the file changed, and the change goes through.
    platform::FileSystem run(volumes);
    RecordingGuard allowing{[this] { return HostFile("f.txt"); }};
    run.SetChangeGuard(&allowing);
    EXPECT_TRUE(change.run(run, &error));
    // seen holds "old", so the question came before the file changed.
    EXPECT_EQ(allowing.seen, std::vector<std::string>{"old"});

    // Put the folder back as it was for the next change.
    std::filesystem::remove(Host("g.txt"));
    std::filesystem::remove(Host("new.txt"));
    std::filesystem::remove(Host("made"));
    PutHostFile("f.txt", "old");
    MakeHostFolder("empty");
  }
}

// Reads, listings, attributes and a read-only open never ask. The first change asks about E, and
// later changes on E in the same run do not.
TEST_F(ChangeGuardTest, AskedOncePerVolumeAndRunAndNeverForReading) {
  EXPECT_TRUE(files.ReadAll("E:\\f.txt").has_value());
  EXPECT_TRUE(files.List("E:\\").has_value());
  EXPECT_TRUE(files.Attributes("E:\\f.txt").has_value());
  EXPECT_TRUE(files.Open("E:\\f.txt", Access::Read, Share::None, Disposition::OpenExisting).IsOpen());
  EXPECT_TRUE(guard.asked.empty());

  EXPECT_TRUE(files.ReplaceWhole("E:\\f.txt", "one"));
  EXPECT_TRUE(files.ReplaceWhole("E:\\f.txt", "two"));
  EXPECT_TRUE(files.CreateFolder("E:\\made"));
  EXPECT_EQ(guard.asked, std::vector<char>{'E'});

  // Another volume, and then another card put in at the same letter, are asked about anew.
  testing_support::TempFolder other;
  ASSERT_EQ(volumes.AttachFolder(other.path(), 'F'), 'F');
  EXPECT_TRUE(files.CreateFolder("F:\\x"));
  ASSERT_TRUE(volumes.Detach('F'));
  testing_support::TempFolder swapped;
  // A different folder attached at F after the detach counts as a new volume and is asked about
  // again.
  ASSERT_EQ(volumes.AttachFolder(swapped.path(), 'F', "OTHER", 0x11112222), 'F');
  EXPECT_TRUE(files.CreateFolder("F:\\x"));
  EXPECT_EQ(guard.asked, (std::vector<char>{'E', 'F', 'F'}));
}

// A refusal is not remembered: the next change on E asks again, and this time goes through.
TEST_F(ChangeGuardTest, RefusedVolumeIsAskedAgainBeforeTheNextChange) {
  guard.allow = false;
  EXPECT_FALSE(files.ReplaceWhole("E:\\f.txt", "one"));
  guard.allow = true;
  EXPECT_TRUE(files.ReplaceWhole("E:\\f.txt", "two"));
  EXPECT_EQ(guard.asked, (std::vector<char>{'E', 'E'}));
  EXPECT_EQ(HostFile("f.txt"), "two");
}

}  // namespace
}  // namespace platform_tests
