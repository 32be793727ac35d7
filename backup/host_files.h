// The few host file operations the store needs, each reporting what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backup::host {

// Creates a folder and its parents; false with `detail` ("path: reason") on failure.
bool MakeFolders(const std::string& path, std::string* detail);
// Writes a new file (failing when it exists) and syncs it. A partly written file is removed.
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string* detail);
// A hard link at `link` to `target`, or a synced copy where the host cannot link.
bool LinkOrCopy(const std::string& target, const std::string& link, std::string* detail);
bool RenameNoReplace(const std::string& from, const std::string& to, std::string* detail);
bool SyncFolder(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Removes a folder with everything in it; true when nothing is left.
bool RemoveTree(const std::string& path);
// The names of a folder's entries that are folders, or that are files.
std::vector<std::string> SubFolders(const std::string& path);
std::vector<std::string> Files(const std::string& path);
bool Exists(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);
// Number of hard links to a file; 0 when it cannot be read.
unsigned LinkCount(const std::string& path);

}  // namespace backup::host
