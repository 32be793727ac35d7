// Register on the favorites page: changed rows rewritten, points moved into other
// folders, the full and unwritable targets, and texts that cannot be written.
#include <filesystem>

#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "tests/pages/favorites_fixture.h"

namespace pages {
namespace {

using platform::MessageAnswer;

// Each line's name is the text before its first comma; a line with no comma gives its whole text,
// because find returns npos and substr(0, npos) runs to the end.
std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(line.substr(0, line.find(',')));
  return names;
}

// The date and the last number of a written line: its last two fields.
std::string Tail(const std::string& line) {
  // Searches back from the end: the last comma comes before the last number, and the comma before
  // it starts the date. For "A,35.5,139.5,0,2009/4/1 9:5:0,5" the result is "2009/4/1 9:5:0,5".
  const size_t last = line.rfind(',');
  const size_t date = line.rfind(',', last - 1);
  return line.substr(date + 1);
}

// With no folder clicked in lvFav, register neither asks nor writes: no message and no pause of
// any length.
TEST_F(FavoritesTest, RegisterWithoutASelectedFolderDoesNothing) {
  card.FavList(NumberedPoints(2));
  StartOnFavoritesPage();
  RegisterFavorites();
  EXPECT_EQ(driver->MessageCount(), 0u);
  EXPECT_TRUE(platform.clock.pauses.empty());
}

// Even when no row differs from the card, register still asks, waits once for 1000 ms and shows
// kWritingDone before hiding the panel. It makes no 100 ms pause, the pause these tests count once
// per add, modify or delete.
TEST_F(FavoritesTest, RegisterWithNothingChangedWritesNothingButShowsItsMessages) {
  card.FavList(NumberedPoints(3));
  const std::string before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kAskRegister);
  EXPECT_EQ(platform.message_box.shown.back().caption, "");
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);
  EXPECT_EQ(Pauses(100), 0u);
  EXPECT_EQ(Pauses(1000), 1u);
  EXPECT_EQ(window->stMessage2->Caption(), kWritingDone);
  EXPECT_FALSE(window->PanelMessage2->Visible());
  EXPECT_EQ(window->lvFav->Selected(), 0);
  EXPECT_EQ(window->lvFavList->Count(), 3);
}

// A No answer stops before any write or pause. The typed name stays in the field rather than being
// refilled from the card.
TEST_F(FavoritesTest, AnsweringNoToRegisterWritesNothing) {
  card.FavList(NumberedPoints(3));
  const std::string before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[1], u"変更");
  RegisterFavorites(MessageAnswer::No);
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);
  EXPECT_TRUE(platform.clock.pauses.empty());
  EXPECT_EQ(window->pEdFavListName[1]->Text(), u"変更");
}

// Row 0 keeps last number 5; row 1 has last number 9 and fourth value "12", so the test can see
// which values a rewrite carries and which it resets.
TEST_F(FavoritesTest, AChangedRowIsWrittenWithTheRegisterTimeAndLastNumberZero) {
  card.FavList({FavLine("A", "35.5", "139.5", 5), FavLine("B", "35.681236", "139.767120", 9, "12")});
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[1], u"温泉宿");
  // The E fields hold latitude: 35.681236 is 35°40'52.4", so typing 41 into the minutes adds one
  // minute, about 0.016667 degrees.
  driver->Enter(*window->pEdEMin[1], u"41");
  RegisterFavorites();
  const std::vector<std::string> lines = Lines(FavListFile());
  ASSERT_EQ(lines.size(), 2u);
  // Modify keeps the order; the untouched row keeps its line as it was.
  EXPECT_EQ(lines[0], "A,35.500000,139.500000,0,2009/4/1 9:5:0,5");
  EXPECT_EQ(lines[1].substr(0, lines[1].find(',')), "温泉宿");
  // The changed row takes the fixture clock's time and a last number of 0 in place of 9.
  EXPECT_EQ(Tail(lines[1]), "2009/7/3 9:5:7,0");
  // The fourth value is carried; the minutes moved the latitude by about a minute.
  EXPECT_NE(lines[1].find(",12,"), std::string::npos);
  const double latitude = std::stod(lines[1].substr(lines[1].find(',') + 1));
  EXPECT_NEAR(latitude, 35.681236 + 1.0 / 60, 0.0002);
  EXPECT_EQ(Pauses(100), 1u);
  EXPECT_EQ(Pauses(1000), 1u);
  // The lists are refilled from the card.
  EXPECT_EQ(window->pEdFavListName[1]->Text(), u"温泉宿");
  EXPECT_EQ(window->lvFav->Selected(), 0);
}

