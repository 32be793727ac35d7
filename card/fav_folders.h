// The list of favorites folders: the fixed folder (the favorites root itself) first,
// then the root's subfolders in listing order, at most 50 in all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace card {

constexpr int kFavFolderCapacity = 50;
// A folder name longer than this cannot be held and is not listed.
constexpr size_t kFavFolderNameLimit = 259;

// Whether a name can be a favorites folder's name on the card.
enum class FolderNameCheck {
  Allowed,
  Empty,
  BadCharacter,  // a character FAT names cannot hold or code page 932 cannot carry, or a
                 // leading '.' (the list hides such folders), a trailing '.' or blank
  Reserved,      // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without an extension
};
FolderNameCheck CheckFolderName(std::u16string_view name);

class CFavFolderOpen {
 public:
  explicit CFavFolderOpen(platform::FileSystem& files) : files_(files) {}

  // Rebuilds the list from `root` (code page 932). Entry 0 is the root's last path
  // component; subfolders whose names begin with "." and plain files are left out.
  void Open(std::string_view root);

  int GetCount() const { return static_cast<int>(entries_.size()); }
  // The name of entry `index`, or null when the index is not below the count.
  const std::string* GetItem(int index) const;
  // False for a folder whose name code page 932 cannot hold ("Caf?" stands for "Café"):
  // no path leads to it, so nothing may be read from it, written into it or renamed.
  bool IsReachable(int index) const;
  // The name of entry `index` as the card holds it, for showing; empty for a bad index.
  std::u16string ShownName(int index) const;

 private:
  struct Entry {
    std::string name;       // code page 932
    std::string host_name;  // UTF-8, as listed
    bool reachable = true;
  };
  platform::FileSystem& files_;
  std::vector<Entry> entries_;
};

}  // namespace card
