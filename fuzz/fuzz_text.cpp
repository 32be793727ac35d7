// Code page 932 both ways. Valid code page 932 keeps its characters through UTF-16 (the
// bytes may change where code page 932 has two codes for one character, as the IBM and
// NEC extensions do, but a second round trip changes nothing); conversions to code page
// 932 always give valid bytes; nothing crashes on broken input, through UTF-8 too.
#include "fuzz/harness.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = platform::AnsiToWide(bytes);
  const std::string back = platform::WideToAnsi(wide);
  if (platform::IsValidAnsi(bytes))
    fuzz::Check(platform::AnsiToWide(back) == wide, "valid code page 932 lost a character in a round trip");
  fuzz::Check(platform::IsValidAnsi(back), "a conversion to code page 932 gave invalid bytes");
  fuzz::Check(platform::WideToAnsi(platform::AnsiToWide(back)) == back, "a second round trip changed the bytes");

  const std::u16string units = platform::ByteReader(bytes).Utf16Units(0, size);
  const std::string ansi = platform::WideToAnsi(units);
  fuzz::Check(platform::IsValidAnsi(ansi), "UTF-16 gave invalid code page 932");
  (void)platform::Utf8ToAnsi(bytes);
  (void)platform::AnsiToUtf8(bytes);
  (void)platform::WideToUtf8(units);
  (void)platform::Utf8ToWide(bytes);
  return 0;
}
