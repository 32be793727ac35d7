// The command-line tool as a user runs it: its output, its exit status and the card's files.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/orbis_builder.h"

namespace {

// status keeps -1 when the process did not exit normally, so a crash can never pass as exit code
// 0.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

using Tree = std::map<std::string, std::string>;

// Maps each path relative to root to its file bytes, with folders mapped to "/". Comparing two
// trees with == therefore catches changed contents and also added or removed files and empty
// folders.
Tree ReadTree(const std::string& root) {
  Tree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    std::ifstream in(entry.path(), std::ios::binary);
    tree[relative] = entry.is_directory() ? "/" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

// Counts newline characters, so "x\n" gives 1 and a message without a trailing newline gives 0.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class TarnixCardTest : public ::testing::Test {
 protected:
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  // Temporary folder passed to the tool as XDG_DATA_HOME, so backups made in one test never reach
  // another.
  testing_support::TempFolder data_home;

  // The card holds a version file, a route with a destination, one point in the default favorites
  // list, two in the folder 旅行 and one user point. InfoShowsTheCard expects exactly these values
  // and counts.
  void SetUp() override {
    testing_support::RouteFileContent route;
    route.destination_flag = 1;
    route.destination_name = testing_support::Sjis("大阪城");
    route.destination_x = 10842321;
    route.destination_y = 4162080;
    card.NaviExe()
        .VersionIni("[Version]\r\nGPS Version=1.2.0\r\nFirm Version=1.1.0\r\nNavi Version=1.0.3\r\n")
        .RouteFile(route)
        .FavList({testing_support::Sjis("自宅") + ",35.5,139.5,0,2009/4/1 9:5:0,1"})
        .FavFolder("旅行", {testing_support::Sjis("宿") + ",35.5,139.5,0,2009/4/1 9:5:0,1",
                            testing_support::Sjis("湯") + ",35.6,139.6,0,2009/4/1 9:5:0,1"})
        .WriteFile("Navi/User/user.orb", testing_support::OrbisFileBuilder().Point(22, 5, 10, 20).Bytes());
  }

  // Runs the built tool with the given arguments and captures its exit status and both output
  // streams; `data`, when not empty, replaces the fixture's data folder.
  ToolRun Tool(const QStringList& arguments, const std::string& data = "") {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(data.empty() ? data_home.path() : data));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARNIX_CARD_PROGRAM), arguments);
    // Waits up to 60 seconds; a run that times out fails here and its status is then read from a
    // process that has not finished normally.
    EXPECT_TRUE(process.waitForFinished(60000));
    ToolRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
  }
  QString Card() const { return QString::fromStdString(card.host_root()); }
};

// Parses standard output as JSON; a parse error is recorded with the raw output so the failure
// shows what the tool printed.
QJsonDocument Json(const ToolRun& run) {
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
  return document;
}

