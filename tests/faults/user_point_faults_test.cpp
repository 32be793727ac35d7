// The user point page's register and delete under every single file failure: user.orb
// and UserName.orb each hold their old content or their new, no point is lost or
// doubled, and the message says which of the two files changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "pages/messages.h"
#include "tests/faults/fault_matrix.h"
#include "tests/pages/user_point_fixture.h"

namespace user_point_test {
namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;
using Bytes = std::optional<std::string>;

struct CardFiles {
  Bytes user;
  Bytes names;
  bool operator==(const CardFiles&) const = default;
};

class UserPointFaults : public UserPointPageTest {
 protected:
  void PutCard(const OrbisFileBuilder& user, const UserNameFileBuilder& names) {
    WriteCard(user, names);
    old_ = Files();
  }
  void Restore() {
    card.WriteFile(kUserFile, *old_.user);
    card.WriteFile(kNamesFile, *old_.names);
    platform.message_box.shown.clear();
    Open();
  }
  CardFiles Files() { return {card.ReadFile(kUserFile), card.ReadFile(kNamesFile)}; }
  // The message shown after the write (the first box is the question).
  std::u16string After() const {
    const auto& shown = platform.message_box.shown;
    return shown.size() > 1 ? shown.back().Text() : u"";
  }

  // Which file holds which content, and the message that goes with it: the only
  // outcomes allowed. A file is old or new as a whole, so no point is lost or doubled.
  std::string Outcome(const CardFiles& new_files, const std::u16string& if_both_old,
                      const std::u16string& if_only_points_new, const std::u16string& if_only_names_new) {
    const CardFiles now = Files();
    const bool user_new = now.user == new_files.user, names_new = now.names == new_files.names;
    EXPECT_TRUE(user_new || now.user == old_.user) << "user.orb is neither old nor new";
    EXPECT_TRUE(names_new || now.names == old_.names) << "UserName.orb is neither old nor new";
    if (user_new && names_new) {
      EXPECT_EQ(After(), u"");
      return "both written";
    }
    if (!user_new && !names_new) {
      EXPECT_EQ(After(), if_both_old);
      return "nothing written";
    }
    EXPECT_EQ(After(), user_new ? if_only_points_new : if_only_names_new);
    return user_new ? "points written" : "names written";
  }

  CardFiles old_;
  std::map<std::string, int> outcomes_;
};

TEST_F(UserPointFaults, RegisterLeavesEachFileOldOrNewAndSaysWhich) {
  PutCard(
      OrbisFileBuilder().Point(22, 1, 10, 10).Point(22, 2, 20, 20).Point(22, 3, 30, 30, 0).Point(23, 9, 5, 5),
      UserNameFileBuilder().Name(22, 1, u"一").Name(22, 2, u"二"));
  const auto edit = [&] {
    driver->Enter(NameEditor(0), u"新");
    ASSERT_TRUE(driver->Pick(Road(2), u"高速道路"));
  };
  const auto register_ = [&] { driver->Click(*window->TntButton15); };
  Restore();
  edit();
  register_();
  const CardFiles new_files = Files();
  // The register without failures: the new name, the point that had none gets an empty
  // one, and point 3 is on the expressway.
  const auto names = ParseNamesFile(new_files.names);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].text, u"新");
  EXPECT_EQ((*names)[1].text, u"二");
  EXPECT_EQ((*names)[2].low, 3);
  const auto points = ParseUserFile(new_files.user);
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 4u);
  EXPECT_EQ((*points)[2].serial, 3u);
  EXPECT_EQ((*points)[2].road, 1);

  fault::RunEveryFault(
      card.host_root(),
      [&] {
        Restore();
        edit();
      },
      register_,
      [&](const fault::Case&) {
        const std::string outcome =
            Outcome(new_files, pages::kUserPointsNotWritten, u"(never: points without their names)",
                    pages::kUserRoadsNotWritten);
        ++outcomes_[outcome];
        if (outcome == "both written") {
          EXPECT_EQ(window->stMessage3->Caption(), pages::kWritingDone);
          return;
        }
        EXPECT_FALSE(window->PanelMessage3->Visible());
        // The page keeps what was typed and picked, and its store what the card holds: the
        // next register, without failures, writes the same files as one that never failed.
        if (List().Count() == 0) return;  // the card could not be read again at all
        EXPECT_EQ(NameEditor(0).Text(), u"新");
        platform.message_box.shown.clear();
        register_();
        EXPECT_TRUE(Files() == new_files) << "a second register does not finish the first";
      });
  for (const char* outcome : {"both written", "nothing written", "names written"})
    EXPECT_GT(outcomes_.count(outcome), 0u) << outcome;
}

