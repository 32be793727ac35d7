/*
 * Wraps a host directory descriptor in a Folder. The private constructor checks that the
 * descriptor names a directory, gives it to a DIR stream and records its device and inode as the
 * identity. OpenHost and Open both produce descriptors (Open relative to the parent's stream) and
 * pass them through that constructor, so a Folder is either open on a directory or closed. List
 * reads the stream again from its start each time.
 */
#include "platform/folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/text.h"

namespace platform {

Folder::Folder(int fd) {
  if (fd < 0) return;
  struct stat info;
  // A descriptor that is missing, cannot be examined or is not a directory is closed here, and the
  // Folder stays closed.
  if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
    ::close(fd);
    return;
  }
  dir_ = fdopendir(fd);  // owns the descriptor from here on
  if (dir_ == nullptr) {
    ::close(fd);
    return;
  }
  // The identity is set only once the stream exists.
  id_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

Folder::~Folder() {
  if (dir_ != nullptr) closedir(dir_);
}

// The moved-from Folder keeps its id but has no stream, so IsOpen is false and EnteredFolders
// ignores it.
Folder::Folder(Folder&& other) noexcept : dir_(std::exchange(other.dir_, nullptr)), id_(other.id_) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (dir_ != nullptr) closedir(dir_);
    dir_ = std::exchange(other.dir_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

Folder Folder::OpenHost(const std::string& host_path) {
  int fd;
  do {
    fd = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return Folder(fd);
}

std::optional<std::vector<FolderEntry>> Folder::List() {
  if (dir_ == nullptr) return std::nullopt;
  // Rewinding lets a second List call start again from the first entry.
  rewinddir(dir_);
  std::vector<FolderEntry> entries;
  // readdir returns null both at the end and on an error, so errno is cleared before each call and
  // only a nonzero errno after the loop means failure.
  errno = 0;
  while (dirent* entry = readdir(dir_)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    FolderEntry item;
    item.host_name = entry->d_name;
    item.name = Utf8ToAnsi(item.host_name);
    if (entry->d_type == DT_DIR) {
      item.is_folder = true;
    } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info;
      item.is_folder = fstatat(dirfd(dir_), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(item));
    errno = 0;
  }
  if (errno != 0) return std::nullopt;
  return entries;
}

bool FolderEntry::ReachableByName() const {
  // The code page 932 name must convert back to exactly the host name; a name where '?' replaced a
  // character fails this.
  return AnsiToUtf8(name) == host_name;
}

Folder Folder::Open(const FolderEntry& entry) const {
  if (dir_ == nullptr || !entry.ReachableByName()) return Folder();
  int fd;
  do {
    fd = ::openat(dirfd(dir_), entry.host_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return Folder(fd);
}

}  // namespace platform
