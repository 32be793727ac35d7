/*
 * Maps drive letters to volumes of two kinds: host volumes, which ReplaceHostVolumes swaps as a
 * set, and attached folders, which Attach or AttachFolder add and Detach or DetachVanishedFolders
 * remove. Every letter passes through DriveLetter, so 'e' and 'E' reach one entry and any other
 * character is refused. An attached folder records the device and inode of its root when attached,
 * and that is how a folder later renamed away or replaced is recognized. Every removal path clears
 * the current drive when it held the removed letter, then calls the listeners once the table
 * already shows the change.
 */
#include "platform/volumes.h"

#include <sys/stat.h>

#include <utility>

namespace platform {
namespace {

// 'a'..'z' and 'A'..'Z' give the upper-case letter; anything else gives 0.
char DriveLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') return char(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') return letter;
  return 0;
}

// Every field counts, so a host volume whose label alone changed is treated as another volume: it
// is dropped, re-added and announced as removed.
bool SameVolume(const Volume& a, const Volume& b) {
  return a.host_root == b.host_root && a.type == b.type && a.file_system == b.file_system &&
         a.label == b.label && a.serial == b.serial;
}

// Only a lone "/" keeps its slash: "/mnt/card//" becomes "/mnt/card", so host roots compare equal
// with or without trailing slashes.
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::optional<VolumeTable::FolderIdentity> VolumeTable::IdentityOf(const std::string& folder) {
  struct stat info;
  // stat follows links, and S_ISDIR turns a plain file into none; an empty path gives none without
  // calling stat.
  if (folder.empty() || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  // Both numbers are widened to one type, so comparisons do not depend on the platform's dev_t and
  // ino_t.
  return FolderIdentity{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
}

bool VolumeTable::Attach(char letter, Volume volume) {
  letter = DriveLetter(letter);
  // An existing entry, host or attached, is never overwritten.
  if (letter == 0 || volumes_.count(letter) != 0) return false;
  volume.host_root = WithoutTrailingSlashes(std::move(volume.host_root));
  // Taken after trimming; when the root does not exist yet this is none, and DetachVanishedFolders
  // then never checks the entry.
  std::optional<FolderIdentity> folder = IdentityOf(volume.host_root);
  volumes_[letter] = Entry{std::move(volume), false, folder};
  return true;
}

char VolumeTable::AttachFolder(const std::string& host_folder, char preferred, std::string label,
                               uint32_t serial) {
  // Unlike Attach, this refuses a folder that does not exist now.
  if (!IdentityOf(host_folder)) return 0;
  Volume volume;
  volume.host_root = host_folder;
  volume.type = DriveType::Removable;
  volume.file_system = "FAT32";
  volume.label = std::move(label);
  volume.serial = serial;
  char letter = DriveLetter(preferred);
  // `volume` is passed by copy to each try, because Attach takes it by value and moves from it
  // while every retry needs it whole. With preferred 'e' and E taken, the loop tries E again and
  // then takes F; A..D are used only when preferred.
  if (letter != 0 && Attach(letter, volume)) return letter;
  for (letter = 'E'; letter <= 'Z'; ++letter) {
    if (Attach(letter, volume)) return letter;
  }
  return 0;
}

bool VolumeTable::IsHostVolume(char letter) const {
  const auto found = volumes_.find(DriveLetter(letter));
  return found != volumes_.end() && found->second.from_host;
}

bool VolumeTable::Detach(char letter) {
  letter = DriveLetter(letter);
  if (letter == 0 || volumes_.erase(letter) == 0) return false;
  if (current_ == letter) current_ = 0;
  // Called after the erase, so listeners already see the letter gone.
  NotifyRemoval(letter);
  return true;
}

uint32_t VolumeTable::LogicalDrives() const {
  uint32_t mask = 0;
  // Keys are 'A'..'Z', so the shift is 0..25: E alone gives bit 4, mask 0x10.
  for (const auto& [letter, entry] : volumes_) mask |= uint32_t{1} << (letter - 'A');
  return mask;
}

const Volume* VolumeTable::Find(char letter) const {
  auto found = volumes_.find(DriveLetter(letter));
  return found == volumes_.end() ? nullptr : &found->second.volume;
}

DriveType VolumeTable::TypeOfRoot(const std::string& root) const {
  // "E:\", also "E:" and "E:/"; the letter in either case.
  bool shape_ok = (root.size() == 2 || (root.size() == 3 && (root[2] == '\\' || root[2] == '/'))) &&
                  root[1] == ':' && DriveLetter(root[0]) != 0;
  // Sizes are checked before root[1] and root[2] are read; "e:" and "E:/" pass, "E:\x" does not.
  if (!shape_ok) return DriveType::NoRootDir;
  const Volume* volume = Find(root[0]);
  return volume == nullptr ? DriveType::NoRootDir : volume->type;
}

void VolumeTable::OnRemoval(RemovalListener listener) {
  // An empty function is dropped, so NotifyRemoval never calls one.
  if (listener) listeners_.push_back(std::move(listener));
}

void VolumeTable::ReplaceHostVolumes(const std::map<char, Volume>& given) {
  std::map<char, Volume> host_volumes;
  // Letters are normalized first; emplace keeps the first entry for a letter, so when both 'E' and
  // 'e' are given, 'E' sorts first and wins.
  for (const auto& [raw_letter, volume] : given) {
    char letter = DriveLetter(raw_letter);
    if (letter == 0) continue;
    Volume copy = volume;
    copy.host_root = WithoutTrailingSlashes(std::move(copy.host_root));
    host_volumes.emplace(letter, std::move(copy));
  }
  std::vector<char> removed;
  // First pass: only host entries are looked at; those gone from the given set or changed are
  // erased and remembered.
  for (auto it = volumes_.begin(); it != volumes_.end();) {
    if (!it->second.from_host) {
      ++it;
      continue;
    }
    auto replacement = host_volumes.find(it->first);
    if (replacement != host_volumes.end() && SameVolume(replacement->second, it->second.volume)) {
      ++it;
      continue;
    }
    // Gone, or another volume took its letter: either way the old one was removed.
    removed.push_back(it->first);
    if (current_ == it->first) current_ = 0;
    it = volumes_.erase(it);
  }
  // Second pass: unchanged host entries also hit the count check below and keep their existing
  // entry.
  for (auto& [letter, volume] : host_volumes) {
    if (volumes_.count(letter) != 0) continue;  // attached folders keep their letter
    // Host entries get no folder identity, so DetachVanishedFolders passes over them.
    volumes_[letter] = Entry{std::move(volume), true, std::nullopt};
  }
  // Notices come only after both passes, so listeners see the final table.
  for (char letter : removed) NotifyRemoval(letter);
}

void VolumeTable::DetachVanishedFolders() {
  std::vector<char> removed;
  for (auto it = volumes_.begin(); it != volumes_.end();) {
    const Entry& entry = it->second;
    if (entry.from_host || !entry.folder) {
      ++it;
      continue;
    }
    const std::optional<FolderIdentity> now = IdentityOf(entry.volume.host_root);
    // Fails when stat finds nothing at the root, or finds a folder with another device or inode.
    if (now && now->device == entry.folder->device && now->inode == entry.folder->inode) {
      ++it;
      continue;
    }
    removed.push_back(it->first);
    if (current_ == it->first) current_ = 0;
    it = volumes_.erase(it);
  }
  for (char letter : removed) NotifyRemoval(letter);
}

void VolumeTable::NotifyRemoval(char letter) {
  // A listener may add listeners or change the table; work on a copy.
  std::vector<RemovalListener> listeners = listeners_;
  for (const auto& listener : listeners) listener(letter);
}

}  // namespace platform
