/*
 * Walks the drive letters in the volume table's logical-drive mask and keeps each removable FAT or
 * FAT32 drive whose folder tree holds a file named "Navi.exe". FindDeviceCards gathers and traces
 * each drive's type and volume information, then runs the recursive search only on drives that
 * pass those tests. One set of entered folders is shared across the whole recursion. The
 * volume-text helpers look the letter up afresh on each call.
 */
#include "card/device_search.h"

#include <cstdio>

#include "log/log.h"

namespace card {

namespace {

constexpr size_t kMaxPath = 259;
constexpr size_t kLabelBuffer = 1024;
constexpr size_t kFileSystemBuffer = 30;

// Keeps at most buffer_size - 1 bytes, what a fixed buffer of that size holds beside its NUL: with
// 30, a 35-byte name comes back as its first 29 bytes.
std::string CutTo(const std::string& text, size_t buffer_size) {
  return text.size() < buffer_size ? text : text.substr(0, buffer_size - 1);
}

std::string RootOf(char letter) {
  return std::string(1, letter) + ":\\";
}

// One folder of the search, already opened through its parent's handle. A folder that is
// entered a second time (a link back up the tree) is searched no more, like one that
// cannot be listed.
int SearchFolder(platform::Folder folder, const std::string& path, std::string_view extra,
                 platform::EnteredFolders& entered) {
  GetLog().Trace("CopyDirAllToWinCe.....\n");
  // Enter refuses a folder already in the set, so a link back up the tree ends that branch; a
  // folder that cannot be listed also counts as not holding the file.
  if (!entered.Enter(folder)) return 0;
  auto entries = folder.List();
  if (!entries) return 0;
  GetLog().Trace("%s\\* : szDirAll.....\n", path.c_str());
  for (const platform::FolderEntry& entry : *entries) {
    GetLog().Trace("%s : wfd.cFileName.....\n", entry.name.c_str());
    if (entry.is_folder) {
      // With path "E:" a subfolder name may have up to 256 bytes (2 + 1 + 256 = 259); a longer one
      // is skipped, not searched.
      if (path.size() + 1 + entry.name.size() > kMaxPath) continue;
      if (SearchFolder(folder.Open(entry), path + '\\' + entry.name, extra, entered) == 1) return 1;
    } else if (entry.name == "Navi.exe") {
      return 1;
    }
  }
  return 0;
}

}  // namespace

int CopyDirAllToWinCe(platform::FileSystem& files, std::string_view folder, std::string_view extra) {
  platform::EnteredFolders entered;
  return SearchFolder(files.OpenFolder(folder), std::string(folder), extra, entered);
}

std::string GetDrvNameString(const platform::VolumeTable& volumes, char letter) {
  const platform::Volume* volume = volumes.Find(letter);
  return volume ? CutTo(volume->label, kLabelBuffer) : std::string();
}

std::string GetDrvSerialString(const platform::VolumeTable& volumes, char letter) {
  const platform::Volume* volume = volumes.Find(letter);
  char text[9];
  std::snprintf(text, sizeof text, "%08X", volume ? static_cast<unsigned>(volume->serial) : 0u);
  return text;
}

std::string GetDrvFileSystemString(const platform::VolumeTable& volumes, char letter) {
  const platform::Volume* volume = volumes.Find(letter);
  return volume ? CutTo(volume->file_system, kFileSystemBuffer) : std::string();
}

std::vector<char> FindDeviceCards(platform::FileSystem& files) {
  platform::VolumeTable& volumes = files.Volumes();
  std::vector<char> cards;
  const uint32_t mask = volumes.LogicalDrives();
  GetLog().Trace("%d  --------  Drive GetLogicalDrives()\n", static_cast<int>(mask));
  // Bit n stands for letter 'A' + n, so bit 4 set means E:; A: and B: are traced but never queried
  // further.
  for (int bit = 0; bit < 26; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const char letter = static_cast<char>('A' + bit);
    const std::string root = RootOf(letter);
    GetLog().Trace("%d  --------  Drive GetLogicalDrives()\n", static_cast<int>(mask >> bit));
    GetLog().Trace("%s  --------  Drive Search\n", root.c_str());
    if (letter == 'A' || letter == 'B') continue;

    const platform::DriveType type = volumes.TypeOfRoot(root);
    GetLog().Trace("%d  --------  Drive GetDriveType()\n", static_cast<int>(type));
    const std::string file_system = GetDrvFileSystemString(volumes, letter);
    GetLog().Trace("%s  --------  GetDrvFileSystemString()\n", file_system.c_str());
    GetLog().Trace("%s  --------  GetDrvSerialString()\n", GetDrvSerialString(volumes, letter).c_str());
    GetLog().Trace("%s  --------  GetDrvNameString()\n", GetDrvNameString(volumes, letter).c_str());

    // The tests come after the trace lines, so the log also shows drives that are then skipped.
    if (type != platform::DriveType::Removable) continue;
    if (file_system != "FAT" && file_system != "FAT32") continue;
    const std::string drive = std::string(1, letter) + ":";
    if (CopyDirAllToWinCe(files, drive, "0") != 1) continue;
    cards.push_back(letter);
    GetLog().Trace("%s  --------  Drive Search\n", drive.c_str());
  }
  return cards;
}

}  // namespace card
