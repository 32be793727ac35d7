// What every harness needs: a scratch card attached as drive E:, a clock that never
// waits, a message box that always answers, and a way to cut one input into pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace fuzz {

class QuietClock : public platform::Clock {
 public:
  platform::LocalTime Now() override { return {2020, 5, 6, 3, 7, 8, 9, 0}; }
  void Sleep(unsigned) override {}
};

class QuietMessageBox : public platform::MessageBox {
 public:
  int shown = 0;
  platform::MessageAnswer Show(std::string_view, std::string_view, platform::MessageButtons buttons,
                               bool) override {
    ++shown;
    return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok : platform::MessageAnswer::Yes;
  }
};

// A temporary folder attached as the removable card E:, emptied for every input.
class ScratchCard {
 public:
  ScratchCard();
  ~ScratchCard();
  ScratchCard(const ScratchCard&) = delete;
  ScratchCard& operator=(const ScratchCard&) = delete;

  platform::FileSystem& files() { return files_; }
  platform::Clock& clock() { return clock_; }
  QuietMessageBox& message_box() { return message_box_; }
  const std::string& root() const { return root_; }

  // Removes everything below the root.
  void Clear();
  // Writes a host file below the root (relative, "/"-separated), creating its folders.
  void Put(std::string_view relative, std::string_view bytes);
  // The bytes of a host file below the root; empty when it is missing.
  std::string Get(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

 private:
  std::string root_;
  platform::VolumeTable volumes_;
  platform::FileSystem files_{volumes_};
  QuietClock clock_;
  QuietMessageBox message_box_;
};

// The one card of a harness process, created on first use.
ScratchCard& Card();

// Takes bytes from the front of an input: a length-prefixed piece or a small number.
class InputSplitter {
 public:
  InputSplitter(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return b;
  }
  // A piece whose length is the next 16-bit number (cut to what is left).
  std::string_view Piece() {
    size_t length = Byte();
    length |= static_cast<size_t>(Byte()) << 8;
    return Take(length);
  }
  std::string_view Take(size_t length) {
    length = std::min(length, rest_.size());
    std::string_view piece = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return piece;
  }
  std::string_view Rest() {
    std::string_view all = rest_;
    rest_ = {};
    return all;
  }
  bool Empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Stops the run with a message when an invariant does not hold, so that the fuzzer and
// the replay both report it as a crash.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
