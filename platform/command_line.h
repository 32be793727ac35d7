// The command line of every program of the project: long options, each with or without a
// value, then operands. --help and --version are always known. Anything that begins with
// "-" is an option until "--", so an option is never taken for a folder name.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct OptionSpec {
  std::string_view name;  // "--card"
  bool takes_value = false;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::pair<std::string, std::string>> options;  // name and value, in order given
  std::vector<std::string> operands;
};

struct CommandLineResult {
  CommandLine line;
  std::string error;  // one line for the user; empty when the line was understood
  bool ok() const { return error.empty(); }
};

// A value is given as "--name VALUE" or "--name=VALUE"; a separate value that begins with
// "-" is refused (it is the next option, forgotten value), the "=" form takes any value.
CommandLineResult ParseCommandLine(std::span<const char* const> arguments, std::span<const OptionSpec> known);

}  // namespace platform
