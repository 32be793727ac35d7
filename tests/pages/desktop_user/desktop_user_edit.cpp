// Run by the desktop user test as that user: the window on the host's mounted file systems
// (read from the given mount table and sysfs tree) finds the card, and a destination is
// registered on it through the destination page.
//   tarnix-desktop-user-edit MOUNTINFO SYSFS
// Prints its user id, "drive X:" and "registered" or what went wrong; exit status 0 when registered.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "platform/host/host_volumes.h"
#include "platform/text.h"
#include "tests/support/fake_services.h"
#include "tests/support/headless_driver.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarnix-desktop-user-edit MOUNTINFO SYSFS\n");
    return 2;
  }
  std::printf("uid %u\n", static_cast<unsigned>(getuid()));
  testing_support::TestPlatform platform;
  platform::host::HostVolumes host(platform.volumes, {argv[1], argv[2], false});
  if (!host.Refresh()) {
    std::printf("mount table unreadable\n");
    return 1;
  }
  CLog log;
  geo::CBoundary boundary;
  card::COrbis orbis(platform.files, platform.clock, platform.message_box);
  card::AdbImage route;
  auto window = std::make_unique<TFNaviEdit>(platform.services(), log, boundary, orbis, route);
  pages::InstallPages(*window);
  window->FormCreate();
  testing_support::HeadlessDriver driver(window->Form(), platform.message_box);
  std::printf("drive %s\n", window->m_szDrive.c_str());
  if (window->m_szDrive.empty()) return 1;

  driver.Click(*window->btnDestination);
  driver.Enter(*window->edDesName, u"自宅");
  const char* parts[] = {"NDeg", "NMin", "NSec", "EDeg", "EMin", "ESec"};
  const char16_t* texts[] = {u"139", u"45", u"30.0", u"35", u"40", u"0.0"};
  for (int i = 0; i < 6; ++i) driver.Enter(*driver.Find(std::string("edDes") + parts[i]), texts[i]);
  driver.AnswerNext(platform::MessageAnswer::Yes);
  driver.Click(*window->TntButton13);
  for (const auto& shown : platform.message_box.shown) {
    std::printf("message %s\n", platform::WideToUtf8(shown.Text()).c_str());
  }
  const bool written = window->stMessage1->Caption() != u"" && window->m_hAdb.IsOpen();
  std::printf("%s\n", written ? "registered" : "not registered");
  return written ? 0 : 1;
}
