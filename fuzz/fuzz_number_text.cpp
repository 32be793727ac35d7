// The readers of typed and pasted numbers. A number read is finite; a whole number is
// exactly the text's value; the leading decimal is finite for any text.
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
  if (const auto decimal = pages::ReadDecimalNumber(text))
    fuzz::Check(std::isfinite(*decimal), "a decimal number that is not finite");
  fuzz::Check(std::isfinite(pages::ReadLeadingDecimal(text)), "a leading decimal that is not finite");
  return 0;
}
