// The user data of a card, as a backup holds it: the route file, Version.ini and the
// whole Navi\User folder (favorites, user points and their names).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace backup {

// Paths are relative to the card's root and in code page 932 ("Navi\User\user.orb").
struct CardFile {
  std::string path;
  std::string bytes;
};

struct CardData {
  std::vector<CardFile> files;       // sorted by path
  std::vector<std::string> folders;  // Navi\User and every folder below it, sorted
};

inline constexpr char kRouteFile[] = "Navi\\Pelmo.adb";
inline constexpr char kVersionFile[] = "Navi\\Version.ini";
inline constexpr char kUserFolder[] = "Navi\\User";

// Reads the user data of the card at `drive`; a file that is missing is left out. None,
// with the path that failed in `failed_path`, when a file or folder that exists cannot
// be read: a backup that silently lacks a file would restore a different card.
std::optional<CardData> ReadCardData(platform::FileSystem& files, char drive, std::string* failed_path);

// "E:" + "\" + relative path.
std::string OnDrive(char drive, const std::string& relative);

}  // namespace backup
