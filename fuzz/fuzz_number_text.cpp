// The readers of typed and pasted numbers. A whole number is made of a sign and digits
// only; a decimal is never NaN, and infinite only beyond a double's range.
#include <algorithm>
#include <cmath>

#include "fuzz/harness.h"
#include "pages/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i < size; ++i) {
    // Mostly the characters a number is made of, with some others.
    static constexpr char16_t kAlphabet[] = u"0123456789.-+eE \u3000\uff10\uff11x,";
    text.push_back(data[i] < 200 ? kAlphabet[data[i] % (std::size(kAlphabet) - 1)] : static_cast<char16_t>(data[i]));
  }
  if (const auto whole = pages::ReadWholeNumber(text)) {
    std::string ascii;
    for (char16_t c : text) ascii.push_back(static_cast<char>(c));
    fuzz::Check(std::to_string(*whole) == ascii || ascii.find_first_not_of("+-0123456789") == std::string::npos,
                "a whole number read from something else");
  }
  // Without an exponent only a number of more than 308 digits is beyond a double.
  const bool can_overflow = text.find_first_of(u"eE") != std::u16string::npos ||
                            std::count_if(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }) > 308;
  for (const std::optional<double> value : {pages::ReadDecimalNumber(text), std::optional(pages::ReadLeadingDecimal(text))}) {
    if (!value) continue;
    fuzz::Check(!std::isnan(*value), "a number read as NaN");
    if (std::isinf(*value)) fuzz::Check(can_overflow, "an infinite number that a double can hold");
  }
  return 0;
}
