// Which card a backup belongs to: its volume serial number and label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/volumes.h"

namespace backup {

struct CardIdentity {
  uint32_t serial = 0;
  std::string label;  // code page 932, as the volume reports it
};

std::optional<CardIdentity> IdentityOfDrive(const platform::VolumeTable& volumes, char drive);

// The store's folder of a card: the serial in eight hex digits and the label, with what a
// host file name cannot hold replaced ("1234ABCD TARNIX", "1234ABCD" without a label).
std::string StoreFolderName(const CardIdentity& identity);

// A card copied to a folder has no volume of its own. Its label is the usual one and its
// serial is taken from the folder's full path, so that each copy keeps its own backups and
// the window and the command-line tool find the same ones.
inline constexpr char kCopyLabel[] = "TARNIX";
CardIdentity IdentityOfCopy(const std::string& host_folder);

}  // namespace backup
