// The subcommands of tarnix-card. Each lives in its own file and takes its own arguments
// (argv[0] is the subcommand's name); add a line to the table to add one. A subcommand
// returns 0 on success, 1 on a failure it has described in one line on stderr, 2 on bad
// usage.
#pragma once

namespace tarnix_card {

using CommandFunction = int (*)(int argc, char** argv);

struct Command {
  const char* name;
  const char* summary;  // one line for the program's --help
  CommandFunction run;
};

int RunBackup(int argc, char** argv);
int RunBackups(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunRestore(int argc, char** argv);
int ExportCommand(int argc, char** argv);
int ImportCommand(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"backup", "back up the user data of a card", RunBackup},
    {"backups", "list the backups of a card and how each differs from it", RunBackups},
    {"info", "show a card's versions, route, favorites and user points", RunInfo},
    {"restore", "write a backup back onto a card", RunRestore},
    {"export", "write favorites, user points or the route to GPX, KML, GeoJSON or CSV", ExportCommand},
    {"import", "add the points of a GPX, KML, KMZ, GeoJSON or CSV file to a favorites folder", ImportCommand},
};

}  // namespace tarnix_card
