// Two real windows on one card: the second is refused until the first is closed, and a
// route file changed behind the page is not written over.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "pages/messages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// One window of the program, with its own platform objects, shown through the binding.
struct ShownProgramWindow {
  // With an empty root the platform has no card attached; otherwise the host folder is attached as
  // drive E, so this window's platform sees the same card files as another's.
  explicit ShownProgramWindow(const std::string& card_root = {}) {
    if (!card_root.empty()) platform.volumes.AttachFolder(card_root, 'E');
  }
  void Show(CLog& log) { program.Show(log); }
  void Close() { program.Close(); }
  // The ASSERT leaves only this helper when the name is unknown; the failure is recorded and the
  // calling test goes on.
  void ClickNamed(const char* name) {
    QWidget* widget = binding->WidgetNamed(name);
    ASSERT_NE(widget, nullptr) << name;
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  // Click to focus, select all, then type, so the typed text replaces what the edit held instead
  // of being added to it.
  void TypeInto(const char* name, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(binding->WidgetNamed(name));
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  QString TextOf(const char* name) {
    auto* edit = qobject_cast<QLineEdit*>(binding->WidgetNamed(name));
    return edit != nullptr ? edit->text() : QString();
  }
  // Empty when no message box has been shown on this window's platform.
  std::u16string LastMessage() const {
    return platform.message_box.shown.empty() ? u"" : platform.message_box.shown.back().Text();
  }

  testing_support::TestPlatform platform;
  ShownProgram program{platform};
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;
};

// Route content with the destination flag set and the given name, used both to create the card and
// later to rewrite it behind the page.
testing_support::RouteFileContent Destination(std::string name) {
  testing_support::RouteFileContent content;
  content.destination_flag = 1;
  content.destination_x = 10800000;
  content.destination_y = 4200000;
  content.destination_name = std::move(name);
  return content;
}

TEST(TwoWindowsQt, SecondWindowIsRefusedUntilTheFirstClosesThenSeesChangesMadeBehindIt) {
  CLog log;
  ShownProgramWindow first;
  testing_support::CardBuilder card(first.platform);
  card.NaviExe().RouteFile(Destination("Home"));
  ASSERT_NO_FATAL_FAILURE(first.Show(log));
  // The second window has its own platform, which attaches the first one's card folder, so both
  // programs work on one set of files.
  ShownProgramWindow second(card.host_root());
  ASSERT_NO_FATAL_FAILURE(second.Show(log));
  const std::string before = card.ReadFile("Navi/Pelmo.adb").value();

  second.ClickNamed("btnDestination");
  EXPECT_EQ(second.window->nbMainMenu->PageIndex(), TFNaviEdit::kMenuPage);
  // The first window still holds the card, so the second is refused with the in-use notice, stays
  // on the menu and leaves the route file byte for byte as it was.
  EXPECT_EQ(second.LastMessage(), kCardInUseMessage);
  EXPECT_EQ(card.ReadFile("Navi/Pelmo.adb").value(), before);

  // Once the first window is closed, the same click opens the destination page, and the edit shows
  // the name read from the file.
  first.Close();
  second.ClickNamed("btnDestination");
  ASSERT_EQ(second.window->nbMainMenu->PageIndex(), TFNaviEdit::kDestinationPage);
  EXPECT_EQ(second.TextOf("edDesName"), QStringLiteral("Home"));

  // Another program rewrites the route file while the page shows it.
  second.TypeInto("edDesName", "Typed");
  card.RouteFile(Destination("Elsewhere"));
  const std::string changed = card.ReadFile("Navi/Pelmo.adb").value();
  // Queued before the click, so the message box answers Yes when the register button asks.
  second.platform.message_box.AnswerNext(platform::MessageAnswer::Yes);
  second.ClickNamed("TntButton13");
  // The file rewritten behind the page is kept: the typed name is not saved, the user is told the
  // route changed elsewhere, the edit reloads the new name and the writing panel is hidden again.
  EXPECT_EQ(card.ReadFile("Navi/Pelmo.adb").value(), changed);
  EXPECT_EQ(second.LastMessage(), pages::kRouteChangedElsewhere);
  EXPECT_EQ(second.TextOf("edDesName"), QStringLiteral("Elsewhere"));
  EXPECT_FALSE(second.window->PanelMessage1->Visible());
  second.Close();
}

}  // namespace
}  // namespace ui_qt
