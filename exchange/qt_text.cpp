#include "exchange/qt_text.h"

#include <QDateTime>

namespace exchange {

QString IsoTime(const card::CivilTime& time) {
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                           time.minute, time.second);
}

std::optional<card::CivilTime> ParseIsoTime(const QString& text) {
  QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  if (parsed.timeSpec() != Qt::LocalTime) parsed = parsed.toLocalTime();
  const QDate date = parsed.date();
  const QTime time = parsed.time();
  // A zone can carry 9999-12-31 into year 10000, which no ISO 8601 text of four digits holds
  // and so could not be written back.
  if (date.year() > 9999) return std::nullopt;
  const card::CivilTime civil{date.year(),   date.month(),  date.day(), time.hour(),
                              time.minute(), time.second(), 0};
  if (!card::CivilToFileTime(civil)) return std::nullopt;
  return civil;
}

}  // namespace exchange