// Picking the folder already shown as a row's target counts as no move: neither its file nor
// FavList changes.
TEST_F(FavoritesTest, PickingTheShownFolderIsNoMove) {
  card.FavList({});
  card.FavFolder("旅行", NumberedPoints(2));
  const std::string before = card.ReadFile(FavFolderFile("旅行")).value();
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  PickTarget(0, u"旅行");
  RegisterFavorites();
  EXPECT_EQ(card.ReadFile(FavFolderFile("旅行")).value(), before);
  EXPECT_EQ(Lines(FavListFile()).size(), 0u);
}

// A move comes only from a pick in the drop-down list. Typed text is put back to the shown
// folder's caption, and pasted text marks nothing.
TEST_F(FavoritesTest, OnlyAPickFromTheListMakesAMove) {
  card.FavList({});
  card.FavFolder("旅行", NumberedPoints(2));
  const std::string before = card.ReadFile(FavFolderFile("旅行")).value();
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  ui::ComboBox& typed_into = *window->pCbFolder[0];
  driver->Type(typed_into, u"1");
  EXPECT_EQ(typed_into.Text(), window->lvFav->Item(FolderRow(u"旅行"))->caption);
  driver->Paste(*window->pCbFolder[1], u"1");
  RegisterFavorites();
  EXPECT_EQ(card.ReadFile(FavFolderFile("旅行")).value(), before);
  EXPECT_TRUE(Lines(FavListFile()).empty());

  // A pick and then a paste over it: the paste undoes the pick.
  PickTarget(0, u"お気に入りフォルダ");
  // Pasting over a pick clears the move, so the second register leaves the file unchanged too.
  driver->Paste(*window->pCbFolder[0], u"x");
  RegisterFavorites();
  EXPECT_EQ(card.ReadFile(FavFolderFile("旅行")).value(), before);
}

// Rows 2 and 5 move out, and row 3 is renamed in the same register. The moved points go ahead of Z
// in the target, as written by the store's own order.
TEST_F(FavoritesTest, MovingRowsTwoAndFiveAddsBothAndRemovesThemFromTheShownFolder) {
  card.FavList({FavLine("Z", "35.5", "139.5")});
  card.FavFolder("旅行", NumberedPoints(7));
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  PickTarget(2, u"お気に入りフォルダ");
  PickTarget(5, u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[3], u"P03x");
  RegisterFavorites();
  EXPECT_EQ(Names(Lines(FavFolderFile("旅行"))),
            (std::vector<std::string>{"P00", "P01", "P03x", "P04", "P06"}));
  const std::vector<std::string> target = Lines(FavListFile());
  EXPECT_EQ(Names(target), (std::vector<std::string>{"P02", "P05", "Z"}));
  // A moved point is written like a changed row, with the register time and 0. Z, which was
  // already there, keeps its original tail.
  EXPECT_EQ(Tail(target[0]), "2009/7/3 9:5:7,0");
  EXPECT_EQ(Tail(target[2]), "2009/4/1 9:5:0,7");
  // Two adds to the target, one modify and two deletes in the shown folder.
  EXPECT_EQ(Pauses(100), 5u);
  EXPECT_EQ(Count(u"お気に入りフォルダ"), u"3");
  EXPECT_EQ(window->lvFavList->Count(), 5);
}

// There are 59 moves, every row but row 30. Exactly P30 stays behind, so no point is removed by a
// row index that was already shifted by an earlier delete.
TEST_F(FavoritesTest, MoreThanFiftyMovesRemoveExactlyTheMovedPoints) {
  card.FavList({});
  card.FavFolder("多い", NumberedPoints(60));
  card.FavFolder("移動先", {});
  StartOnFavoritesPage();
  SelectFolder(u"多い");
  for (int r = 0; r < 60; ++r)
    if (r != 30) PickTarget(r, u"移動先");
  RegisterFavorites();
  EXPECT_EQ(Names(Lines(FavFolderFile("多い"))), (std::vector<std::string>{"P30"}));
  EXPECT_EQ(Lines(FavFolderFile("移動先")).size(), 59u);
}

