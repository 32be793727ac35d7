// CSV: one point a row under the header name,latitude,longitude,folder,time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_point.h"

namespace exchange {

// UTF-8 opens in a spreadsheet as Japanese only with a byte-order mark; code page 932 is
// what older spreadsheets write and read.
enum class CsvEncoding { Utf8WithBom, Cp932 };

struct WrittenFile {
  std::string bytes;
  std::u16string error;  // set when the file cannot carry a point's texts
  bool ok() const { return error.empty(); }
};

WrittenFile WriteCsv(const std::vector<ExchangePoint>& points, CsvEncoding encoding);

// Comma- or tab-separated, UTF-8 (with or without a byte-order mark) or code page 932.
// The latitude and longitude columns are found by their header names in Japanese or
// English; a file without a header is read as name,latitude,longitude,folder,time.
ReadResult ReadCsv(std::string_view bytes);

}  // namespace exchange
