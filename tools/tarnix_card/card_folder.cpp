/*
 * Resolves a folder named on the command line to a drive in a private volume table. It reuses the
 * letter of a host volume whose root is exactly that folder. Otherwise it attaches the folder with
 * the label and serial from IdentityOfCopy. Either way, it then requires a Navi folder on that
 * drive.
 */
#include "tools/tarnix_card/card_folder.h"

#include <sys/stat.h>

#include <cstdlib>

#include "backup/card_identity.h"
#include "platform/host/host_volumes.h"

namespace tarnix_card {

std::unique_ptr<CardFolder> OpenCardFolder(const std::string& folder, std::string* error) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = "'" + folder + "' is not a folder";
    return nullptr;
  }
  // realpath gives the absolute path with links resolved, so it can be compared string for string
  // with a volume's host_root. std::free releases the buffer.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr), &std::free);
  if (!real) {
    *error = "'" + folder + "' cannot be reached";
    return nullptr;
  }
  auto card = std::make_unique<CardFolder>();
  card->host_folder = real.get();
  platform::host::HostVolumes host(card->volumes);
  host.Refresh();
  for (char letter = 'C'; letter <= 'Z' && card->drive == 0; ++letter) {
    const platform::Volume* volume = card->volumes.Find(letter);
    // The root '/' is never matched, so that folder is attached as a copy instead.
    if (volume != nullptr && volume->host_root == card->host_folder && card->host_folder != "/") {
      card->drive = letter;
    }
  }
  if (card->drive == 0) {
    const backup::CardIdentity identity = backup::IdentityOfCopy(card->host_folder);
    card->drive = card->volumes.AttachFolder(card->host_folder, 0, identity.label, identity.serial);
  }
  if (card->drive == 0) {
    *error = "no drive letter is free for '" + folder + "'";
    return nullptr;
  }
  const std::optional<uint32_t> navi = card->files.Attributes(std::string(1, card->drive) + ":\\Navi");
  if (!navi || !(*navi & platform::kAttributeDirectory)) {
    *error = "'" + folder + "' is not a card: it has no Navi folder";
    return nullptr;
  }
  return card;
}

}  // namespace tarnix_card
