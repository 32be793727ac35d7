// A stand-in for the system's disk service on a private bus: one fixed disk mounted at "/",
// one SD card in a reader mounted at the given folder. Every Unmount and PowerOff call is
// written to the standard output ("Unmount OBJECT SIGNATURE") before it is answered, so a
// test reads the exact sequence it caused.
//   tarnix-fake-udisks --address BUS --mount-point DIR [--unmount-error NAME[:TEXT]]
//                      [--power-off-error NAME] [--cannot-power-off] [--second-partition DIR]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>
#include <cstdio>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

// Object paths the service exposes below its root. The block device of each partition names its
// drive through the Block interface, and both card partitions point at the one reader.
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kCardBlock = kRoot + QStringLiteral("/block_devices/mmcblk0p1");
const QString kSecondBlock = kRoot + QStringLiteral("/block_devices/mmcblk0p2");
const QString kDiskBlock = kRoot + QStringLiteral("/block_devices/sda1");
const QString kReader = kRoot + QStringLiteral("/drives/SD_Card_Reader_0001");
const QString kDisk = kRoot + QStringLiteral("/drives/Fixed_Disk_0002");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Options taken from the command line; empty error strings mean the matching call succeeds.
struct Settings {
  QString address;
  QByteArray mount_point;
  QString unmount_error;  // NAME or NAME:TEXT; empty to succeed
  QString power_off_error;
  bool can_power_off = true;
  QByteArray second_partition;  // where a second file system of the card is mounted; empty for none
};

// Splits at the first colon only, so TEXT may hold more colons. For example, "X.Failed:Error
// unmounting /dev/mmcblk0p1: target is busy" gives the name "X.Failed" and the text "Error
// unmounting /dev/mmcblk0p1: target is busy". Without a colon, a fixed text is used.
QDBusMessage ErrorReply(const QDBusMessage& call, const QString& spec) {
  const int colon = spec.indexOf(QLatin1Char(':'));
  const QString name = colon < 0 ? spec : spec.left(colon);
  const QString text = colon < 0 ? QStringLiteral("refused by the test") : spec.mid(colon + 1);
  return call.createErrorReply(name, text);
}

// Registered over the whole root subtree, so a call to any path below the root reaches
// handleMessage. The empty introspection data describes no interface.
class FakeService : public QDBusVirtualObject {
 public:
  explicit FakeService(Settings settings) : settings_(std::move(settings)) {}

  QString introspect(const QString&) const override { return {}; }

