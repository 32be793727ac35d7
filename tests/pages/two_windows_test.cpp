// Two windows of the program on one card: only one edits it at a time, and a file changed
// behind a page's back (by another program) is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "card/favorites.h"
#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "tests/pages/favorites_fixture.h"
#include "tests/pages/page_fixture.h"
#include "tests/pages/user_point_fixture.h"

namespace pages {
namespace {

using Texts = std::vector<std::u16string>;
constexpr size_t kDestinationName = 512 + 136;

// Another window: its own platform objects, the same card folder attached at E:.
struct SecondWindow {
  SecondWindow(const std::string& card_root, CLog& log) {
    platform.volumes.AttachFolder(card_root, 'E');
    window = std::make_unique<TFNaviEdit>(platform.services(), log, boundary, orbis, route);
    InstallPages(*window);
    window->FormCreate();
    driver = std::make_unique<testing_support::HeadlessDriver>(window->Form(), platform.message_box);
  }
  std::u16string LastMessage() const {
    return platform.message_box.shown.empty() ? u"" : platform.message_box.shown.back().Text();
  }
  int Page() const { return window->nbMainMenu->PageIndex(); }

  testing_support::TestPlatform platform;
  geo::CBoundary boundary;
  card::COrbis orbis{platform.files, platform.clock, platform.message_box};
  card::AdbImage route;
  std::unique_ptr<TFNaviEdit> window;
  std::unique_ptr<testing_support::HeadlessDriver> driver;
};

// Every file below a folder with its bytes, to show that nothing on the card changed.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().string()] = bytes.str();
  }
  return files;
}

std::string NameAt(const std::string& bytes, size_t offset) {
  return bytes.substr(offset, bytes.find('\0', offset) - offset);
}

class TwoWindowsTest : public PageTest {
 protected:
  TwoWindowsTest() {
    card.RouteFile(DestinationOnly(1, 10800000, 4200000, "Home"));
    card.VersionIni("[Version]\r\nGPS Version=1.0.0\r\nFirm Version=1.0.0\r\nNavi Version=1.0.0\r\n");
    card.FavList({});
  }
};

TEST_F(TwoWindowsTest, ASecondWindowOpensNoPageOfACardAnotherWindowHolds) {
  Start();
  SecondWindow second(card.host_root(), log);
  const auto before = Snapshot(card.host_root());
  ui::Control* buttons[] = {second.window->btnDestination,   second.window->btnEditBookmark,
                            second.window->btnEditUserPoint, second.window->btnSetGPS,
                            second.window->btnSetFirm,       second.window->btnSetNavi};
  for (ui::Control* button : buttons) {
    SCOPED_TRACE(button->Name());
    const size_t shown = second.platform.message_box.shown.size();
    second.driver->Click(*button);
    EXPECT_EQ(second.Page(), TFNaviEdit::kMenuPage);
    ASSERT_EQ(second.platform.message_box.shown.size(), shown + 1);
    EXPECT_EQ(second.LastMessage(), kCardInUseMessage);
  }
  EXPECT_EQ(Snapshot(card.host_root()), before);

  // The first window edits on as before.
  OpenDestinationPage();
  driver->Enter(*window->edDesName, u"First");
  Register();
  EXPECT_EQ(NameAt(RouteBytes(), kDestinationName), "First");
}

