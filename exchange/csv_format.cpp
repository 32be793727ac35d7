/*
 * Writes points as CSV and reads CSV back into points. WriteCsv builds one UTF-16 text and encodes
 * it either as UTF-8 with a byte-order mark or as code page 932. In code page 932 it refuses any
 * name or folder the code page cannot hold, and any output whose bytes would also decode as UTF-8.
 * ReadCsv decodes the bytes and splits them on a separator guessed from the first line. It then
 * finds the columns by header name, or falls back to the written order, and turns each row into a
 * point or a refusal.
 */
#include "exchange/csv_format.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

#include "exchange/coordinates.h"
#include "exchange/messages.h"
#include "exchange/qt_text.h"
#include "platform/text.h"

namespace exchange {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A field is quoted when it holds the separator, a quote or a line end.
std::u16string CsvField(const std::u16string& text) {
  // A field with none of these characters is written as it is; otherwise its quotes are doubled,
  // so a"b becomes "a""b".
  if (text.find_first_of(u",\"\r\n") == std::u16string::npos) return text;
  std::u16string quoted = u"\"";
  for (char16_t c : text) {
    if (c == u'"') quoted += u'"';
    quoted += c;
  }
  return quoted + u"\"";
}

std::u16string Ascii(const std::string& text) {
  // This widens byte by byte, which suits only the ASCII digits, sign and point that SixDecimals
  // produces.
  return std::u16string(text.begin(), text.end());
}

std::u16string TimeText(const card::CivilTime& time) {
  return FromQString(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                                       time.hour, time.minute, time.second));
}

std::optional<std::u16string> Utf8Text(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Any malformed sequence makes the whole text count as not UTF-8.
  if (utf8.hasError()) return std::nullopt;
  return FromQString(text);
}

// The text in UTF-16; none when it is neither UTF-8 nor code page 932. Bytes that are
// both are taken as UTF-8, as other programs write it without a byte-order mark.
std::optional<std::u16string> DecodeText(std::string_view bytes) {
  // The mark is dropped before either decoding is tried, so it never reaches the first header
  // cell.
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (std::optional<std::u16string> text = Utf8Text(bytes)) return text;
  if (platform::IsValidAnsi(bytes)) return platform::AnsiToWide(bytes);
  return std::nullopt;
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// A code page 932 file that is also valid UTF-8 would read back as UTF-8, as other
// texts ("ﾄｲ" as "Ĳ"): the first name or folder that makes it so.
std::optional<std::u16string> ReadsBackAsUtf8(const std::string& cp932,
                                              const std::vector<ExchangePoint>& points) {
  // ASCII-only text reads the same either way, so only a non-ASCII name or folder can be named as
  // the cause.
  if (!Utf8Text(cp932)) return std::nullopt;
  for (const ExchangePoint& point : points) {
    for (const std::u16string* piece : {&point.name, &point.folder}) {
      if (!IsAscii(*piece)) return *piece;
    }
  }
  return std::nullopt;
}

struct CsvRecord {
  int line = 0;  // where the record starts, from 1
  std::vector<std::u16string> fields;
};

// RFC 4180 records: quoted fields may hold separators, doubled quotes and line ends.
std::vector<CsvRecord> SplitRecords(const std::u16string& text, char16_t separator) {
  std::vector<CsvRecord> records;
  CsvRecord record{1, {u""}};
  int line = 1;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote, while a single quote ends quoting and
      // the field goes on unquoted.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        record.fields.back() += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        if (c == u'\n') ++line;
        record.fields.back() += c;
      }
    } else if (c == u'"') {
      // A quote opens quoting anywhere in a field, not only at its start.
      quoted = true;
    } else if (c == separator) {
      record.fields.emplace_back();
    } else if (c == u'\r') {
      // Outside quotes a CR is dropped, so CRLF and LF files split alike.
      continue;
    } else if (c == u'\n') {
      records.push_back(std::move(record));
      record = CsvRecord{++line, {u""}};
    } else {
      record.fields.back() += c;
    }
  }
  records.push_back(std::move(record));
  // Blank lines carry nothing.
  std::erase_if(records, [](const CsvRecord& r) { return r.fields.size() == 1 && r.fields[0].empty(); });
  return records;
}

// Tabs when the first line has more of them than commas.
char16_t FindSeparator(const std::u16string& text) {
  // Only the first line is counted, and a tie goes to the comma, so "a\tb,c" is split on commas.
  const std::u16string first = text.substr(0, text.find(u'\n'));
  const auto tabs = std::count(first.begin(), first.end(), u'\t');
  const auto commas = std::count(first.begin(), first.end(), u',');
  return tabs > commas ? u'\t' : u',';
}

std::u16string Normalized(std::u16string text) {
  const QString trimmed = ToQString(text).trimmed().toLower();
  return FromQString(trimmed);
}

struct Columns {
  int name = -1;
  int latitude = -1;
  int longitude = -1;
  int folder = -1;
  int time = -1;
  int date = -1;  // a date kept apart from its time, as some programs write it
};

int FindColumn(const std::vector<std::u16string>& header, std::initializer_list<std::u16string_view> names) {
  for (size_t i = 0; i < header.size(); ++i) {
    const std::u16string cell = Normalized(header[i]);
    if (std::find(names.begin(), names.end(), cell) != names.end()) return static_cast<int>(i);
  }
  return -1;
}

