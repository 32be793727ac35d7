// Conversions between the program's texts and Qt's, for the format files.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "card/file_time.h"

namespace exchange {

// Copied as it is: QString::fromStdU16String would take a leading U+FEFF for a byte-order
// mark and drop it from the text.
inline QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
  return text.toStdU16String();
}

// "2009-04-01T09:05:00": local time without a zone.
QString IsoTime(const card::CivilTime& time);
// An ISO 8601 date and time; one with a zone ("Z", "+09:00") is turned into the host's
// local time, one without is taken as local time. None when it is no such time, or when
// its local time falls outside the years 1601 to 9999.
std::optional<card::CivilTime> ParseIsoTime(const QString& text);

}  // namespace exchange
