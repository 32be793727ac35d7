// The backup before the first change of a run, and what happens when it cannot be made.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/backup_guard.h"
#include "tests/backup/backup_fixture.h"

namespace backup_test {
namespace {

// Tests search for this question as a substring of the message text, since the message holds more
// than this sentence.
constexpr char16_t kQuestion[] = u"バックアップなしでカードを変更しますか？";

class GuardTest : public BackupTest {
 protected:
  // The guard uses the fixture's own file system, store, clock and message box. SetUp installs it,
  // so each change made through platform.files reaches the guard first.
  backup::BackupBeforeChange guard{platform.files, store, platform.clock, platform.message_box};
  void SetUp() override {
    BackupTest::SetUp();
    platform.files.SetChangeGuard(&guard);
  }
  bool ChangeVersionIni() { return platform.files.ReplaceWhole("E:\\Navi\\Version.ini", "[Version]\r\n"); }
};

TEST_F(GuardTest, FirstChangeIsBackedUpWithoutAQuestion) {
  const std::string before = *card.ReadFile("Navi/Version.ini");
  ASSERT_TRUE(ChangeVersionIni());
  // The backup succeeded, so no question is shown. The backup holds the old Version.ini bytes and
  // the card holds the new ones.
  EXPECT_TRUE(platform.message_box.shown.empty());
  const std::vector<backup::BackupInfo> list = store.List({0x00C0FFEE, "NAVI"});
  ASSERT_EQ(list.size(), 1u);
  const Tree held = ReadTree(list[0].folder);
  EXPECT_EQ(held.at("Navi/Version.ini"), before);
  EXPECT_EQ(*card.ReadFile("Navi/Version.ini"), "[Version]\r\n");
}

// G: is a plain folder with no device program on it. A change there asks nothing and backs nothing
// up, so the store's root folder is never even created.
TEST_F(GuardTest, VolumeWithoutDeviceFolderIsNotBackedUp) {
  testing_support::TempFolder other;
  ASSERT_EQ(platform.volumes.AttachFolder(other.path(), 'G'), 'G');
  EXPECT_TRUE(platform.files.CreateFolder("G:\\made"));
  EXPECT_TRUE(platform.message_box.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(store.Root()));
}

TEST_F(GuardTest, ChangeAfterARestoreIsBackedUpAgain) {
  const std::string original = *card.ReadFile("Navi/Version.ini");
  ASSERT_TRUE(ChangeVersionIni());  // backs up the original
  const std::string first = store.List({0x00C0FFEE, "NAVI"}).front().name;
  // The tick gives the pre-restore backup that RestoreCard makes a second different from the first
  // backup, so its name has no "_2" suffix.
  Tick();
  ASSERT_EQ(backup::RestoreCard(platform.files, card.letter(), store, platform.clock, first,
                                backup::RestoreMode::KeepOthers)
                .status,
            backup::CardStatus::Ok);
  EXPECT_EQ(*card.ReadFile("Navi/Version.ini"), original);

  // The next run changes the restored card: the restored state is backed up once more.
  platform::FileSystem next_run(platform.volumes);
  // A new FileSystem stands for a new run. Its first change goes through the same guard, so the
  // restored card is backed up again.
  next_run.SetChangeGuard(&guard);
  Tick();
  ASSERT_TRUE(next_run.ReplaceWhole("E:\\Navi\\Version.ini", "[Version]\r\nGPS Version=3\r\n"));
  const std::vector<backup::BackupInfo> list = store.List({0x00C0FFEE, "NAVI"});
  ASSERT_EQ(list.size(), 3u);  // the original, the changed card before the restore, the restored card
  // List is newest first. Entry 0 is the restored card, which equals the original. Entry 1 is what
  // RestoreCard saved before restoring. Entry 2 is the first backup.
  EXPECT_EQ(ReadTree(list[0].folder).at("Navi/Version.ini"), original);
  EXPECT_EQ(ReadTree(list[1].folder).at("Navi/Version.ini"), "[Version]\r\n");
}

// Makes the store's folder unable to take a backup for the life of the object.
class BrokenStore {
 public:
  virtual ~BrokenStore() = default;
  virtual bool Broken() const = 0;
};

// A full disk: no file may grow past a few bytes.
class FullDisk : public BrokenStore {
 public:
  FullDisk() {
    // The current file size limit is saved so it can be restored. SIGXFSZ is ignored so that a
    // write past the limit fails with an error instead of ending the test process. The store
    // counts as broken only when setrlimit succeeds.
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved_;
    // 200 bytes is more than the 11-byte Version.ini written to the card, so the card change
    // itself can still succeed while a backup cannot.
    tiny.rlim_cur = 200;
    broken_ = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
  }
  ~FullDisk() override {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  bool Broken() const override { return broken_; }

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
  bool broken_ = false;
};

// A read-only folder: its mode for an ordinary user; the superuser ignores modes, so it gets
// a read-only file system mounted there instead.
class ReadOnlyFolder : public BrokenStore {
 public:
  // The folder is created first so that chmod or mount has something to act on. The superuser
  // bypasses mode bits, so for that user a read-only tmpfs is mounted over the folder instead.
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (geteuid() != 0) {
      broken_ = chmod(folder.c_str(), 0555) == 0;
    } else {
      mounted_ = mount("tarnix-test", folder.c_str(), "tmpfs", MS_RDONLY, nullptr) == 0;
      broken_ = mounted_;
    }
  }
  ~ReadOnlyFolder() override {
    // The detached unmount and the 0755 mode make the folder removable again when the temporary
    // folder is deleted.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    chmod(folder_.c_str(), 0755);
  }
  bool Broken() const override { return broken_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  bool broken_ = false;
};

TEST_F(GuardTest, StoreThatCannotBeWrittenStopsTheChangeUnlessTheUserGoesOn) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<BrokenStore>()> make;
    platform::MessageAnswer answer;
  } cases[] = {
      {"full, No", [] { return std::make_unique<FullDisk>(); }, platform::MessageAnswer::No},
      {"full, Yes", [] { return std::make_unique<FullDisk>(); }, platform::MessageAnswer::Yes},
      {"read-only, No", [&] { return std::make_unique<ReadOnlyFolder>(store.Root()); },
       platform::MessageAnswer::No},
      {"read-only, Yes", [&] { return std::make_unique<ReadOnlyFolder>(store.Root()); },
       platform::MessageAnswer::Yes},
  };
  const Tree original = ReadTree(card.host_root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses a fresh FileSystem, so its first change asks the guard for a backup again.
    platform::FileSystem run(platform.volumes);
    run.SetChangeGuard(&guard);
    platform.message_box.shown.clear();
    // The queued answer replies to the one question the guard shows when the backup fails.
    platform.message_box.AnswerNext(c.answer);
    bool changed = false;
    {
      // The breakage lives only inside this block. It is undone before the assertions read the
      // card and the store, because those reads themselves need a working disk.
      std::unique_ptr<BrokenStore> broken = c.make();
      if (!broken->Broken()) GTEST_SKIP() << "this host cannot make the store unwritable";
      changed = run.ReplaceWhole("E:\\Navi\\Version.ini", "[Version]\r\n");
    }
    ASSERT_EQ(platform.message_box.shown.size(), 1u);
    const testing_support::ShownMessage& shown = platform.message_box.shown[0];
    EXPECT_NE(shown.Text().find(kQuestion), std::u16string::npos);
    EXPECT_NE(shown.Text().find(u"「いいえ」を選ぶと、カードは変更されません。"), std::u16string::npos);
    EXPECT_EQ(shown.caption, " ");
    EXPECT_EQ(shown.buttons, platform::MessageButtons::YesNo);
    // Whatever the answer, a failed backup leaves no backup in the list.
    EXPECT_TRUE(store.List({0x00C0FFEE, "NAVI"}).empty());
    if (c.answer == platform::MessageAnswer::No) {
      EXPECT_FALSE(changed);
      EXPECT_EQ(ReadTree(card.host_root()), original);
    } else {
      EXPECT_TRUE(changed);
      EXPECT_EQ(*card.ReadFile("Navi/Version.ini"), "[Version]\r\n");
      // Puts the old Version.ini back so that the next case again starts from the tree saved in
      // original.
      card.WriteFile("Navi/Version.ini", original.at("Navi/Version.ini"));
    }
  }
}

}  // namespace
}  // namespace backup_test
