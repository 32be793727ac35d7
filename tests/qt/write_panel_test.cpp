// Each register shows its "書き込み中" panel on screen, frame and text painted, before the
// first file is written: the screen is looked at in the first pause before a write.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/orbis_builder.h"
#include "tests/support/qt/qt_driver.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// One register button under test: how to build the card, which files it writes, how to open its
// page and make an edit, and member pointers to the button, its message panel and that panel's
// text, so one loop checks all three pages.
struct RegisterCase {
  const char* what;
  std::function<void(testing_support::CardBuilder&)> make_card;
  std::vector<std::string> files;  // what the register writes
  std::function<void(TFNaviEdit&, testing_support::Driver&)> open_and_edit;
  // Member pointers applied with ->* to the window built in each iteration.
  ui::Button* TFNaviEdit::*register_button;
  ui::Panel* TFNaviEdit::*panel;
  ui::StaticText* TFNaviEdit::*text;
};

// What the screen showed during the first pause.
struct SeenAtFirstPause {
  bool panel_on_screen = false;
  std::u16string caption;
  // True only if every written file still read as before when the pause came.
  bool files_untouched = false;
  bool screen_shows_panel = false;
};

TEST(WritePanel, EachRegisterShowsItsPanelBeforeTheFirstWrite) {
  const RegisterCase cases[] = {
      {"destination",
       [](testing_support::CardBuilder& card) {
         testing_support::RouteFileContent route;
         route.destination_flag = 1;
         route.destination_x = 10800000;
         route.destination_y = 4200000;
         card.RouteFile(route);
       },
       {"Navi/Pelmo.adb"},
       [](TFNaviEdit& w, testing_support::Driver& driver) {
         driver.Click(*w.btnDestination);
         driver.Enter(*w.edDesName, u"Gate");
       },
       &TFNaviEdit::TntButton13,
       &TFNaviEdit::PanelMessage1,
       &TFNaviEdit::stMessage1},
      {"favorites",
       [](testing_support::CardBuilder& card) {
         card.FavList({testing_support::Sjis("自宅") + ",35.5,139.5,0,2009/4/1 9:5:0,7"});
       },
       {"Navi/User/お気に入りフォルダ/FavList.txt"},
       [](TFNaviEdit& w, testing_support::Driver& driver) {
         driver.Click(*w.btnEditBookmark);
         driver.ClickRow(*w.lvFav, 0);
         driver.Enter(*w.pEdFavListName[0], u"実家");
       },
       &TFNaviEdit::TntButton3,
       &TFNaviEdit::PanelMessage2,
       &TFNaviEdit::stMessage2},
      {"user points",
       [](testing_support::CardBuilder& card) {
         using testing_support::OrbisFileBuilder;
         card.WriteFile("Navi/Data/orbis.orb", OrbisFileBuilder().Point(3, 0, 100, 200).Bytes());
         card.WriteFile("Navi/User/user.orb", OrbisFileBuilder().Point(22, 1, 10, 10).Bytes());
         card.WriteFile("Navi/User/UserName.orb",
                        testing_support::UserNameFileBuilder().Name(22, 1, u"元").Bytes());
       },
       {"Navi/User/user.orb", "Navi/User/UserName.orb"},
       [](TFNaviEdit& w, testing_support::Driver& driver) {
         driver.Click(*w.btnEditUserPoint);
         driver.Enter(*w.pEdUserPointName[0], u"実家");
       },
       &TFNaviEdit::TntButton15,
       &TFNaviEdit::PanelMessage3,
       &TFNaviEdit::stMessage3},
  };
  // Each case gets a fresh platform, card, window and driver, torn down at the end of the
  // iteration, so no state passes from one case to the next.
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestPlatform platform;
    CLog log;
    testing_support::CardBuilder card(platform);
    card.NaviExe();
    c.make_card(card);
    ShownProgram program(platform);
    ASSERT_NO_FATAL_FAILURE(program.Show(log));
    std::unique_ptr<TFNaviEdit>& window = program.window;
    std::unique_ptr<Binding>& binding = program.binding;
    auto driver = std::make_unique<testing_support::QtDriver>(window->Form(), platform.message_box, *binding);
    c.open_and_edit(*window, *driver);
    // A message box at this point would mean the edit was refused; the streamed shown[0] is read
    // only when the assertion fails, that is, when the list is not empty.
    ASSERT_TRUE(platform.message_box.shown.empty()) << platform.message_box.shown[0].text;

    // Contents before the click; a file that does not exist yet is kept as nullopt and still
    // compares correctly later.
    std::map<std::string, std::optional<std::string>> before;
    for (const std::string& file : c.files) before[file] = card.ReadFile(file);
    std::optional<SeenAtFirstPause> seen;
    // The check runs inside the fake clock's pause callback: the first pause during the register
    // click takes the snapshot, and later pauses return at once.
    platform.clock.on_pause = [&](unsigned) {
      if (seen) return;
      seen.emplace();
      ui::Panel& panel = *(window.get()->*c.panel);
      QWidget* panel_widget = binding->WidgetOf(&panel);
      seen->panel_on_screen = panel.Showing() && panel_widget->isVisible();
      seen->caption = (window.get()->*c.text)->Caption();
      seen->files_untouched = true;
      for (const std::string& file : c.files) seen->files_untouched &= card.ReadFile(file) == before[file];
      // What the screen holds now, against the panel as it paints itself.
      QWidget& shown = binding->Window();
      // grabWindow reads what the screen holds, while grab makes the panel paint itself anew;
      // equal pixels over the panel's area show that the panel was really put on screen, not only
      // marked visible.
      const QImage screen =
          shown.screen()->grabWindow(shown.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      const QRect area(panel_widget->mapTo(&shown, QPoint(0, 0)), panel_widget->size());
      const QImage painted = panel_widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
      seen->screen_shows_panel = screen.copy(area) == painted;
    };
    // Yes is queued before the click, so the register's question is answered without a real
    // dialog.
    driver->AnswerNext(platform::MessageAnswer::Yes);
    driver->Click(*(window.get()->*c.register_button));

    // With no pause at all, seen stays empty, so the register must pause at least once.
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->panel_on_screen);
    EXPECT_EQ(seen->caption, u"書き込み中");
    EXPECT_TRUE(seen->files_untouched);
    EXPECT_TRUE(seen->screen_shows_panel);
    // At least one file must have changed after the click, so the snapshot came before a write
    // that did happen.
    bool written = false;
    for (const std::string& file : c.files) written |= card.ReadFile(file) != before[file];
    EXPECT_TRUE(written);
    // The callback captures this iteration's locals by reference, so it is cleared before they go;
    // the driver and binding are released before the window they were built on.
    platform.clock.on_pause = nullptr;
    driver.reset();
    binding.reset();
    window.reset();
  }
}

}  // namespace
}  // namespace ui_qt
