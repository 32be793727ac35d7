// The GPS data update page as a person uses it: a newer release is installed at once; an
// older one is asked about, and answering No leaves the card as it was.
#include <filesystem>
#include <fstream>

#include "card/version_ini.h"
#include "pages/messages.h"
#include "pages/update_page.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/plain_folder_copier.h"

namespace scenarios {
namespace {

constexpr char16_t kNotNewer[] =
    u"アップデータバージョンより既存のバージョンが最新のものです。\nアップデータしますか？";

class UpdateScenario : public ScenarioTest {
 protected:
  testing_support::TempFolder release_root;
  testing_support::PlainFolderCopier copier{platform.files};

  void SetUp() override {
    platform::Volume volume;
    volume.host_root = release_root.path();
    volume.type = platform::DriveType::Fixed;
    volume.file_system = "NTFS";
    ASSERT_TRUE(platform.volumes.Attach('C', volume));
    platform.folder_copier.then = &copier;
  }
  // A release below C:\ with its data file and its GPS version.
  void Release(const std::string& folder, const std::string& version) {
    const std::filesystem::path root = std::filesystem::path(release_root.path()) / folder;
    std::filesystem::create_directories(root / "Data");
    std::ofstream(root / "Data" / "x.bin", std::ios::binary) << folder;
    std::ofstream(root / "Version.ini", std::ios::binary) << "[Version]\r\nGPS Version=" << version << "\r\n";
  }
  void PickAndRegister(const std::string& folder) {
    platform.folder_picker.next = "C:\\" + folder;
    driver->Click(*window->btnGpsFolder);
    driver->Click(*window->TntButton5);
  }
};

TEST_P(UpdateScenario, NewerReleaseInstalledOlderOneAskedAndRefused) {
  card.VersionIni("[Version]\r\nGPS Version=1.0.0\r\n");
  Release("newer", "1.0.1");
  Release("older", "0.9.0");
  Start();
  ASSERT_EQ(window->m_nCardFound, 1);
  driver->Click(*window->btnSetGPS);
  EXPECT_EQ(window->lblGPSVer->Caption(), u"1.0.0");

  PickAndRegister("newer");
  EXPECT_EQ(Messages(), std::vector<std::u16string>{pages::kUpdated});
  EXPECT_EQ(card.ReadFile("Navi/data/x.bin"), "newer");
  EXPECT_NE(card.ReadFile("Navi/Version.ini").value_or("").find("GPS Version=1.0.1"), std::string::npos);
  EXPECT_EQ(window->lblGPSVer->Caption(), u"1.0.1");

  const auto ini_before = card.ReadFile("Navi/Version.ini");
  // This time the register button is pressed with Enter.
  driver->AnswerNext(platform::MessageAnswer::No);
  platform.folder_picker.next = "C:\\older";
  driver->Click(*window->btnGpsFolder);
  ASSERT_TRUE(driver->Focus(*window->TntButton5));
  driver->PressEnter();
  EXPECT_EQ(Messages().back(), kNotNewer);
  EXPECT_EQ(platform.message_box.shown.back().caption, " ");
  EXPECT_EQ(card.ReadFile("Navi/data/x.bin"), "newer");
  EXPECT_EQ(card.ReadFile("Navi/Version.ini"), ini_before);
  EXPECT_EQ(window->lblGPSVer->Caption(), u"1.0.1");
  EXPECT_EQ(platform.folder_copier.calls.size(), 1u);
}

SCENARIOS_BOTH_WAYS(UpdateScenario);

}  // namespace
}  // namespace scenarios
