/*
 * Turns the backup library's results and the card's code page 932 texts into the UTF-8 and JSON
 * that the subcommands print. It also turns a backup or restore status into the one line that
 * follows 'tarnix-card NAME:'.
 */
#include "tools/tarnix_card/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "platform/text.h"

namespace tarnix_card {

void PrintJson(const QJsonValue& value) {
  // A value that is neither an array nor an object becomes an empty object through toObject.
  const QJsonDocument document =
      value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  const QByteArray bytes = document.toJson(QJsonDocument::Indented);
  // Written by byte count rather than as a C string.
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

QString Text(std::string_view ansi) {
  return QString::fromStdString(platform::AnsiToUtf8(ansi));
}

std::string Utf8(const std::u16string& text) {
  return platform::WideToUtf8(text);
}

QJsonObject BackupJson(const backup::BackupInfo& info) {
  return QJsonObject{{"name", QString::fromStdString(info.name)},
                     {"time", QString::fromStdString(info.created)},
                     {"files", info.file_count},
                     {"bytes", static_cast<qint64>(info.bytes)},
                     {"folder", QString::fromStdString(info.folder)}};
}

std::string Describe(backup::CardStatus status, const std::string& detail, const std::string& store_root) {
  switch (status) {
    case backup::CardStatus::Ok:
      return "done";
    case backup::CardStatus::NoCard:
      return "the card is not reachable";
    case backup::CardStatus::CannotReadCard:
      // CannotReadCard and CannotRestore details are card paths in code page 932, so they are
      // converted. The other details are used as given.
      return "cannot read the card's file " + platform::AnsiToUtf8(detail) + "; nothing was changed";
    case backup::CardStatus::CannotWrite:
      return "cannot write the backup into " + store_root + " (" + detail + "); the card was not changed";
    case backup::CardStatus::NotFound:
      return "no backup named '" + detail + "'; the card was not changed";
    case backup::CardStatus::Damaged:
      return "the backup is damaged (" + detail + "); the card was not changed";
    case backup::CardStatus::CannotRestore:
      return "cannot write " + platform::AnsiToUtf8(detail) + " on the card";
  }
  // For a status outside the listed cases, the detail alone is the message.
  return detail;
}

}  // namespace tarnix_card
