/*
 * Holds an exclusive, non-blocking flock on a card's root folder through a descriptor kept in fd_,
 * with the root's path in root_. Take drops any earlier hold before trying. A move hands the
 * descriptor over and leaves the source empty. Release or destruction closes the descriptor, which
 * ends the lock.
 */
#include "platform/card_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

CardLock::~CardLock() {
  Release();
}

CardLock::CardLock(CardLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), root_(std::move(other.root_)) {
  other.root_.clear();
}

CardLock& CardLock::operator=(CardLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    root_ = std::move(other.root_);
    other.root_.clear();
  }
  return *this;
}

CardLockStatus CardLock::Take(const std::string& host_root) {
  Release();
  int fd;
  do {
    fd = ::open(host_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return CardLockStatus::Unavailable;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // errno is read before close, which may change it; EWOULDBLOCK means another descriptor holds
    // the lock, and any other error is taken as Unavailable.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? CardLockStatus::HeldElsewhere : CardLockStatus::Unavailable;
  }
  fd_ = fd;
  root_ = host_root;
  return CardLockStatus::Taken;
}

bool CardLock::HoldsFolder(const std::string& host_root) const {
  if (fd_ < 0 || host_root != root_) return false;
  struct stat held;
  struct stat now;
  return ::fstat(fd_, &held) == 0 && ::stat(host_root.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

void CardLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  root_.clear();
}

}  // namespace platform
