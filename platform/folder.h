// An open folder, listed and descended through its handle: a walk over a large tree opens
// each subfolder relative to its parent instead of resolving its whole path again.
#pragma once

#include <dirent.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;  // code page 932
  bool is_folder = false;
  std::string host_name;  // the name on the host (UTF-8), which opens it

  // False when code page 932 cannot hold the host name ("Caf?"): a path built from
  // `name` does not lead back to this entry.
  bool ReachableByName() const;
};

// A folder's identity on the host, whatever path or link reached it.
struct FolderId {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend auto operator<=>(const FolderId&, const FolderId&) = default;
};

// Move-only; closes itself.
class Folder {
 public:
  Folder() = default;
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The folder behind a host path; closed when it is no folder or cannot be opened.
  static Folder OpenHost(const std::string& host_path);

  bool IsOpen() const { return dir_ != nullptr; }
  FolderId Id() const { return id_; }

  // The entries in the host's order, without "." and "..". Host names are converted to
  // code page 932; a character it cannot hold becomes '?'. A link counts as a folder when
  // it leads to one. None when the folder cannot be read.
  std::optional<std::vector<FolderEntry>> List();

  // The subfolder an entry of this folder names (through a link too); closed when it
  // cannot be opened, or when its name is not reachable by a path, so that a walk goes
  // only where the paths it reports lead.
  Folder Open(const FolderEntry& entry) const;

 private:
  explicit Folder(int fd);
  DIR* dir_ = nullptr;
  FolderId id_;
};

// The folders a walk has entered. Links can make a tree a loop; a walk that enters each
// folder once ends, after one pass over the real tree.
class EnteredFolders {
 public:
  // True the first time a folder is offered; false for a closed one.
  bool Enter(const Folder& folder) { return folder.IsOpen() && entered_.insert(folder.Id()).second; }
  bool Contains(const Folder& folder) const { return folder.IsOpen() && entered_.count(folder.Id()) != 0; }

 private:
  std::set<FolderId> entered_;
};

}  // namespace platform
