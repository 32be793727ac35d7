// What the exchange subcommands share: a card folder attached as a drive, and texts
// printed in UTF-8.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/volumes.h"
#include "tools/tarnix_card/arguments.h"

namespace tarnix_card {

// A card's folder on the PC, attached as a removable drive.
struct AttachedCard {
  platform::VolumeTable volumes;
  platform::FileSystem files{volumes};
  platform::SystemClock clock;
  std::string drive;  // "E:"
};

// None when the folder holds no "Navi" folder (then the message is printed).
std::unique_ptr<AttachedCard> AttachCard(const char* command, const std::string& folder);

// A box nobody can answer: its text goes to stderr, and a question is answered No.
class StderrMessageBox : public platform::MessageBox {
 public:
  platform::MessageAnswer Show(std::string_view text, std::string_view caption,
                               platform::MessageButtons buttons, bool owned) override;
};

// "tarnix-card COMMAND: TEXT" on stderr; returns kFailure.
int Fail(const char* command, std::u16string_view text);
void PrintLine(std::u16string_view text);

}  // namespace tarnix_card