TEST_F(TwoWindowsTest, TheSecondWindowEditsOnceTheFirstLetsTheCardGo) {
  testing_support::CardBuilder other_card{platform, {.letter = 'D'}};
  other_card.NaviExe();
  struct Case {
    const char* how;
    std::function<void()> let_go;
  };
  const Case cases[] = {
      {"window closed",
       [this] {
         driver.reset();
         window.reset();
       }},
      {"released for an eject", [this] { window->ReleaseCard(); }},
      {"another card selected",
       [this] {
         ASSERT_TRUE(driver->Pick(*window->ComboBoxDrive, u"D:"));
         driver->Leave();
         ASSERT_EQ(window->m_szDrive, "D:");
       }},
      {"card removed", [this] { platform.volumes.Detach('E'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (!platform.volumes.Find('E')) platform.volumes.AttachFolder(card.host_root(), 'E');
    Start();
    ASSERT_EQ(window->m_szDrive, "E:");
    SecondWindow second(card.host_root(), log);
    second.driver->Click(*second.window->btnDestination);
    ASSERT_EQ(second.LastMessage(), kCardInUseMessage);

    c.let_go();
    second.driver->Click(*second.window->btnDestination);
    ASSERT_EQ(second.Page(), TFNaviEdit::kDestinationPage);
    second.driver->Enter(*second.window->edDesName, u"Second");
    second.driver->AnswerNext(platform::MessageAnswer::Yes);
    second.driver->Click(*second.window->TntButton13);
    EXPECT_EQ(NameAt(RouteBytes(), kDestinationName), "Second");

    // Now the first window is the one refused, until the second lets go.
    if (window && platform.volumes.Find('E')) {
      if (window->m_szDrive != "E:") {
        ASSERT_TRUE(driver->Pick(*window->ComboBoxDrive, u"E:"));
        driver->Leave();
      }
      const size_t shown = platform.message_box.shown.size();
      OpenDestinationPage();
      EXPECT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kMenuPage);
      ASSERT_EQ(platform.message_box.shown.size(), shown + 1);
      EXPECT_EQ(platform.message_box.shown.back().Text(), kCardInUseMessage);
    }
    card.RouteFile(DestinationOnly(1, 10800000, 4200000, "Home"));
  }
}

// Another program rewrites the route file while the page shows it: the register or delete
// writes nothing, says so, and the page shows what the card now holds.
TEST_F(TwoWindowsTest, ARouteFileChangedBehindThePageIsNotWrittenOver) {
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"register", [this] { Register(); }},
      {"delete", [this] { Delete(*window->btnDesDelete); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card.RouteFile(DestinationOnly(1, 10800000, 4200000, "Home"));
    StartOnDestinationPage();
    ASSERT_EQ(driver->TextOf("edDesName"), u"Home");
    driver->Enter(*window->edDesName, u"Typed");

    card.RouteFile(DestinationOnly(1, 10900000, 4300000, "Elsewhere"));
    const std::string changed = RouteBytes();
    c.write();
    EXPECT_EQ(RouteBytes(), changed);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), kRouteChangedElsewhere);
    EXPECT_EQ(driver->TextOf("edDesName"), u"Elsewhere");
    EXPECT_FALSE(window->PanelMessage1->Visible());

    // Read again, the page writes over what it now shows.
    driver->Enter(*window->edDesName, u"Again");
    Register();
    EXPECT_EQ(NameAt(RouteBytes(), kDestinationName), "Again");
    EXPECT_NE(Messages().back(), kRouteChangedElsewhere);
  }
}

// The favorites page while another program edits the same point files.
class FavoritesBehindThePage : public FavoritesTest {
 protected:
  FavoritesBehindThePage() {
    card.FavList(NumberedPoints(2));
    card.FavFolder("旅行", {FavLine("T", "36.000000", "140.000000")});
  }
  // Another program moves the point `name` from one point file to another (host paths of
  // the card, as FavListFile and FavFolderFile give them).
  void MoveElsewhere(const std::string& from, const std::string& to, const std::string& name) {
    card::CMapFavorites source(platform.files, platform.clock), target(platform.files, platform.clock);
    source.Open(ToCardPath(from), true, true);
    target.Open(ToCardPath(to), true, true);
    for (int i = 0; i < source.Count(); ++i) {
      if (source.GetItem(i)->name != name) continue;
      ASSERT_GE(target.AddItem(*source.GetItem(i)), 0);
      ASSERT_EQ(source.Delete(i), 1);
      return;
    }
    FAIL() << name << " is not in " << from;
  }
  // A card path (E:\Navi\...) of a relative host path below the card's root.
  std::string ToCardPath(const std::string& relative) const {
    std::string path = window->m_szDrive + "\\" + platform::Utf8ToAnsi(relative);
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }
  std::vector<std::string> NamesIn(const std::string& relative) const {
    std::vector<std::string> names;
    for (const std::string& line : Lines(relative)) names.push_back(line.substr(0, line.find(',')));
    return names;
  }
  std::vector<std::u16string> ShownNames() const {
    std::vector<std::u16string> names;
    for (const ui::ListItem& item : window->lvFavList->Items()) names.push_back(item.sub_items[0]);
    return names;
  }
};

