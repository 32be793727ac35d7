// tarnix-card's export and import as a user runs them: exit codes, messages, and a card
// that a refused import leaves exactly as it was.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "exchange/csv_format.h"
#include "exchange/messages.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange_testing::ExchangeTest;
using exchange_testing::ReadHostFile;
using exchange_testing::WriteHostFile;

// Result of one run of the tool; exit_code stays -1 when the process did not exit normally, and
// out and err hold what it wrote to stdout and stderr.
struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class TarnixCardTest : public ExchangeTest {
 protected:
  // Each test starts from a card that holds the fixture favorites.
  void SetUp() override {
    exchange_testing::WriteFixtureFavorites(card_);
    card_.NaviExe();
  }

  // The arguments are pasted into a shell command as given, so callers single-quote their own
  // paths; both streams go to the same two files under OutPath, so each call replaces the last
  // run's output.
  ToolRun Tool(const std::string& arguments) {
    const std::string out = OutPath("stdout.txt");
    const std::string err = OutPath("stderr.txt");
    const std::string command =
        std::string(TARNIX_CARD_TOOL) + " " + arguments + " >'" + out + "' 2>'" + err + "'";
    // std::system returns a wait status; a run ended by a signal gives -1, which no case expects.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadHostFile(out), ReadHostFile(err)};
  }
  // Quoted so that a card root with spaces reaches the tool as one argument.
  std::string Card() const { return "'" + card_.host_root() + "'"; }

  // Every file below the favorites root with its bytes.
  std::map<std::string, std::string> FavoritesTree() const {
    // Keys are full paths, so the map compares the same in any walk order; folders map to
    // "<folder>", so a created or removed folder changes the map as much as a rewritten file.
    std::map<std::string, std::string> tree;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(card_.HostPath(testing_support::kFavoritesHostPath))) {
      tree[entry.path().string()] =
          entry.is_regular_file() ? ReadHostFile(entry.path().string()) : "<folder>";
    }
    return tree;
  }
};

TEST_F(TarnixCardTest, UsageAndHelp) {
  const struct {
    const char* arguments;
    int exit_code;
  } cases[] = {
      {"", 2},
      {"--help", 0},
      {"frobnicate", 2},
      {"export --help", 0},
      {"import --help", 0},
      {"export CARD OUT --what favorites", 2},             // no --format
      {"export CARD OUT --what nothing --format gpx", 2},  // unknown --what
      {"export CARD OUT --what route --folder x --format gpx", 2},
      {"import CARD FILE", 2},  // no --folder
      {"import CARD FILE --folder x --bogus", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out.empty(), c.exit_code != 0);
  }
}

TEST_F(TarnixCardTest, ExportThenImportIntoANewFolder) {
  const std::string gpx = OutPath("trip.gpx");
  ToolRun run = Tool("export " + Card() + " --what favorites --folder 旅行 --format gpx '" + gpx + "'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "2件の地点を書き出しました。\n");

  // The dry run must print its plan and leave the tree byte-for-byte as it was.
  const auto before = FavoritesTree();
  run = Tool("import " + Card() + " --folder 新しい --dry-run '" + gpx + "'");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "新しいフォルダを作ります: 新しい\n追加: 2件\n追加しない: 0件\n");
  EXPECT_EQ(FavoritesTree(), before);

  run = Tool("import " + Card() + " --folder 新しい '" + gpx + "'");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("2件の地点を追加しました。"), std::string::npos);
  // The points as the store writes them; the point without a time took the clock's.
  const std::string made = FolderFile("新しい").value_or("");
  EXPECT_TRUE(made.starts_with("nodate,43.068661,141.350754,0,")) << made;
  EXPECT_TRUE(made.ends_with(exchange_testing::Sjis("清水寺") + ",34.994858,135.785049,0,2011/1/2 3:4:5,0\n"))
      << made;
}