TEST_F(TarnixCardTest, InfoShowsTheCard) {
  const ToolRun run = Tool({"info", "--json", Card()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject info = Json(run).object();
  EXPECT_EQ(info["versions"].toObject()["gps"].toString(), "1.2.0");
  EXPECT_EQ(info["versions"].toObject()["firmware"].toString(), "1.1.0");
  EXPECT_EQ(info["versions"].toObject()["navi"].toString(), "1.0.3");
  EXPECT_EQ(info["destination"].toObject()["name"].toString(), QString::fromUtf8("大阪城"));
  EXPECT_EQ(info["destination"].toObject()["x"].toInt(), 10842321);
  EXPECT_EQ(info["destination"].toObject()["y"].toInt(), 4162080);
  // The route built in SetUp sets only a destination, so no waypoint is reported.
  EXPECT_TRUE(info["waypoint"].isNull());
  const QJsonArray favorites = info["favorites"].toArray();
  ASSERT_EQ(favorites.size(), 2);
  // The default favorites list comes first under its own folder name, before the folder 旅行.
  EXPECT_EQ(favorites[0].toObject()["folder"].toString(), QString::fromUtf8("お気に入りフォルダ"));
  EXPECT_EQ(favorites[0].toObject()["points"].toInt(), 1);
  EXPECT_EQ(favorites[1].toObject()["folder"].toString(), QString::fromUtf8("旅行"));
  EXPECT_EQ(favorites[1].toObject()["points"].toInt(), 2);
  EXPECT_EQ(info["user_points"].toInt(), 1);

  // Without --json the same facts come out as aligned text lines.
  const ToolRun text = Tool({"info", Card()});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("destination   大阪城 (x 10842321, y 4162080)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  旅行: 2 points"), std::string::npos) << text.out;
}

TEST_F(TarnixCardTest, BackupChangeRestoreRoundTrip) {
  const Tree original = ReadTree(card.host_root());
  const ToolRun backup = Tool({"backup", Card()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  // rfind with position 0 only matches at the start, so this checks that the output begins with
  // "backup ".
  EXPECT_EQ(backup.out.rfind("backup ", 0), 0u) << backup.out;
  EXPECT_EQ(backup.err, "");  // no progress: standard error is not a terminal

  const ToolRun again = Tool({"backup", "--json", Card()});
  ASSERT_EQ(again.status, 0);
  // A second backup of an unchanged card creates nothing and reports created as false.
  EXPECT_FALSE(Json(again).object()["created"].toBool());

  // Changing the GPS version and deleting a favorites folder makes the card differ from the only
  // backup.
  card.VersionIni("[Version]\r\nGPS Version=2.0.0\r\n");
  std::filesystem::remove_all(card.HostPath("Navi/User/お気に入りフォルダ/旅行"));
  const ToolRun listed = Tool({"backups", "--json", Card()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const QJsonArray backups = Json(listed).array();
  ASSERT_EQ(backups.size(), 1);
  const QJsonArray differences = backups[0].toObject()["differences"].toArray();
  ASSERT_FALSE(differences.isEmpty());
  // The first difference names the backup's GPS version and, in brackets, the card's.
  EXPECT_EQ(differences[0].toString(), QString::fromUtf8("GPSデータ 1.2.0（カード 2.0.0）"));

  const ToolRun restored = Tool({"restore", Card()});
  ASSERT_EQ(restored.status, 0) << restored.err;
  // Restoring the only backup brings back every file and folder byte for byte.
  EXPECT_EQ(ReadTree(card.host_root()), original);
  EXPECT_NE(restored.out.find("the card as it was is in backup"), std::string::npos) << restored.out;

  // Two backups now; the restored card equals the older one, so the newest differing one is
  // the changed card, which a bare restore would bring back.
  const ToolRun after = Tool({"backups", "--json", Card()});
  EXPECT_EQ(Json(after).array().size(), 2);
}

TEST_F(TarnixCardTest, UsageErrorsAndFailuresHaveTheirStatusAndOneLine) {
  testing_support::TempFolder not_a_card;
  const QString plain = QString::fromStdString(not_a_card.path());
  struct Case {
    QStringList arguments;
    int status;
    const char* message;  // in standard error, or in standard output for status 0
  } cases[] = {
      {{}, 2, "missing command"},
      {{"frobnicate", Card()}, 2, "unknown command 'frobnicate'"},
      {{"info"}, 2, "missing operand"},
      {{"info", Card(), Card()}, 2, "too many operands"},
      {{"info", "--bogus", Card()}, 2, "unknown option '--bogus'"},
      {{"backup", "--json=yes", Card()}, 2, "takes no value"},
      {{"restore", Card(), "a", "b"}, 2, "too many operands"},
      {{"info", "/no/such/folder"}, 1, "is not a folder"},
      {{"backup", plain}, 1, "has no Navi folder"},
      {{"restore", Card(), "1999-01-01_00-00-00"}, 1, "no backup named '1999-01-01_00-00-00'"},
      {{"--version"}, 0, "tarnix-card 1.0.0"},
      {{"restore", "--help"}, 0, "usage: tarnix-card restore"},
  };
  // Each case checks the exit status and its message. Failures must print exactly one line to
  // standard error and nothing to standard output; status 0 cases are looked up in standard
  // output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string& where = c.status == 0 ? run.out : run.err;
    EXPECT_NE(where.find(c.message), std::string::npos) << where;
    if (c.status != 0) {
      EXPECT_EQ(LineCount(run.err), 1) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  // An unknown option is never taken for a folder: nothing was created or backed up.
  EXPECT_FALSE(std::filesystem::exists("--bogus"));
  EXPECT_FALSE(std::filesystem::exists(data_home.path() + "/tarnix-manager"));

  const ToolRun help = Tool({"--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* command : {"backup", "backups", "info", "restore"}) {
    // Each command must appear in the help indented by two spaces and followed by a space, which
    // tells "backup" apart from "backups".
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

TEST_F(TarnixCardTest, BackupThatCannotBeWrittenFailsAndLeavesTheCard) {
  // A plain file used as the data home leaves the tool nowhere to create its backup folder.
  const std::string blocked = data_home.path() + "/a-file";
  std::ofstream(blocked) << "not a folder";
  const Tree original = ReadTree(card.host_root());
  const ToolRun backup = Tool({"backup", Card()}, blocked);
  EXPECT_EQ(backup.status, 1);
  EXPECT_NE(backup.err.find("cannot write the backup into " + blocked), std::string::npos) << backup.err;
  EXPECT_EQ(LineCount(backup.err), 1);

  // Restoring a named backup under the same unusable data home also fails with status 1 and leaves
  // the card untouched.
  const ToolRun restore = Tool({"restore", Card(), "2009-07-03_09-05-07"}, blocked);
  EXPECT_EQ(restore.status, 1);
  EXPECT_EQ(ReadTree(card.host_root()), original);
}

}  // namespace
