// A folder of 30 points as a person sees it: the editors of the rows in view show their
// points and lie over their rows wherever the list is scrolled, and once another folder was
// shown in between, they still check what is typed into them.
#include <QLineEdit>

#include "pages/messages.h"
#include "tests/pages/favorites_fixture.h"
#include "tests/scenarios/scenario_fixture.h"

namespace scenarios {
namespace {

using Texts = std::vector<std::u16string>;

class LongFolderScenario : public ScenarioTest {
 protected:
  LongFolderScenario() {
    card.FavList({pages::FavLine("自宅", "35.5", "139.5")});
    card.FavFolder("長旅", pages::NumberedPoints(30));
  }
  int FolderRow(const std::u16string& name) const {
    const auto& items = window->lvFav->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].sub_items.empty() && items[i].sub_items[0] == name) return static_cast<int>(i);
    return -1;
  }
  std::vector<ui::Control*> RowControls(int r) const {
    TFNaviEdit& w = *window;
    return {w.pEdFavListName[r], w.pEdNDeg[r], w.pEdNMin[r],  w.pEdNSec[r],   w.pEdEDeg[r],
            w.pEdEMin[r],        w.pEdESec[r], w.pMapCode[r], w.pCbFolder[r], w.btnFavListDelete[r]};
  }
  // Name, then longitude and latitude as the six fields show them.
  Texts Row(int r) const {
    const std::vector<ui::Control*> controls = RowControls(r);
    Texts texts;
    for (int i = 0; i < 7; ++i) texts.push_back(driver->TextOf(controls[i]->Name()));
    return texts;
  }
  // Rows [first, end) lie over their rows; in the window every editor of them shows its
  // text where the model puts it.
  void ExpectRowsInView(int first, int end) const {
    for (int r = first; r < end; ++r) {
      for (ui::Control* c : RowControls(r)) {
        EXPECT_TRUE(c->Showing()) << c->Name();
        EXPECT_EQ(c->Top(), window->lvFavList->ItemRect(r).top) << c->Name();
        if (!binding) continue;
        // Made by the binding as the row came into view, not on being asked for here.
        const auto* widget = binding->Window().findChild<QWidget*>(QString::fromStdString(c->Name()));
        ASSERT_NE(widget, nullptr) << c->Name();
        EXPECT_TRUE(widget->isVisible()) << c->Name();
        EXPECT_EQ(widget->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height())) << c->Name();
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
          EXPECT_EQ(edit->text().toStdU16String(), c->Text()) << c->Name();
        }
      }
    }
  }
  void ExpectRowsParked(int first, int end) const {
    for (int r = first; r < end; ++r) {
      for (ui::Control* c : RowControls(r)) EXPECT_EQ(c->Left(), -1000) << c->Name();
    }
  }
};

TEST_P(LongFolderScenario, RowsInViewShowTheirPointsWhereverTheListIsScrolled) {
  Start();
  driver->Click(*window->btnEditBookmark);
  driver->PaintShowing();
  const int long_folder = FolderRow(u"長旅");
  ASSERT_GE(long_folder, 1);
  driver->ClickRow(*window->lvFav, long_folder);
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->Count(), 30);

  // Point i lies at 139.25 E and 35.5 + i % 10 N: 139° 15' 0.0" and 3x° 30' 0.0".
  EXPECT_EQ(Row(0), (Texts{u"P00", u"139", u"15", u"0.0", u"35", u"30", u"0.0"}));
  EXPECT_EQ(Row(8), (Texts{u"P08", u"139", u"15", u"0.0", u"43", u"30", u"0.0"}));
  ExpectRowsInView(0, 9);
  ExpectRowsParked(9, 30);

  driver->ScrollTo(*window->lvFavList, 21);
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->TopIndex(), 21);
  EXPECT_EQ(Row(21), (Texts{u"P21", u"139", u"15", u"0.0", u"36", u"30", u"0.0"}));
  EXPECT_EQ(Row(29), (Texts{u"P29", u"139", u"15", u"0.0", u"44", u"30", u"0.0"}));
  ExpectRowsParked(0, 21);
  ExpectRowsInView(21, 30);

  // Another folder and this one again: the same editors, still checked when left.
  driver->ClickRow(*window->lvFav, FolderRow(u"お気に入りフォルダ"));
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->Count(), 1);
  driver->ClickRow(*window->lvFav, long_folder);
  driver->PaintShowing();
  ASSERT_EQ(window->lvFavList->Count(), 30);
  EXPECT_EQ(Row(3), (Texts{u"P03", u"139", u"15", u"0.0", u"38", u"30", u"0.0"}));
  ExpectRowsInView(0, 9);
  driver->Enter(*window->pEdFavListName[3], u"あいうえおかきくけこさしすせそたちつてとなにぬねの");
  EXPECT_EQ(Messages(), (Texts{pages::kNameTooLong}));
  EXPECT_EQ(window->pEdFavListName[3]->Text(), u"P03");
}

SCENARIOS_BOTH_WAYS(LongFolderScenario);

}  // namespace
}  // namespace scenarios
