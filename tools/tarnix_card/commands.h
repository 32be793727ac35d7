// The subcommands of tarnix-card: each is a function of its own file, listed in one table
// that main() dispatches through. A subcommand returns 0 on success, 1 on a failure it
// has described in one line on stderr, 2 on bad usage.
#pragma once

namespace tarnix_card {

struct Command {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
};

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int ExportCommand(int argc, char** argv);
int ImportCommand(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"export", "write favorites, user points or the route to GPX, KML, GeoJSON or CSV", ExportCommand},
    {"import", "add the points of a GPX, KML, KMZ, GeoJSON or CSV file to a favorites folder", ImportCommand},
};

}  // namespace tarnix_card
