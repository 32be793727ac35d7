// tarnix-card export CARD --what favorites|user-points|route [--folder NAME]
//                        --format gpx|kml|geojson|csv [--cp932] OUT
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "card/card_paths.h"
#include "card/orbis.h"
#include "exchange/card_points.h"
#include "exchange/messages.h"
#include "exchange/point_files.h"
#include "geo/boundary.h"
#include "platform/text.h"
#include "tools/tarnix_card/attached_card.h"
#include "tools/tarnix_card/commands.h"

namespace tarnix_card {

namespace {

constexpr char kName[] = "export";
constexpr char kUsage[] =
    "usage: tarnix-card export CARD --what favorites|user-points|route [--folder NAME]\n"
    "                          --format gpx|kml|geojson|csv [--cp932] OUT\n"
    "Writes the points of the card in folder CARD to the file OUT.\n"
    "  --what      favorites (every folder, or the one --folder names), user-points or route\n"
    "  --folder    the favorites folder, by the name the favorites page shows\n"
    "  --format    gpx, kml, geojson or csv\n"
    "  --cp932     CSV in code page 932 instead of UTF-8 with a byte-order mark\n";

enum class What { Favorites, UserPoints, Route };

// Filled by ParseOptions. what and format stay empty until given, and ParseOptions returns true
// only when both are set, so later code dereferences them directly.
struct ExportOptions {
  std::string card;
  std::string out;
  std::optional<What> what;
  std::optional<std::string> folder;
  std::optional<exchange::Format> format;
  bool cp932 = false;
};

// Only exact, case-sensitive matches count. Anything else gives none, and ParseOptions reports it.
std::optional<What> ParseWhat(std::string_view text) {
  if (text == "favorites") return What::Favorites;
  if (text == "user-points") return What::UserPoints;
  if (text == "route") return What::Route;
  return std::nullopt;
}

std::optional<exchange::Format> ParseFormat(std::string_view text) {
  if (text == "gpx") return exchange::Format::Gpx;
  if (text == "kml") return exchange::Format::Kml;
  if (text == "geojson") return exchange::Format::GeoJson;
  if (text == "csv") return exchange::Format::Csv;
  return std::nullopt;
}

// False (with the reason on stderr) for bad usage.
bool ParseOptions(int argc, char** argv, ExportOptions& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option takes a value only when another argument follows. '--what' as the last argument
    // falls through to the '--' branch and is refused as unknown.
    const bool has_value = i + 1 < argc;
    // A repeated option overwrites the earlier value.
    if (arg == "--what" && has_value) {
      options.what = ParseWhat(argv[++i]);
      if (!options.what)
        return std::fprintf(stderr, "tarnix-card export: unknown --what '%s'\n", argv[i]), false;
    } else if (arg == "--format" && has_value) {
      options.format = ParseFormat(argv[++i]);
      if (!options.format) {
        return std::fprintf(stderr, "tarnix-card export: unknown --format '%s'\n", argv[i]), false;
      }
    } else if (arg == "--folder" && has_value) {
      options.folder = argv[++i];
    } else if (arg == "--cp932") {
      options.cp932 = true;
    } else if (arg.starts_with("--")) {
      return std::fprintf(stderr, "tarnix-card export: unknown option '%s'\n", argv[i]), false;
    } else {
      // Anything not starting with '--', including '-h', is an operand. The first is CARD and the
      // second is OUT.
      positional.emplace_back(arg);
    }
  }
  // Too few or too many operands, or a missing --what or --format, print the whole usage instead
  // of a one-line reason.
  if (positional.size() != 2 || !options.what || !options.format) {
    std::fprintf(stderr, "%s", kUsage);
    return false;
  }
  if (options.folder && *options.what != What::Favorites) {
    return std::fprintf(stderr, "tarnix-card export: --folder goes with --what favorites\n"), false;
  }
  if (options.cp932 && *options.format != exchange::Format::Csv) {
    return std::fprintf(stderr, "tarnix-card export: --cp932 goes with --format csv\n"), false;
  }
  options.card = positional[0];
  options.out = positional[1];
  return true;
}

// Gathers the points for the chosen kind. A non-empty error in the result stops the export before
// any output is built.
exchange::CardPoints CollectPoints(AttachedCard& card, const ExportOptions& options) {
  switch (*options.what) {
    case What::Favorites: {
      std::optional<std::u16string> folder;
      if (options.folder) folder = platform::Utf8ToWide(*options.folder);
      return exchange::FavoritesPoints(card.files, card.clock, card.drive, folder);
    }
    case What::UserPoints: {
      StderrMessageBox box;
      card::COrbis orbis(card.files, card.clock, box);
      // A point file read only in part would give a file that looks whole.
      if (orbis.Load(card::OrbisPath(card.drive), card::UserOrbPath(card.drive)) == 0) {
        return {{}, exchange::kUserPointsNotRead};
      }
      orbis.LoadNames(card::UserNameOrbPath(card.drive));
      orbis.SetActive(1);
      geo::CBoundary boundary;
      // Without the prefecture boundaries the user points are still exported, with a null boundary
      // passed to UserPoints.
      const bool places = boundary.Load(card.files, card::PrefecturePath(card.drive));
      return exchange::UserPoints(orbis, places ? &boundary : nullptr);
    }
    case What::Route:
      return exchange::RoutePoints(card.files, card.drive);
  }
  return {};
}

}  // namespace

// Help is printed only when '--help' is the sole argument. Among other arguments, --help is an
// unknown option and gives kBadUsage.
int ExportCommand(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s", kUsage);
    return kSuccess;
  }
  ExportOptions options;
  if (!ParseOptions(argc, argv, options)) return kBadUsage;
  // AttachCard has already printed the reason, so only the status is returned.
  std::unique_ptr<AttachedCard> card = AttachCard(kName, options.card);
  if (!card) return kFailure;

  const exchange::CardPoints points = CollectPoints(*card, options);
  if (!points.error.empty()) return Fail(kName, points.error);
  // --cp932 is accepted only with csv, so every other format gets Utf8WithBom here.
  const exchange::WrittenFile file = exchange::WritePoints(
      points.points, *options.format,
      options.cp932 ? exchange::CsvEncoding::Cp932 : exchange::CsvEncoding::Utf8WithBom);
  if (!file.ok()) return Fail(kName, file.error);
  // The bytes are built in memory first, so a failure to format or encode leaves OUT untouched.
  if (const std::u16string error = exchange::WriteFileSafely(options.out, file.bytes); !error.empty()) {
    return Fail(kName, error);
  }
  // Prints the number of points followed by the kExported text.
  PrintLine(platform::AnsiToWide(std::to_string(points.points.size())) + exchange::kExported);
  return kSuccess;
}

}  // namespace tarnix_card
