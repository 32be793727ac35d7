/*
 * Derives the identity a card's backups are filed under, from the drive's volume or, for a folder
 * copy, from a hash of the folder's resolved path, and turns it into a host folder name.
 */
#include "backup/card_identity.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backup/content_hash.h"
#include "platform/text.h"

namespace backup {

std::optional<CardIdentity> IdentityOfDrive(const platform::VolumeTable& volumes, char drive) {
  const platform::Volume* volume = volumes.Find(drive);
  if (volume == nullptr) return std::nullopt;
  return CardIdentity{volume->serial, volume->label};
}

std::string StoreFolderName(const CardIdentity& identity) {
  char serial[9];
  std::snprintf(serial, sizeof serial, "%08X", static_cast<unsigned>(identity.serial));
  std::string label;
  for (char c : platform::AnsiToUtf8(identity.label)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Control characters, DEL and both slashes become '_': a label "A/B" gives "1234ABCD A_B".
    label += byte < 0x20 || c == '/' || c == '\\' || c == 0x7F ? '_' : c;
  }
  while (!label.empty() && label.back() == ' ') label.pop_back();
  // A label that ends up empty, "." or ".." gives the serial alone.
  if (label.empty() || label == "." || label == "..") return serial;
  return std::string(serial) + " " + label;
}

CardIdentity IdentityOfCopy(const std::string& host_folder) {
  // Resolving first makes different spellings of one folder give one serial; a path that cannot be
  // resolved is hashed as given.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(host_folder.c_str(), nullptr), &std::free);
  const std::string hash = ContentHash(real ? real.get() : host_folder);
  return CardIdentity{static_cast<uint32_t>(std::strtoul(hash.substr(0, 8).c_str(), nullptr, 16)),
                      kCopyLabel};
}

}  // namespace backup