// The target already holds 100 points, so row 1 cannot move there. Row 0 is written before it; row
// 2 comes after it and is not written.
TEST_F(FavoritesTest, AFullTargetStopsRegisterAtThatRow) {
  card.FavList({});
  card.FavFolder("満杯", NumberedPoints(100));
  card.FavFolder("旅行", NumberedPoints(4));
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  driver->Enter(*window->pEdFavListName[0], u"先");
  PickTarget(1, u"満杯");
  driver->Enter(*window->pEdFavListName[2], u"後");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kCannotMove);
  EXPECT_EQ(Names(Lines(FavFolderFile("旅行"))), (std::vector<std::string>{"先", "P01", "P02", "P03"}));
  EXPECT_EQ(Lines(FavFolderFile("満杯")).size(), 100u);
  EXPECT_FALSE(window->PanelMessage2->Visible());
  // A register that stops early skips the final 1000 ms wait and leaves the panel hidden.
  EXPECT_EQ(Pauses(1000), 0u);
  // The refill drops the edit that was not written.
  for (const ui::ListItem& item : window->lvFavList->Items()) EXPECT_NE(item.sub_items[0], u"後");
}

// The two halves differ in their outcome. An unreadable target gives kFavNotAllWritten while later
// rows are still written, and an overfull target gives kCannotMove.
TEST_F(FavoritesTest, AMoveIntoAFolderThatCannotTakeItKeepsThePoint) {
  card.FavList({});
  card.FavFolder("旅行", NumberedPoints(3));
  // A point file that cannot be read, and one of more points than a folder holds.
  card.MakeFolder(std::string(testing_support::kFavoritesHostPath) + "/壊れ/壊れ.txt");
  card.FavFolder("過多", NumberedPoints(101));
  const std::string overfull = card.ReadFile(FavFolderFile("過多")).value();
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  PickTarget(0, u"壊れ");
  driver->Enter(*window->pEdFavListName[2], u"変更");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kFavNotAllWritten);
  // P00, whose move failed, stays in the shown folder, and row 2's rename is still written.
  EXPECT_EQ(Names(Lines(FavFolderFile("旅行"))), (std::vector<std::string>{"P00", "P01", "変更"}));
  EXPECT_FALSE(window->PanelMessage2->Visible());
  EXPECT_EQ(Pauses(1000), 0u);

  SelectFolder(u"旅行");
  PickTarget(1, u"過多");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kCannotMove);
  EXPECT_EQ(card.ReadFile(FavFolderFile("過多")).value(), overfull);
  EXPECT_EQ(Names(Lines(FavFolderFile("旅行"))), (std::vector<std::string>{"P00", "P01", "変更"}));
}

// The pasted 35.5 is checked at register, before row 0's valid rename, so no file is written and
// no pause of either length is made.
TEST_F(FavoritesTest, ADegreeThatIsNoWholeNumberStopsRegisterBeforeAnyWrite) {
  card.FavList(NumberedPoints(3));
  const std::string before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[0], u"先");
  driver->Paste(*window->pEdEDeg[2], u"35.5");
  driver->Leave();
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kNotWholeNumber);
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);
  EXPECT_FALSE(window->PanelMessage2->Visible());
  EXPECT_TRUE(platform.clock.pauses.empty());
}

TEST_F(FavoritesTest, AWriteThatFailsIsReportedAndTheFileKeepsItsPoints) {
  card.FavList(NumberedPoints(3));
  const std::string before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[1], u"変更");
  // Held without sharing by someone else, the file cannot be replaced.
  platform::File held =
      platform.files.Open(window->m_szFavPath + "\\FavList.txt", platform::Access::ReadWrite,
                          platform::Share::None, platform::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  RegisterFavorites();
  held.Close();
  EXPECT_EQ(driver->LastMessage(), kFavNotAllWritten);
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);
  EXPECT_FALSE(window->PanelMessage2->Visible());
}

