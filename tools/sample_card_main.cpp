// tarnix-sample-card [--] DIR: writes a sample device card into DIR (created when missing).
// Attach DIR to the program as a card to try every page on it.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/volumes.h"
#include "tarnix_version.h"
#include "tools/sample_card.h"
#include "tools/sample_map_code.h"
#include "tools/sample_places.h"

namespace {

// Exit status for a wrong command line; failures while writing return 1.
constexpr int kBadUsage = 2;
constexpr char kUsage[] =
    "usage: tarnix-sample-card DIR\n"
    "Writes a sample device card into DIR (created when missing) and prints map codes to try.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "A folder whose name begins with '-' is given after \"--\".\n";

}  // namespace

int main(int argc, char** argv) {
  const platform::CommandLineResult parsed =
      platform::ParseCommandLine(std::span<const char* const>(argv + 1, argc - 1), {});
  std::string problem = parsed.error;
  // The operand count is checked only when parsing succeeded and neither --help nor --version was
  // asked for; exactly one folder is required.
  if (parsed.ok() && !parsed.line.help && !parsed.line.version && parsed.line.operands.size() != 1) {
    problem = parsed.line.operands.empty() ? "no folder given" : "only one folder may be given";
  }
  // A parse error or a wrong operand count prints one line to standard error and exits with status
  // 2.
  if (!problem.empty()) {
    std::fprintf(stderr, "tarnix-sample-card: %s (see tarnix-sample-card --help)\n", problem.c_str());
    return kBadUsage;
  }
  if (parsed.line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (parsed.line.version) {
    std::printf("tarnix-sample-card %s\n", TARNIX_VERSION);
    return 0;
  }
  // Safe here: the check above guarantees exactly one operand.
  const std::string folder = parsed.line.operands.front();
  std::error_code error_code;
  // create_directories reports no error when the folder already exists, so an existing folder is
  // written into.
  std::filesystem::create_directories(folder, error_code);
  if (error_code) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error_code.message().c_str());
    return 1;
  }
  platform::VolumeTable volumes;
  // The folder is attached under a drive letter; 0 means it could not be attached.
  char letter = volumes.AttachFolder(std::filesystem::absolute(folder).string());
  if (letter == 0) {
    std::fprintf(stderr, "cannot attach %s\n", folder.c_str());
    return 1;
  }
  platform::FileSystem files(volumes);
  platform::SystemClock clock;
  std::string error;
  // The card is written at the root of the attached drive, named as the letter followed by a
  // colon.
  if (!sample_card::WriteSampleCard(files, clock, std::string(1, letter) + ":", &error)) {
    std::fprintf(stderr, "cannot write %s\n", error.c_str());
    return 1;
  }
  std::printf("sample card written to %s\nmap codes of some places on it:\n", folder.c_str());
  for (const sample_card::SampleLandmark& landmark : sample_card::kSampleLandmarks) {
    // Landmarks for which no map code can be made are skipped.
    if (std::optional<std::string> code = sample_card::SampleMapCode(landmark.longitude, landmark.latitude)) {
      std::printf("  %-16s %s\n", code->c_str(), landmark.name);
    }
  }
  return 0;
}
