/*
 * Checks proposed favorites-folder names and builds the list of folders under a favorites root.
 * CheckFolderName runs its tests in a fixed order (empty, forbidden or control characters, edge
 * dots and blanks, code-page round trip, reserved device names) and returns the first that fails.
 * Open refills entries_ from scratch on each call. The index accessors read that vector and answer
 * null, empty or false for an index outside it.
 */
#include "card/fav_folders.h"

#include "platform/text.h"

namespace card {

namespace {

// The device names of the card's file system: a file or folder of that name (before any
// extension, letter case aside) cannot be made.
bool IsReservedName(std::u16string_view name) {
  // Only the part before the first dot counts, with trailing blanks dropped and ASCII letters
  // upper-cased, so "com3 .txt" reads as "COM3" and is reserved.
  std::u16string base(name.substr(0, name.find(u'.')));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (char16_t& c : base)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL") return true;
  return base.size() == 4 && (base.starts_with(u"COM") || base.starts_with(u"LPT")) && base[3] >= u'1' &&
         base[3] <= u'9';
}

}  // namespace

FolderNameCheck CheckFolderName(std::u16string_view name) {
  if (name.empty()) return FolderNameCheck::Empty;
  if (name.find_first_of(u"\\/:*?\"<>|") != std::u16string_view::npos) return FolderNameCheck::BadCharacter;
  for (char16_t c : name)
    if (c < 0x20) return FolderNameCheck::BadCharacter;
  if (name.front() == u'.' || name.back() == u'.' || name.back() == u' ')
    return FolderNameCheck::BadCharacter;
  // Every character must survive the code page the card's names are kept in.
  if (platform::AnsiToWide(platform::WideToAnsi(name)) != name) return FolderNameCheck::BadCharacter;
  return IsReservedName(name) ? FolderNameCheck::Reserved : FolderNameCheck::Allowed;
}

void CFavFolderOpen::Open(std::string_view root) {
  entries_.clear();
  const size_t slash = root.rfind('\\');
  const std::string fixed(slash == std::string_view::npos ? root : root.substr(slash + 1));
  // Entry 0 is the root itself, marked reachable, and is added without the name-limit check the
  // subfolders get.
  entries_.push_back({fixed, platform::AnsiToUtf8(fixed), true});

  const auto entries = files_.List(root);
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    // The root entry counts toward the 50, so at most 49 subfolders are kept.
    if (GetCount() == kFavFolderCapacity) break;
    if (!entry.is_folder || entry.name.empty() || entry.name[0] == '.') continue;
    if (entry.name.size() > kFavFolderNameLimit) continue;
    entries_.push_back({entry.name, entry.host_name, entry.ReachableByName()});
  }
}

const std::string* CFavFolderOpen::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? &entries_[index].name : nullptr;
}

bool CFavFolderOpen::IsReachable(int index) const {
  return index >= 0 && index < GetCount() && entries_[index].reachable;
}

std::u16string CFavFolderOpen::ShownName(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  const Entry& entry = entries_[index];
  return entry.reachable ? platform::AnsiToWide(entry.name) : platform::Utf8ToWide(entry.host_name);
}

}  // namespace card
