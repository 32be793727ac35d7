/*
 * Wraps POSIX and std::filesystem calls for the backup store, each reporting failure as false with
 * an optional "path: reason" text built from errno. New files are made with an exclusive create, a
 * full write and an fsync, and are removed again if a step fails. LinkOrCopy and RenameNoReplace
 * fall back when the host lacks the call, and SyncFolder flushes a folder's own entries.
 */
#include "backup/host_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/file_stamp.h"

namespace backup::host {
namespace {

void Describe(std::string* detail, const std::string& path, int error_number) {
  if (detail != nullptr) *detail = path + ": " + std::strerror(error_number);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    // An interrupted write is retried; a write of zero bytes would loop forever, so it is reported
    // as a full disk.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::vector<std::string> Entries(const std::string& path, bool folders) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat info;
    const std::string full = path + "/" + entry->d_name;
    // lstat does not follow links, so a symbolic link is listed neither as a folder nor as a file;
    // an entry that vanishes meanwhile is skipped.
    if (lstat(full.c_str(), &info) != 0) continue;
    if (folders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

}  // namespace

bool MakeFolders(const std::string& path, std::string* detail) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) {
    if (detail != nullptr) *detail = path + ": " + error.message();
    return false;
  }
  return true;
}

bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* detail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    Describe(detail, path, errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  // errno is saved before close can change it; a close failure is reported only when every step
  // before it succeeded.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(path.c_str());
    Describe(detail, path, saved);
  }
  return ok;
}

bool LinkOrCopy(const std::string& target, const std::string& link, std::string* detail) {
  if (::link(target.c_str(), link.c_str()) == 0) return true;
  // Only errors meaning the host cannot link here fall back to a copy; any other, such as an
  // existing link path, fails.
  if (errno != EPERM && errno != EMLINK && errno != EXDEV && errno != ENOTSUP) {
    Describe(detail, link, errno);
    return false;
  }
  std::optional<std::string> bytes = ReadFile(target);
  if (!bytes) {
    Describe(detail, target, errno);
    return false;
  }
  return WriteNewFile(link, *bytes, detail);
}

bool RenameNoReplace(const std::string& from, const std::string& to, std::string* detail) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Where renameat2 or its flag is unsupported, the existence check and a plain rename are done as
  // two steps; an existing target is reported as EEXIST.
  if (errno == EINVAL || errno == ENOSYS) {
    if (!Exists(to) && ::rename(from.c_str(), to.c_str()) == 0) return true;
    if (Exists(to)) errno = EEXIST;
  }
  Describe(detail, to, errno);
  return false;
}

bool SyncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EINVAL means the file system cannot sync a folder, and is not counted as a failure.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

std::optional<std::string> ReadFile(const std::string& path) {
  return platform::ReadHostFile(path);
}

bool RemoveTree(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // remove_all on a path that does not exist succeeds, so a missing folder also gives true.
  return !error;
}

std::vector<std::string> SubFolders(const std::string& path) {
  return Entries(path, true);
}

std::vector<std::string> Files(const std::string& path) {
  return Entries(path, false);
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat info;
  // stat follows links, unlike Exists and LinkCount; anything but a regular file has no size.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

unsigned LinkCount(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_nlink) : 0;
}

}  // namespace backup::host
