/*
 * Turns a card folder on the PC into an AttachedCard that the exchange subcommands reach through a
 * drive letter, once the folder is known to hold a Navi folder. It also gives them a message box
 * that prints to stderr, and helpers that print wide texts as UTF-8.
 */
#include "tools/tarnix_card/attached_card.h"

#include <cstdio>
#include <filesystem>

#include "platform/text.h"
#include "tools/tarnix_card/commands.h"

namespace tarnix_card {

std::unique_ptr<AttachedCard> AttachCard(const char* command, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path root = std::filesystem::absolute(folder, error);
  if (error || !std::filesystem::is_directory(root / "Navi", error)) {
    std::fprintf(stderr, "tarnix-card %s: %s is not a card (no Navi folder)\n", command, folder.c_str());
    return nullptr;
  }
  auto card = std::make_unique<AttachedCard>();
  // AttachFolder returns 0 when no letter can be given. The mapping lives in the card's own volume
  // table, which its files object reads through.
  const char letter = card->volumes.AttachFolder(root.string());
  if (letter == 0) {
    std::fprintf(stderr, "tarnix-card %s: cannot attach %s\n", command, folder.c_str());
    return nullptr;
  }
  card->drive = std::string(1, letter) + ":";
  return card;
}

platform::MessageAnswer StderrMessageBox::Show(std::string_view text, std::string_view,
                                               platform::MessageButtons buttons, bool) {
  std::fprintf(stderr, "%s\n", platform::AnsiToUtf8(text).c_str());
  // Nobody can answer, so a Yes/No question gets No and any other set of buttons gets Ok.
  return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::No
                                                    : platform::MessageAnswer::Ok;
}

int Fail(const char* command, std::u16string_view text) {
  std::fprintf(stderr, "tarnix-card %s: %s\n", command, platform::WideToUtf8(text).c_str());
  return kFailure;
}

void PrintLine(std::u16string_view text) {
  std::printf("%s\n", platform::WideToUtf8(text).c_str());
}

}  // namespace tarnix_card
