// tarnix-card info CARD
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>

#include "backup/card_summary.h"
#include "tools/tarnix_card/arguments.h"
#include "tools/tarnix_card/card_folder.h"
#include "tools/tarnix_card/commands.h"
#include "tools/tarnix_card/output.h"

namespace tarnix_card {
namespace {

constexpr char kHelp[] =
    "usage: tarnix-card info [--json] CARD\n"
    "\n"
    "Shows what the card in the folder CARD holds: the GPS data, firmware and navigation software\n"
    "versions, the destination and the waypoint (name and map units), each favorites folder with its\n"
    "number of points, and the number of user points. Reads only.\n"
    "\n"
    "  --json  print it as JSON\n";

// An unset point becomes JSON null. A set point gives its name, converted from code page 932, and
// its x and y.
QJsonValue PointJson(const backup::RoutePointSummary& point) {
  if (!point.set) return QJsonValue::Null;
  return QJsonObject{{"name", Text(point.name)}, {"x", point.x}, {"y", point.y}};
}

// Handles three cases in order: no route file at all, a route file without this point, and a set
// point. Labels are padded to 13 columns plus a space to line up with the version lines.
void PrintPoint(const char* what, const backup::CardSummary& summary,
                const backup::RoutePointSummary& point) {
  if (!summary.has_route) {
    std::printf("%-13s (no route file)\n", what);
  } else if (!point.set) {
    std::printf("%-13s none\n", what);
  } else {
    std::printf("%-13s %s (x %d, y %d)\n", what, Text(point.name).toStdString().c_str(), point.x, point.y);
  }
}

}  // namespace

// Only reads the card. Summarize gathers everything once, and both the JSON and the text output
// are built from that one summary.
int RunInfo(int argc, char** argv) {
  int status = kSuccess;
  std::optional<Arguments> arguments = Begin(argc, argv, {{"--json"}}, 1, 1, kHelp, &status);
  if (!arguments) return status;
  std::string error;
  std::unique_ptr<CardFolder> card = OpenCardFolder(arguments->operands[0], &error);
  if (!card) return Fail(argv[0], error);

  const backup::CardSummary summary = backup::Summarize(card->files, card->drive);
  // The JSON keys are fixed: versions (gps, firmware, navi), destination, waypoint, favorites as
  // folder and points pairs, and user_points.
  if (arguments->Has("--json")) {
    QJsonArray favorites;
    for (const backup::FavoritesFolderSummary& folder : summary.favorites) {
      favorites.append(QJsonObject{{"folder", Text(folder.name)}, {"points", folder.points}});
    }
    PrintJson(
        QJsonObject{{"versions", QJsonObject{{"gps", Text(summary.versions.gps)},
                                             {"firmware", Text(summary.versions.firm)},
                                             {"navi", Text(summary.versions.navi)}}},
                    {"destination", summary.has_route ? PointJson(summary.destination) : QJsonValue::Null},
                    {"waypoint", summary.has_route ? PointJson(summary.waypoint) : QJsonValue::Null},
                    {"favorites", favorites},
                    {"user_points", summary.user_points}});
    return kSuccess;
  }
  // The version texts are code page 932 on the card and go through Text to print as UTF-8.
  std::printf("GPS data      %s\n", Text(summary.versions.gps).toStdString().c_str());
  std::printf("firmware      %s\n", Text(summary.versions.firm).toStdString().c_str());
  std::printf("navi software %s\n", Text(summary.versions.navi).toStdString().c_str());
  PrintPoint("destination", summary, summary.destination);
  PrintPoint("waypoint", summary, summary.waypoint);
  // Uses %zu because favorites.size() is a size_t. Each folder's name and point count follow,
  // indented by two spaces.
  std::printf("favorites     %zu folders\n", summary.favorites.size());
  for (const backup::FavoritesFolderSummary& folder : summary.favorites) {
    std::printf("  %s: %d points\n", Text(folder.name).toStdString().c_str(), folder.points);
  }
  std::printf("user points   %d\n", summary.user_points);
  return kSuccess;
}

}  // namespace tarnix_card
