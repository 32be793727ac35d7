/*
 * Tests the three readers that turn UTF-16 text into numbers, each driven by a table of inputs and
 * expected results. ReadWholeNumber and ReadDecimalNumber give an empty optional unless the whole
 * text is a number. ReadLeadingDecimal reads only a leading number and gives 0 when there is none.
 * A failing row reports only its text's length.
 */
#include "pages/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace pages {
namespace {

TEST(ReadWholeNumber, AcceptsOnlyASignedRunOfDigits) {
  struct Case {
    std::u16string_view text;
    std::optional<int> value;
  };
  // The rows pin the int limits: 2147483647 is read and 2147483648 is refused. The minimum is
  // written as -2147483647 - 1 because the literal 2147483648 does not fit an int before it is
  // negated.
  const Case cases[] = {
      {u"0", 0},
      {u"139", 139},
      {u"-7", -7},
      {u"+12", 12},
      {u"007", 7},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"12.0", std::nullopt},
      {u"1 2", std::nullopt},
      {u" 12", std::nullopt},
      {u"12a", std::nullopt},
      {u"2147483648", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"\xFF11", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWholeNumber(c.text), c.value) << c.text.size();
}

TEST(ReadDecimalNumber, AcceptsWholeDecimalTextsOnly) {
  struct Case {
    std::u16string_view text;
    std::optional<double> value;
  };
  // A dot needs a digit on one side (".5" and "5." are read, "." is not), and an exponent needs
  // digits ("1e" is refused).
  const Case cases[] = {
      {u"0", 0.0},
      {u"60.1", 60.1},
      {u".5", 0.5},
      {u"5.", 5.0},
      {u"-3.25", -3.25},
      {u"1e2", 100.0},
      {u"", std::nullopt},
      {u".", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"abc", std::nullopt},
      {u"12abc", std::nullopt},
      {u" 12", std::nullopt},
      {u"1e", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDecimalNumber(c.text), c.value) << c.text.size();
}

TEST(ReadDecimalNumber, HugeExponentIsInfiniteNotAnError) {
  // An overflowing exponent is still a number: the result holds infinity rather than being empty.
  std::optional<double> value = ReadDecimalNumber(u"1e999");
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE(std::isinf(*value));
}

// A number too small for a double is 0, never infinite: an infinite seconds value slips
// past checks that have no lower bound and erases the point at register.
TEST(ReadDecimalNumber, NumbersBelowADoublesRangeAreZero) {
  struct Case {
    std::u16string_view text;
    bool infinite;
  };
  const Case cases[] = {
      {u"-1e-400", false}, {u"1e-400", false},   {u"0.0001e-330", false}, {u"123456e-340", false},
      {u"0.0e999", false}, {u"-1e400", true},    {u"0.001e312", true},    {u"1e99999999999999999999", true},
      {u"1e-99999999999999999999", false},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = ReadDecimalNumber(c.text);
    ASSERT_TRUE(value.has_value()) << c.text.size();
    EXPECT_EQ(std::isinf(*value), c.infinite) << c.text.size();
    if (!c.infinite) {
      // For "-1e-400" a negative zero also passes, since -0.0 == 0.0 compares true.
      EXPECT_EQ(*value, 0.0) << c.text.size();
    }
    // ReadLeadingDecimal must agree on infinity for the same texts.
    EXPECT_EQ(std::isinf(ReadLeadingDecimal(c.text)), c.infinite) << c.text.size();
  }
}

TEST(ReadLeadingDecimal, ReadsTheLeadingNumberOrZero) {
  struct Case {
    std::u16string_view text;
    double value;
  };
  // Leading spaces are skipped and trailing text is ignored, unlike in the whole-text readers.
  const Case cases[] = {
      {u"30.0", 30.0}, {u"  12.5", 12.5}, {u"12.5x", 12.5}, {u"x", 0.0},
      {u"", 0.0},      {u".", 0.0},       {u"-1.5", -1.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingDecimal(c.text), c.value) << c.text.size();
}

}  // namespace
}  // namespace pages
