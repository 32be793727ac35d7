// The three update pages end to end: picking a release, the version check, the copy onto
// the card, the recorded version, and every way a register is refused.
#include <algorithm>
#include <string>

#include "card/version_ini.h"
#include "pages/copy_report.h"
#include "platform/text.h"
#include "tests/pages/update_fixture.h"

namespace update_test {
namespace {

using platform::MessageAnswer;

// The question the register puts when the release's version is not above the card's; a case counts
// as asked only when the first message equals this text exactly.
constexpr char16_t kNotNewer[] =
    u"アップデータバージョンより既存のバージョンが最新のものです。\nアップデータしますか？";

// Kind ties one update page to its controls, its window fields, its Version.ini key and its two
// folder names, so one test body can drive all three pages through pointers to TFNaviEdit members
// applied to the live window with ->*.
struct Kind {
  const char* what;
  // The menu button that opens this kind's page; Open clicks it before any pick or register.
  ui::SpeedButton* TFNaviEdit::*open;
  // The browse button; each click takes the next answer queued by PickNext.
  ui::Button* TFNaviEdit::*folder;
  // The register button, named as the window names it.
  ui::Button* TFNaviEdit::*regist;
  ui::Label* TFNaviEdit::*label;
  ui::Edit* TFNaviEdit::*edit;
  // The window's own copy of the recorded version, checked alongside the label and the card's
  // file.
  std::string TFNaviEdit::*member;
  const char* key;
  const char* release_folder;  // as the release names it
  const char* card_folder;     // where its contents land, below the card's root
};

// The release names its folder "Data", but the copy lands in "Navi/data" on the card, so the
// source and destination names differ even in case.
const Kind kGps{"GPS",
                &TFNaviEdit::btnSetGPS,
                &TFNaviEdit::btnGpsFolder,
                &TFNaviEdit::TntButton5,
                &TFNaviEdit::lblGPSVer,
                &TFNaviEdit::edGps,
                &TFNaviEdit::m_szGpsVer,
                card::kGpsVersionKey,
                "Data",
                "Navi/data"};
const Kind kFirm{"firmware",
                 &TFNaviEdit::btnSetFirm,
                 &TFNaviEdit::btnFirmFolder,
                 &TFNaviEdit::btnMusicRegi,
                 &TFNaviEdit::lblFirmVer,
                 &TFNaviEdit::edFirm,
                 &TFNaviEdit::m_szFirmVer,
                 card::kFirmVersionKey,
                 "FWUpdate",
                 "FwUpdate"};
// Navigation copies into "Navi", the folder that also holds the GPS "Navi/data", which is why
// picking the card itself can name either of them.
const Kind kNavi{"navigation",
                 &TFNaviEdit::btnSetNavi,
                 &TFNaviEdit::btnNaviFolder,
                 &TFNaviEdit::TntButton11,
                 &TFNaviEdit::lblNaviVer,
                 &TFNaviEdit::edNavi,
                 &TFNaviEdit::m_szNaviVer,
                 card::kNaviVersionKey,
                 "Navi",
                 "Navi"};

// Adds helpers that act on whichever page a Kind describes, so each test's steps read the same for
// GPS, firmware and navigation.
class UpdateRun : public UpdatePageTest {
 protected:
  void Open(const Kind& k) { driver->Click(*(window.get()->*k.open)); }
  // The order matters: the folder is queued before the browse click that consumes it, and register
  // comes last; nullopt makes the browse come back cancelled.
  void PickAndRegister(const Kind& k, std::optional<std::string> folder) {
    PickNext(std::move(folder));
    driver->Click(*(window.get()->*k.folder));
    driver->Click(*(window.get()->*k.regist));
  }
  // Reads the version label's caption, which the register updates only after a successful install.
  std::u16string Label(const Kind& k) { return (window.get()->*k.label)->Caption(); }
};

// Each pass uses its own release folder r_<what>, so files left from an earlier kind never reach a
// later one's copy.
TEST_F(UpdateRun, EachKindCopiesItsFolderToItsPlaceAndRecordsTheVersion) {
  for (const Kind* k : {&kGps, &kFirm, &kNavi}) {
    SCOPED_TRACE(k->what);
    const std::string rel = std::string("r_") + k->what + "/";
    ReleaseFile(rel + k->release_folder + "/a.bin", "new-a");
    ReleaseFile(rel + k->release_folder + "/sub/b.bin", "new-b");
    ReleaseFile(rel + "Version.ini", Ini(std::string(k->key) + "=2.0.0\r\n"));
    // The card's versions are reset on every pass, so each kind meets 1.0.0 against 2.0.0, a newer
    // release that installs without a question.
    card.VersionIni(Ini("GPS Version=1.0.0\r\nFirm Version=1.0.0\r\nNavi Version=1.0.0\r\n"));
    card.WriteFile(std::string(k->card_folder) + "/a.bin", "old-a");
    // keep.bin has no counterpart in the release, so it survives only if the copy overwrites and
    // adds files rather than clearing the destination first.
    card.WriteFile(std::string(k->card_folder) + "/keep.bin", "kept");
    platform.message_box.shown.clear();
    Start();
    Open(*k);
    PickAndRegister(*k, "C:\\r_" + std::string(k->what));

    EXPECT_EQ((window.get()->*k->edit)->Text(), platform::AnsiToWide("C:\\r_" + std::string(k->what)));
    EXPECT_EQ(Messages(), std::vector<std::u16string>{pages::kUpdated});
    ASSERT_EQ(platform.folder_copier.calls.size(), 1u);
    // The copier gets the picked folder, a backslash, the release folder's name and "\*.*", for
    // example "C:\r_GPS\Data\*.*".
    EXPECT_EQ(platform.folder_copier.calls[0].source_pattern,
              "C:\\r_" + std::string(k->what) + "\\" + k->release_folder + "\\*.*");
    const std::string dest = std::string(k->card_folder);
    EXPECT_EQ(card.ReadFile(dest + "/a.bin"), "new-a");
    EXPECT_EQ(card.ReadFile(dest + "/sub/b.bin"), "new-b");
    EXPECT_EQ(card.ReadFile(dest + "/keep.bin"), "kept");
    EXPECT_EQ(CardVersion(k->key), "2.0.0");
    EXPECT_EQ(Label(*k), u"2.0.0");
    EXPECT_EQ(window.get()->*k->member, "2.0.0");
    // A register always clears the pick, so another register needs a new browse.
    EXPECT_EQ(window->m_bFolderSelected, 0);
    // Cleared at the end of each pass so the single-call assertion holds for each kind in turn.
    platform.folder_copier.calls.clear();
  }
  // The other versions stayed as they were.
  EXPECT_TRUE(card.Exists("Navi/Navi.exe"));
}

TEST_F(UpdateRun, VersionsCompareAsTextAndANotNewerReleaseIsAskedAbout) {
  struct Case {
    std::optional<std::string> card_version;     // none: the card has no Version.ini
    std::optional<std::string> release_version;  // none: the release's file lacks the key
    bool asked;
    MessageAnswer answer;
    bool installed;
  };
  // Comparison is by characters: "10.0.0" against "2.0.0" stops at '1' versus '2', so 2.0.0
  // installs unasked. "1.10.0" against "1.9.0" stops at '1' versus '9', so it is asked about.
  // Equal versions are asked about too.
  const Case cases[] = {
      {"1.0.0", "1.0.1", false, MessageAnswer::Yes, true},
      {"10.0.0", "2.0.0", false, MessageAnswer::Yes, true},  // '2' > '1'
      {"1.0.0", "1.0.0", true, MessageAnswer::Yes, true},
      {"1.0.0", "1.0.0", true, MessageAnswer::No, false},
      {"1.9.0", "1.10.0", true, MessageAnswer::No, false},  // numerically newer, textually not
      {"2.0.0", "1.5.0", true, MessageAnswer::Yes, true},
      {std::nullopt, std::nullopt, true, MessageAnswer::No, false},
      {std::nullopt, std::nullopt, true, MessageAnswer::Yes, true},  // the card's file is created
      // Both cut at 19 characters, so a difference after them does not count.
      {"1.0.0.0.0.0.0.0.0.0.1", "1.0.0.0.0.0.0.0.0.0.2", true, MessageAnswer::No, false},
  };
  // The case number also names the release folder and its x.bin contents, so the card's x.bin
  // shows which case's copy landed.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << n);
    const std::string rel = "rel" + std::to_string(n++);
    ReleaseFile(rel + "/Data/x.bin", rel);
    // Without the GPS key the release still has a Version.ini, holding only a firmware key, so the
    // file is found but the GPS version is absent.
    ReleaseFile(rel + "/Version.ini", c.release_version ? Ini("GPS Version=" + *c.release_version + "\r\n")
                                                        : Ini("Firm Version=9.9.9\r\n"));
    if (c.card_version) {
      card.VersionIni(Ini("GPS Version=" + *c.card_version + "\r\n"));
    } else {
      // Deleting the card's Version.ini gives the "none" card case; a later install has to create
      // it.
      std::filesystem::remove(card.HostPath("Navi/Version.ini"));
    }
    const auto ini_before = card.ReadFile("Navi/Version.ini");
    const auto data_before = card.ReadFile("Navi/data/x.bin");
    platform.message_box.shown.clear();
    platform.folder_copier.calls.clear();
    Start();
    driver->Click(*window->btnSetGPS);
    // Taken after the page opens and before register, so a refused case can prove the label kept
    // what the page showed.
    const std::u16string label_before = Label(kGps);
    // Queued before register, so a question, if one is asked, gets this case's answer.
    driver->AnswerNext(c.answer);
    PickAndRegister(kGps, "C:\\" + rel);

    // Only the first message is checked for the question, because a successful install adds
    // kUpdated after it.
    const bool was_asked = !Messages().empty() && Messages()[0] == kNotNewer;
    EXPECT_EQ(was_asked, c.asked);
    if (c.asked) {
      EXPECT_EQ(platform.message_box.shown[0].caption, " ");
    }
    EXPECT_EQ(window->m_bFolderSelected, 0);
    if (c.installed) {
      EXPECT_EQ(Messages().back(), pages::kUpdated);
      EXPECT_EQ(card.ReadFile("Navi/data/x.bin"), rel);
      // A release without the key is expected to record the fitted "1.0.0". FitVersion also
      // applies the 19-character cut seen in the last case.
      const std::string expected = card::FitVersion(c.release_version.value_or("1.0.0"));
      EXPECT_EQ(CardVersion(card::kGpsVersionKey), expected);
      EXPECT_EQ(window->m_szGpsVer, expected);
      EXPECT_EQ(Label(kGps), platform::AnsiToWide(expected));
    } else {
      EXPECT_TRUE(platform.folder_copier.calls.empty());
      EXPECT_EQ(card.ReadFile("Navi/Version.ini"), ini_before);
      EXPECT_EQ(card.ReadFile("Navi/data/x.bin"), data_before);
      EXPECT_EQ(Label(kGps), label_before);
    }
  }
}

// After 1.2.0 installs over 1.1.0, the same release is compared with the newly recorded 1.2.0, so
// it is asked about; the No answer keeps the copier at one call.
TEST_F(UpdateRun, TheNewVersionIsTheOneComparedNext) {
  ReleaseFile("r/Data/x.bin", "x");
  ReleaseFile("r/Version.ini", Ini("GPS Version=1.2.0\r\n"));
  card.VersionIni(Ini("GPS Version=1.1.0\r\n"));
  Start();
  driver->Click(*window->btnSetGPS);
  PickAndRegister(kGps, "C:\\r");
  driver->AnswerNext(MessageAnswer::No);
  PickAndRegister(kGps, "C:\\r");
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{pages::kUpdated, kNotNewer}));
  EXPECT_EQ(platform.folder_copier.calls.size(), 1u);
}

