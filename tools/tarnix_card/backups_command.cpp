// tarnix-card backups CARD
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>

#include "backup/card_summary.h"
#include "tools/tarnix_card/arguments.h"
#include "tools/tarnix_card/card_folder.h"
#include "tools/tarnix_card/commands.h"
#include "tools/tarnix_card/output.h"

namespace tarnix_card {
namespace {

constexpr char kHelp[] =
    "usage: tarnix-card backups [--json] CARD\n"
    "\n"
    "Lists the backups of the card in the folder CARD, newest first: the backup's name (give it to\n"
    "'tarnix-card restore'), its date and time, its number of files and how it differs from the card\n"
    "now (versions, destination and waypoint, favorites folders and their points, user points).\n"
    "\n"
    "  --json  print the list as JSON\n";

}  // namespace

// Prints the comparisons in the order CompareBackups returns them. Both the JSON and the plain
// text are built from the same list.
int RunBackups(int argc, char** argv) {
  int status = kSuccess;
  std::optional<Arguments> arguments = Begin(argc, argv, {{"--json"}}, 1, 1, kHelp, &status);
  if (!arguments) return status;
  std::string error;
  std::unique_ptr<CardFolder> card = OpenCardFolder(arguments->operands[0], &error);
  if (!card) return Fail(argv[0], error);

  // The store is const here: listing reads it and adds nothing.
  const backup::BackupStore store(backup::BackupStore::DefaultRoot());
  const std::vector<backup::BackupComparison> list = backup::CompareBackups(card->files, card->drive, store);
  // In JSON, each backup's fields gain a 'differences' array of UTF-8 strings. No backups give an
  // empty array, and the exit status is still kSuccess.
  if (arguments->Has("--json")) {
    QJsonArray array;
    for (const backup::BackupComparison& item : list) {
      QJsonObject object = BackupJson(item.backup);
      QJsonArray differences;
      for (const std::u16string& difference : item.differences) {
        differences.append(QString::fromStdString(Utf8(difference)));
      }
      object["differences"] = differences;
      array.append(object);
    }
    PrintJson(array);
    return kSuccess;
  }
  // With no backups, the plain output says so and still exits 0. Otherwise each line holds the
  // name, the time, the file count padded to three columns, and the differences joined into one
  // line by DifferencesLine.
  if (list.empty()) std::printf("no backups of this card in %s\n", store.Root().c_str());
  for (const backup::BackupComparison& item : list) {
    std::printf("%s  %s  %3d files  %s\n", item.backup.name.c_str(), item.backup.created.c_str(),
                item.backup.file_count, Utf8(backup::DifferencesLine(item.differences)).c_str());
  }
  return kSuccess;
}

}  // namespace tarnix_card
