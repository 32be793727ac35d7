/*
 * Hashes the bytes with Qt's SHA-256 and returns the digest as 64 lower-case hex characters.
 */
#include "backup/content_hash.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace backup {

std::string ContentHash(std::string_view bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
  return digest.toHex().toStdString();
}

}  // namespace backup
