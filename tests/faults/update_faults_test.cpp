// A GPS data update under every single file failure on the card: each file of the release
// is on the card whole or not at all, Version.ini holds the old version or the new, and
// the message says which: the release complete with its version, complete without it, or
// exactly which files were copied before the copy stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "card/version_ini.h"
#include "pages/copy_report.h"
#include "platform/text.h"
#include "tests/faults/fault_matrix.h"
#include "tests/pages/update_fixture.h"

namespace update_test {
namespace {

namespace fs = std::filesystem;

struct CopiedFile {
  const char* on_card;  // below the card's root
  const char* path;     // as the message names it
  std::optional<std::string> old_bytes;
  std::string new_bytes;
};

class UpdateFaults : public UpdatePageTest {
 protected:
  const std::string old_ini = Ini("GPS Version=1.0.0\r\nFirm Version=3.0.0\r\n");
  const std::string new_ini = Ini("GPS Version=2.0.0\r\nFirm Version=3.0.0\r\n");
  const std::vector<CopiedFile> files_ = {
      {"Navi/data/a.bin", "E:\\Navi\\data\\a.bin", "old a", "new a"},
      {"Navi/data/c.bin", "E:\\Navi\\data\\c.bin", std::nullopt, "new c"},
      {"Navi/data/sub/b.bin", "E:\\Navi\\data\\sub\\b.bin", std::nullopt, "new b"},
  };

  void SetUp() override {
    UpdatePageTest::SetUp();
    for (const CopiedFile& f : files_) {
      const std::string relative = std::string(f.on_card).substr(std::string("Navi/data/").size());
      ReleaseFile("r/Data/" + relative, f.new_bytes);
    }
    ReleaseFile("r/Version.ini", Ini("GPS Version=2.0.0\r\n"));
  }
  void Restore() {
    fs::remove_all(card.HostPath("Navi/data"));
    card.WriteFile("Navi/data/a.bin", "old a");
    card.WriteFile("Navi/data/keep.bin", "kept");
    card.VersionIni(old_ini);
    platform.message_box.shown.clear();
    Start();
    driver->Click(*window->btnSetGPS);
    PickNext("C:\\r");
    driver->Click(*window->btnGpsFolder);
  }
  void Register() { driver->Click(*window->TntButton5); }

  // Everything in the card's data folder other than what the release and the card hold:
  // a temporary file left behind would show here. An empty folder may stay.
  std::set<std::string> Strays() {
    std::set<std::string> strays;
    const std::set<std::string> known = {"a.bin", "c.bin", "keep.bin", "sub", "sub/b.bin"};
    const fs::path root = card.HostPath("Navi/data");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string relative = fs::relative(entry.path(), root).string();
      if (!known.count(relative)) strays.insert(relative);
    }
    return strays;
  }

  // What the card holds against what the one message says. The name of each file
  // copied is in the message exactly when it holds the release's bytes.
  std::string Outcome() {
    EXPECT_EQ(Messages().size(), 1u);
    const std::u16string message = Messages().empty() ? u"" : Messages().back();
    std::set<std::string> copied;
    for (const CopiedFile& f : files_) {
      const std::optional<std::string> now = card.ReadFile(f.on_card);
      EXPECT_TRUE(now == f.old_bytes || now == f.new_bytes) << f.on_card << " is neither old nor new";
      if (now == f.new_bytes) copied.insert(f.path);
    }
    EXPECT_EQ(card.ReadFile("Navi/data/keep.bin"), "kept");
    EXPECT_EQ(Strays(), std::set<std::string>{});
    const std::optional<std::string> ini = card.ReadFile("Navi/Version.ini");
    EXPECT_TRUE(ini == old_ini || ini == new_ini) << "Version.ini is neither old nor new";
    const bool all_copied = copied.size() == files_.size();
    const std::string version = ini == new_ini ? "2.0.0" : "1.0.0";
    EXPECT_EQ(window->m_szGpsVer, version);
    EXPECT_EQ(window->lblGPSVer->Caption(), platform::AnsiToWide(version));
    EXPECT_EQ(window->m_bFolderSelected, 0);

    if (message == pages::kUpdated) {
      EXPECT_TRUE(all_copied);
      EXPECT_EQ(ini, new_ini);
      return "installed";
    }
    EXPECT_EQ(ini, old_ini) << "a new version recorded without saying so";
    if (message == pages::kVersionNotRecorded) {
      EXPECT_TRUE(all_copied);
      return "copied, version not recorded";
    }
    // The lists of files follow the first line, which may name the file that failed.
    const std::u16string lists = message.substr(std::min(message.find(u'\n'), message.size()));
    for (const CopiedFile& f : files_) {
      const bool named = lists.find(platform::AnsiToWide(f.path)) != std::u16string::npos;
      EXPECT_EQ(named, copied.count(f.path) > 0) << f.path;
    }
    if (copied.empty()) {
      EXPECT_TRUE(message.ends_with(pages::kCardFilesUnchanged));
      return "nothing copied";
    }
    EXPECT_NE(message.find(pages::kVersionUnchanged), std::u16string::npos);
    return all_copied ? "copied, not written out" : "partly copied";
  }
};

TEST_F(UpdateFaults, EveryFailureLeavesWholeFilesAndAMessageThatNamesThem) {
  Restore();
  Register();
  ASSERT_EQ(Messages(), std::vector<std::u16string>{pages::kUpdated});
  ASSERT_EQ(card.ReadFile("Navi/Version.ini"), new_ini);

  std::map<std::string, int> outcomes;
  fault::RunEveryFault(
      card.host_root(), [&] { Restore(); }, [&] { Register(); },
      [&](const fault::Case&) { ++outcomes[Outcome()]; });
  for (const char* outcome : {"installed", "copied, version not recorded", "nothing copied", "partly copied",
                              "copied, not written out"})
    EXPECT_GT(outcomes.count(outcome), 0u) << outcome;
}

}  // namespace
}  // namespace update_test
