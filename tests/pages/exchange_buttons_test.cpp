// The exchange buttons as the user clicks them: the file dialog's answer, the plan shown
// before an import, what lands on the card and in the file on the PC.
#include <fstream>

#include "exchange/messages.h"
#include "exchange/point_files.h"
#include "tests/pages/favorites_fixture.h"
#include "tests/pages/user_point_fixture.h"

namespace pages {
namespace {

// Whether two rectangles share any pixel.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class ExchangeButtonsTest : public FavoritesTest {
 protected:
  void SetUp() override {
    card.FavList({FavLine("自宅", "35.681236", "139.767125")});
    card.FavFolder(
        "旅行", {FavLine("清水寺", "34.994856", "135.785046"), FavLine("金閣寺", "35.039370", "135.729243")});
    StartOnFavoritesPage();
  }
  std::string PcPath(const std::string& name) const { return pc_.path() + "/" + name; }
  const std::vector<testing_support::ShownMessage>& Shown() const { return platform.message_box.shown; }

  testing_support::TempFolder pc_;
};

TEST_F(ExchangeButtonsTest, TheButtonsCoverNoControlOfTheirPage) {
  for (ui::Control* button :
       {static_cast<ui::Control*>(window->btnFavExport), static_cast<ui::Control*>(window->btnFavImport),
        static_cast<ui::Control*>(window->btnUserExport)}) {
    SCOPED_TRACE(button->Name());
    EXPECT_EQ(button->Text(), button == window->btnFavImport ? u"読み込み" : u"書き出し");
    for (ui::Control* other : button->Parent()->Children()) {
      if (other == button || !other->Visible()) continue;
      EXPECT_FALSE(Overlap(button->BoundsRect(), other->BoundsRect())) << other->Name();
    }
    // Inside the page.
    EXPECT_GE(button->Left(), 0);
    EXPECT_LE(button->BoundsRect().bottom, 564);
  }
}

TEST_F(ExchangeButtonsTest, ExportWritesTheSelectedFolderInTheChosenFormat) {
  SelectFolder(u"旅行");
  platform.file_picker.next = platform::PickedFile{PcPath("trip"), 1};  // KML, no extension typed
  driver->Click(*window->btnFavExport);

  ASSERT_EQ(platform.file_picker.requests.size(), 1u);
  EXPECT_TRUE(platform.file_picker.requests[0].save);
  EXPECT_EQ(platform.file_picker.requests[0].filters.size(), 5u);
  EXPECT_EQ(platform.file_picker.requests[0].suggested_name, "旅行");
  const exchange::ReadResult read = exchange::ReadPointsFile(PcPath("trip.kml"), {});
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_EQ(read.points[0].folder, u"旅行");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Text(), u"2件の地点を書き出しました。");
}

TEST_F(ExchangeButtonsTest, ACancelledDialogWritesNothingAndSaysNothing) {
  driver->Click(*window->btnFavExport);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ExchangeButtonsTest, ImportShowsThePlanThenAddsToTheSelectedFolder) {
  const std::string csv = PcPath("points.csv");
  std::ofstream(csv, std::ios::binary) << "名称,緯度,経度\n銀閣寺,35.027027,135.798244\n"
                                          "ソウル서울,37.5665,126.978\n清水寺,34.994856,135.785046\n";
  SelectFolder(u"旅行");
  platform.file_picker.next = platform::PickedFile{csv, 0};
  driver->Click(*window->btnFavImport);

  ASSERT_EQ(Shown().size(), 2u);
  const std::u16string question = Shown()[0].Text();
  EXPECT_EQ(Shown()[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(question.starts_with(u"読み込み先: 旅行\n追加: 1件\n追加しない: 2件\n"))
      << platform::WideToUtf8(question);
  // The character the card cannot hold is shown by its code, not as '?'.
  EXPECT_NE(question.find(u"3行目 ソウル[U+C11C][U+C6B8]: "), std::u16string::npos)
      << platform::WideToUtf8(question);
  EXPECT_NE(question.find(u"4行目 清水寺: 同じ名称の地点が1m以内にあります"), std::u16string::npos);
  EXPECT_TRUE(question.ends_with(exchange::kAskImport));
  EXPECT_EQ(Shown()[1].Text(), u"1件の地点を追加しました。");

  const std::vector<std::string> lines = FileLines(card.ReadFile(FavFolderFile("旅行")).value());
  ASSERT_EQ(lines.size(), 3u);
  // Name order by code page 932 bytes: 金 (8BE0), 銀 (8BE2), 清 (90B4). The new point holds
  // its position in single precision and the clock's time; the others are as they were.
  EXPECT_EQ(lines[0], "金閣寺,35.039371,135.729248,0,2009/4/1 9:5:0,7");
  EXPECT_EQ(lines[1], "銀閣寺,35.027027,135.798248,0,2009/7/3 9:5:7,0");
  EXPECT_EQ(lines[2], "清水寺,34.994858,135.785049,0,2009/4/1 9:5:0,7");
  // The page shows the folder again, with its new point.
  EXPECT_EQ(Count(u"旅行"), u"3");
  EXPECT_EQ(window->lvFavList->Count(), 3);
}

TEST_F(ExchangeButtonsTest, ImportAnsweredNoWritesNothing) {
  const std::string csv = PcPath("points.csv");
  std::ofstream(csv, std::ios::binary) << "lat,lon,name\n35.027027,135.798244,銀閣寺\n";
  SelectFolder(u"旅行");
  const std::string before = card.ReadFile(FavFolderFile("旅行")).value();
  platform.file_picker.next = platform::PickedFile{csv, 0};
  platform.message_box.AnswerNext(platform::MessageAnswer::No);
  driver->Click(*window->btnFavImport);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(card.ReadFile(FavFolderFile("旅行")), before);
}

TEST_F(ExchangeButtonsTest, AFileThatCannotBeReadIsToldAndNothingIsAsked) {
  const std::string gpx = PcPath("broken.gpx");
  std::ofstream(gpx, std::ios::binary) << "<gpx><wpt lat=\"35\" lon=\"139\"></gpx>";
  SelectFolder(u"旅行");
  platform.file_picker.next = platform::PickedFile{gpx, 0};
  driver->Click(*window->btnFavImport);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_TRUE(Shown()[0].Text().starts_with(exchange::kBrokenXml));
}

}  // namespace
}  // namespace pages
