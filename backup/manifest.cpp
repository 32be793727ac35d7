/*
 * Converts a Manifest to and from the indented JSON of backup.json. Card paths and the label are
 * written as hex of their raw bytes, and the UTF-8 "name" beside each path is never read back.
 * Parsing rejects the whole document at the first field that is missing or malformed, so the
 * result is either a complete Manifest or none.
 */
#include "backup/manifest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>

#include "platform/text.h"

namespace backup {
namespace {

constexpr int kFormat = 1;

QString Hex(const std::string& bytes) {
  return QString::fromLatin1(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex());
}

std::optional<std::string> FromHex(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QByteArray hex = value.toString().toLatin1();
  const QByteArray bytes = QByteArray::fromHex(hex);
  // QByteArray::fromHex skips characters that are not hex digits, so the bytes are encoded again
  // and must give back the input: "4E61" passes, while "4G61" or an odd length fails.
  if (bytes.toHex() != hex.toLower()) return std::nullopt;  // not hex at all
  return bytes.toStdString();
}

QString Utf8(const std::string& ansi) {
  return QString::fromStdString(platform::AnsiToUtf8(ansi));
}

}  // namespace

bool Manifest::SameContent(const Manifest& other) const {
  // Compares folders, then paths and hashes in order; sizes, the creation time and the card are
  // not compared.
  if (folders != other.folders || files.size() != other.files.size()) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].path != other.files[i].path || files[i].hash != other.files[i].hash) return false;
  }
  return true;
}

std::string ManifestToJson(const Manifest& manifest) {
  char serial[9];
  // Eight upper-case hex digits, as in the store's folder names.
  std::snprintf(serial, sizeof serial, "%08X", static_cast<unsigned>(manifest.card.serial));
  QJsonArray folders;
  for (const std::string& folder : manifest.folders) {
    folders.append(QJsonObject{{"path", Hex(folder)}, {"name", Utf8(folder)}});
  }
  QJsonArray files;
  for (const ManifestFile& file : manifest.files) {
    files.append(QJsonObject{{"path", Hex(file.path)},
                             {"name", Utf8(file.path)},
                             {"size", static_cast<qint64>(file.size)},
                             {"sha256", QString::fromStdString(file.hash)}});
  }
  const QJsonObject root{
      {"format", kFormat},
      {"created", QString::fromStdString(manifest.created)},
      {"card", QJsonObject{{"serial", QString::fromLatin1(serial)}, {"label", Hex(manifest.card.label)}}},
      {"folders", folders},
      {"files", files}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

std::optional<Manifest> ManifestFromJson(const std::string& json) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  // Only format 1 is read; a missing format reads as 0 and is rejected too.
  if (root.value("format").toInt() != kFormat || !root.value("created").isString()) return std::nullopt;
  Manifest manifest;
  manifest.created = root.value("created").toString().toStdString();
  const QJsonObject card = root.value("card").toObject();
  bool serial_ok = false;
  // toUInt in base 16 fails on an empty or non-hex serial, which rejects the document.
  manifest.card.serial = card.value("serial").toString().toUInt(&serial_ok, 16);
  std::optional<std::string> label = FromHex(card.value("label"));
  if (!serial_ok || !label) return std::nullopt;
  manifest.card.label = *label;
  // A missing folders or files array reads as empty, giving a manifest with no entries of that
  // kind.
  for (const QJsonValue& value : root.value("folders").toArray()) {
    std::optional<std::string> path = FromHex(value.toObject().value("path"));
    if (!path || path->empty()) return std::nullopt;
    manifest.folders.push_back(*path);
  }
  for (const QJsonValue& value : root.value("files").toArray()) {
    const QJsonObject object = value.toObject();
    std::optional<std::string> path = FromHex(object.value("path"));
    const QString hash = object.value("sha256").toString();
    // A missing or non-integer size reads as -1 and fails the check below; the hash is checked
    // only for its length of 64.
    const qint64 size = object.value("size").toInteger(-1);
    if (!path || path->empty() || hash.size() != 64 || size < 0) return std::nullopt;
    manifest.files.push_back({*path, static_cast<uint64_t>(size), hash.toStdString()});
  }
  return manifest;
}

}  // namespace backup