TEST_F(UserPointFaults, DeleteLeavesEachFileOldOrNewAndSaysWhich) {
  struct Case {
    const char* what;
    OrbisFileBuilder user;
    UserNameFileBuilder names;
    int row;
  };
  const Case cases[] = {
      {"a named point among others",
       OrbisFileBuilder().Point(22, 1, 10, 10).Point(22, 2, 20, 20).Point(22, 3, 30, 30).Point(24, 7, 5, 5),
       UserNameFileBuilder().Name(22, 1, u"一").Name(22, 2, u"二").Name(22, 3, u"三"), 1},
      // Both files go from the card.
      {"the last point", OrbisFileBuilder().Point(22, 1, 10, 10), UserNameFileBuilder().Name(22, 1, u"一"),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outcomes_.clear();
    PutCard(c.user, c.names);
    const auto delete_ = [&] { driver->Click(*window->BtnUserDelete[c.row]); };
    Restore();
    delete_();
    const CardFiles new_files = Files();
    ASSERT_NE(new_files.user, old_.user);
    ASSERT_NE(new_files.names, old_.names);

    fault::RunEveryFault(
        card.host_root(), [&] { Restore(); }, delete_,
        [&](const fault::Case&) {
          ++outcomes_[Outcome(new_files, pages::kUserPointNotDeleted, pages::kUserNameNotDeleted,
                              u"(never: a name removed before its point)")];
          // The page shows the points the card now holds, when it could read them.
          const auto points = ParseUserFile(card.ReadFile(kUserFile));
          const int on_card =
              points ? static_cast<int>(std::count_if(points->begin(), points->end(),
                                                      [](const StoredPoint& p) { return p.type == 22; }))
                     : 0;
          if (List().Count() != 0) {
            EXPECT_EQ(List().Count(), on_card);
          }
        });
    for (const char* outcome : {"both written", "nothing written", "points written"})
      EXPECT_GT(outcomes_.count(outcome), 0u) << outcome;
  }
}

// The x field of each user.orb record, with its serial.
std::map<uint32_t, uint32_t> SerialsByX(const Bytes& bytes) {
  std::map<uint32_t, uint32_t> serials;
  const auto points = ParseUserFile(bytes);
  if (!points) return serials;
  for (size_t i = 0; i < points->size(); ++i) {
    uint32_t word = 0;
    std::memcpy(&word, bytes->data() + 156 + 20 * i + 4, 4);
    serials[(word >> 5) & 0x1FFFFF] = (*points)[i].serial;
  }
  return serials;
}

// A hundred names with their numbers well spent: opening the page renumbers the points
// (3, 6, 9 become 1, 2, 3), so user.orb and UserName.orb must change together. After
// any single failure each point on the card still has its own name; only a failure that
// also keeps the first file from going back may part them, and its message says so.
TEST_F(UserPointFaults, RenumberedPointsKeepTheirNamesAfterEveryFailure) {
  OrbisFileBuilder user;
  UserNameFileBuilder names;
  const std::map<uint32_t, std::u16string> name_of_x = {{11, u"一"}, {12, u"二"}, {13, u"三"}};
  for (uint32_t k = 1; k <= 3; ++k) {
    user.Point(22, 3 * k, 10 + k, 10);
    names.Name(22, 3 * k, name_of_x.at(10 + k));
  }
  // Left from points deleted on the device.
  for (uint32_t k = 1; k <= 97; ++k) names.Name(22, 1000 + k, u"old");
  names.Numbers(500, 1);

  struct Case {
    const char* what;
    std::function<void()> act;
    std::u16string may_part;  // the one message that admits names parted from points
  };
  const Case cases[] = {
      {"register", [&] { driver->Click(*window->TntButton15); }, pages::kUserRoadsNotWritten},
      {"delete", [&] { driver->Click(*window->BtnUserDelete[1]); }, pages::kUserNameNotDeleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutCard(user, names);
    Restore();
    c.act();
    ASSERT_NE(SerialsByX(card.ReadFile(kUserFile)), SerialsByX(old_.user))
        << "the points were not renumbered";

    int parted = 0;
    fault::RunEveryFault(
        card.host_root(), [&] { Restore(); }, c.act,
        [&](const fault::Case& f) {
          const auto stored = ParseNamesFile(card.ReadFile(kNamesFile));
          ASSERT_TRUE(stored);
          std::map<uint32_t, std::u16string> by_key;
          for (const StoredName& n : *stored) by_key[n.high * 1024 + n.low] = n.text;
          bool together = true;
          for (const auto& [x, serial] : SerialsByX(card.ReadFile(kUserFile)))
            together = together && by_key[serial] == name_of_x.at(x);
          if (together) return;
          ++parted;
          EXPECT_TRUE(f.from_then_on) << "a single failure parted names from their points";
          EXPECT_EQ(After(), c.may_part);
        });
    EXPECT_GT(parted, 0) << "no failure reached the second file";
  }
}

}  // namespace
}  // namespace user_point_test
