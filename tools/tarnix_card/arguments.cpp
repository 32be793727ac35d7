/*
 * Parses a subcommand's command line and prints its messages. ParseArguments sorts each argument
 * into an operand, the help flag or a known option, and checks the operand count. Begin wraps it:
 * on a parse error it prints a usage error and sets status 2, on --help it prints the help text
 * and sets success, and only otherwise returns the arguments. In both of those cases the caller
 * gets nullopt and returns the status.
 */
#include "tools/tarnix_card/arguments.h"

#include <unistd.h>

#include <cstdio>

namespace tarnix_card {

std::optional<Arguments> ParseArguments(int argc, char** argv, const std::vector<OptionSpec>& known,
                                        size_t min_operands, size_t max_operands, std::string* error) {
  Arguments arguments;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An operand is any argument after "--", an empty one, a lone "-", or one not starting with
    // '-'.
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      arguments.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      arguments.help = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only long options split at '=': "--json=yes" gives the name "--json" and the value "yes",
    // while "-x=1" stays one name.
    if (const size_t equals = arg.find('='); equals != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& option : known) {
      // When a name appears twice in `known`, the last spec wins.
      if (name == option.name) spec = &option;
    }
    if (spec == nullptr) {
      *error = "unknown option '" + name + "'";
      return std::nullopt;
    }
    if (spec->takes_value && !value) {
      if (i + 1 >= argc) {
        *error = "option '" + name + "' needs a value";
        return std::nullopt;
      }
      // A value-taking option without "=" consumes the next argument, even one starting with '-'.
      value = argv[++i];
    } else if (!spec->takes_value && value) {
      *error = "option '" + name + "' takes no value";
      return std::nullopt;
    }
    // An option without a value is stored as an empty string; a repeated option keeps its last
    // value.
    arguments.options[name] = value.value_or("");
  }
  // With --help the operand count is not checked, so "restore --help" succeeds without a card.
  if (!arguments.help &&
      (arguments.operands.size() < min_operands || arguments.operands.size() > max_operands)) {
    *error = arguments.operands.size() < min_operands ? "missing operand" : "too many operands";
    return std::nullopt;
  }
  return arguments;
}

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "%s %s: %s\n", kProgram, command, message.c_str());
  return kFailure;
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "%s %s: %s (see '%s %s --help')\n", kProgram, command, message.c_str(), kProgram,
               command);
  return kBadUsage;
}

void Progress(const std::string& line) {
  // Progress lines are printed only when standard error is a terminal, which keeps piped error
  // output empty.
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "%s\n", line.c_str());
}

std::optional<Arguments> Begin(int argc, char** argv, const std::vector<OptionSpec>& known,
                               size_t min_operands, size_t max_operands, const char* help_text, int* status) {
  std::string error;
  std::optional<Arguments> arguments = ParseArguments(argc, argv, known, min_operands, max_operands, &error);
  if (!arguments) {
    *status = UsageError(argv[0], error);
    return std::nullopt;
  }
  if (arguments->help) {
    std::fputs(help_text, stdout);
    *status = kSuccess;
    return std::nullopt;
  }
  return arguments;
}

}  // namespace tarnix_card
