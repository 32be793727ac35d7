#include "app/shown_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/app/window_fixture.h"

namespace window_test {
namespace {

TEST_F(WindowTest, FolderEditsShowTheHostPathOfTheirDrivePath) {
  AddCard('E');
  Start();
  const std::string root = HostRoot('E');
  const struct {
    ui::Edit* TFNaviEdit::*edit;
    std::u16string text;
    std::string shown;  // UTF-8
  } cases[] = {
      {&TFNaviEdit::edNavi, u"E:\\release", root + "/release"},
      {&TFNaviEdit::edGps, u"e:\\Navi\\Data", root + "/Navi/Data"},  // the name found on the host
      {&TFNaviEdit::edFirm, u"E:\\", root},
      {&TFNaviEdit::edNavi, u" ", " "},  // blank after leaving the page
      {&TFNaviEdit::edGps, u"", ""},
      {&TFNaviEdit::edNavi, u"Q:\\release", "Q:\\release"},     // no such drive: as it is
      {&TFNaviEdit::edNavi, u"release", "release"},             // no drive path
      {&TFNaviEdit::edDesName, u"E:\\release", "E:\\release"},  // not a folder edit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    ui::Edit* edit = window.get()->*c.edit;
    edit->SetText(c.text);
    EXPECT_EQ(platform::WideToUtf8(ShownText(*window, *edit)), c.shown);
    EXPECT_EQ(edit->Text(), c.text);
  }
}

}  // namespace
}  // namespace window_test
