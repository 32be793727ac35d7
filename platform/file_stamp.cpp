/*
 * Builds FileStamps from stat data and a std::hash of the bytes, and compares them to detect a
 * change. StampAsRead trusts the bytes the caller gives. StampNow reads the file itself through
 * ReadHostFile between two stats and gives none if they differ. StillAsRead compares that fresh
 * stamp with an earlier one. Each path goes through FileSystem::Resolve first.
 */
#include "platform/file_stamp.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace platform {
namespace {

struct HostInfo {
  bool present = false;
  struct stat info {};
};

// None when the path cannot be resolved or stat fails for a reason other than absence.
std::optional<HostInfo> StatHost(const std::string& host) {
  HostInfo result;
  if (::stat(host.c_str(), &result.info) == 0) {
    // A folder or device at the path gives none rather than a stamp, so any check against it
    // counts as a change.
    if (!S_ISREG(result.info.st_mode)) return std::nullopt;
    result.present = true;
    return result;
  }
  // Absence is a valid answer: present stays false, and the stamp records that there was no file.
  if (errno == ENOENT) return result;
  return std::nullopt;
}

FileStamp StampOf(const HostInfo& host, std::string_view content) {
  FileStamp stamp;
  if (!host.present) return stamp;
  stamp.present = true;
  stamp.device = static_cast<uint64_t>(host.info.st_dev);
  stamp.inode = static_cast<uint64_t>(host.info.st_ino);
  stamp.size = static_cast<uint64_t>(host.info.st_size);
  // Seconds and nanoseconds become one count; for example 5 s and 250 ns give 5000000250.
  stamp.modified_ns = static_cast<int64_t>(host.info.st_mtim.tv_sec) * 1000000000 + host.info.st_mtim.tv_nsec;
  stamp.content_hash = std::hash<std::string_view>{}(content);
  return stamp;
}

// A plain read without any lock: the check must see the file even while this program
// holds it without sharing.

}  // namespace

FileStamp StampAsRead(const FileSystem& files, std::string_view path, std::string_view content) {
  const std::optional<std::string> host = files.Resolve(path);
  if (!host) return FileStamp{};
  const std::optional<HostInfo> info = StatHost(*host);
  if (!info) return FileStamp{};
  return StampOf(*info, content);
}

std::optional<FileStamp> StampNow(const FileSystem& files, std::string_view path) {
  const std::optional<std::string> host = files.Resolve(path);
  if (!host) return std::nullopt;
  const std::optional<HostInfo> before = StatHost(*host);
  if (!before) return std::nullopt;
  // A missing file gives the empty stamp, equal to what StampAsRead records for a missing file, so
  // "still absent" compares equal.
  if (!before->present) return FileStamp{};
  const std::optional<std::string> content = ReadHostFile(*host);
  if (!content) return std::nullopt;
  // Stat once more: a file that changed while it was read is not a file this stamp describes.
  const std::optional<HostInfo> after = StatHost(*host);
  // Both stamps hash the same content, so only the stat fields (device, inode, size, modification
  // time) can make them differ.
  if (!after || StampOf(*after, *content) != StampOf(*before, *content)) return std::nullopt;
  return StampOf(*before, *content);
}

bool StillAsRead(const FileSystem& files, std::string_view path, const FileStamp& read) {
  const std::optional<FileStamp> now = StampNow(files, path);
  return now && *now == read;
}

// Size is compared first, so a hash match alone is never enough.
bool HoldsContent(const FileStamp& stamp, std::string_view content) {
  return stamp.present && stamp.size == content.size() &&
         stamp.content_hash == std::hash<std::string_view>{}(content);
}

std::optional<std::string> ReadHostFile(const std::string& host) {
  int fd;
  do {
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace platform
