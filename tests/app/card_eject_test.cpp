// "カードを取り外す" on the main menu: what is handed to the system, and what the user is told.
#include <gtest/gtest.h>

#include <map>

#include "card/card_paths.h"
#include "tests/app/window_fixture.h"

namespace window_test {
namespace {

constexpr char16_t kEjected[] = u"カードを取り外せます。";
constexpr char16_t kUnchanged[] = u"カードはそのまま使えます。";

class CardEjectTest : public WindowTest {
 protected:
  // A card the host mounted (not a folder attached on the command line).
  std::map<char, platform::Volume> host_cards;

  void AddHostCard(char letter) {
    AddCard(letter);
    host_cards[letter] = *platform.volumes.Find(letter);
    platform.volumes.Detach(letter);
    platform.volumes.ReplaceHostVolumes(host_cards);
  }
  void ClickEject() { driver->Click("btnEjectCard"); }
};

// Pins the eject button to one fixed rectangle on the menu page and checks that it overlaps none
// of the twelve other menu controls listed below.
TEST_F(CardEjectTest, TheButtonSitsBesideTheDriveSelectorAndCoversNoControlOfTheMenu) {
  Start();
  ui::Control* eject = driver->Find("btnEjectCard");
  ASSERT_NE(eject, nullptr);
  EXPECT_TRUE(window->pgDefault->Contains(eject));
  EXPECT_EQ(eject->Text(), u"カードを取り外す");
  EXPECT_EQ(driver->BoundsOf("btnEjectCard"), (ui::Rect{420, 481, 530, 504}));
  const ui::Rect mine = driver->BoundsOf("btnEjectCard");
  for (const char* other :
       {"lblMenu", "TntShape1", "TntSpeedButton3", "btnDestination", "btnEditBookmark", "btnEditUserPoint",
        "btnSetGPS", "btnSetFirm", "btnSetNavi", "ComboBoxDrive", "TntSpeedButton1", "lblVer"}) {
    const ui::Rect theirs = driver->BoundsOf(other);
    // Two rectangles overlap only when, on both axes, each one starts before the other ends. Edges
    // that merely touch do not count: a neighbour whose left is 530 against this right of 530
    // passes.
    const bool overlap = mine.left < theirs.right && theirs.left < mine.right && mine.top < theirs.bottom &&
                         theirs.top < mine.bottom;
    // Streaming the control's name identifies which neighbour collides.
    EXPECT_FALSE(overlap) << other;
  }
}

// With D and F mounted by the host, start-up selects F, the higher letter. The route file is then
// held open exclusively, as the destination page holds it.
TEST_F(CardEjectTest, TheSelectedCardIsHandedOverWithNoFileOfItHeld) {
  AddHostCard('D');
  AddHostCard('F');
  Start();
  ASSERT_EQ(window->m_szDrive, "F:");
  // The route file as the destination page leaves it: held without sharing.
  window->m_hAdb = platform.files.Open(card::RouteFilePath("F:"), platform::Access::ReadWrite,
                                       platform::Share::None, platform::Disposition::OpenAlways);
  // The probe below can only show the handle being released if the window really holds it first.
  ASSERT_TRUE(window->m_hAdb.IsOpen());
  bool route_free = false;
  // The during hook runs while the ejector is handling the request. Reopening the route file
  // without sharing succeeds only if the window closed its own exclusive handle before handing the
  // card over.
  platform.card_ejector.during = [&](const std::string&) {
    platform::FileError error = platform::FileError::None;
    platform::File probe =
        platform.files.Open(card::RouteFilePath("F:"), platform::Access::ReadWrite, platform::Share::None,
                            platform::Disposition::OpenExisting, &error);
    route_free = probe.IsOpen();
  };
  ClickEject();
  // Exactly one mount point is passed: the host root of F, never a drive-letter path.
  EXPECT_EQ(platform.card_ejector.mount_points, std::vector<std::string>{HostRoot('F')});
  EXPECT_TRUE(route_free);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kEjected});

  // The system then takes the card away: handled as any removal, the other card is chosen.
  host_cards.erase('F');
  // Replacing the host map without F is how the system's removal reaches the window. It is treated
  // as any removal, so D becomes the only item and is selected.
  platform.volumes.ReplaceHostVolumes(host_cards);
  EXPECT_EQ(DriveItems(), std::vector<std::u16string>{u"D:"});
  EXPECT_EQ(window->m_szDrive, "D:");
}

// Each refusal outcome is paired with a fragment its message must contain. The same window handles
// every case in turn.
TEST_F(CardEjectTest, ARefusalSaysWhyAndLeavesTheCardSelected) {
  const struct {
    platform::EjectOutcome outcome;
    std::u16string reason;
  } cases[] = {
      {platform::EjectOutcome::Busy, u"ほかのプログラムがカードのファイルを使用中"},
      {platform::EjectOutcome::NotAuthorized, u"権限がない"},
      {platform::EjectOutcome::NoService, u"udisks2"},
      {platform::EjectOutcome::NotManaged, u"ディスク管理の対象外"},
      {platform::EjectOutcome::OtherMounted, u"ほかの領域もマウントされている"},
      {platform::EjectOutcome::Failed, u"取り外せませんでした"},
  };
  // A single host-mounted card, so E stays the only choice through every refusal.
  AddHostCard('E');
  Start();
  for (const auto& c : cases) {
    // Clearing the recorded boxes lets each pass see only its own message.
    platform.message_box.shown.clear();
    // The system's error text is the same in every case. Only the per-outcome reason is checked,
    // so the message is chosen by outcome, not by that text.
    platform.card_ejector.result = {c.outcome, "org.example.Error: refused"};
    ClickEject();
    ASSERT_EQ(Messages().size(), 1u);
    const std::u16string shown = Messages().front();
    // Streaming the outcome as an int names the failing case.
    EXPECT_NE(shown.find(c.reason), std::u16string::npos) << static_cast<int>(c.outcome);
    EXPECT_NE(shown.find(kUnchanged), std::u16string::npos) << static_cast<int>(c.outcome);
    EXPECT_EQ(shown.find(kEjected), std::u16string::npos) << static_cast<int>(c.outcome);
    // A refusal neither changes the selection nor alters the list.
    EXPECT_EQ(window->m_szDrive, "E:");
    EXPECT_EQ(DriveItems(), std::vector<std::u16string>{u"E:"});
  }
}

TEST_F(CardEjectTest, AnAttachedFolderOrNoCardIsNeverHandedToTheSystem) {
  Start();
  // With no card at all, the generic insert-card message is the only reaction.
  ClickEject();
  EXPECT_EQ(Messages(), std::vector<std::u16string>{kInsertCardMessage});

  platform.message_box.shown.clear();
  AddCard('E');  // as --card attaches a folder
  // Search is clicked because attaching alone does not list the card.
  driver->Click("TntSpeedButton1");
  ASSERT_EQ(window->m_szDrive, "E:");
  ClickEject();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages().front().find(u"フォルダーとして開かれている"), std::u16string::npos);
  EXPECT_NE(Messages().front().find(kUnchanged), std::u16string::npos);
  // A folder card never reaches the ejector and stays attached.
  EXPECT_TRUE(platform.card_ejector.mount_points.empty());
  EXPECT_NE(platform.volumes.Find('E'), nullptr);
}

}  // namespace
}  // namespace window_test
