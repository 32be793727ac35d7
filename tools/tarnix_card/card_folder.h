// A card folder named on the command line, reached as a drive. A mounted card keeps its
// volume's serial and label, so its backups are the ones the window made; a copy on disk
// gets the identity the window gives the same folder.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/volumes.h"

namespace tarnix_card {

struct CardFolder {
  platform::VolumeTable volumes;
  platform::FileSystem files{volumes};
  char drive = 0;
  std::string host_folder;
};

// None, with the reason, for what is not a folder holding a Navi folder.
std::unique_ptr<CardFolder> OpenCardFolder(const std::string& folder, std::string* error);

}  // namespace tarnix_card
