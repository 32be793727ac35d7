// The favorites folder list: folder names made from the input, some of them files or
// hidden. The list never holds more than its room, a file or a hidden folder, and every
// name it gives is a subfolder that exists.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "card/fav_folders.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchCard& card = fuzz::Card();
  card.Clear();
  card.Put("fav/FavList.txt", "");
  fuzz::InputSplitter input(data, size);
  while (!input.Empty()) {
    const uint8_t kind = input.Byte();
    std::string name(input.Take(input.Byte() % 40));
    for (char& c : name)
      if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") continue;
    std::error_code ignored;
    if (kind & 1)
      std::ofstream(card.root() + "/fav/" + name) << "x";  // may clash with a folder: then there is none
    else
      std::filesystem::create_directories(card.root() + "/fav/" + name, ignored);
  }
  card::CFavFolderOpen folders(card.files());
  folders.Open("E:\\fav");
  fuzz::Check(folders.GetCount() >= 1 && folders.GetCount() <= card::kFavFolderCapacity, "a count outside the list");
  for (int i = 1; i < folders.GetCount(); ++i) {
    const std::string* name = folders.GetItem(i);
    fuzz::Check(name != nullptr && !name->empty() && (*name)[0] != '.', "a hidden or empty folder listed");
    // A host name code page 932 cannot hold comes back with '?', and one with characters
    // no FAT name holds is refused by the program's paths: neither can be reached by name.
    const auto unreachable = [](char c) {
      return (c > 0 && c < 0x20) || c == 0x7F || std::strchr("<>:\"|?*\\", c) != nullptr;
    };
    if (std::any_of(name->begin(), name->end(), unreachable)) continue;
    const auto attributes = card.files().Attributes("E:\\fav\\" + *name);
    fuzz::Check(attributes && (*attributes & platform::kAttributeDirectory), "a listed name is not a folder");
  }
  fuzz::Check(folders.GetItem(folders.GetCount()) == nullptr, "an item past the end");
  return 0;
}
