// A backup's manifest ("backup.json"): when it was taken, of which card, and each folder
// and file with its size and content hash. Card paths are kept as their code page 932
// bytes in hex, so that any name comes back exactly; "name" beside them is for people.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup/card_identity.h"

namespace backup {

inline constexpr char kManifestName[] = "backup.json";

struct ManifestFile {
  std::string path;  // code page 932, relative to the card's root
  uint64_t size = 0;
  std::string hash;
};

struct Manifest {
  std::string created;  // "2026-12-12 16:30:05"
  CardIdentity card;
  std::vector<std::string> folders;
  std::vector<ManifestFile> files;

  // The same folders and files with the same contents.
  bool SameContent(const Manifest& other) const;
};

std::string ManifestToJson(const Manifest& manifest);
// None for anything that is not a manifest this program wrote.
std::optional<Manifest> ManifestFromJson(const std::string& json);

}  // namespace backup