  // GetManagedObjects is answered with a fresh snapshot, so it reflects an earlier successful
  // Unmount. Returning false leaves any other call unhandled by this object.
  bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
    const QString member = call.member();
    if (call.path() == kRoot && member == QStringLiteral("GetManagedObjects")) {
      bus.send(call.createReply(QVariant::fromValue(Objects())));
      return true;
    }
    if (member != QStringLiteral("Unmount") && member != QStringLiteral("PowerOff")) return false;
    // The call is logged before its interface and path are checked, so a call on the wrong object
    // still shows up, for example "Unmount /org/freedesktop/UDisks2/block_devices/mmcblk0p1
    // a{sv}".
    std::printf("%s %s %s\n", qPrintable(member), qPrintable(call.path()), qPrintable(call.signature()));
    // The flush is needed because the test ends this process with a terminate signal, whose
    // default action does not flush buffered standard output.
    std::fflush(stdout);
    if (member == QStringLiteral("Unmount")) {
      // Unmount is accepted only on the Filesystem interface of the card or the disk partition;
      // the second partition is not accepted.
      if (call.interface() != kFilesystem || (call.path() != kCardBlock && call.path() != kDiskBlock))
        return false;
      if (!settings_.unmount_error.isEmpty()) {
        bus.send(ErrorReply(call, settings_.unmount_error));
        return true;
      }
      // Only a successful card Unmount changes state: the card then reports no mount points.
      // Unmounting the disk succeeds but still lists it at "/".
      if (call.path() == kCardBlock) card_mounted_ = false;
    } else {
      // PowerOff succeeds even with --cannot-power-off, because that option changes only the
      // advertised CanPowerOff property.
      if (call.interface() != kDrive || (call.path() != kReader && call.path() != kDisk)) return false;
      if (!settings_.power_off_error.isEmpty()) {
        bus.send(ErrorReply(call, settings_.power_off_error));
        return true;
      }
    }
    bus.send(call.createReply());
    return true;
  }

 private:
  Settings settings_;
  // Starts true and is set false only by a successful card Unmount; nothing sets it back.
  bool card_mounted_ = true;

  static QVariantMap BlockOf(const QString& drive) {
    return {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drive))}};
  }
  // Each mount point is sent as a byte array ending in one NUL, so "/" goes out as "/\0". An empty
  // list means not mounted.
  static QVariantMap MountedAt(const QList<QByteArray>& points) {
    QList<QByteArray> terminated;
    for (const QByteArray& point : points) terminated.append(point + QByteArray(1, '\0'));
    return {{QStringLiteral("MountPoints"), QVariant::fromValue(terminated)}};
  }

  // Built anew from the settings and card_mounted_ on every call. The disk is always mounted at
  // "/" and never offers power off, and the second partition is added only when its folder was
  // given.
  ManagedObjects Objects() const {
    ManagedObjects objects;
    objects[QDBusObjectPath(kDiskBlock)] = {{kBlock, BlockOf(kDisk)}, {kFilesystem, MountedAt({"/"})}};
    objects[QDBusObjectPath(kCardBlock)] = {
        {kBlock, BlockOf(kReader)},
        {kFilesystem,
         MountedAt(card_mounted_ ? QList<QByteArray>{settings_.mount_point} : QList<QByteArray>{})}};
    if (!settings_.second_partition.isEmpty()) {
      objects[QDBusObjectPath(kSecondBlock)] = {{kBlock, BlockOf(kReader)},
                                                {kFilesystem, MountedAt({settings_.second_partition})}};
    }
    objects[QDBusObjectPath(kReader)] = {
        {kDrive, {{QStringLiteral("CanPowerOff"), settings_.can_power_off}}}};
    objects[QDBusObjectPath(kDisk)] = {{kDrive, {{QStringLiteral("CanPowerOff"), false}}}};
    return objects;
  }
};

}  // namespace

// The nested map types are registered before any reply is marshalled, so the snapshot can be sent
// as a variant.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qDBusRegisterMetaType<QList<QByteArray>>();
  qDBusRegisterMetaType<InterfaceMap>();
  qDBusRegisterMetaType<ManagedObjects>();

  Settings settings;
  const QStringList arguments = app.arguments();
  // A value option takes the next argument only if one exists. An option with no value, or any
  // unknown argument, ends the process with status 2.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    if (argument == QStringLiteral("--address") && has_value) {
      settings.address = arguments[++i];
    } else if (argument == QStringLiteral("--mount-point") && has_value) {
      settings.mount_point = arguments[++i].toUtf8();
    } else if (argument == QStringLiteral("--unmount-error") && has_value) {
      settings.unmount_error = arguments[++i];
    } else if (argument == QStringLiteral("--power-off-error") && has_value) {
      settings.power_off_error = arguments[++i];
    } else if (argument == QStringLiteral("--second-partition") && has_value) {
      settings.second_partition = arguments[++i].toUtf8();
    } else if (argument == QStringLiteral("--cannot-power-off")) {
      settings.can_power_off = false;
    } else {
      std::fprintf(stderr, "tarnix-fake-udisks: bad argument '%s'\n", qPrintable(argument));
      return 2;
    }
  }

  // The named connection is reused by disconnectFromBus on failure. The SubPath registration
  // covers every child path, and registering the service claims the well-known name that callers
  // address.
  QDBusConnection bus = QDBusConnection::connectToBus(settings.address, QStringLiteral("fake-udisks"));
  FakeService service(settings);
  if (!bus.isConnected() || !bus.registerVirtualObject(kRoot, &service, QDBusConnection::SubPath) ||
      !bus.registerService(QStringLiteral("org.freedesktop.UDisks2"))) {
    std::fprintf(stderr, "tarnix-fake-udisks: cannot serve on %s\n", qPrintable(settings.address));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-udisks"));
    return 1;
  }
  // "ready" is printed only after the name is claimed, so a test that reads it knows its calls
  // will be answered.
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
