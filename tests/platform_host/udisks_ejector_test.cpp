// The eject sequence against a stand-in disk service on a private bus of the test's own.
#include "platform/host/udisks_ejector.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <memory>

#include "tests/support/fake_services.h"

namespace platform::host {
namespace {

// These match the service's own paths and are compared against its log lines.
const std::string kCardBlock = "/org/freedesktop/UDisks2/block_devices/mmcblk0p1";
const std::string kReader = "/org/freedesktop/UDisks2/drives/SD_Card_Reader_0001";

// Creates the single QCoreApplication on first use. argc and argv are static because the
// application keeps referring to them for its whole life.
QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "platform_host_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Empty pieces are dropped, so the final newline of the output adds no blank entry.
std::vector<std::string> Lines(const QByteArray& output) {
  std::vector<std::string> lines;
  for (const QByteArray& line : output.split('\n')) {
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  }
  return lines;
}

// One private bus for the whole suite; each test starts its own service on it.
class UdisksEjectorTest : public ::testing::Test {
 protected:
  // Shared by every test of the suite: set in SetUpTestSuite and released in TearDownTestSuite.
  static inline std::unique_ptr<testing_support::TempFolder> bus_folder;
  static inline std::unique_ptr<QProcess> bus;
  static inline std::string address;

  static void SetUpTestSuite() {
    Application();
    // Without dbus-daemon the address stays empty, and SetUp then skips every test.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
    bus_folder = std::make_unique<testing_support::TempFolder>();
    bus = std::make_unique<QProcess>();
    // The socket sits in a folder of the test's own, so the bus is private. --print-address writes
    // the bus address as the first line of standard output.
    bus->start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--print-address"),
                QStringLiteral("--address=unix:path=") + QString::fromStdString(bus_folder->path()) +
                    QStringLiteral("/bus")});
    // If no address arrives within ten seconds, the address stays empty and all tests are skipped.
    if (bus->waitForReadyRead(10000)) address = bus->readLine().trimmed().toStdString();
  }

  // The daemon is stopped and awaited before its socket folder is removed; the resets keep that
  // order.
  static void TearDownTestSuite() {
    if (bus) {
      bus->terminate();
      bus->waitForFinished();
    }
    bus.reset();
    bus_folder.reset();
  }

  // Given to the service as the card's mount point, so ejecting this path targets the card's
  // partition.
  testing_support::TempFolder card;
  std::unique_ptr<QProcess> service;

  void SetUp() override {
    if (address.empty()) GTEST_SKIP() << "dbus-daemon (package dbus-daemon) is needed for a private bus";
  }

  void TearDown() override { StopService(); }

  void StartService(const QStringList& extra = {}) {
    service = std::make_unique<QProcess>();
    // The service's errors go to the test's own error output, while its standard output is kept
    // for the call log.
    service->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service->start(QStringLiteral(TARNIX_FAKE_UDISKS),
                   QStringList{QStringLiteral("--address"), QString::fromStdString(address),
                               QStringLiteral("--mount-point"), QString::fromStdString(card.path())} +
                       extra);
    ASSERT_TRUE(service->waitForReadyRead(10000));
    // Reading the "ready" line here leaves only call lines for StopService to collect.
    ASSERT_EQ(service->readLine().trimmed(), QByteArray("ready"));
  }

  // Every call the service answered, in order.
  std::vector<std::string> StopService() {
    // Returns nothing when no service runs, so the StopService in TearDown is harmless after a
    // test has already called it.
    if (!service) return {};
    service->terminate();
    service->waitForFinished();
    // Read after the process has ended, so every flushed call line is present.
    const std::vector<std::string> calls = Lines(service->readAllStandardOutput());
    service.reset();
    return calls;
  }
};

// The trailing slash still matches the mount point. The log must show the Unmount strictly before
// the PowerOff.
TEST_F(UdisksEjectorTest, TheCardIsUnmountedThenItsReaderPoweredOff) {
  StartService();
  const EjectResult result = UdisksEjector(address).Eject(card.path() + "/");
  EXPECT_EQ(result.outcome, EjectOutcome::Ejected) << result.detail;
  EXPECT_EQ(StopService(),
            (std::vector<std::string>{"Unmount " + kCardBlock + " a{sv}", "PowerOff " + kReader + " a{sv}"}));
}

