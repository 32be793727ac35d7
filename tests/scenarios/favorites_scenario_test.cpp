// The favorites page as a person uses it: the name, position and map code checks of a row
// one after another, a move to another folder, register, a point deleted, then renaming and
// deleting a folder.
#include <QLineEdit>
#include <cstdlib>

#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "tests/pages/favorites_fixture.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/map_code_builder.h"

namespace scenarios {
namespace {

using pages::FavFolderFile;
using pages::FavLine;
using pages::FavListFile;
using pages::FileLines;
using Texts = std::vector<std::u16string>;

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}
std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(Split(line)[0]);
  return names;
}

class FavoritesScenario : public ScenarioTest {
 protected:
  FavoritesScenario() {
    // Block 0 of the map code table starts at 139°45' E, 35°40' N (Tokyo datum).
    testing_support::MapCodeBlock block;
    block.width = 30;
    block.longitude_degrees = 139;
    block.longitude_minutes = 45;
    block.latitude_degrees = 35;
    block.latitude_minutes = 40;
    card.WriteFile("Navi/Data/MapCode.bin", testing_support::MapCodeTableBuilder().Block(0, block).Bytes());
    card.FavList({FavLine("自宅", "35.681236", "139.767120"), FavLine("駅", "35.5", "139.5")});
    card.FavFolder("旅行", pages::NumberedPoints(2));
  }
  int FolderRow(const std::u16string& name) const {
    const auto& items = window->lvFav->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].sub_items.empty() && items[i].sub_items[0] == name) return static_cast<int>(i);
    return -1;
  }
  // The point row that shows this name; -1 when none does.
  int PointRow(const std::u16string& name) const {
    for (int row = 0; row < window->lvFavList->Count(); ++row)
      if (window->pEdFavListName[row]->Text() == name) return row;
    return -1;
  }
  std::vector<std::string> Lines(const std::string& relative) const {
    return FileLines(card.ReadFile(relative).value_or(""));
  }
  // In the window, a folder row's name editor lies where the model puts it.
  void ExpectFolderNameShownAsModelled(int row) const {
    if (!binding) return;
    const ui::Edit& editor = *window->pEdFavFolderName[row];
    const QWidget* widget = binding->WidgetOf(&editor);
    EXPECT_EQ(widget->isVisible(), editor.Showing()) << "row " << row;
    EXPECT_EQ(widget->geometry(), QRect(editor.Left(), editor.Top(), editor.Width(), editor.Height()))
        << "row " << row;
  }
};

TEST_P(FavoritesScenario, RowChecksAMoveARegisterAndAFolderRenamedAndDeleted) {
  Start();
  driver->Click(*window->btnEditBookmark);
  driver->PaintShowing();
  const int home_folder = FolderRow(u"お気に入りフォルダ");
  ASSERT_GE(home_folder, 0);
  driver->ClickRow(*window->lvFav, home_folder);
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->Count(), 2);
  const int r = PointRow(u"自宅");
  const int station = PointRow(u"駅");
  ASSERT_GE(r, 0);
  ASSERT_GE(station, 0);

  // A name of 25 characters is refused and the stored name comes back.
  driver->Enter(*window->pEdFavListName[r], u"あいうえおかきくけこさしすせそたちつてとなにぬねの");
  EXPECT_EQ(Messages(), (Texts{pages::kNameTooLong}));
  EXPECT_EQ(window->pEdFavListName[r]->Text(), u"自宅");

  // 200 degrees of longitude: the warning, and the stored part comes back.
  driver->Enter(*window->pEdNDeg[r], u"200");
  EXPECT_EQ(Messages(), (Texts{pages::kNameTooLong, pages::kNoCoordinate}));
  EXPECT_EQ(window->pEdNDeg[r]->Text(), u"139");

  // Map code 31045: 30" + 15" east and 30" + 1" north of the block's corner, in WGS84.
  driver->Enter(*window->pMapCode[r], u"31045");
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(window->pEdNDeg[r]->Text(), u"139");
  EXPECT_EQ(window->pEdNMin[r]->Text(), u"45");
  EXPECT_EQ(window->pEdEDeg[r]->Text(), u"35");
  EXPECT_EQ(window->pEdEMin[r]->Text(), u"40");

  // The other point moves to the other folder.
  const int trip_folder = FolderRow(u"旅行");
  ASSERT_TRUE(driver->Pick(*window->pCbFolder[station], trip_folder));

  ClickAnswering(*window->TntButton3);
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kAskRegister);
  const std::vector<std::string> home = Lines(FavListFile());
  ASSERT_EQ(Names(home), std::vector<std::string>{"自宅"});
  // Tokyo 139°45'45" E, 35°40'31" N is about 139.7593 E, 35.6785 N in WGS84.
  EXPECT_NEAR(std::atof(Split(home[0])[1].c_str()), 35.6785, 0.001);
  EXPECT_NEAR(std::atof(Split(home[0])[2].c_str()), 139.7593, 0.001);
  EXPECT_EQ(Names(Lines(FavFolderFile("旅行"))), (std::vector<std::string>{"P00", "P01", "駅"}));
  EXPECT_FALSE(driver->IsShowing("PanelMessage2"));

  // Deleting the point that is left asks, then empties the folder's point file.
  ASSERT_EQ(window->lvFavList->Count(), 1);
  ClickAnswering(*window->btnFavListDelete[0], platform::MessageAnswer::No);
  EXPECT_EQ(Names(Lines(FavListFile())), std::vector<std::string>{"自宅"});
  ClickAnswering(*window->btnFavListDelete[0]);
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kAskDelete);
  EXPECT_TRUE(Lines(FavListFile()).empty());
  EXPECT_EQ(window->lvFavList->Count(), 0);

  // Renaming the folder asks, then renames the folder and its point file.
  driver->Enter(*window->pEdFavFolderName[FolderRow(u"旅行")], u"温泉");
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kAskRenameFolder);
  EXPECT_TRUE(card.Exists(FavFolderFile("温泉")));
  EXPECT_FALSE(card.Exists(std::string(testing_support::kFavoritesHostPath) + "/旅行"));
  const int renamed = FolderRow(u"温泉");
  ASSERT_GE(renamed, 1);

  // Deleting it removes the folder and the window shows the rows' editors as the model has them.
  const int rows_before = window->lvFav->Count();
  ClickAnswering(*window->btnFavFolderDelete[renamed]);
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kAskDelete);
  EXPECT_FALSE(card.Exists(std::string(testing_support::kFavoritesHostPath) + "/温泉"));
  ASSERT_EQ(window->lvFav->Count(), rows_before - 1);
  for (int row = 1; row < rows_before; ++row) ExpectFolderNameShownAsModelled(row);
}

