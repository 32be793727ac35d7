/*
 * Gives each harness a scratch card: a fresh temporary folder attached as drive E: and made
 * current, which harnesses empty with Clear and fill with Put before each input, then read back
 * with Get and Exists. Card hands out one such card per process, and its destructor removes the
 * folder when the process ends normally. Fail ends the run through abort, so both libFuzzer and
 * the replay tool report a broken invariant as a crash.
 */
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace fs = std::filesystem;

ScratchCard::ScratchCard() {
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the folder's real path.
  std::string pattern = (fs::temp_directory_path() / "tarnix-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot create a scratch folder");
  root_ = pattern;
  if (volumes_.AttachFolder(root_, 'E') != 'E') Fail("cannot attach the scratch folder");
  volumes_.SetCurrent('E');
}

ScratchCard::~ScratchCard() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ScratchCard::Clear() {
  std::error_code ignored;
  // Only the root's entries go, so the folder attached as E: stays in place; errors are ignored.
  for (const auto& entry : fs::directory_iterator(root_, ignored)) fs::remove_all(entry.path(), ignored);
}

void ScratchCard::Put(std::string_view relative, std::string_view bytes) {
  const fs::path path = fs::path(root_) / fs::path(std::string(relative));
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream check after the write catches both a file that would not open and a short write.
  if (!out) Fail("cannot write a scratch file");
}

std::string ScratchCard::Get(std::string_view relative) const {
  std::ifstream in(fs::path(root_) / fs::path(std::string(relative)), std::ios::binary);
  // A missing file gives an unopened stream that reads as empty, so Get cannot tell a missing file
  // from an empty one.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchCard::Exists(std::string_view relative) const {
  std::error_code ignored;
  return fs::exists(fs::path(root_) / fs::path(std::string(relative)), ignored);
}

ScratchCard& Card() {
  // A function-local static is made once, on the first call, and reused for every input, which is
  // why each harness calls Clear first.
  static ScratchCard card;
  return card;
}

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