Columns HeaderColumns(const std::vector<std::u16string>& header) {
  Columns columns;
  columns.latitude = FindColumn(header, {u"latitude", u"lat", u"緯度", u"y"});
  columns.longitude = FindColumn(header, {u"longitude", u"lon", u"lng", u"long", u"経度", u"x"});
  columns.name = FindColumn(header, {u"name", u"名称", u"名前", u"地点名", u"title"});
  columns.folder = FindColumn(header, {u"folder", u"フォルダ", u"フォルダ名"});
  columns.time = FindColumn(header, {u"time", u"日時", u"datetime", u"時刻"});
  columns.date = FindColumn(header, {u"date", u"日付"});
  return columns;
}

std::optional<double> Number(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) {
    // Any non-ASCII character, such as a full-width digit, fails before parsing.
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  return ParseDegrees(ascii);
}

// "2009-04-01 09:05:00", "2009/4/1 9:5:0", "2009-04-01T09:05:00": six numbers.
std::optional<card::CivilTime> ParseTime(const std::u16string& text) {
  std::array<int, 6> numbers{};
  size_t count = 0;
  bool in_number = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      if (!in_number) {
        // A seventh run of digits rejects the whole text.
        if (count == numbers.size()) return std::nullopt;
        ++count;
        in_number = true;
      }
      // Each number is capped at 100000 so that a long run of digits cannot overflow.
      numbers[count - 1] = std::min(numbers[count - 1] * 10 + (c - u'0'), 100000);
    } else {
      in_number = false;
    }
  }
  // With five numbers the seconds stay 0, so "2009/4/1 9:5" reads as 09:05:00.
  if (count != 6 && count != 5) return std::nullopt;
  const card::CivilTime time{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], 0};
  // A time that CivilToFileTime cannot convert gives no time.
  if (!card::CivilToFileTime(time)) return std::nullopt;
  return time;
}

const std::u16string& FieldAt(const CsvRecord& record, int column) {
  static const std::u16string kEmpty;
  return column >= 0 && static_cast<size_t>(column) < record.fields.size() ? record.fields[column] : kEmpty;
}

}  // namespace

WrittenFile WriteCsv(const std::vector<ExchangePoint>& points, CsvEncoding encoding) {
  std::u16string text = u"name,latitude,longitude,folder,time\r\n";
  for (const ExchangePoint& point : points) {
    text += CsvField(point.name) + u"," + Ascii(SixDecimals(point.latitude)) + u"," +
            Ascii(SixDecimals(point.longitude)) + u"," + CsvField(point.folder) + u"," +
            (point.time ? TimeText(*point.time) : u"") + u"\r\n";
    // Each point's name and folder are checked as the text is built; the first one the code page
    // cannot hold ends the write with no bytes.
    if (encoding == CsvEncoding::Cp932) {
      for (const std::u16string* piece : {&point.name, &point.folder}) {
        if (!platform::AnsiHolds(*piece)) {
          return {"", kNameNotStorable + *piece};
        }
      }
    }
  }
  if (encoding == CsvEncoding::Cp932) {
    std::string bytes = platform::WideToAnsi(text);
    if (std::optional<std::u16string> piece = ReadsBackAsUtf8(bytes, points)) {
      return {"", kNameReadsAsUtf8 + *piece};
    }
    return {std::move(bytes), u""};
  }
  // UTF-8 output carries the mark, which DecodeText strips again on reading.
  return {std::string(kUtf8Bom) + platform::WideToUtf8(text), u""};
}

ReadResult ReadCsv(std::string_view bytes) {
  const std::optional<std::u16string> text = DecodeText(bytes);
  if (!text) return ReadResult{{}, {}, kCsvNotText};
  const std::vector<CsvRecord> records = SplitRecords(*text, FindSeparator(*text));
  if (records.empty()) return ReadResult{{}, {}, kCsvEmpty};

  Columns columns = HeaderColumns(records.front().fields);
  size_t first_row = 1;
  if (columns.latitude < 0 || columns.longitude < 0) {
    // No header: the order this program writes, when the first row's positions are numbers.
    if (!Number(FieldAt(records.front(), 1)) || !Number(FieldAt(records.front(), 2))) {
      return ReadResult{{}, {}, kCsvNoCoordinates};
    }
    // This is the order WriteCsv writes, with no separate date column, and the first row counts as
    // data.
    columns = Columns{0, 1, 2, 3, 4, -1};
    first_row = 0;
  }
  ReadResult result;
  for (size_t r = first_row; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    ExchangePoint point;
    point.where = FromQString(QStringLiteral("%1行目").arg(record.line));
    point.name = FromQString(ToQString(FieldAt(record, columns.name)).trimmed());
    point.folder = FromQString(ToQString(FieldAt(record, columns.folder)).trimmed());
    // A separate date column is joined to the time with a space before parsing; a time that will
    // not parse leaves the point without one.
    point.time =
        ParseTime(columns.date >= 0 ? FieldAt(record, columns.date) + u" " + FieldAt(record, columns.time)
                                    : FieldAt(record, columns.time));
    const std::optional<double> latitude = Number(FieldAt(record, columns.latitude));
    const std::optional<double> longitude = Number(FieldAt(record, columns.longitude));
    // A row lacking either coordinate is refused with its line and name; other rows pass with no
    // range check here.
    if (!latitude || !longitude) {
      result.refused.push_back({point.where, point.name, kBadCoordinates});
      continue;
    }
    point.latitude = *latitude;
    point.longitude = *longitude;
    result.points.push_back(std::move(point));
  }
  return result;
}

}  // namespace exchange