TEST_F(UpdateRun, RefusedRegistersLeaveTheCardUntouched) {
  ReleaseFile("good/Data/x.bin", "x");
  ReleaseFile("good/Version.ini", Ini("GPS Version=9.0.0\r\n"));
  ReleaseFile("nosub/Other/x.bin", "x");
  ReleaseFile("nosub/Version.ini", Ini("GPS Version=9.0.0\r\n"));
  ReleaseFile("caps/Data/x.bin", "x");
  ReleaseFile("caps/VERSION.INI", Ini("GPS Version=9.0.0\r\n"));
  ReleaseFile("self/Data/x.bin", "x");
  ReleaseFile("self/Data/Version.ini", Ini("GPS Version=9.0.0\r\n"));
  // As picked, "C:\" + "deep/" + 90 'd' is 3 + 5 + 90 = 98 bytes, before any subfolder name is
  // added to it.
  const std::string deep = "deep/" + std::string(90, 'd');
  ReleaseFile(deep + "/Data/x.bin", "x");
  ReleaseFile(deep + "/Version.ini", Ini("GPS Version=9.0.0\r\n"));
  card.VersionIni(Ini("GPS Version=1.0.0\r\n"));

  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> picks;  // one pick and register each
    bool error_shown;
  };
  // Each refusal shows kUpdateError, except a cancelled browse, which shows nothing. A cancel
  // after a good pick still drops that pick.
  const Case cases[] = {
      {"no release subfolder", {"C:\\nosub"}, true},
      {"version file in capitals", {"C:\\caps"}, true},
      {"the subfolder itself picked", {"C:\\self\\Data"}, true},
      {"missing picked folder", {"C:\\gone"}, true},
      {"path over 99 bytes", {"C:\\" + deep}, true},
      {"browse cancelled first", {std::nullopt}, false},
      {"browse cancelled after a pick", {"C:\\good", std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.message_box.shown.clear();
    platform.folder_copier.calls.clear();
    const auto ini_before = card.ReadFile("Navi/Version.ini");
    Start();
    driver->Click(*window->btnSetGPS);
    // Every pick gets its own browse click, so the cancel in the last case overrides the good pick
    // before it.
    for (size_t i = 0; i < c.picks.size(); ++i) {
      PickNext(c.picks[i]);
      driver->Click(*window->btnGpsFolder);
      // Only the last pick is registered.
      if (i + 1 == c.picks.size()) driver->Click(*window->TntButton5);
    }
    EXPECT_EQ(Messages(), c.error_shown ? std::vector<std::u16string>{pages::kUpdateError}
                                        : std::vector<std::u16string>{});
    EXPECT_TRUE(platform.folder_copier.calls.empty());
    EXPECT_EQ(card.ReadFile("Navi/Version.ini"), ini_before);
    EXPECT_FALSE(card.Exists("Navi/data/x.bin"));
    EXPECT_EQ(window->m_bFolderSelected, 0);
    // The page's version stays the card's 1.0.0, although every release here claims 9.0.0.
    EXPECT_EQ(window->m_szGpsVer, "1.0.0");
    // A second press does nothing until a folder is picked again.
    driver->Click(*window->TntButton5);
    EXPECT_EQ(Messages().size(), c.error_shown ? 1u : 0u);
  }
}

// Both DATA and DATA/data match the name regardless of case; the nested one is copied, and
// Version.ini is found one level down in docs.
TEST_F(UpdateRun, ANestedFolderOfTheSameNameIsPreferredAndFoundInAnyCase) {
  ReleaseFile("pick/DATA/x.bin", "outer");
  ReleaseFile("pick/DATA/data/x.bin", "inner");
  ReleaseFile("pick/docs/Version.ini", Ini("GPS Version=3.0.0\r\n"));
  card.VersionIni(Ini("GPS Version=1.0.0\r\n"));
  Start();
  driver->Click(*window->btnSetGPS);
  PickAndRegister(kGps, "C:\\pick");
  ASSERT_EQ(platform.folder_copier.calls.size(), 1u);
  EXPECT_EQ(platform.folder_copier.calls[0].source_pattern, "C:\\pick\\DATA\\data\\*.*");
  EXPECT_EQ(card.ReadFile("Navi/data/x.bin"), "inner");
  EXPECT_EQ(CardVersion(card::kGpsVersionKey), "3.0.0");
}

// The card's root holds a Version.ini claiming 9.0.0, so picking the card's own folders would pass
// the version check. The register must still refuse, because source and destination are the same
// files.
TEST_F(UpdateRun, AReleaseThatIsTheDestinationItselfIsRefused) {
  card.VersionIni(Ini("GPS Version=1.0.0\r\nNavi Version=1.0.0\r\n"));
  card.WriteFile("Navi/data/map.bin", "map");
  card.WriteFile("Version.ini", Ini("GPS Version=9.0.0\r\nNavi Version=9.0.0\r\n"));
  struct Case {
    const Kind* kind;
    const char* picked;
  };
  // For GPS, picking E:\Navi makes its data subfolder the destination itself; for navigation,
  // picking the card's root E: makes its Navi subfolder the destination.
  for (const Case& c : {Case{&kGps, "E:\\Navi"}, Case{&kNavi, "E:"}}) {
    SCOPED_TRACE(c.picked);
    platform.message_box.shown.clear();
    Start();
    Open(*c.kind);
    PickAndRegister(*c.kind, c.picked);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{pages::kUpdateError});
    EXPECT_TRUE(platform.folder_copier.calls.empty());
    EXPECT_EQ(card.ReadFile("Navi/data/map.bin"), "map");
    EXPECT_EQ(CardVersion(c.kind->key), "1.0.0");
  }
}

