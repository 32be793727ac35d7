// Adding a point whose WGS84 position and time are already set, as an import does.
#include <gtest/gtest.h>

#include <cstring>

#include "card/card_paths.h"
#include "card/favorites.h"
#include "card/file_time.h"
#include "tests/support/card_builder.h"

namespace {

using card::FavItem;

// Builds an item as an import would hand it over: the name and its length are set separately, the
// coordinates are single precision, and the time is fixed at 2020/2/29 23:0:1, a leap day.
FavItem Item(const char* name, float latitude, float longitude) {
  FavItem item;
  std::strcpy(item.name, name);
  item.name_length = static_cast<uint8_t>(std::strlen(name));
  item.latitude = latitude;
  item.longitude = longitude;
  item.time = card::CivilToFileTime({2020, 2, 29, 23, 0, 1, 0}).value();
  return item;
}

class FavoritesAddItemTest : public ::testing::Test {
 protected:
  const std::string kFile = std::string(testing_support::kFavoritesHostPath) + "/FavList.txt";
  testing_support::TestPlatform platform_;
  testing_support::CardBuilder card_{platform_};
  card::CMapFavorites store_{platform_.files, platform_.clock};
};

TEST_F(FavoritesAddItemTest, KeepsThePositionAndTimeAsGivenInNameOrder) {
  card_.FavList({"m,35.000000,139.000000,0,2009/4/1 9:5:0,7"});
  store_.Open(card::FavListPath(card_.drive()), true, true);
  // 139.767125 is held in single precision as 139.767120.
  EXPECT_EQ(store_.AddItem(Item("a", 35.681236f, 139.767125f)), 0);
  // "a" sorts before the existing "m", so AddItem returned index 0 and its line is written first,
  // with the given position and time and 0 in its last field.
  EXPECT_EQ(card_.ReadFile(kFile),
            "a,35.681236,139.767120,0,2020/2/29 23:0:1,0\nm,35.000000,139.000000,0,2009/4/1 9:5:0,7\n");
}

TEST_F(FavoritesAddItemTest, RefusesWhatTheFileCannotCarryAndAFullStore) {
  card_.FavList({});
  store_.Open(card::FavListPath(card_.drive()), true, false);
  FavItem comma = Item("a,b", 35, 139);
  FavItem wrong_length = Item("abc", 35, 139);
  // name_length says 2 while the name holds 3 characters, so this item is refused, like the comma
  // name, which would split the line's fields.
  wrong_length.name_length = 2;
  EXPECT_EQ(store_.AddItem(comma), -1);
  EXPECT_EQ(store_.AddItem(wrong_length), -1);
  // The store takes exactly kFavCapacity items; the next add returns -1 and leaves the count where
  // it was.
  for (int i = 0; i < card::kFavCapacity; ++i) ASSERT_GE(store_.AddItem(Item("p", 35, 139)), 0);
  EXPECT_EQ(store_.AddItem(Item("q", 35, 139)), -1);
  EXPECT_EQ(store_.Count(), card::kFavCapacity);
}

}  // namespace
