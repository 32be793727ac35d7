// tarnix-card COMMAND ...: works on a device card (a folder) from the command line.
#include <cstdio>
#include <cstring>

#include "tools/tarnix_card/commands.h"

namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: tarnix-card COMMAND [ARGS]\n\ncommands:\n");
  for (const tarnix_card::Command& command : tarnix_card::kCommands) {
    std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  }
  std::fprintf(out, "\n'tarnix-card COMMAND --help' tells more.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return tarnix_card::kBadUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(stdout);
    return tarnix_card::kSuccess;
  }
  for (const tarnix_card::Command& command : tarnix_card::kCommands) {
    if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "tarnix-card: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return tarnix_card::kBadUsage;
}