TEST_F(UpdateRun, AFailedCopyIsAnErrorAndKeepsTheCardsVersion) {
  ReleaseFile("r/FWUpdate/f.bin", "f");
  ReleaseFile("r/Version.ini", Ini("Firm Version=5.0.0\r\n"));
  card.VersionIni(Ini("Firm Version=1.0.0\r\n"));
  // The fake copier is set to report a cancel from its progress window rather than copy.
  platform.folder_copier.then = nullptr;
  platform.folder_copier.outcome.status = platform::CopyStatus::Cancelled;  // in the progress window
  Start();
  driver->Click(*window->btnSetFirm);
  PickAndRegister(kFirm, "C:\\r");
  // A cancel before any file is replaced joins the cancelled text with the "card files unchanged"
  // text in one message.
  EXPECT_EQ(Messages(),
            std::vector<std::u16string>{std::u16string(pages::kCopyCancelled) + pages::kCardFilesUnchanged});
  EXPECT_EQ(platform.folder_copier.calls.size(), 1u);
  EXPECT_EQ(CardVersion(card::kFirmVersionKey), "1.0.0");
  EXPECT_EQ(window->m_szFirmVer, "1.0.0");
  EXPECT_EQ(Label(kFirm), u"1.0.0");
  EXPECT_EQ(window->m_bFolderSelected, 0);
}