// Row 2 is edited first to show that a point delete refills the rows from the card and drops edits
// that were never registered.
TEST_F(FavoritesTest, PointDeleteAsksAndRewritesTheShownFolder) {
  card.FavList(NumberedPoints(3));
  const std::string before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[2], u"未登録");

  driver->AnswerNext(MessageAnswer::No);
  driver->Click(*window->btnFavListDelete[1]);
  EXPECT_EQ(driver->LastMessage(), kAskDelete);
  EXPECT_EQ(platform.message_box.shown.back().caption, " ");
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);

  // With no answer queued this time, the delete goes ahead: P01 leaves the file, and row 1 now
  // shows P02.
  driver->Click(*window->btnFavListDelete[1]);
  EXPECT_EQ(Names(Lines(FavListFile())), (std::vector<std::string>{"P00", "P02"}));
  // The refill puts back the stored name of the edit that was not registered.
  EXPECT_EQ(window->lvFavList->Count(), 2);
  EXPECT_EQ(window->pEdFavListName[1]->Text(), u"P02");
  EXPECT_EQ(Count(u"お気に入りフォルダ"), u"2");
}

}  // namespace
}  // namespace pages

namespace pages {
namespace {

// The store keeps only the first 100 of the 101 points. A register or a point delete must
// therefore leave the file byte for byte as it was, rather than drop the 101st point.
TEST_F(FavoritesTest, AFolderOfMoreThanAHundredPointsIsShownButNeverRewritten) {
  card.FavList({});
  card.FavFolder("過多", NumberedPoints(101));
  const std::string before = card.ReadFile(FavFolderFile("過多")).value();
  StartOnFavoritesPage();
  SelectFolder(u"過多");
  EXPECT_EQ(window->lvFavList->Count(), 100);
  driver->Enter(*window->pEdFavListName[0], u"変更");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kFavNotAllWritten);
  EXPECT_EQ(Pauses(1000), 0u);
  driver->Click(*window->btnFavListDelete[1]);
  EXPECT_EQ(driver->LastMessage(), kFavPointDeleteFailed);
  EXPECT_EQ(card.ReadFile(FavFolderFile("過多")).value(), before);
}

}  // namespace
}  // namespace pages

