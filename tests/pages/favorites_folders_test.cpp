// Renaming and deleting favorites folders from the folder list.
#include "card/fav_folders.h"
#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "tests/pages/favorites_fixture.h"

namespace pages {
namespace {

using platform::MessageAnswer;

class FavoriteFoldersTest : public FavoritesTest {
 protected:
  FavoriteFoldersTest() {
    card.FavList({FavLine("自宅", "35.5", "139.5")});
    card.FavFolder("旅行", NumberedPoints(2));
    card.FavFolder("既存", {FavLine("写真", "35.5", "139.5")});
  }
  std::string Root() const { return std::string(testing_support::kFavoritesHostPath) + "/"; }
};

TEST_F(FavoriteFoldersTest, RenamingTurnsTheFolderAndItsPointFileIntoTheNewName) {
  StartOnFavoritesPage();
  const int row = FolderRow(u"旅行");
  Rename(u"旅行", u"温泉");
  EXPECT_EQ(driver->LastMessage(), kAskRenameFolder);
  EXPECT_EQ(platform.message_box.shown.back().caption, " ");
  EXPECT_TRUE(card.Exists(Root() + "温泉/温泉.txt"));
  EXPECT_FALSE(card.Exists(Root() + "旅行"));
  EXPECT_EQ(Lines(FavFolderFile("温泉")).size(), 2u);
  EXPECT_GE(FolderRow(u"温泉"), 1);
  EXPECT_EQ(FolderRow(u"旅行"), -1);
  EXPECT_EQ(Count(u"温泉"), u"2");
  // No folder is selected afterwards; the list shows the folder now at the former row.
  EXPECT_EQ(window->lvFav->Selected(), -1);
  EXPECT_EQ(platform::Utf8ToWide(std::to_string(window->lvFavList->Count())),
            window->lvFav->Item(row)->sub_items[1]);
  ASSERT_GT(window->lvFavList->Count(), 0);

  // Without a selected folder, register and point delete change nothing.
  const std::string before = card.ReadFile(FavFolderFile("温泉")).value();
  const size_t messages = driver->MessageCount();
  RegisterFavorites();
  EXPECT_EQ(driver->MessageCount(), messages);
  const std::string other = card.ReadFile(FavFolderFile("既存")).value();
  driver->Click(*window->btnFavListDelete[0]);
  EXPECT_EQ(driver->LastMessage(), kAskDelete);
  EXPECT_EQ(card.ReadFile(FavFolderFile("温泉")).value(), before);
  EXPECT_EQ(card.ReadFile(FavFolderFile("既存")).value(), other);
}

TEST_F(FavoriteFoldersTest, RenamesTheCardCannotCarryAreRefusedAndTheNameComesBack) {
  StartOnFavoritesPage();
  struct Case {
    const char16_t* typed;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"一二三四五六七八九十一二三四五六七八九十一", kNameTooLong},
      {u"", kFolderNameEmpty},
      {u"旅/行", kFolderNameBadCharacter},
      {u"旅行?", kFolderNameBadCharacter},
      {u".隠し", kFolderNameBadCharacter},
      {u"旅行 ", kFolderNameBadCharacter},
      {u"旅行😀", kFolderNameBadCharacter},
      {u"既存", kFolderNameExists},
      {u"CON", kFolderNameReserved},
      {u"nul.txt", kFolderNameReserved},
      {u"Com1", kFolderNameReserved},
      {u"lpt9 .旅", kFolderNameReserved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.typed));
    const size_t before = driver->MessageCount();
    Rename(u"旅行", c.typed);
    EXPECT_EQ(driver->MessageCount(), before + 1);
    EXPECT_EQ(driver->LastMessage(), c.message);
    EXPECT_EQ(NameField(u"旅行").Text(), u"旅行");
    EXPECT_TRUE(card.Exists(Root() + "旅行/旅行.txt"));
  }
  EXPECT_EQ(window->lvFav->Count(), 3);
}

TEST_F(FavoriteFoldersTest, AnsweringNoToARenameRestoresTheName) {
  StartOnFavoritesPage();
  driver->AnswerNext(MessageAnswer::No);
  Rename(u"旅行", u"温泉");
  EXPECT_EQ(driver->LastMessage(), kAskRenameFolder);
  EXPECT_EQ(NameField(u"旅行").Text(), u"旅行");
  EXPECT_TRUE(card.Exists(Root() + "旅行/旅行.txt"));
  EXPECT_FALSE(card.Exists(Root() + "温泉"));
}

TEST_F(FavoriteFoldersTest, EnterInAFolderNameRenamesAtOnce) {
  StartOnFavoritesPage();
  ui::Edit& field = NameField(u"旅行");
  driver->Type(field, u"温泉");
  driver->PressEnter();
  EXPECT_EQ(driver->LastMessage(), kAskRenameFolder);
  EXPECT_TRUE(card.Exists(Root() + "温泉/温泉.txt"));
}

