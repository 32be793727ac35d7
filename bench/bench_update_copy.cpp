// The update copy against its floor, side by side: the program's folder copy (with its one
// sync) and `cp -r` followed by `sync -f`, on a generated 512 MiB release of three big
// files and 200 small ones. Each iteration runs both, alternating which goes first, into
// fresh destinations; the counters give the median of each and their ratio (target 1.3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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

void BM_UpdateCopyVsCpAndSync(benchmark::State& state) {
  const Release& release = TheRelease();
  // Everything the release holds is read once first, so both start from the page cache.
  RunCpAndSync(release, "warm");
  fs::remove_all(fs::path(release.root.path()) / "warm");
  std::vector<double> ours;
  std::vector<double> floor;
  int round = 0;
  for (auto _ : state) {
    const std::string name = "round" + std::to_string(round);
    double program = 0;
    double cp = 0;
    if (round % 2 == 0) {
      program = RunProgramCopy(release, name + "_program");
      cp = RunCpAndSync(release, name + "_cp");
    } else {
      cp = RunCpAndSync(release, name + "_cp");
      program = RunProgramCopy(release, name + "_program");
    }
    if (program < 0 || cp < 0) {
      state.SkipWithError("a copy failed");
      break;
    }
    state.SetIterationTime(program);
    ours.push_back(program);
    floor.push_back(cp);
    state.PauseTiming();
    fs::remove_all(fs::path(release.root.path()) / (name + "_program"));
    fs::remove_all(fs::path(release.root.path()) / (name + "_cp"));
    state.ResumeTiming();
    ++round;
  }
  if (ours.empty()) return;
  const double program = Median(ours);
  const double cp = Median(floor);
  state.counters["program_s"] = program;
  state.counters["cp_sync_s"] = cp;
  state.counters["ratio"] = program / cp;
  state.counters["target"] = 1.3;
}
BENCHMARK(BM_UpdateCopyVsCpAndSync)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