namespace pages {
namespace {

// Row 0's move out of the overfull folder is refused before anything is added to the target. No
// 100 ms pause runs, so the point never lands in both folders.
TEST_F(FavoritesTest, AMoveOutOfAFolderThatCannotBeRewrittenIsRefusedBeforeAnyWrite) {
  card.FavList({FavLine("Z", "35.5", "139.5")});
  // More points than a folder holds: the store shows the first 100 and rewrites nothing.
  card.FavFolder("過多", NumberedPoints(101));
  const std::string shown_before = card.ReadFile(FavFolderFile("過多")).value();
  const std::string target_before = card.ReadFile(FavListFile()).value();
  StartOnFavoritesPage();
  SelectFolder(u"過多");
  PickTarget(0, u"お気に入りフォルダ");
  driver->Enter(*window->pEdFavListName[1], u"変更");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kCannotMove);
  // The point is in exactly one folder: where it was.
  EXPECT_EQ(card.ReadFile(FavListFile()).value(), target_before);
  EXPECT_EQ(card.ReadFile(FavFolderFile("過多")).value(), shown_before);
  EXPECT_EQ(Pauses(100), 0u);
  EXPECT_FALSE(window->PanelMessage2->Visible());
}

// After a refill, every row matches the card again, so a later register must see no change even
// where a row's text differs from before the delete.
TEST_F(FavoritesTest, RefillsLeaveNoRowMarkedForTheNextRegister) {
  card.FavList({FavLine("A", "35.5", "139.5", 7), FavLine("B", "36.25", "138.75", 8),
                FavLine("C", "37.125", "137.375", 9)});
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");

  // Deleting row 0 moves every later point up one row, so each row's texts change.
  driver->Click(*window->btnFavListDelete[0]);
  const std::vector<std::string> after_delete = {"B,36.250000,138.750000,0,2009/4/1 9:5:0,8",
                                                 "C,37.125000,137.375000,0,2009/4/1 9:5:0,9"};
  ASSERT_EQ(Lines(FavListFile()), after_delete);
  RegisterFavorites();
  // Had a row stayed marked, its line would come back with the register time and last number 0
  // instead of the same bytes.
  EXPECT_EQ(Lines(FavListFile()), after_delete);

  // A register refills too: only the edited row is rewritten, then nothing more.
  driver->Enter(*window->pEdFavListName[0], u"B2");
  RegisterFavorites();
  std::vector<std::string> after_register = Lines(FavListFile());
  ASSERT_EQ(after_register.size(), 2u);
  EXPECT_EQ(Names(after_register), (std::vector<std::string>{"B2", "C"}));
  // Row 1 is not rewritten; it keeps its old date and last number 9.
  EXPECT_EQ(after_register[1], after_delete[1]);
  RegisterFavorites();
  EXPECT_EQ(Lines(FavListFile()), after_register);
}

TEST_F(FavoritesTest, RegisterRefusesARowItCannotWriteAndWritesNothing) {
  // edit is a plain function pointer, so each case is a lambda with no captures.
  struct Case {
    const char* what;
    void (*edit)(testing_support::HeadlessDriver& d, TFNaviEdit& w);
    std::u16string_view message;
  };
  const Case cases[] = {
      // Each part is within its field's range, the position is not: 154.5 degrees east.
      {"longitude past 154",
       [](testing_support::HeadlessDriver& d, TFNaviEdit& w) {
         // Each part is valid alone, but 154°30' is 154.5 degrees, past the 154-degree edge that
         // test TheEdgesOfTheValidAreaAreWritten accepts.
         d.Enter(*w.pEdNDeg[1], u"154");
         d.Enter(*w.pEdNMin[1], u"30");
       },
       kNoCoordinate},
      // 47 degrees and one second north.
      {"latitude past 47",
       [](testing_support::HeadlessDriver& d, TFNaviEdit& w) {
         // 47°0'1" is one second past the 47-degree edge.
         d.Enter(*w.pEdEDeg[1], u"47");
         d.Enter(*w.pEdESec[1], u"1");
       },
       kNoCoordinate},
      // A repaint of the list clears the pending check, so leaving the field skips it.
      {"name of 21 characters",
       [](testing_support::HeadlessDriver& d, TFNaviEdit& w) {
         // The 21-character name is typed without leaving the field, so register finds it and
         // reports kNameTooLong.
         d.Type(*w.pEdFavListName[1], u"一二三四五六七八九十一二三四五六七八九十一");
         d.PaintShowing();
       },
       kNameTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pause log and the card file are reset for each case, and the page is started again, so
    // each case begins from the same three points.
    platform.clock.pauses.clear();
    card.FavList(NumberedPoints(3));
    const std::string before = card.ReadFile(FavListFile()).value();
    StartOnFavoritesPage();
    SelectFolder(u"お気に入りフォルダ");
    // Row 0 gets a valid rename first, to show that one row that cannot be written keeps the whole
    // register from writing.
    driver->Enter(*window->pEdFavListName[0], u"先");
    c.edit(*driver, *window);
    RegisterFavorites();
    EXPECT_EQ(driver->LastMessage(), c.message);
    EXPECT_EQ(card.ReadFile(FavListFile()).value(), before);
    EXPECT_EQ(Pauses(100), 0u);
    EXPECT_FALSE(window->PanelMessage2->Visible());
    // The edits stay in the fields to be put right.
    EXPECT_EQ(window->pEdFavListName[0]->Text(), u"先");
  }
}

// The exact edge values, 154 degrees east and 47 degrees north, are accepted and written.
TEST_F(FavoritesTest, TheEdgesOfTheValidAreaAreWritten) {
  card.FavList(NumberedPoints(2));
  StartOnFavoritesPage();
  SelectFolder(u"お気に入りフォルダ");
  driver->Enter(*window->pEdNDeg[1], u"154");
  driver->Enter(*window->pEdNMin[1], u"0");
  driver->Enter(*window->pEdNSec[1], u"0");
  driver->Enter(*window->pEdEDeg[1], u"47");
  driver->Enter(*window->pEdEMin[1], u"0");
  driver->Enter(*window->pEdESec[1], u"0");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kAskRegister);
  const std::vector<std::string> lines = Lines(FavListFile());
  ASSERT_EQ(lines.size(), 2u);
  // name,latitude,longitude: 47 and 154 degrees back through the Tokyo map units
  // (1/120000 and 1/80000 degree) and the datum shift, within a few metres.
  const size_t first = lines[1].find(',');
  const size_t second = lines[1].find(',', first + 1);
  EXPECT_NEAR(std::stod(lines[1].substr(first + 1)), 47.0, 0.0001);
  EXPECT_NEAR(std::stod(lines[1].substr(second + 1)), 154.0, 0.0001);
  EXPECT_EQ(Tail(lines[1]), "2009/7/3 9:5:7,0");
}

}  // namespace
}  // namespace pages