// The fixed folder is open; another program moves a point into it; a register of a
// renamed point, or a point delete, would write the file as the page read it and drop
// that point from both folders. Neither writes; the page says so and shows the card.
TEST_F(FavoritesBehindThePage, AChangedPointFileIsNotWrittenOverAndIsShownAgain) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> after_second_try;
  };
  const Case cases[] = {
      {"register of a renamed point",
       [this] {
         driver->Enter(*window->pEdFavListName[0], u"新");
         RegisterFavorites();
       },
       {"新", "P01", "T"}},  // a changed point keeps its place
      {"point delete",
       [this] {
         driver->AnswerNext(platform::MessageAnswer::Yes);
         driver->Click(*window->btnFavListDelete[0]);
       },
       {"P01", "T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card.FavList(NumberedPoints(2));
    card.FavFolder("旅行", {FavLine("T", "36.000000", "140.000000")});
    StartOnFavoritesPage();
    SelectFolder(u"お気に入りフォルダ");
    ASSERT_EQ(ShownNames(), (std::vector<std::u16string>{u"P00", u"P01"}));

    MoveElsewhere(FavFolderFile("旅行"), FavListFile(), "T");
    const std::string moved_in = card.ReadFile(FavListFile()).value();
    c.act();
    EXPECT_EQ(driver->LastMessage(), kFavChangedElsewhere);
    EXPECT_EQ(card.ReadFile(FavListFile()).value(), moved_in);
    EXPECT_TRUE(NamesIn(FavFolderFile("旅行")).empty());
    EXPECT_FALSE(window->PanelMessage2->Visible());
    // The page read the folder again: the moved point is shown, the edit is gone.
    EXPECT_EQ(window->lvFav->Selected(), 0);
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"P00", u"P01", u"T"}));
    EXPECT_EQ(Count(u"お気に入りフォルダ"), u"3");

    // Read again, the same command writes, keeping the other program's point.
    c.act();
    EXPECT_NE(driver->LastMessage(), kFavChangedElsewhere);
    EXPECT_EQ(NamesIn(FavListFile()), c.after_second_try);
  }
}

// What another program wrote is kept by a move out of a folder it changed (refused), by a
// move into a folder it changed (the target is read when it is written), and by a folder
// rename (the point file is renamed whole).
TEST_F(FavoritesBehindThePage, MovesAndFolderRenamesKeepWhatAnotherProgramWrote) {
  StartOnFavoritesPage();
  SelectFolder(u"旅行");
  MoveElsewhere(FavListFile(), FavFolderFile("旅行"), "P00");
  PickTarget(0, u"お気に入りフォルダ");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kFavChangedElsewhere);
  EXPECT_EQ(NamesIn(FavFolderFile("旅行")), (std::vector<std::string>{"P00", "T"}));
  EXPECT_EQ(NamesIn(FavListFile()), (std::vector<std::string>{"P01"}));
  EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"P00", u"T"}));

  MoveElsewhere(FavFolderFile("旅行"), FavListFile(), "P00");
  SelectFolder(u"旅行");
  std::vector<std::string> fixed = NumberedPoints(2);
  fixed.push_back(FavLine("U", "35.000000", "139.000000"));
  card.FavList(fixed);
  PickTarget(0, u"お気に入りフォルダ");
  RegisterFavorites();
  EXPECT_EQ(driver->LastMessage(), kAskRegister);
  EXPECT_EQ(NamesIn(FavListFile()), (std::vector<std::string>{"P00", "P01", "T", "U"}));
  EXPECT_TRUE(NamesIn(FavFolderFile("旅行")).empty());

  card.FavFolder("旅行", {FavLine("V", "35.000000", "139.000000")});
  driver->AnswerNext(platform::MessageAnswer::Yes);
  Rename(u"旅行", u"温泉");
  EXPECT_EQ(NamesIn(FavFolderFile("温泉")), (std::vector<std::string>{"V"}));
  EXPECT_FALSE(card.Exists(FavFolderFile("旅行")));

  // Another program renames the folder the list still shows: renaming it here says so
  // and lists the card again.
  const std::string root = card.host_root() + "/" + testing_support::kFavoritesHostPath + "/";
  std::filesystem::rename(root + "温泉", root + "別名");
  driver->AnswerNext(platform::MessageAnswer::Yes);
  Rename(u"温泉", u"海");
  EXPECT_EQ(driver->LastMessage(), kFolderGoneElsewhere);
  EXPECT_EQ(NamesIn(std::string(testing_support::kFavoritesHostPath) + "/別名/温泉.txt"),
            (std::vector<std::string>{"V"}));
  EXPECT_FALSE(std::filesystem::exists(root + "海"));
  EXPECT_GE(FolderRow(u"別名"), 1);
  EXPECT_EQ(FolderRow(u"温泉"), -1);
}

// Another program puts a point into a folder after the list counted it: deleting the
// folder would take that point, which the user never saw, with it. Nothing is deleted and
// the list is read again; a second delete, of what is now shown, goes through.
TEST_F(FavoritesBehindThePage, AFolderDeleteTakesOnlyThePointsTheListCounted) {
  StartOnFavoritesPage();
  ASSERT_EQ(Count(u"旅行"), u"1");
  MoveElsewhere(FavListFile(), FavFolderFile("旅行"), "P00");

  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click(*window->btnFavFolderDelete[FolderRow(u"旅行")]);
  EXPECT_EQ(driver->LastMessage(), kFolderChangedElsewhere);
  EXPECT_EQ(NamesIn(FavFolderFile("旅行")), (std::vector<std::string>{"P00", "T"}));
  EXPECT_EQ(Count(u"旅行"), u"2");

  driver->AnswerNext(platform::MessageAnswer::Yes);
  driver->Click(*window->btnFavFolderDelete[FolderRow(u"旅行")]);
  EXPECT_NE(driver->LastMessage(), kFolderChangedElsewhere);
  EXPECT_FALSE(card.Exists(FavFolderFile("旅行")));
  EXPECT_EQ(FolderRow(u"旅行"), -1);
}