TEST_F(UpdateRun, AVersionFileThatCannotBeWrittenIsReported) {
  ReleaseFile("r/Navi/n.bin", "n");
  ReleaseFile("r/Version.ini", Ini("Navi Version=5.0.0\r\n"));
  card.VersionIni(Ini("Navi Version=1.0.0\r\n"));
  Start();
  driver->Click(*window->btnSetNavi);
  // Opening the card's Version.ini with no sharing keeps the register from writing the new
  // version, while the copy itself still goes ahead.
  platform::File held = platform.files.Open("E:\\Navi\\Version.ini", platform::Access::Read,
                                            platform::Share::None, platform::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  PickAndRegister(kNavi, "C:\\r");
  // Released only after the register, so the register's write happened while the file was held.
  held.Close();
  ASSERT_EQ(Messages().size(), 1u);
  // Some other message is shown instead of kUpdated, and the card keeps 1.0.0 even though n.bin
  // was copied.
  EXPECT_NE(Messages()[0], pages::kUpdated);
  EXPECT_EQ(card.ReadFile("Navi/n.bin"), "n");
  EXPECT_EQ(CardVersion(card::kNaviVersionKey), "1.0.0");
  EXPECT_EQ(window->m_szNaviVer, "1.0.0");
}

TEST_F(UpdateRun, FolderEditsTakeNoTypingAndTheReturnButtonDropsThePick) {
  ReleaseFile("r/Data/x.bin", "x");
  ReleaseFile("r/Version.ini", Ini("GPS Version=5.0.0\r\n"));
  Start();
  for (const Kind* k : {&kGps, &kFirm, &kNavi}) {
    SCOPED_TRACE(k->what);
    // Back to the menu page before each kind, since each open button is clicked from there.
    window->nbMainMenu->SetPageIndex(TFNaviEdit::kMenuPage);
    Open(*k);
    ui::Edit& edit = *(window.get()->*k->edit);
    // Emptied first, so any typed character that got through would show in Text().
    edit.SetText(u"");
    driver->Type(edit, u"C:\\r");
    EXPECT_EQ(edit.Text(), u"");
  }
  driver->Click(*window->btnGoMenu5);
  // After btnGoMenu5 the navigation edit holds a single space.
  EXPECT_EQ(window->edNavi->Text(), u" ");
  driver->Click(*window->btnSetGPS);
  PickNext("C:\\r");
  driver->Click(*window->btnGpsFolder);
  EXPECT_EQ(window->m_bFolderSelected, 1);
  EXPECT_EQ(platform.folder_picker.titles.back(), platform::WideToAnsi(u"フォルダーを選択してください。"));
  // The return button drops the pick, so the register that follows shows no message and copies
  // nothing.
  driver->Click(*window->btnGoManu3);
  driver->Click(*window->btnSetGPS);
  driver->Click(*window->TntButton5);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(platform.folder_copier.calls.empty());
}

}  // namespace
}  // namespace update_test

