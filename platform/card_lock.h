// One window's claim on a card for editing: an exclusive flock on the card's root folder.
// flock belongs to the open descriptor, so the claim holds against other windows of this
// process and of other processes alike, and it ends when the process does.
#pragma once

#include <string>

namespace platform {

enum class CardLockStatus {
  Taken,         // this lock now holds the card
  HeldElsewhere,  // another window holds it
  Unavailable,   // the root cannot be opened or the file system keeps no locks
};

class CardLock {
 public:
  CardLock() = default;
  ~CardLock();
  CardLock(CardLock&& other) noexcept;
  CardLock& operator=(CardLock&& other) noexcept;
  CardLock(const CardLock&) = delete;
  CardLock& operator=(const CardLock&) = delete;

  // Lets go of whatever is held and tries to hold the card whose root is `host_root`.
  CardLockStatus Take(const std::string& host_root);
  void Release();

  bool Holds() const { return fd_ >= 0; }
  // True when what is held is the folder now at `host_root` (the same folder, not merely
  // the same path: a card put in where another was is another card).
  bool HoldsFolder(const std::string& host_root) const;
  // The root folder held; empty when nothing is.
  const std::string& Root() const { return root_; }

 private:
  int fd_ = -1;
  std::string root_;
};

}  // namespace platform
