// The update copy against its floor, side by side: the program's folder copy (with its one
// sync) and `cp -r` followed by `sync -f`, on a generated 512 MiB release of three big
// files and 200 small ones. Each iteration runs both, alternating which goes first, into
// fresh destinations; the medians of seven rounds and their ratio are printed (target 1.3).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "platform/files.h"
#include "platform/folder_copy.h"
#include "platform/volumes.h"
#include "tests/support/fake_services.h"

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kBigFiles[] = {256 * kMiB, 128 * kMiB, 64 * kMiB};
constexpr int kSmallFiles = 200;
constexpr uint64_t kSmallTotal = 64 * kMiB;  // 448 + 64 = 512 MiB

void WriteRandom(const fs::path& path, uint64_t size, std::mt19937_64& random) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<uint64_t> block(kMiB / sizeof(uint64_t));
  for (uint64_t left = size; left > 0;) {
    for (uint64_t& word : block) word = random();
    const uint64_t piece = std::min<uint64_t>(left, kMiB);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(piece));
    left -= piece;
  }
}

struct Release {
  testing_support::TempFolder root;
  fs::path source;

  Release() : source(fs::path(root.path()) / "release" / "Data") {
    fs::create_directories(source / "small");
    std::mt19937_64 random(1);
    for (size_t i = 0; i < std::size(kBigFiles); ++i)
      WriteRandom(source / ("big" + std::to_string(i) + ".bin"), kBigFiles[i], random);
    const uint64_t each = kSmallTotal / kSmallFiles;
    for (int i = 0; i < kSmallFiles; ++i) {
      const uint64_t size = i + 1 == kSmallFiles ? kSmallTotal - each * (kSmallFiles - 1) : each;
      WriteRandom(source / "small" / ("s" + std::to_string(i) + ".dat"), size, random);
    }
  }
};

Release& TheRelease() {
  static Release release;
  return release;
}

double RunProgramCopy(const Release& release, const std::string& destination_name) {
  platform::VolumeTable volumes;
  platform::FileSystem files(volumes);
  volumes.AttachFolder(release.root.path(), 'D');
  const auto start = std::chrono::steady_clock::now();
  const std::optional<platform::FolderCopyPlan> plan =
      platform::PlanFolderCopy(files, "D:\\release\\Data\\*.*", "D:\\" + destination_name);
  const platform::FolderCopyOutcome outcome =
      plan ? platform::RunFolderCopy(files, *plan, [](const platform::CopyProgress&) { return true; })
           : platform::FolderCopyOutcome{platform::CopyStatus::Failed, {}, {}, {}};
  const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  if (outcome.status != platform::CopyStatus::Done) return -1;
  return seconds;
}

double RunCpAndSync(const Release& release, const std::string& destination_name) {
  const fs::path destination = fs::path(release.root.path()) / destination_name;
  const std::string command = "cp -r '" + release.source.string() + "' '" + destination.string() +
                              "' && sync -f '" + destination.string() + "'";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

}  // namespace

int main() {
  const Release& release = TheRelease();
  // Everything the release holds is read once first, so both start from the page cache.
  RunCpAndSync(release, "warm");
  fs::remove_all(fs::path(release.root.path()) / "warm");
  int round = 0;
  bool failed = false;
  // Each round copies into a fresh destination and removes it afterwards, outside the time.
  const auto timed = [&](auto copy, const char* suffix) {
    const std::string name = "round" + std::to_string(round++) + suffix;
    const double seconds = copy(release, name);
    fs::remove_all(fs::path(release.root.path()) / name);
    if (seconds < 0) failed = true;
    return seconds;
  };
  bench::SideBySide(
      "update-copy-512MiB", "1.3", 7, [&] { return timed(RunProgramCopy, "_program"); },
      [&] { return timed(RunCpAndSync, "_cp"); });
  if (failed) {
    std::fprintf(stderr, "a copy failed\n");
    return 1;
  }
  return 0;
}