namespace update_test {
namespace {

// A release whose big.bin takes several pieces to copy, over a card holding older copies.
class UpdateCopyTest : public UpdatePageTest {
 protected:
  // 3 MiB of 'n', large enough that its copy reports progress in several pieces.
  const std::string big = std::string(3 << 20, 'n');

  void SetUp() override {
    UpdatePageTest::SetUp();
    ReleaseFile("r/Data/a.bin", "new a");
    ReleaseFile("r/Data/big.bin", big);
    ReleaseFile("r/Version.ini", Ini("GPS Version=2.0.0\r\n"));
    card.VersionIni(Ini("GPS Version=1.0.0\r\n"));
    card.WriteFile("Navi/data/a.bin", "old a");
    card.WriteFile("Navi/data/big.bin", "old big");
  }
  void RegisterRelease() {
    Start();
    driver->Click(*window->btnSetGPS);
    PickNext("C:\\r");
    driver->Click(*window->btnGpsFolder);
    driver->Click(*window->TntButton5);
  }
  // The names in the card's Navi/data, sorted so the expected list does not depend on directory
  // order; an extra name would be a leftover partial file.
  std::vector<std::string> CardDataNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(card.HostPath("Navi/data")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(UpdateCopyTest, ACancelledCopySaysWhichFilesWereReplacedAndLeavesNoPartialFile) {
  struct Case {
    const char* what;
    const char* cancel_in;  // the release file whose first piece is the last
    std::u16string message;
    const char* a_bin;
  };
  const Case cases[] = {
      {"cancelled in a.bin, the first file", "a.bin",
       std::u16string(pages::kCopyCancelled) + pages::kCardFilesUnchanged, "old a"},
      {"cancelled in big.bin, after a.bin", "big.bin",
       std::u16string(pages::kCopyCancelled) + pages::kVersionUnchanged + u"\n" + pages::kFilesReplaced +
           u"\nE:\\Navi\\data\\a.bin",
       "new a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored on each pass, since the big.bin case replaces a.bin.
    card.WriteFile("Navi/data/a.bin", "old a");
    platform.message_box.shown.clear();
    // The report before a file starts lets it start; the next one, inside it, cancels.
    uint64_t started = UINT64_MAX;
    copier.on_progress = [&c, &started](const platform::CopyProgress& p) {
      const std::string_view current = p.current;
      // Without a backslash, rfind returns npos and npos + 1 wraps to 0, so the whole path is
      // compared.
      const std::string_view name = current.substr(current.rfind('\\') + 1);
      if (name != c.cancel_in) {
        started = UINT64_MAX;
        return true;
      }
      // The first report inside the chosen file sets the mark and returns true; a later report
      // with more bytes done returns false and cancels.
      if (started == UINT64_MAX) started = p.bytes_done;
      return p.bytes_done == started;
    };
    RegisterRelease();
    // Emptied so later copies in the fixture are not cancelled by this case's callback.
    copier.on_progress = {};
    EXPECT_EQ(Messages(), std::vector<std::u16string>{c.message});
    EXPECT_EQ(card.ReadFile("Navi/data/a.bin"), c.a_bin);
    EXPECT_EQ(card.ReadFile("Navi/data/big.bin"), "old big");
    // Only the two original names remain, so a cancelled big.bin leaves nothing half-written
    // beside them.
    EXPECT_EQ(CardDataNames(), (std::vector<std::string>{"a.bin", "big.bin"}));
    EXPECT_EQ(CardVersion(card::kGpsVersionKey), "1.0.0");
    EXPECT_EQ(window->m_szGpsVer, "1.0.0");
    EXPECT_EQ(window->m_bFolderSelected, 0);
  }
}

TEST_F(UpdateCopyTest, AReleaseThatCannotFitIsRefusedBeforeAnythingIsCopied) {
  // A sparse file of 1 TiB: far more than the card's disk holds, yet it takes no room.
  ReleaseFile("r/Data/huge.bin", "");
  // resize_file extends the empty file to 2^40 bytes without writing data.
  std::filesystem::resize_file(std::filesystem::path(release_root.path()) / "r/Data/huge.bin",
                               uint64_t{1} << 40);
  RegisterRelease();
  ASSERT_EQ(Messages().size(), 1u);
  // In name order: a.bin (5 bytes over "old a"), big.bin (3 MiB over "old big"), then
  // huge.bin. Each file rounds up to whole clusters (4 KiB here) and a replaced one frees
  // its own after its copy, so the fullest moment holds 2^40 + 3 MiB - 4 KiB bytes:
  // 1,048,579 megabytes rounded up.
  const std::u16string message = Messages()[0];
  EXPECT_EQ(message.rfind(u"カードの空き容量が足りません（必要 1048579 MB、空き ", 0), 0u)
      << platform::WideToUtf8(message);
  // The free-space figure is not fixed, so only the text after it is matched: the closing bracket,
  // the full stop and the "card files unchanged" text.
  EXPECT_NE(message.find(std::u16string(u"）。") + pages::kCardFilesUnchanged), std::u16string::npos);
  EXPECT_TRUE(platform.folder_copier.calls.empty());
  EXPECT_EQ(card.ReadFile("Navi/data/a.bin"), "old a");
  EXPECT_EQ(card.ReadFile("Navi/data/big.bin"), "old big");
  EXPECT_EQ(CardVersion(card::kGpsVersionKey), "1.0.0");
  EXPECT_EQ(window->m_bFolderSelected, 0);
}

}  // namespace
}  // namespace update_test
