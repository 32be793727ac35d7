/*
 * Walks the arguments once, left to right, sorting each into operands or options, and stops at the
 * first error with whatever was gathered so far. A lone "-", an empty argument, anything not
 * starting with "-" and everything after "--" is an operand. --help, -h and --version only set
 * flags; every other name must be in `known`.
 */
#include "platform/command_line.h"

#include <algorithm>

namespace platform {

CommandLineResult ParseCommandLine(std::span<const char* const> arguments,
                                   std::span<const OptionSpec> known) {
  CommandLineResult result;
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // A null argument is read as empty, so it becomes an empty operand rather than failing.
    const std::string argument = arguments[i] != nullptr ? arguments[i] : "";
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      result.line.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name == "--help" || name == "-h" || name == "--version") {
      if (equals != std::string::npos) {
        result.error = "option '" + name + "' takes no value";
        return result;
      }
      (name == "--version" ? result.line.version : result.line.help) = true;
      continue;
    }
    const auto spec =
        std::find_if(known.begin(), known.end(), [&](const OptionSpec& s) { return s.name == name; });
    if (spec == known.end()) {
      result.error = "unknown option '" + name + "'";
      return result;
    }
    if (!spec->takes_value) {
      if (equals != std::string::npos) {
        result.error = "option '" + name + "' takes no value";
        return result;
      }
      result.line.options.emplace_back(name, std::string());
      continue;
    }
    if (equals != std::string::npos) {
      result.line.options.emplace_back(name, argument.substr(equals + 1));
      continue;
    }
    // For "--card" followed by "X:" the value is "X:" and i skips past it; "--card" followed by
    // "--x", an empty argument or nothing at all reports a missing value.
    const bool has_value = i + 1 < arguments.size() && arguments[i + 1] != nullptr &&
                           arguments[i + 1][0] != '\0' && arguments[i + 1][0] != '-';
    if (!has_value) {
      result.error = "option '" + name + "' needs a value";
      return result;
    }
    result.line.options.emplace_back(name, arguments[++i]);
  }
  return result;
}

}  // namespace platform
