/*
 * Checks ParseCommandLine against a spec with one option that takes a value and one flag that
 * takes none. A value comes from the next argument or after '='. '--' ends the options, and a lone
 * '-' is an operand. -h sets help and --version sets version. Each unusable argument yields a
 * one-line error naming the option.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// --card needs a value; --quiet takes none.
constexpr OptionSpec kKnown[] = {{"--card", true}, {"--quiet", false}};

CommandLineResult Parse(std::vector<const char*> arguments) {
  return ParseCommandLine(arguments, kKnown);
}

TEST(CommandLine, OptionsValuesAndOperands) {
  const CommandLineResult result =
      Parse({"--card", "/a", "x", "--card=-odd", "--quiet", "--", "--help", "-"});
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_FALSE(result.line.help);
  using Pair = std::pair<std::string, std::string>;
  // Options keep their command-line order and repeats, and a flag is stored with an empty value.
  EXPECT_EQ(result.line.options, (std::vector<Pair>{{"--card", "/a"}, {"--card", "-odd"}, {"--quiet", ""}}));
  EXPECT_EQ(result.line.operands, (std::vector<std::string>{"x", "--help", "-"}));

  const CommandLineResult asked = Parse({"x", "-h", "--version"});
  ASSERT_TRUE(asked.ok());
  EXPECT_TRUE(asked.line.help);
  EXPECT_TRUE(asked.line.version);
}

TEST(CommandLine, WhatCannotBeUsedIsOneLineNamingTheOption) {
  const struct {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x", "folder"}, "unknown option '-x'"},
      {{"--card"}, "option '--card' needs a value"},
      // The next option is never taken for the folder.
      {{"--card", "--help"}, "option '--card' needs a value"},
      {{"--card", ""}, "option '--card' needs a value"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
  };
  // Only the error text is compared; the first argument labels a failing case.
  for (const auto& c : cases) {
    const CommandLineResult result = Parse(c.arguments);
    EXPECT_EQ(result.error, c.error) << c.arguments.front();
  }
}

}  // namespace
}  // namespace platform
