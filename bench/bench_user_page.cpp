// Opening the user point page on a card whose orbis.orb holds a million records, beside
// one std::sort of the same records by their 21-bit y field. A delete on that page is
// measured against the same floor, for information.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/side_by_side.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/headless_driver.h"
#include "tests/support/orbis_builder.h"

namespace {

constexpr int kOrbisRecords = 1000000;
constexpr int kUserPoints = 100;
// The records begin this many bytes (156) into the orbis file's bytes, and Records copies from
// there.
constexpr size_t kRecordsOffset = 48 + 108;

using Record = std::array<uint8_t, 20>;

// Sort key of the floor: the 4 bytes at offset 8 are read in the host's byte order through memcpy,
// so alignment does not matter. Only the low 21 bits are kept, giving 0 to 2097151.
uint32_t YField(const Record& r) {
  uint32_t word = 0;
  std::memcpy(&word, r.data() + 8, 4);
  return word & 0x1FFFFF;
}

struct Card {
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  std::string orbis, user, names;

  // The fixed seed gives the same million records on every run. The bytes of all three files are
  // kept, so the user files can be rewritten between rounds and the records copied for the floor.
  Card() {
    std::mt19937 random(1);
    testing_support::OrbisFileBuilder orbis_file;
    for (int i = 0; i < kOrbisRecords; ++i) {
      orbis_file.Point(static_cast<int>(random() % 22), random() & 0xFFFFF, random() & 0x1FFFFF,
                       random() & 0x1FFFFF);
    }
    testing_support::OrbisFileBuilder user_file;
    testing_support::UserNameFileBuilder names_file;
    // Serials run from 1 to 100, each with a name, so the opened page should list kUserPoints
    // rows.
    for (uint32_t serial = 1; serial <= kUserPoints; ++serial) {
      user_file.Point(22, serial, 300000 + serial, 380000);
      names_file.Name(22, serial, u"ユーザーポイント");
    }
    orbis = orbis_file.Bytes();
    user = user_file.Bytes();
    names = names_file.Bytes();
    card.NaviExe();
    card.WriteFile("Navi/Data/orbis.orb", orbis);
    RestoreUserFiles();
  }
  // Puts back all 100 user points, undoing a delete from an earlier round.
  void RestoreUserFiles() {
    card.WriteFile("Navi/User/user.orb", user);
    card.WriteFile("Navi/User/UserName.orb", names);
  }
  // Expects the orbis bytes to hold at least kOrbisRecords 20-byte records after the offset, as
  // the constructor wrote them.
  std::vector<Record> Records() const {
    std::vector<Record> records(kOrbisRecords);
    std::memcpy(records.data(), orbis.data() + kRecordsOffset, records.size() * sizeof(Record));
    return records;
  }
};

}  // namespace

int main() {
  Card card;
  CLog log;
  ScopedLog installed(log);
  geo::CBoundary boundary;
  card::COrbis orbis(card.platform.files, card.platform.clock, card.platform.message_box);
  card::AdbImage route;
  TFNaviEdit window(card.platform.services(), log, boundary, orbis, route);
  pages::InstallPages(window);
  window.FormCreate();
  testing_support::HeadlessDriver driver(window.Form(), card.platform.message_box);
  if (window.m_nCardFound != 1) {
    std::fprintf(stderr, "the card was not found\n");
    return 1;
  }

  // Copied once here. Each floor round copies it again outside the timing, so every sort starts
  // from the same unsorted order.
  const std::vector<Record> input = card.Records();
  auto sort_floor = [&] {
    std::vector<Record> records = input;
    return bench::Seconds([&] {
      std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return YField(a) < YField(b); });
    });
  };

  // Clicking btnGoMenu2 first, outside the time, makes each timed click open the page anew. The
  // count check afterwards confirms that all 100 points were loaded.
  auto open_page = [&] {
    driver.Click(*window.btnGoMenu2);
    double seconds = bench::Seconds([&] { driver.Click(*window.btnEditUserPoint); });
    if (window.lvUser->Count() != kUserPoints) {
      std::fprintf(stderr, "the page shows %d points\n", window.lvUser->Count());
      std::exit(1);
    }
    return seconds;
  };
  bench::SideBySide("user-page-open-1000000", "2", 9, open_page, sort_floor);

  auto delete_point = [&] {
    driver.Click(*window.btnGoMenu2);
    // The user files are restored before the page opens, so it reads 100 points again and a delete
    // must leave 99.
    card.RestoreUserFiles();
    driver.Click(*window.btnEditUserPoint);
    // Queues Yes for the next message box, so one raised by the delete is answered. Only the
    // delete click itself is timed.
    driver.AnswerNext(platform::MessageAnswer::Yes);
    double seconds = bench::Seconds([&] { driver.Click(*window.BtnUserDelete[0]); });
    if (window.lvUser->Count() != kUserPoints - 1) {
      std::fprintf(stderr, "the delete left %d points\n", window.lvUser->Count());
      std::exit(1);
    }
    return seconds;
  };
  // Target "-" means this figure is printed for information only.
  bench::SideBySide("user-page-delete-1000000", "-", 9, delete_point, sort_floor);
  return 0;
}
