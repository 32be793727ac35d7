/*
 * Searches a picked release tree for a subfolder by name, ignoring ASCII case, or for a file by
 * its exact name, and returns the joined path with backslashes. Both searches go depth first
 * through platform::Folder listings. Each search keeps one EnteredFolders set across all its
 * recursion, so any folder reached twice through links is listed only once. AnsiUpper folds the
 * wanted name and each folder name the same way, so the comparison stays byte for byte.
 */
#include "pages/release_search.h"

#include <string>

#include "log/log.h"
#include "platform/text.h"

namespace pages {

std::string AnsiUpper(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    // A lead byte and its trail byte form one double-byte character, so the trail byte is stepped
    // over unchanged; otherwise a trail byte in the range a to z would be raised and corrupt the
    // character.
    if (platform::IsAnsiLeadByte(byte)) {
      ++i;  // the trail byte may look like a letter
    } else if (byte >= 'a' && byte <= 'z') {
      out[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return out;
}

namespace {

// Each search enters a folder once: a link back up the release (a -> .) is a folder
// already searched and is neither searched again nor taken as a match.
std::optional<std::string> FolderSearchIn(platform::Folder folder, CLog& log, const std::string& path,
                                          const std::string& wanted, platform::EnteredFolders& entered) {
  log.Trace("CopyFolderSearch.....\n");
  // Enter refuses a folder already entered in this search, which ends the recursion on cycles.
  if (!entered.Enter(folder)) return std::nullopt;
  const auto entries = folder.List();
  if (!entries) return std::nullopt;
  log.Trace("%s\\* : szDirAll.....\n", path.c_str());
  for (const platform::FolderEntry& entry : *entries) {
    log.Trace("%s : wfd.cFileName.....\n", entry.name.c_str());
    if (!entry.is_folder) continue;
    const std::string inner_path = path + "\\" + entry.name;
    platform::Folder inner = folder.Open(entry);
    // Checked before recursing, so a link to an entered folder is neither searched nor tested by
    // name at 148.
    if (entered.Contains(inner)) continue;
    // Descendants are searched before the entry's own name is tested, so the deepest match wins:
    // seeking "DATA" in picked\Data\Data returns picked\Data\Data, not picked\Data.
    if (auto found = FolderSearchIn(std::move(inner), log, inner_path, wanted, entered)) return found;
    if (AnsiUpper(entry.name) == wanted) return inner_path;
  }
  return std::nullopt;
}

std::optional<std::string> FileSearchIn(platform::Folder folder, CLog& log, const std::string& path,
                                        std::string_view file_name, platform::EnteredFolders& entered) {
  log.Trace("VerFileSearch.....\n");
  if (!entered.Enter(folder)) return std::nullopt;
  const auto entries = folder.List();
  if (!entries) return std::nullopt;
  for (const platform::FolderEntry& entry : *entries) {
    log.Trace("%s : wfd.cFileName.....\n", entry.name.c_str());
    const std::string inner_path = path + "\\" + entry.name;
    if (entry.is_folder) {
      if (auto found = FileSearchIn(folder.Open(entry), log, inner_path, file_name, entered)) return found;
    } else if (entry.name == file_name) {
      return inner_path;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CopyFolderSearch(platform::FileSystem& files, CLog& log, std::string_view folder,
                                            std::string_view name) {
  platform::EnteredFolders entered;
  return FolderSearchIn(files.OpenFolder(folder), log, std::string(folder), AnsiUpper(name), entered);
}

std::optional<std::string> VerFileSearch(platform::FileSystem& files, CLog& log, std::string_view folder,
                                         std::string_view file_name) {
  platform::EnteredFolders entered;
  return FileSearchIn(files.OpenFolder(folder), log, std::string(folder), file_name, entered);
}

}  // namespace pages
