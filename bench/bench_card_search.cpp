// The card search (the start, "Search" and every removal run it) beside
// `find DIR -name Navi.exe -print -quit` on the same generated card, with the program
// file absent and placed in the folder the walk enters last.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "card/device_search.h"
#include "log/log.h"
#include "tests/support/fake_services.h"

extern char** environ;

namespace {

// Folders of 4 subfolders and 16 files, breadth first until `entries` entries exist. One
// name in eight is Japanese, as on a card with photos and music of the driver's own.
void MakeTree(const std::filesystem::path& root, int entries) {
  std::vector<std::filesystem::path> queue = {root};
  int made = 0;
  for (size_t next = 0; made < entries && next < queue.size(); ++next) {
    const std::filesystem::path folder = queue[next];
    for (int i = 0; i < 20 && made < entries; ++i, ++made) {
      const bool japanese = made % 8 == 0;
      const std::string number = std::to_string(made);
      if (i < 4) {
        std::filesystem::path sub = folder / ((japanese ? "フォルダ" : "folder") + number);
        std::filesystem::create_directory(sub);
        queue.push_back(sub);
      } else {
        std::ofstream(folder / ((japanese ? "写真" : "file") + number + ".dat"));
      }
    }
  }
}

// The folder a depth-first walk in listing order finishes last.
std::filesystem::path LastFolderOfTheWalk(std::filesystem::path folder) {
  for (;;) {
    DIR* dir = opendir(folder.c_str());
    std::string last;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != ".." && entry->d_type == DT_DIR) last = name;
    }
    closedir(dir);
    if (last.empty()) return folder;
    folder /= last;
  }
}

double Find(const std::string& root) {
  const char* argv[] = {"find", root.c_str(), "-name", "Navi.exe", "-print", "-quit", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  double seconds = bench::Seconds([&] {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
  });
  posix_spawn_file_actions_destroy(&actions);
  return seconds;
}

void Measure(int entries, int rounds) {
  testing_support::TempFolder folder;
  MakeTree(folder.path(), entries);
  testing_support::TestPlatform platform;
  platform.volumes.AttachFolder(folder.path(), 'E');
  CLog log;  // off, as in normal running
  ScopedLog installed(log);

  for (bool present : {false, true}) {
    if (present) std::ofstream(LastFolderOfTheWalk(folder.path()) / "Navi.exe");
    const std::vector<char> expected = present ? std::vector<char>{'E'} : std::vector<char>{};
    auto program = [&] {
      std::vector<char> found;
      double seconds = bench::Seconds([&] { found = card::FindDeviceCards(platform.files); });
      if (found != expected) {
        std::fprintf(stderr, "the search found %zu cards, expected %zu\n", found.size(), expected.size());
        std::exit(1);
      }
      return seconds;
    };
    auto floor = [&] { return Find(folder.path()); };
    const std::string label = "card-search-" + std::to_string(entries) + (present ? "-last" : "-absent");
    bench::SideBySide(label, "1.5", rounds, program, floor);
  }
}

}  // namespace

int main() {
  Measure(20000, 21);
  Measure(200000, 9);
  return 0;
}
