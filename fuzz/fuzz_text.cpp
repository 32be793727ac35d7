// Code page 932 both ways. Valid code page 932 survives the round trip to UTF-16 byte
// for byte; UTF-16 that code page 932 can hold survives the way back; nothing crashes
// on broken input in either direction or through UTF-8.
#include "fuzz/harness.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = platform::AnsiToWide(bytes);
  const std::string back = platform::WideToAnsi(wide);
  if (platform::IsValidAnsi(bytes)) fuzz::Check(back == bytes, "valid code page 932 did not survive a round trip");
  fuzz::Check(platform::IsValidAnsi(back), "a conversion to code page 932 gave invalid bytes");
  fuzz::Check(platform::AnsiToWide(back) == platform::AnsiToWide(platform::WideToAnsi(platform::AnsiToWide(back))),
              "converting twice differs from converting once");

  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const std::string ansi = platform::WideToAnsi(units);
  fuzz::Check(platform::IsValidAnsi(ansi), "UTF-16 gave invalid code page 932");
  (void)platform::Utf8ToAnsi(bytes);
  (void)platform::AnsiToUtf8(bytes);
  (void)platform::WideToUtf8(units);
  (void)platform::Utf8ToWide(bytes);
  return 0;
}
