// A card with favorites in two folders, the points the golden files show, and helpers
// for files on the PC.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "exchange/card_points.h"
#include "exchange/point_files.h"
#include "platform/text.h"
#include "tests/support/card_builder.h"

namespace exchange_testing {

using testing_support::Sjis;

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string TestData(const std::string& relative) {
  return std::string(TARNIX_EXCHANGE_TEST_DATA) + "/" + relative;
}

// The fixed folder and "旅行": a name with XML's special characters, the documented example
// longitude (139.767125 is held as 139.767120), and a point whose line has no date.
inline void WriteFixtureFavorites(testing_support::CardBuilder& card) {
  card.FavList({"A&B <x>,34.702485,135.495951,0,2010/12/31 23:59:59,3",
                Sjis("自宅") + ",35.681236,139.767125,0,2009/4/1 9:5:0,0"});
  card.FavFolder("旅行", {Sjis("清水寺") + ",34.994856,135.785046,0,2011/1/2 3:4:5,0",
                          "nodate,43.068661,141.350755,0,no date,0"});
}

class ExchangeTest : public ::testing::Test {
 protected:
  // The point file of a folder as the card holds it.
  std::optional<std::string> FolderFile(const std::string& folder_utf8) const {
    const std::string base = testing_support::kFavoritesHostPath;
    if (folder_utf8 == "お気に入りフォルダ") return card_.ReadFile(base + "/FavList.txt");
    return card_.ReadFile(base + "/" + folder_utf8 + "/" + folder_utf8 + ".txt");
  }
  std::string OutPath(const std::string& name) const { return out_.path() + "/" + name; }

  exchange::CardPoints Favorites(std::optional<std::u16string> folder = std::nullopt) {
    return exchange::FavoritesPoints(platform_.files, platform_.clock, card_.drive(), folder);
  }

  testing_support::TestPlatform platform_;
  testing_support::CardBuilder card_{platform_};
  testing_support::TempFolder out_;
};

}  // namespace exchange_testing
