// INI files: any bytes as the file, then a value written under a section and key from
// the input. A write that reports success reads back as written, and every other key
// of the file reads as before.
#include "fuzz/harness.h"
#include "platform/ini.h"

namespace {

// Names match without blanks around them and regardless of ASCII letter case.
std::string Normal(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchCard& card = fuzz::Card();
  card.Clear();
  fuzz::InputSplitter input(data, size);
  const std::string section(input.Take(input.Byte() % 16));
  const std::string key(input.Take(input.Byte() % 16));
  const std::string value(input.Take(input.Byte() % 24));
  const std::string other_key(input.Take(input.Byte() % 16));
  const std::string original(input.Rest());
  card.Put("Version.ini", original);
  const char* path = "E:\\Version.ini";
  auto read = [&](const std::string& s, const std::string& k) {
    return platform::GetPrivateProfileString(card.files(), s, k, "\x01missing", 256, path);
  };
  const std::string other_before = read(section, other_key);
  const bool written = platform::WritePrivateProfileString(card.files(), section, key, value, path);
  if (!written) {
    fuzz::Check(card.Get("Version.ini") == original, "a refused write changed the file");
    return 0;
  }
  // Values are read back without surrounding blanks and quotes.
  std::string expected = value;
  while (!expected.empty() && (expected.front() == ' ' || expected.front() == '\t')) expected.erase(0, 1);
  while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
  if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') && expected.back() == expected.front())
    return 0;
  if (expected.size() >= 255) return 0;
  fuzz::Check(read(section, key) == expected, "a written value does not read back");
  if (Normal(other_key) != Normal(key)) fuzz::Check(read(section, other_key) == other_before, "a write changed another key");
  return 0;
}
