// The user point page keeps every name with its own point: names stored in any order are
// found, a name added for a lower serial is stored where a reader in key order finds it,
// and renumbering moves each name with the point it names. Also the positions shown.
#include <map>
#include <string>

#include "pages/messages.h"
#include "platform/text.h"
#include "tests/pages/user_point_fixture.h"

namespace user_point_test {
namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;

std::u16string Label(uint32_t serial) {
  return u"n" + platform::AnsiToWide(std::to_string(serial));
}

std::map<int, std::u16string> TypeTwentyTwoNames(const std::vector<StoredName>& names) {
  std::map<int, std::u16string> by_key;
  for (const StoredName& n : names) {
    if (n.type == 22) by_key[n.high * 1024 + n.low] = n.text;
  }
  return by_key;
}

TEST_F(UserPointPageTest, EveryStoredNameIsShownAndKeptByTheNextRegister) {
  struct Case {
    const char* what;
    UserNameFileBuilder names;
    std::u16string typed_for_serial_2;  // empty: nothing typed
    bool key_order_expected;
  };
  const Case cases[] = {
      {"a name typed for a serial below a named one", UserNameFileBuilder().Name(22, 5, u"五"), u"二", true},
      // Written by another program, out of key order.
      {"names stored out of key order", UserNameFileBuilder().Name(22, 5, u"五").Name(22, 2, u"二"), u"",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.message_box.shown.clear();
    // No boundary file: an unnamed point shows an empty name.
    WriteCard(OrbisFileBuilder().Point(22, 2, 10, 10).Point(22, 5, 20, 20), c.names);
    Open();
    if (!c.typed_for_serial_2.empty()) {
      driver->Enter(NameEditor(0), c.typed_for_serial_2);
      driver->Click(*window->TntButton15);
    }
    driver->Click(*window->btnGoMenu2);
    driver->Click(*window->btnEditUserPoint);
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(Cell(0, 0), u"二");
    EXPECT_EQ(Cell(1, 0), u"五");
    EXPECT_EQ(NameEditor(0).Text(), u"二");

    driver->Click(*window->TntButton15);  // nothing changed: every name stays
    auto names = NamesFile();
    ASSERT_TRUE(names);
    EXPECT_EQ(TypeTwentyTwoNames(*names), (std::map<int, std::u16string>{{2, u"二"}, {5, u"五"}}));
    if (c.key_order_expected) {
      ASSERT_EQ(names->size(), 2u);
      EXPECT_EQ((*names)[0].low, 2);
      EXPECT_EQ((*names)[1].low, 5);
    }
  }
}

// A full hundred names with numbers well spent renumbers on opening. The names are not
// one per point: the point of serial 120 has none, and one name is left over from a
// point deleted on the device.
TEST_F(UserPointPageTest, RenumberingKeepsEachNameWithItsOwnPoint) {
  constexpr uint32_t kUnnamed = 120;
  OrbisFileBuilder user;
  UserNameFileBuilder names;
  for (uint32_t k = 1; k <= 100; ++k) {
    const uint32_t serial = 3 * k;
    user.Point(22, serial, 10 + k, 10);
    if (serial != kUnnamed) names.Name(22, serial, Label(serial));
  }
  names.Name(22, 999, u"消えた地点");
  names.Numbers(500, 1);
  WriteCard(user, names);
  Open();
  ASSERT_EQ(List().Count(), 100);
  for (int row = 0; row < 100; ++row) {
    const uint32_t serial = 3 * (row + 1);
    EXPECT_EQ(Cell(row, 0), serial == kUnnamed ? u"" : Label(serial)) << "row " << row;
  }

  driver->Click(*window->TntButton15);
  // Points keep their order (by serial) with fresh numbers 1 to 100; point k was 3 k.
  auto points = UserFile();
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 100u);
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ((*points)[i].serial, i + 1);
  auto stored = NamesFile();
  ASSERT_TRUE(stored);
  std::map<int, std::u16string> expected;
  for (int k = 1; k <= 100; ++k) expected[k] = 3 * k == kUnnamed ? u"" : Label(3 * k);
  // The leftover name is kept, above every point's number; the unnamed point got an
  // empty name at the register.
  expected[101] = u"消えた地点";
  EXPECT_EQ(TypeTwentyTwoNames(*stored), expected);
}

TEST_F(UserPointPageTest, PositionsUseTheExactMapUnitConversion) {
  // x = 9760000 + 4 * 300147 = 10960588 units = 137.00735 degrees exactly. The nearest
  // float is 137.00735473...; multiplying in single precision gives the float below it,
  // 137.00733947..., which after the datum shift shows one whole second less (15 for 16).
  // y = 2400000 + 4 * 380000 = 3920000 units = 32.666... degrees.
  WriteCard(OrbisFileBuilder().Point(22, 1, 300147, 380000));
  Open();
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(Cell(0, 1), u"E137,0,16 N32,40,12");
}

}  // namespace
}  // namespace user_point_test
