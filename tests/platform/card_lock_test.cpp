// The claim a window holds on a card: exclusive between descriptors of one process and
// between processes, gone with its holder.
#include "platform/card_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/fake_services.h"

namespace platform {
namespace {

// Two locks in one process contend for the same folder: the second is refused while the first
// holds it, and succeeds once the first releases.
TEST(CardLockTest, OneHolderAtATimeInsideTheProcess) {
  testing_support::TempFolder card;
  CardLock first;
  CardLock second;
  ASSERT_EQ(first.Take(card.path()), CardLockStatus::Taken);
  EXPECT_TRUE(first.HoldsFolder(card.path()));
  EXPECT_EQ(second.Take(card.path()), CardLockStatus::HeldElsewhere);
  EXPECT_FALSE(second.Holds());

  first.Release();
  EXPECT_EQ(second.Take(card.path()), CardLockStatus::Taken);

  // Moving the claim keeps it held; the moved-from lock holds nothing.
  CardLock moved = std::move(second);
  EXPECT_FALSE(second.Holds());
  EXPECT_EQ(first.Take(card.path()), CardLockStatus::HeldElsewhere);
  // Assigning an empty lock over the moved-to one drops its claim, so first can take the folder
  // again.
  moved = CardLock();
  EXPECT_EQ(first.Take(card.path()), CardLockStatus::Taken);
}

// The child takes the claim and reports through ready, then waits on finish. The parent must be
// refused meanwhile. After the child exits without releasing, the parent's take succeeds.
TEST(CardLockTest, AnotherProcessIsRefusedUntilTheHolderEnds) {
  testing_support::TempFolder card;
  int ready[2];
  int finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CardLock lock;
    const char taken = lock.Take(card.path()) == CardLockStatus::Taken ? 'y' : 'n';
    (void)!write(ready[1], &taken, 1);
    char go;
    (void)!read(finish[0], &go, 1);
    _exit(0);  // the claim ends with the process, without a Release
  }
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');

  CardLock mine;
  EXPECT_EQ(mine.Take(card.path()), CardLockStatus::HeldElsewhere);

  const char go = 'g';
  ASSERT_EQ(write(finish[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(mine.Take(card.path()), CardLockStatus::Taken);
  for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
}

// HoldsFolder checks the held folder itself, not its path, so a new folder made at the old path
// after a rename is not held. A take on a missing folder reports Unavailable and leaves the lock
// holding nothing, dropping its earlier claim.
TEST(CardLockTest, AFolderPutWhereTheHeldOneWasIsNotHeld) {
  testing_support::TempFolder parent;
  const std::filesystem::path root = std::filesystem::path(parent.path()) / "card";
  std::filesystem::create_directory(root);
  CardLock lock;
  ASSERT_EQ(lock.Take(root.string()), CardLockStatus::Taken);
  std::filesystem::rename(root, std::filesystem::path(parent.path()) / "old");
  std::filesystem::create_directory(root);
  EXPECT_FALSE(lock.HoldsFolder(root.string()));
  EXPECT_EQ(lock.Take((std::filesystem::path(parent.path()) / "missing").string()), CardLockStatus::Unavailable);
  EXPECT_FALSE(lock.Holds());
}

}  // namespace
}  // namespace platform
