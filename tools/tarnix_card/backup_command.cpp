// tarnix-card backup CARD
#include <QJsonObject>
#include <cstdio>

#include "backup/card_backup.h"
#include "platform/clock.h"
#include "tools/tarnix_card/arguments.h"
#include "tools/tarnix_card/card_folder.h"
#include "tools/tarnix_card/commands.h"
#include "tools/tarnix_card/output.h"

namespace tarnix_card {
namespace {

constexpr char kHelp[] =
    "usage: tarnix-card backup [--json] CARD\n"
    "\n"
    "Copies the user data of the card in the folder CARD (Navi\\Pelmo.adb, Navi\\Version.ini and the\n"
    "whole Navi\\User folder) into the backup store, $XDG_DATA_HOME/tarnix-manager/backups\n"
    "(~/.local/share/tarnix-manager/backups by default), in a folder named by the local date and\n"
    "time. Contents an earlier backup holds are stored once. When the newest backup already holds\n"
    "the card as it is, none is added. The last 30 backups of each card are kept.\n"
    "\n"
    "  --json  print the result as JSON\n";

}  // namespace

// Begin parses the arguments and handles --help. Exactly one operand, the card folder, is needed,
// and any option other than --json is bad usage. When BackupCard does not return Ok, its status
// and detail become one stderr line through Describe, and the exit status is kFailure.
int RunBackup(int argc, char** argv) {
  int status = kSuccess;
  std::optional<Arguments> arguments = Begin(argc, argv, {{"--json"}}, 1, 1, kHelp, &status);
  if (!arguments) return status;
  std::string error;
  std::unique_ptr<CardFolder> card = OpenCardFolder(arguments->operands[0], &error);
  // argv[0] is the subcommand's name, so the message reads 'tarnix-card backup: ...'.
  if (!card) return Fail(argv[0], error);

  backup::BackupStore store(backup::BackupStore::DefaultRoot());
  platform::SystemClock clock;
  Progress("backing up " + card->host_folder + " ...");
  // When created is false, the text output reports result.backup as the backup that already holds
  // the card.
  const backup::BackupResult result = backup::BackupCard(card->files, card->drive, store, clock);
  if (result.status != backup::CardStatus::Ok) {
    return Fail(argv[0], Describe(result.status, result.detail, store.Root()));
  }
  if (arguments->Has("--json")) {
    // The JSON adds a 'created' flag to the backup's fields, so a caller can tell a new backup
    // from an existing one.
    QJsonObject object = BackupJson(result.backup);
    object["created"] = result.created;
    PrintJson(object);
  } else if (result.created) {
    std::printf("backup %s created: %d files in %s\n", result.backup.name.c_str(), result.backup.file_count,
                result.backup.folder.c_str());
  } else {
    std::printf("backup %s already holds the card as it is; none added\n", result.backup.name.c_str());
  }
  return kSuccess;
}

}  // namespace tarnix_card
