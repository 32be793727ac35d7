// What a file was when a page read it, so that a rewrite can tell whether someone else
// (another window, another program) has changed it since: the file's identity, its size,
// its modification time and a hash of its content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

struct FileStamp {
  bool present = false;  // false: there was no file at the path
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  size_t content_hash = 0;
  bool operator==(const FileStamp&) const = default;
};

// The file at `path` as it is now, its content taken to be `content` (the bytes just read
// from it). Should the file change between the read and this call, the stamp matches
// neither the old nor the new file, and the next check reports a change: never a false
// all-clear.
FileStamp StampAsRead(const FileSystem& files, std::string_view path, std::string_view content);

// The file at `path` as it is now, its content read again (even while this program holds
// it without sharing). None when it exists but cannot be read.
std::optional<FileStamp> StampNow(const FileSystem& files, std::string_view path);

// True when the file at `path` is still exactly what `read` describes. A file that cannot
// be checked counts as changed, so nothing is written over it blindly.
bool StillAsRead(const FileSystem& files, std::string_view path, const FileStamp& read);

// True when the file `stamp` describes holds exactly `content` (same size and hash), so
// that writing `content` over it would change nothing.
bool HoldsContent(const FileStamp& stamp, std::string_view content);

// The whole content of a host file (UTF-8 path), read without any lock; none when it
// cannot be opened or read.
std::optional<std::string> ReadHostFile(const std::string& host);

}  // namespace platform
