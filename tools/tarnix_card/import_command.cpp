// tarnix-card import CARD --folder NAME [--dry-run] [--route-points] FILE
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/favorites_import.h"
#include "exchange/messages.h"
#include "exchange/point_files.h"
#include "platform/text.h"
#include "tools/tarnix_card/attached_card.h"
#include "tools/tarnix_card/commands.h"

namespace tarnix_card {

namespace {

constexpr char kName[] = "import";
constexpr char kUsage[] =
    "usage: tarnix-card import CARD --folder NAME [--dry-run] [--route-points] FILE\n"
    "Adds the points of FILE (.gpx, .kml, .kmz, .geojson, .csv) to the favorites folder NAME\n"
    "of the card in folder CARD; a folder that does not exist yet is made. What will be\n"
    "added and what is skipped (and why) is printed first.\n"
    "  --dry-run       print the plan and write nothing\n"
    "  --route-points  also take a GPX file's route and track points\n";

// has_folder records that --folder was given at all, since NAME itself may be an empty string.
struct ImportOptions {
  std::string card;
  std::string file;
  std::string folder;
  bool has_folder = false;
  bool dry_run = false;
  bool route_points = false;
};

bool ParseOptions(int argc, char** argv, ImportOptions& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // --folder with no argument after it reaches the '--' branch and is refused as an unknown
    // option.
    if (arg == "--folder" && i + 1 < argc) {
      options.folder = argv[++i];
      options.has_folder = true;
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else if (arg == "--route-points") {
      options.route_points = true;
    } else if (arg.starts_with("--")) {
      return std::fprintf(stderr, "tarnix-card import: unknown option '%s'\n", argv[i]), false;
    } else {
      positional.emplace_back(arg);
    }
  }
  // CARD, FILE and --folder are all needed. Otherwise the full usage goes to stderr and the caller
  // returns kBadUsage.
  if (positional.size() != 2 || !options.has_folder) {
    std::fprintf(stderr, "%s", kUsage);
    return false;
  }
  options.card = positional[0];
  options.file = positional[1];
  return true;
}

}  // namespace

int ImportCommand(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s", kUsage);
    return kSuccess;
  }
  ImportOptions options;
  if (!ParseOptions(argc, argv, options)) return kBadUsage;
  // AttachCard has already printed the reason, so only kFailure is returned.
  std::unique_ptr<AttachedCard> card = AttachCard(kName, options.card);
  if (!card) return kFailure;

  // The read result is not checked here. It goes into PlanImport, and only the plan's ok() decides
  // failure below.
  const exchange::ReadResult read =
      exchange::ReadPointsFile(options.file, {.route_and_track_points = options.route_points});
  const exchange::ImportPlan plan =
      exchange::PlanImport(card->files, card->clock, card->drive, platform::Utf8ToWide(options.folder), read);
  // The plan is printed whenever it names a target point file, even for a dry run or a plan that
  // fails. This way the added and skipped points appear before any error line.
  if (!plan.target.point_file.empty())
    std::printf("%s", platform::WideToUtf8(exchange::DescribePlan(plan)).c_str());
  if (!plan.ok()) return Fail(kName, plan.error);
  // An import that would add nothing is a failure with exit status 1, not a success.
  if (plan.added.empty()) return Fail(kName, exchange::kNothingToAdd);
  // A dry run stops after the plan, before ApplyImport writes anything to the card.
  if (options.dry_run) return kSuccess;
  const exchange::ImportOutcome outcome = exchange::ApplyImport(card->files, card->clock, plan);
  if (!outcome.ok()) return Fail(kName, outcome.error);
  PrintLine(platform::AnsiToWide(std::to_string(outcome.added)) + exchange::kImported);
  return kSuccess;
}

}  // namespace tarnix_card
