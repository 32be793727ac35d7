// Results on standard output: JSON documents, and the card's texts as UTF-8.
#pragma once

#include <QJsonValue>
#include <string>
#include <string_view>

#include "backup/backup_store.h"
#include "backup/card_backup.h"

namespace tarnix_card {

void PrintJson(const QJsonValue& value);
QString Text(std::string_view ansi);           // a code page 932 text of the card
std::string Utf8(const std::u16string& text);  // a text of the differences
QJsonObject BackupJson(const backup::BackupInfo& info);
// A failure's one line, from a backup or restore result.
std::string Describe(backup::CardStatus status, const std::string& detail, const std::string& store_root);

}  // namespace tarnix_card
