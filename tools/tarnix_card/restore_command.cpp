// tarnix-card restore CARD [BACKUP]
#include <QJsonObject>
#include <cstdio>

#include "backup/card_backup.h"
#include "backup/card_summary.h"
#include "platform/clock.h"
#include "tools/tarnix_card/arguments.h"
#include "tools/tarnix_card/card_folder.h"
#include "tools/tarnix_card/commands.h"
#include "tools/tarnix_card/output.h"

namespace tarnix_card {
namespace {

constexpr char kHelp[] =
    "usage: tarnix-card restore [--exact] [--json] CARD [BACKUP]\n"
    "\n"
    "Writes a backup back onto the card in the folder CARD. BACKUP is a name that 'tarnix-card\n"
    "backups' lists; without it, the newest backup that differs from the card is taken. The card is\n"
    "first backed up as it is (nothing is written when that fails); then each file that differs is\n"
    "replaced safely and the files and folders the card lacks are created. Favorites folders that\n"
    "the card has and the backup has not are kept.\n"
    "\n"
    "  --exact  make the card's user data exactly the backup's: remove what the backup lacks\n"
    "  --json   print the result as JSON\n";

}  // namespace

int RunRestore(int argc, char** argv) {
  int status = kSuccess;
  // When Begin returns no arguments, status has already been set by it and is returned as the exit
  // code.
  std::optional<Arguments> arguments = Begin(argc, argv, {{"--json"}, {"--exact"}}, 1, 2, kHelp, &status);
  if (!arguments) return status;
  std::string error;
  // operands[0] is the CARD folder; on failure OpenCardFolder fills error, which Fail reports
  // under the program name argv[0].
  std::unique_ptr<CardFolder> card = OpenCardFolder(arguments->operands[0], &error);
  if (!card) return Fail(argv[0], error);

  backup::BackupStore store(backup::BackupStore::DefaultRoot());
  std::string name;
  if (arguments->operands.size() == 2) {
    name = arguments->operands[1];
  } else {
    // Without a BACKUP operand, every backup in the store is compared with the card's files, and
    // the first entry in the list's order whose differences are non-empty is taken.
    const std::vector<backup::BackupComparison> list =
        backup::CompareBackups(card->files, card->drive, store);
    // An empty list means the store has no backup of this card and is an error; backups that all
    // match the card end in success with nothing written.
    if (list.empty()) return Fail(argv[0], "there is no backup of this card in " + store.Root());
    for (const backup::BackupComparison& item : list) {
      if (!item.differences.empty()) {
        name = item.backup.name;
        break;
      }
    }
    // name stays empty only when every comparison had no differences.
    if (name.empty()) {
      std::printf("every backup holds the card as it is; nothing to restore\n");
      return kSuccess;
    }
  }

  platform::SystemClock clock;
  Progress("restoring " + name + " onto " + card->host_folder + " ...");
  // --exact selects RestoreMode::Exact; otherwise KeepOthers, which the help text describes as
  // keeping favorites folders that the backup lacks.
  const backup::RestoreMode mode =
      arguments->Has("--exact") ? backup::RestoreMode::Exact : backup::RestoreMode::KeepOthers;
  const backup::RestoreResult result =
      backup::RestoreCard(card->files, card->drive, store, clock, name, mode);
  if (result.status != backup::CardStatus::Ok) {
    std::string message = Describe(result.status, result.detail, store.Root());
    // For CannotRestore the restore stopped partway, so the message adds how many files were
    // already written and the name of the backup taken of the card beforehand.
    if (result.status == backup::CardStatus::CannotRestore) {
      message += "; " + std::to_string(result.files_written) +
                 " files were restored before it, and the card as it was is in backup " +
                 result.before.backup.name;
    }
    return Fail(argv[0], message);
  }
  // With --json the same four values are printed as one JSON object instead of the sentence.
  if (arguments->Has("--json")) {
    PrintJson(QJsonObject{{"restored", QString::fromStdString(name)},
                          {"written", result.files_written},
                          {"removed", result.files_removed},
                          {"before", QString::fromStdString(result.before.backup.name)}});
  } else {
    std::printf("restored %s: %d files written, %d removed; the card as it was is in backup %s\n",
                name.c_str(), result.files_written, result.files_removed, result.before.backup.name.c_str());
  }
  return kSuccess;
}

}  // namespace tarnix_card