// Window A shows the user points; it lets the card go (as for an eject, or as a card whose
// file system keeps no locks would allow), window B edits them and closes, then A writes.
class TwoWindowsUserPointsTest : public user_point_test::UserPointPageTest {
 protected:
  TwoWindowsUserPointsTest() {
    using testing_support::OrbisFileBuilder, testing_support::UserNameFileBuilder;
    WriteCard(OrbisFileBuilder().Point(22, 1, 10, 10).Point(22, 2, 20, 20).Point(22, 3, 30, 30),
              UserNameFileBuilder().Name(22, 1, u"一").Name(22, 2, u"二").Name(22, 3, u"三"));
  }
  // Opens the page in A, then lets B do its edit on the card and close.
  void OpenThenLetBEdit(const std::function<void(SecondWindow&)>& edit) {
    Open();
    window->ReleaseCard();
    SecondWindow b(card.host_root(), log);
    b.driver->Click(*b.window->btnEditUserPoint);
    ASSERT_EQ(b.Page(), TFNaviEdit::kUserPointPage);
    edit(b);
  }
  std::vector<uint32_t> Serials() {
    std::vector<uint32_t> serials;
    for (const auto& point : UserFile().value_or(std::vector<user_point_test::StoredPoint>{}))
      serials.push_back(point.serial);
    return serials;
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> texts;
    for (const auto& name : NamesFile().value_or(std::vector<user_point_test::StoredName>{}))
      texts.push_back(name.text);
    return texts;
  }
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    for (int i = 0; i < List().Count(); ++i) rows.push_back(Cell(i, 0));
    return rows;
  }
};

TEST_F(TwoWindowsUserPointsTest, APointDeletedInAnotherWindowDoesNotComeBackWithANameRegisteredHere) {
  OpenThenLetBEdit([](SecondWindow& b) { b.driver->Click(*b.window->BtnUserDelete[1]); });
  ASSERT_EQ(Serials(), (std::vector<uint32_t>{1, 3}));
  const auto b_user = card.ReadFile(user_point_test::kUserFile);
  const auto b_names = card.ReadFile(user_point_test::kNamesFile);

  driver->Enter(NameEditor(0), u"新");
  driver->Click(*window->TntButton15);
  EXPECT_EQ(Messages().back(), kUserPointsChangedElsewhere);
  EXPECT_EQ(card.ReadFile(user_point_test::kUserFile), b_user);
  EXPECT_EQ(card.ReadFile(user_point_test::kNamesFile), b_names);
  EXPECT_FALSE(window->PanelMessage3->Visible());
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"一", u"三"}));

  // Read again, the page registers over what it now shows.
  driver->Enter(NameEditor(0), u"新");
  driver->Click(*window->TntButton15);
  EXPECT_EQ(window->stMessage3->Caption(), kWritingDone);
  EXPECT_EQ(Serials(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"新", u"三"}));
}

TEST_F(TwoWindowsUserPointsTest, NamesRegisteredInAnotherWindowStayWhenAPointIsDeletedHere) {
  OpenThenLetBEdit([](SecondWindow& b) {
    b.driver->Enter(*b.window->pEdUserPointName[0], u"B一");
    b.driver->Enter(*b.window->pEdUserPointName[2], u"B三");
    b.driver->Click(*b.window->TntButton15);
  });
  ASSERT_EQ(Names(), (std::vector<std::u16string>{u"B一", u"二", u"B三"}));
  const auto b_user = card.ReadFile(user_point_test::kUserFile);
  const auto b_names = card.ReadFile(user_point_test::kNamesFile);

  driver->Click(*window->BtnUserDelete[1]);
  EXPECT_EQ(Messages().back(), kUserPointsChangedElsewhere);
  EXPECT_EQ(card.ReadFile(user_point_test::kUserFile), b_user);
  EXPECT_EQ(card.ReadFile(user_point_test::kNamesFile), b_names);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"B一", u"二", u"B三"}));

  driver->Click(*window->BtnUserDelete[1]);
  EXPECT_EQ(Messages().back(), kAskDelete);
  EXPECT_EQ(Serials(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B一", u"B三"}));
}

}  // namespace
}  // namespace pages
