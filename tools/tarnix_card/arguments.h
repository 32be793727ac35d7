// What every subcommand shares: its options, exit statuses, messages and progress.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnix_card {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

inline constexpr char kProgram[] = "tarnix-card";
inline constexpr char kVersion[] = "1.0.0";

struct OptionSpec {
  const char* name;  // "--json"
  bool takes_value = false;
};

struct Arguments {
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;  // flags map to ""
  bool help = false;

  bool Has(const std::string& option) const { return options.count(option) != 0; }
};

// Parses argv[1..] against the known options; "--help" and "-h" are always known and "--"
// ends the options. An unknown option or a missing value is an error (never an operand),
// and so is a count of operands outside [min_operands, max_operands].
std::optional<Arguments> ParseArguments(int argc, char** argv, const std::vector<OptionSpec>& known,
                                        size_t min_operands, size_t max_operands, std::string* error);

// "tarnix-card NAME: message" on standard error; returns kFailure.
int Fail(const char* command, const std::string& message);
// The same for bad usage, pointing at --help; returns kBadUsage.
int UsageError(const char* command, const std::string& message);

// A line of progress on standard error, only when it is a terminal.
void Progress(const std::string& line);

// Parses and handles --help in one step: none when the command should return `*status`.
std::optional<Arguments> Begin(int argc, char** argv, const std::vector<OptionSpec>& known,
                               size_t min_operands, size_t max_operands, const char* help_text, int* status);

}  // namespace tarnix_card
