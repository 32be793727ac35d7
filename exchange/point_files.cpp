/*
 * Connects the format readers and writers to files on the host. FormatOfPath picks a format from
 * the path's ending. ReadPointsFile reads the whole file through Qt and passes its bytes to
 * ReadPoints, which hands them to that format's reader. WritePoints hands points to a writer, and
 * WriteFileSafely puts the bytes on disk through QSaveFile. Failures come back as message texts
 * rather than exceptions: in ReadResult's third field, in WrittenFile's second, or as
 * WriteFileSafely's return value.
 */
#include "exchange/point_files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include "exchange/geojson_format.h"
#include "exchange/gpx_format.h"
#include "exchange/kml_format.h"
#include "exchange/kmz_archive.h"
#include "exchange/messages.h"
#include "exchange/qt_text.h"

namespace exchange {

namespace {

// No point file a card could use comes near this; larger files are refused unread.
constexpr qint64 kLargestFile = 64 << 20;

// Converts using the string's length rather than stopping at its first NUL byte.
QString HostPath(const std::string& path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace

std::optional<Format> FormatOfPath(std::string_view path) {
  // Lowering the case first lets ".GPX" and ".Gpx" match too. Only the ending is tested, so
  // "a.gpx.txt" is taken as CSV.
  const QString lower = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toLower();
  if (lower.endsWith(".gpx")) return Format::Gpx;
  if (lower.endsWith(".kml")) return Format::Kml;
  if (lower.endsWith(".kmz")) return Format::Kmz;
  if (lower.endsWith(".geojson") || lower.endsWith(".json")) return Format::GeoJson;
  if (lower.endsWith(".csv") || lower.endsWith(".tsv") || lower.endsWith(".txt")) return Format::Csv;
  return std::nullopt;
}

ReadResult ReadPoints(std::string_view bytes, Format format, const ReadOptions& options) {
  switch (format) {
    case Format::Gpx:
      return ReadGpx(bytes, options.route_and_track_points);
    case Format::Kml:
      return ReadKml(bytes);
    case Format::Kmz:
      return ReadKmz(bytes);
    case Format::GeoJson:
      return ReadGeoJson(bytes);
    case Format::Csv:
      return ReadCsv(bytes);
  }
  // Reached only for a value outside the listed cases, since every case returns.
  return ReadResult{{}, {}, kUnknownFormat};
}

ReadResult ReadPointsFile(const std::string& path, const ReadOptions& options) {
  const std::optional<Format> format = FormatOfPath(path);
  if (!format) return ReadResult{{}, {}, kUnknownFormat};
  QFile file(HostPath(path));
  // The size is checked before reading. A file over 64 << 20 = 67,108,864 bytes gets the same
  // message as one that cannot be opened.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
    return ReadResult{{}, {}, kFileNotRead + FromQString(HostPath(path))};
  }
  const QByteArray bytes = file.readAll();
  // readAll reports no failure of its own; checking error() afterwards tells a failed read from an
  // empty file.
  if (file.error() != QFileDevice::NoError)
    return ReadResult{{}, {}, kFileNotRead + FromQString(HostPath(path))};
  return ReadPoints(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), *format, options);
}

WrittenFile WritePoints(const std::vector<ExchangePoint>& points, Format format, CsvEncoding encoding) {
  switch (format) {
    case Format::Gpx:
      return {WriteGpx(points), u""};
    case Format::Kml:
      return {WriteKml(points), u""};
    case Format::GeoJson:
      return {WriteGeoJson(points), u""};
    case Format::Csv:
      return WriteCsv(points, encoding);
    // KMZ breaks out to the kUnknownFormat result with empty bytes.
    case Format::Kmz:
      break;
  }
  return {"", kUnknownFormat};
}

std::u16string WriteFileSafely(const std::string& path, const std::string& bytes) {
  QSaveFile file(HostPath(path));
  // The three steps short-circuit, so a failed open or a short write skips commit. QSaveFile then
  // drops its temporary file, and the old file stays as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    return kExportNotWritten + FromQString(HostPath(path));
  }
  return u"";
}

}  // namespace exchange
