// tarnix-card: the card's user data from the command line, one subcommand at a time.
#include <cstdio>
#include <cstring>

#include "tools/tarnix_card/arguments.h"
#include "tools/tarnix_card/commands.h"

namespace {

// Lists every entry of kCommands with its name padded to 10 columns, so a new line in the table
// shows up here with no other change.
void Usage(FILE* out) {
  std::fprintf(out, "usage: %s COMMAND [OPTIONS] CARD ...\n       %s --help | --version\n\ncommands:\n",
               tarnix_card::kProgram, tarnix_card::kProgram);
  for (const tarnix_card::Command& command : tarnix_card::kCommands) {
    std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  }
  std::fprintf(
      out,
      "\nCARD is a card's folder: a mounted card or a copy on disk. '%s COMMAND --help' tells more.\n"
      "Exit status: 0 success, 1 failure, 2 bad usage.\n",
      tarnix_card::kProgram);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "%s: missing command (see '%s --help')\n", tarnix_card::kProgram,
                 tarnix_card::kProgram);
    return tarnix_card::kBadUsage;
  }
  const char* name = argv[1];
  // These are program help only as the first argument. After a command name, --help goes to that
  // command.
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0) {
    Usage(stdout);
    return tarnix_card::kSuccess;
  }
  if (std::strcmp(name, "--version") == 0) {
    std::printf("%s %s\n", tarnix_card::kProgram, tarnix_card::kVersion);
    return tarnix_card::kSuccess;
  }
  for (const tarnix_card::Command& command : tarnix_card::kCommands) {
    // The command gets argv shifted by one, so its argv[0] is its own name. For example,
    // 'tarnix-card info --json E' calls RunInfo with argc 3.
    if (std::strcmp(name, command.name) == 0) return command.run(argc - 1, argv + 1);
  }
  // Any other name, including options other than --help, -h, help and --version, ends as bad
  // usage.
  std::fprintf(stderr, "%s: unknown command '%s' (see '%s --help')\n", tarnix_card::kProgram, name,
               tarnix_card::kProgram);
  return tarnix_card::kBadUsage;
}
