// The favorites page's commands under every single file failure: each point file holds
// one of the contents the command writes on its way (never a mix), no point is lost or
// left in two folders, and the message says what the card holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "tests/faults/fault_matrix.h"
#include "tests/pages/favorites_fixture.h"

namespace pages {
namespace {

namespace fs = std::filesystem;

const std::string kRoot = testing_support::kFavoritesHostPath;
const std::string kTravel = "旅行";
const std::u16string kTravelWide = u"旅行";
const std::u16string kFixed = u"お気に入りフォルダ";

std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(line.substr(0, line.find(',')));
  return names;
}

bool Holds(const std::string& bytes, const std::string& name) {
  const std::vector<std::string> names = Names(FileLines(bytes));
  return std::find(names.begin(), names.end(), name) != names.end();
}

class FavoritesFaults : public FavoritesTest {
 protected:
  // The message shown after the command's question; empty when there was none.
  std::u16string After() const {
    const auto& shown = platform.message_box.shown;
    return shown.size() > 1 ? shown.back().Text() : u"";
  }
  // What a folder of the card holds: a temporary file left behind would show here.
  std::vector<std::string> Entries(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(card.host_root() + "/" + relative, error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Bytes(const std::string& relative) const { return card.ReadFile(relative).value_or("(none)"); }
  // The names in the point list, in UTF-8.
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (const ui::ListItem& item : window->lvFavList->Items())
      names.push_back(platform::WideToUtf8(item.sub_items[0]));
    return names;
  }
  void StartAgain() {
    platform.message_box.shown.clear();
    StartOnFavoritesPage();
  }
  void ExpectEveryOutcome(std::initializer_list<const char*> expected) const {
    for (const char* outcome : expected) EXPECT_GT(outcomes_.count(outcome), 0u) << outcome;
  }

  std::map<std::string, int> outcomes_;
};

// Row 1 (P01) moves into the fixed folder and row 2 is renamed P02x: the move rewrites the
// fixed folder's file and then the shown folder's, the rename the shown folder's again.
TEST_F(FavoritesFaults, RegisterLeavesEveryPointInExactlyOneFolderAndSaysWhatWasWritten) {
  const auto prepare = [&](bool move, bool rename) {
    card.FavList({FavLine("Z", "35.500000", "139.500000")});
    card.FavFolder(kTravel, NumberedPoints(3));
    StartAgain();
    SelectFolder(kTravelWide);
    if (move) PickTarget(1, kFixed);
    if (rename) driver->Enter(*window->pEdFavListName[2], u"P02x");
  };
  prepare(false, false);
  const std::string source_old = Bytes(FavFolderFile(kTravel)), target_old = Bytes(FavListFile());
  // The files as registers without failures leave them: the rename alone, the move alone,
  // then both.
  prepare(false, true);
  RegisterFavorites();
  const std::string source_renamed = Bytes(FavFolderFile(kTravel));
  prepare(true, false);
  RegisterFavorites();
  const std::string source_moved = Bytes(FavFolderFile(kTravel)), target_new = Bytes(FavListFile());
  prepare(true, true);
  RegisterFavorites();
  const std::string source_new = Bytes(FavFolderFile(kTravel));
  ASSERT_EQ(Names(FileLines(source_new)), (std::vector<std::string>{"P00", "P02x"}));
  ASSERT_EQ(Names(FileLines(target_new)), (std::vector<std::string>{"P01", "Z"}));
  ASSERT_EQ(Bytes(FavListFile()), target_new);

  fault::RunEveryFault(
      card.host_root(), [&] { prepare(true, true); }, [&] { RegisterFavorites(); },
      [&](const fault::Case& c) {
        const std::string source = Bytes(FavFolderFile(kTravel)), target = Bytes(FavListFile());
        EXPECT_TRUE(source == source_old || source == source_renamed || source == source_moved ||
                    source == source_new)
            << source;
        EXPECT_TRUE(target == target_old || target == target_new) << target;
        EXPECT_EQ(Entries(kRoot), (std::vector<std::string>{"FavList.txt", kTravel}));
        EXPECT_EQ(Entries(kRoot + "/" + kTravel), (std::vector<std::string>{kTravel + ".txt"}));
        const bool in_source = Holds(source, "P01"), in_target = Holds(target, "P01");
        EXPECT_TRUE(in_source || in_target) << "the moved point is lost";
        if (in_source && in_target) {
          // Only a failure that lasts can keep the point from being taken out again.
          EXPECT_TRUE(c.from_then_on) << "in both folders";
          EXPECT_TRUE(After().ends_with(kFavPointInBothFolders));
          ++outcomes_["in both folders"];
        } else if (source == source_new) {
          EXPECT_EQ(After(), u"");
          EXPECT_EQ(window->stMessage2->Caption(), kWritingDone);
          ++outcomes_["all written"];
        } else if (source == source_old) {
          EXPECT_TRUE(After() == kFavNotAllWritten || After() == kFavChangedElsewhere)
              << platform::WideToUtf8(After());
          ++outcomes_["nothing written"];
        } else if (source == source_renamed) {
          EXPECT_EQ(After(), kFavNotAllWritten);
          ++outcomes_["renamed, not moved"];
        } else {
          EXPECT_TRUE(After() == kFavNotAllWritten || After() == kFavChangedElsewhereMidway)
              << platform::WideToUtf8(After());
          ++outcomes_["moved, rename not written"];
        }
        EXPECT_FALSE(window->PanelMessage2->Visible());
        // The refill reads the card again; a file it cannot open shows as empty.
        if (c.op != fault::Op::Open) {
          EXPECT_EQ(ShownNames(), Names(FileLines(source)));
        }
      });
  ExpectEveryOutcome({"all written", "nothing written", "renamed, not moved", "moved, rename not written",
                      "in both folders"});
}

TEST_F(FavoritesFaults, PointDeleteLeavesTheOldOrTheNewFileAndSaysWhich) {
  const auto prepare = [&] {
    card.FavList(NumberedPoints(3));
    StartAgain();
    SelectFolder(kFixed);
  };
  const auto remove_row_1 = [&] {
    driver->AnswerNext(platform::MessageAnswer::Yes);
    driver->Click(*window->btnFavListDelete[1]);
  };
  prepare();
  const std::string old_bytes = Bytes(FavListFile());
  remove_row_1();
  const std::string new_bytes = Bytes(FavListFile());
  ASSERT_EQ(Names(FileLines(new_bytes)), (std::vector<std::string>{"P00", "P02"}));

  fault::RunEveryFault(card.host_root(), prepare, remove_row_1, [&](const fault::Case& c) {
    const std::string now = Bytes(FavListFile());
    EXPECT_EQ(Entries(kRoot), (std::vector<std::string>{"FavList.txt"}));
    if (now == new_bytes) {
      EXPECT_EQ(After(), u"");
      ++outcomes_["deleted"];
    } else {
      EXPECT_EQ(now, old_bytes);
      EXPECT_TRUE(After() == kFavPointDeleteFailed || After() == kFavChangedElsewhere)
          << platform::WideToUtf8(After());
      ++outcomes_["kept"];
    }
    if (c.op != fault::Op::Open) {
      EXPECT_EQ(ShownNames(), Names(FileLines(now)));
    }
  });
  ExpectEveryOutcome({"deleted", "kept"});
}

TEST_F(FavoritesFaults, FolderDeleteKeepsThePointsOrRemovesThemAndSaysWhich) {
  const std::string folder = kRoot + "/" + kTravel;
  const auto prepare = [&] {
    card.FavList({});
    card.FavFolder(kTravel, NumberedPoints(3));
    StartAgain();
  };
  prepare();
  const std::string old_bytes = Bytes(FavFolderFile(kTravel));
  fault::RunEveryFault(
      card.host_root(), prepare,
      [&] {
        driver->AnswerNext(platform::MessageAnswer::Yes);
        driver->Click(*window->btnFavFolderDelete[FolderRow(kTravelWide)]);
        driver->PaintShowing();
      },
      [&](const fault::Case& c) {
        if (!card.Exists(folder)) {
          EXPECT_EQ(After(), u"");
          EXPECT_EQ(FolderRow(kTravelWide), -1);
          ++outcomes_["deleted"];
        } else if (!card.Exists(FavFolderFile(kTravel))) {
          // The points are gone; the folder that could not be removed lists with none.
          EXPECT_EQ(After(), u"");
          EXPECT_EQ(Count(kTravelWide), u"0");
          ++outcomes_["points deleted, folder left"];
        } else {
          EXPECT_EQ(Bytes(FavFolderFile(kTravel)), old_bytes);
          EXPECT_EQ(After(), kFavFolderDeleteFailed);
          if (c.op != fault::Op::Open) {
            EXPECT_EQ(Count(kTravelWide), u"3");
          }
          ++outcomes_["kept"];
        }
      });
  ExpectEveryOutcome({"deleted", "points deleted, folder left", "kept"});
}

TEST_F(FavoritesFaults, FolderRenameKeepsThePointFileWithItsFolderOrSaysWhereItIs) {
  const std::string root = kRoot + "/";
  const auto prepare = [&] {
    for (const char* folder : {"旅行", "温泉"}) fs::remove_all(card.host_root() + "/" + root + folder);
    card.FavList({});
    card.FavFolder(kTravel, NumberedPoints(3));
    StartAgain();
  };
  prepare();
  const std::string old_bytes = Bytes(FavFolderFile(kTravel));
  fault::RunEveryFault(
      card.host_root(), prepare, [&] { Rename(kTravelWide, u"温泉"); },
      [&](const fault::Case& c) {
        // The points are in exactly one file, whatever its name.
        const std::vector<std::string> places = {root + "旅行/旅行.txt", root + "温泉/温泉.txt",
                                                 root + "旅行/温泉.txt"};
        std::vector<std::string> found;
        for (const std::string& place : places)
          if (card.Exists(place)) found.push_back(place);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(Bytes(found[0]), old_bytes);
        if (found[0] == places[1]) {
          EXPECT_EQ(After(), u"");
          // The refill lists the card again; a root it cannot open lists the fixed folder alone.
          if (c.op != fault::Op::Open) {
            EXPECT_GE(FolderRow(u"温泉"), 1);
          }
          ++outcomes_["renamed"];
        } else if (found[0] == places[0]) {
          EXPECT_EQ(After(), kFolderRenameFailed);
          EXPECT_EQ(NameField(kTravelWide).Text(), kTravelWide);
          ++outcomes_["kept"];
        } else {
          EXPECT_TRUE(c.from_then_on) << "a single failure left the point file under the new name";
          EXPECT_EQ(After(), kFolderRenameHalfDone);
          ++outcomes_["file renamed only"];
        }
      });
  ExpectEveryOutcome({"renamed", "kept", "file renamed only"});
}

}  // namespace
}  // namespace pages