TEST_F(FavoriteFoldersTest, DeletingAFolderRemovesItsPointFileAndTheEmptyFolder) {
  card.WriteFile(Root() + "既存/photo.jpg", "JPEG");
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  driver->AnswerNext(MessageAnswer::No);
  driver->Click(*window->btnFavFolderDelete[FolderRow(u"旅行")]);
  EXPECT_EQ(driver->LastMessage(), kAskDelete);
  EXPECT_EQ(platform.message_box.shown.back().caption, " ");
  EXPECT_TRUE(card.Exists(Root() + "旅行/旅行.txt"));

  driver->Click(*window->btnFavFolderDelete[FolderRow(u"旅行")]);
  driver->PaintShowing();
  EXPECT_FALSE(card.Exists(Root() + "旅行"));
  EXPECT_EQ(FolderRow(u"旅行"), -1);
  EXPECT_EQ(window->lvFav->Selected(), -1);
  EXPECT_EQ(window->lvFavList->Count(), 0);
  EXPECT_EQ(RowsInView(), 0);

  // A folder that also holds a picture keeps it and lists again with 0 points.
  const size_t messages = driver->MessageCount();
  driver->Click(*window->btnFavFolderDelete[FolderRow(u"既存")]);
  EXPECT_EQ(driver->MessageCount(), messages + 1);
  EXPECT_FALSE(card.Exists(Root() + "既存/既存.txt"));
  EXPECT_TRUE(card.Exists(Root() + "既存/photo.jpg"));
  EXPECT_EQ(Count(u"既存"), u"0");
}

// The deleted folder's row controls leave the view with it: no name editor stays below
// the list's last row, whichever row the folder had.
TEST_F(FavoriteFoldersTest, DeletingTheLastFolderLeavesNoEditorBelowTheList) {
  StartOnFavoritesPage();
  const int last = window->lvFav->Count() - 1;
  ASSERT_GE(last, 2);  // the fixed folder and both subfolders
  driver->Click(*window->btnFavFolderDelete[last]);
  driver->PaintShowing();
  ASSERT_EQ(window->lvFav->Count(), last);
  // Parked controls stay visible, out at the left.
  const auto in_view = [](const ui::Control& control) { return control.Showing() && control.Left() >= 0; };
  for (int row = last; row < card::kFavFolderCapacity; ++row) {
    EXPECT_FALSE(in_view(*window->pEdFavFolderName[row])) << row;
    EXPECT_FALSE(in_view(*window->btnFavFolderDelete[row])) << row;
  }
}

TEST_F(FavoriteFoldersTest, AFolderWhosePointFileCannotBeDeletedIsReportedAndKept) {
  StartOnFavoritesPage();
  platform::File held = platform.files.Open(
      window->m_szFavPath + "\\" + testing_support::Sjis("旅行\\旅行.txt"), platform::Access::ReadWrite,
      platform::Share::None, platform::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  driver->Click(*window->btnFavFolderDelete[FolderRow(u"旅行")]);
  held.Close();
  EXPECT_EQ(driver->LastMessage(), kFavFolderDeleteFailed);
  EXPECT_EQ(Lines(FavFolderFile("旅行")).size(), 2u);
  // Opened again once the file is free, the folder shows its points.
  driver->Click(*window->btnGoMenu1);
  driver->Click(*window->btnEditBookmark);
  EXPECT_EQ(Count(u"旅行"), u"2");
}

// Code page 932 cannot hold "é": the folder is shown with its own name and a mark, says
// why when it is selected, and nothing reads, writes into, renames or deletes it.
TEST_F(FavoriteFoldersTest, AFolderNamedOutsideCodePage932IsShownMarkedAndLeftAlone) {
  card.FavFolder("Café", {FavLine("Cafe", "35.500000", "139.500000")});
  const std::string cafe_file = Root() + "Café/Café.txt";
  const std::string cafe = card.ReadFile(cafe_file).value();
  const std::string travel = card.ReadFile(FavFolderFile("旅行")).value();
  const std::u16string marked = std::u16string(u"Café") + kFolderUnreachableMark;
  StartOnFavoritesPage();
  const int row = FolderRow(marked);
  ASSERT_GE(row, 1);
  EXPECT_EQ(Count(marked), u"-");
  EXPECT_EQ(NameField(marked).Text(), marked);
  EXPECT_TRUE(NameField(marked).ReadOnly());
  EXPECT_FALSE(NameField(u"旅行").ReadOnly());
  EXPECT_EQ(window->btnFavFolderDelete[row]->Caption(), u"削除不可");
  EXPECT_EQ(window->btnFavFolderDelete[FolderRow(u"旅行")]->Caption(), u"削除");

  SelectFolder(marked);
  EXPECT_EQ(driver->LastMessage(), kFolderUnreachable);
  EXPECT_EQ(window->lvFavList->Count(), 0);
  EXPECT_EQ(RowsInView(), 0);

  // Entering its name field selects it (and says why again); typing changes nothing there,
  // and leaving it or Enter renames nothing.
  const size_t messages = driver->MessageCount();
  Rename(marked, u"温泉");
  driver->TypeKey(u'\r');
  EXPECT_EQ(driver->MessageCount(), messages + 1);
  EXPECT_EQ(driver->LastMessage(), kFolderUnreachable);
  EXPECT_EQ(FolderRow(u"温泉"), -1);

  driver->Click(*window->btnFavFolderDelete[row]);
  EXPECT_EQ(driver->LastMessage(), kFolderUnreachable);
  EXPECT_EQ(driver->MessageCount(), messages + 2);

  // Neither export nor import reaches it.
  for (ui::Control* button : {window->btnFavExport, window->btnFavImport}) {
    driver->Click(*button);
    EXPECT_EQ(driver->LastMessage(), kFolderUnreachable);
  }
  EXPECT_EQ(driver->MessageCount(), messages + 4);
  EXPECT_TRUE(platform.file_picker.requests.empty());

  // A point of another folder cannot move into it.
  SelectFolder(u"旅行");
  PickTarget(0, marked);
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kFolderUnreachable);
  EXPECT_FALSE(window->PanelMessage2->Visible());

  EXPECT_EQ(card.ReadFile(cafe_file).value_or(""), cafe);
  EXPECT_EQ(card.ReadFile(FavFolderFile("旅行")).value_or(""), travel);
  EXPECT_EQ(FolderRow(marked), row);
}

}  // namespace
}  // namespace pages