// Only the destination flag is set, so the export must hold exactly one point; the 5e-6 tolerance
// is half a unit in the fifth decimal place of the expected degrees.
TEST_F(TarnixCardTest, RouteExportShowsTheDestinationAsThePageDoes) {
  testing_support::RouteFileContent route;
  route.destination_flag = 1;
  route.destination_x = 10800000;
  route.destination_y = 4200000;
  route.destination_name = exchange_testing::Sjis("大阪");
  card_.RouteFile(route);
  const std::string csv = OutPath("route.csv");
  const ToolRun run = Tool("export " + Card() + " --what route --format csv '" + csv + "'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const exchange::ReadResult read = exchange::ReadCsv(ReadHostFile(csv));
  ASSERT_EQ(read.points.size(), 1u);  // the waypoint is not set
  EXPECT_EQ(read.points[0].name, u"大阪");
  // Tokyo 135 E, 35 N is shown as 134.99719 E, 35.00325 N.
  EXPECT_NEAR(read.points[0].longitude, 134.99719, 5e-6);
  EXPECT_NEAR(read.points[0].latitude, 35.00325, 5e-6);
}

// One refused import: the file as written to the host and the message its single stderr line must
// contain.
struct BadImport {
  const char* label;
  const char* file_name;
  std::string bytes;
  const char16_t* message;  // what the one line on stderr says
};

TEST_F(TarnixCardTest, BadInputsSayWhyAndWriteNothing) {
  // 150 rows in Japan at latitudes 35.100 (i = 0) to 35.249 (i = 149), all at 139.5, so only the
  // size of the folder can refuse them.
  std::string many = "name,latitude,longitude\n";
  for (int i = 0; i < 150; ++i)
    many += "p" + std::to_string(i) + ",35." + std::to_string(100 + i) + ",139.5\n";
  const BadImport cases[] = {
      {"broken XML", "broken.gpx", "<gpx version=\"1.1\"><wpt lat=\"35\" lon=\"139\"></gpx>",
       exchange::kBrokenXml},
      {"KMZ without KML", "empty.kmz", "PK\x05\x06" + std::string(18, '\0'), exchange::kKmzWithoutKml},
      {"CSV without coordinates", "addresses.csv", "名前,住所\n駅,丸の内\n", exchange::kCsvNoCoordinates},
      {"outside Japan", "paris.geojson",
       R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[2.35,48.85]},"properties":{"name":"Paris"}}]})",
       exchange::kNothingToAdd},
      {"150 points into one folder", "many.csv", many, exchange::kFolderWouldOverflow},
      {"unknown kind of file", "points.xlsx", "PK", exchange::kUnknownFormat},
  };
  // Taken once, so every case must leave the tree as it was before the first one, and no case
  // starts from another's leftovers.
  const auto before = FavoritesTree();
  for (const BadImport& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = OutPath(c.file_name);
    WriteHostFile(path, c.bytes);
    const ToolRun run = Tool("import " + Card() + " --folder 旅行 '" + path + "'");
    EXPECT_EQ(run.exit_code, 1);
    // The reason is one line: exactly one newline on stderr.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The messages are UTF-16 constants, so each one is converted to UTF-8 before it is looked for
    // in the captured bytes.
    EXPECT_NE(run.err.find(platform::WideToUtf8(c.message)), std::string::npos) << run.err;
    EXPECT_EQ(FavoritesTree(), before);
  }
  // The plan printed for the refused points names where each stood.
  const std::string paris = OutPath("paris.geojson");
  EXPECT_NE(Tool("import " + Card() + " --folder 旅行 '" + paris + "'").out.find("1番目のFeature Paris: "),
            std::string::npos);
}

// A refused export exits 1 with the matching message and must not create the output file.
TEST_F(TarnixCardTest, AnExportOfFilesTheCardDoesNotHoldFails) {
  // The fixture card has favorites only.
  const struct {
    const char* what;
    const char16_t* message;
  } cases[] = {{"user-points", exchange::kUserPointsNotRead}, {"route", exchange::kRouteNotRead}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = OutPath(std::string(c.what) + ".gpx");
    const ToolRun run = Tool("export " + Card() + " --what " + c.what + " --format gpx '" + out + "'");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(platform::WideToUtf8(c.message)), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The parent folders of the output path do not exist, so the write itself fails.
TEST_F(TarnixCardTest, AnExportThatCannotBeWrittenFails) {
  const ToolRun run =
      Tool("export " + Card() + " --what favorites --format kml '" + OutPath("no/such/dir/x.kml") + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find(platform::WideToUtf8(exchange::kExportNotWritten)), std::string::npos) << run.err;
}

}  // namespace