// A folder named outside code page 932 is shown marked and left alone; a point file that
// another program changed while the page showed it is not written over.
TEST_P(FavoritesScenario, AnUnreachableFolderAndAFileChangedBehindThePage) {
  card.FavFolder("Café", {FavLine("Cafe", "35.5", "139.5")});
  const std::string cafe = card.ReadFile(FavFolderFile("Café")).value();
  Start();
  driver->Click(*window->btnEditBookmark);
  driver->PaintShowing();
  const std::u16string marked = std::u16string(u"Café") + pages::kFolderUnreachableMark;
  const int cafe_row = FolderRow(marked);
  ASSERT_GE(cafe_row, 1);
  ui::Edit& cafe_name = *window->pEdFavFolderName[cafe_row];
  EXPECT_EQ(cafe_name.Text(), marked);
  EXPECT_EQ(window->btnFavFolderDelete[cafe_row]->Caption(), u"削除不可");
  if (binding) {
    const auto* widget = qobject_cast<const QLineEdit*>(binding->WidgetOf(&cafe_name));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isReadOnly());
    EXPECT_EQ(widget->text(), QString::fromStdU16String(marked));
  }

  // Selecting it says why; typing into its name changes nothing and renames nothing.
  driver->ClickRow(*window->lvFav, cafe_row);
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kFolderUnreachable);
  EXPECT_EQ(window->lvFavList->Count(), 0);
  driver->Enter(cafe_name, u"温泉");
  driver->PaintShowing();
  EXPECT_EQ(cafe_name.Text(), marked);
  EXPECT_NE(Messages().back(), pages::kAskRenameFolder);
  EXPECT_EQ(card.ReadFile(FavFolderFile("Café")).value_or(""), cafe);

  // Another program adds a point to the fixed folder while the page shows it.
  driver->ClickRow(*window->lvFav, FolderRow(u"お気に入りフォルダ"));
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->Count(), 2);
  card.FavList({FavLine("自宅", "35.681236", "139.767120"), FavLine("駅", "35.5", "139.5"),
                FavLine("別", "35.0", "139.0")});
  const std::string changed = card.ReadFile(FavListFile()).value();
  driver->Enter(*window->pEdFavListName[PointRow(u"駅")], u"駅前");
  ClickAnswering(*window->TntButton3);
  driver->PaintShowing();
  EXPECT_EQ(Messages().back(), pages::kFavChangedElsewhere);
  EXPECT_EQ(card.ReadFile(FavListFile()).value_or(""), changed);
  EXPECT_EQ(window->lvFavList->Count(), 3);
  EXPECT_FALSE(driver->IsShowing("PanelMessage2"));
}

SCENARIOS_BOTH_WAYS(FavoritesScenario);

}  // namespace
}  // namespace scenarios