// Once unmounted the card is safe to pull, whatever becomes of its reader.
TEST_F(UdisksEjectorTest, AReaderThatStaysOnStillLetsTheCardGo) {
  // A reader that cannot power off gets no PowerOff call, and a failed PowerOff is still reported
  // as Ejected.
  const struct {
    QStringList options;
    std::vector<std::string> calls;
  } cases[] = {
      {{QStringLiteral("--cannot-power-off")}, {"Unmount " + kCardBlock + " a{sv}"}},
      {{QStringLiteral("--power-off-error"), QStringLiteral("org.freedesktop.UDisks2.Error.Failed")},
       {"Unmount " + kCardBlock + " a{sv}", "PowerOff " + kReader + " a{sv}"}},
  };
  // Each case starts its own service, because StopService ends the previous one.
  for (const auto& c : cases) {
    StartService(c.options);
    EXPECT_EQ(UdisksEjector(address).Eject(card.path()).outcome, EjectOutcome::Ejected);
    EXPECT_EQ(StopService(), c.calls) << c.options.join(' ').toStdString();
  }
}

// Error names map to outcomes: DeviceBusy, or Failed with a text saying the target is busy, gives
// Busy; both NotAuthorized names give NotAuthorized; any other Failed gives Failed. The detail
// always carries the error name, and no PowerOff follows.
TEST_F(UdisksEjectorTest, ARefusedUnmountIsReportedAndTheReaderLeftOn) {
  const struct {
    const char* error;
    EjectOutcome outcome;
  } cases[] = {
      {"org.freedesktop.UDisks2.Error.DeviceBusy", EjectOutcome::Busy},
      {"org.freedesktop.UDisks2.Error.Failed:Error unmounting /dev/mmcblk0p1: target is busy",
       EjectOutcome::Busy},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", EjectOutcome::NotAuthorized},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedDismissed", EjectOutcome::NotAuthorized},
      {"org.freedesktop.UDisks2.Error.Failed:no such thing", EjectOutcome::Failed},
  };
  for (const auto& c : cases) {
    StartService({QStringLiteral("--unmount-error"), QString::fromUtf8(c.error)});
    const EjectResult result = UdisksEjector(address).Eject(card.path());
    EXPECT_EQ(result.outcome, c.outcome) << c.error;
    EXPECT_NE(result.detail.find("org.freedesktop.UDisks2.Error."), std::string::npos) << c.error;
    EXPECT_EQ(StopService(), std::vector<std::string>{"Unmount " + kCardBlock + " a{sv}"}) << c.error;
  }
}

// A folder that is no card's mount point gives NotManaged and no device call.
TEST_F(UdisksEjectorTest, AFolderTheServiceDoesNotKnowTouchesNoDevice) {
  StartService();
  testing_support::TempFolder elsewhere;
  EXPECT_EQ(UdisksEjector(address).Eject(elsewhere.path()).outcome, EjectOutcome::NotManaged);
  EXPECT_TRUE(StopService().empty());
}

// Powering the reader off would cut off the other file system, so nothing is unmounted.
TEST_F(UdisksEjectorTest, ACardWithAnotherMountedFileSystemIsLeftAlone) {
  // A second partition of the same reader is mounted, so no call is made at all. The detail names
  // that other mount point.
  testing_support::TempFolder second;
  StartService({QStringLiteral("--second-partition"), QString::fromStdString(second.path())});
  const EjectResult result = UdisksEjector(address).Eject(card.path());
  EXPECT_EQ(result.outcome, EjectOutcome::OtherMounted);
  EXPECT_NE(result.detail.find(second.path()), std::string::npos) << result.detail;
  EXPECT_TRUE(StopService().empty());
}

// No service is started here. A bus without the service and an address with no bus both give
// NoService.
TEST_F(UdisksEjectorTest, NoServiceOnTheBusOrNoBusAtAll) {
  EXPECT_EQ(UdisksEjector(address).Eject(card.path()).outcome, EjectOutcome::NoService);
  EXPECT_EQ(UdisksEjector("unix:path=" + card.path() + "/no-bus").Eject(card.path()).outcome,
            EjectOutcome::NoService);
}

}  // namespace
}  // namespace platform::host
