/*
 * Ejects a card through the disk service over a private D-Bus connection opened for each call.
 * Eject lists the service's managed objects, and FindTarget reads that nested map into a table
 * keyed by object path to find the block device mounted at the folder and the drive behind it. A
 * drive with another file system still mounted is refused. Otherwise the file system is synced,
 * unmounted through the service, and its drive is powered off when the drive reports that it can.
 */
#include "platform/host/udisks_ejector.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace platform::host {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Unmounting may wait for the user to authenticate.
constexpr int kUnmountTimeoutMs = 120000;
// Used for the object listing and for powering the drive off.
constexpr int kQueryTimeoutMs = 25000;

// What FindTarget learns about a mount point; a non-empty other_mounts makes Eject refuse before
// changing anything.
struct Target {
  QString block;  // object of the file system's block device
  QString drive;  // its drive's object, or empty when it has none
  bool can_power_off = false;
  std::vector<std::string> other_mounts;  // other file systems of the same drive, mounted
};

// Drops trailing slashes but keeps a lone root, so "/media/card//" becomes "/media/card" and "/"
// stays "/", and both sides of a mount point comparison agree.
std::string Without(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Detail(const QDBusMessage& reply) {
  return (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
}

bool IsNoService(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  return name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
         name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner") ||
         name == QStringLiteral("org.freedesktop.DBus.Error.Spawn.ServiceNotFound") ||
         name == QStringLiteral("org.freedesktop.DBus.Error.Disconnected");
}

// Sorts a failed call into an outcome, checking for a missing service first. Busy is recognised by
// the service's error name or by "target is busy" in the message, and anything unrecognised is
// Failed.
EjectOutcome RefusalOf(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  if (IsNoService(reply)) return EjectOutcome::NoService;
  if (name == QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy") ||
      reply.errorMessage().contains(QStringLiteral("target is busy"))) {
    return EjectOutcome::Busy;
  }
  if (name.startsWith(QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorized")) ||
      name == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")) {
    return EjectOutcome::NotAuthorized;
  }
  return EjectOutcome::Failed;
}

// The mount points of a Filesystem interface: byte strings ending in a NUL.
QList<QByteArray> MountPoints(const QVariant& value) {
  QList<QByteArray> points;
  // A value that is not a D-Bus argument leaves the list empty, so the file system counts as
  // mounted nowhere.
  if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> points;
  for (QByteArray& point : points) {
    while (point.endsWith('\0')) point.chop(1);
  }
  return points;
}

QString ObjectPath(const QVariant& value) {
  return value.value<QDBusObjectPath>().path();
}

// Finds the block device mounted at `mount_point` among the service's objects, and its drive.
std::optional<Target> FindTarget(const QDBusArgument& objects, const std::string& mount_point) {
  // The whole reply is read into a table first, because finding a block's drive and that drive's
  // other blocks needs lookups by object path.
  std::map<QString, QMap<QString, QVariantMap>> all;
  objects.beginMap();
  while (!objects.atEnd()) {
    QDBusObjectPath path;
    QMap<QString, QVariantMap> interfaces;
    objects.beginMapEntry();
    objects >> path;
    objects.beginMap();
    while (!objects.atEnd()) {
      QString name;
      QVariantMap properties;
      objects.beginMapEntry();
      objects >> name >> properties;
      objects.endMapEntry();
      interfaces.insert(name, properties);
    }
    objects.endMap();
    objects.endMapEntry();
    all[path.path()] = interfaces;
  }
  objects.endMap();

  const std::string wanted = Without(mount_point);
  // The std::map walks objects in path order, and the first block mounted at the folder wins.
  for (const auto& [path, interfaces] : all) {
    if (!interfaces.contains(kFilesystem)) continue;
    for (const QByteArray& point :
         MountPoints(interfaces[kFilesystem].value(QStringLiteral("MountPoints")))) {
      if (Without(point.toStdString()) != wanted) continue;
      Target target;
      target.block = path;
      const QString drive = ObjectPath(interfaces[kBlock].value(QStringLiteral("Drive")));
      // A drive path of "/" or one the service did not list means no drive, so Eject stops after
      // the unmount.
      if (!drive.isEmpty() && drive != QStringLiteral("/") && all.count(drive) != 0) {
        target.drive = drive;
        target.can_power_off = all[drive][kDrive].value(QStringLiteral("CanPowerOff")).toBool();
        // Every other object whose block names the same drive adds its mount points; an object
        // without a file system adds none.
        for (const auto& [other, its] : all) {
          if (other == path || ObjectPath(its[kBlock].value(QStringLiteral("Drive"))) != drive) continue;
          for (const QByteArray& mounted : MountPoints(its[kFilesystem].value(QStringLiteral("MountPoints"))))
            target.other_mounts.push_back(mounted.toStdString());
        }
      }
      return target;
    }
  }
  return std::nullopt;
}

// What is still cached for the file system goes to the card before the service is asked,
// so that a refused unmount leaves nothing unwritten either.
void Flush(const std::string& mount_point) {
  // A folder that cannot be opened is not synced, and the eject goes on regardless.
  const int fd = ::open(mount_point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

QDBusMessage Call(QDBusConnection& bus, const QString& object, const QString& interface,
                  const QString& method, const QVariantList& arguments, int timeout) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, object, interface, method);
  call.setArguments(arguments);
  // Lets the service ask the user to authenticate, which is why unmounting gets the long timeout.
  call.setInteractiveAuthorizationAllowed(true);
  return bus.call(call, QDBus::Block, timeout);
}

}  // namespace

UdisksEjector::UdisksEjector(std::string bus_address) : bus_address_(std::move(bus_address)) {}

EjectResult UdisksEjector::Eject(const std::string& mount_point) {
  // Each call gets its own connection name, so two calls never share or close the same named
  // connection.
  static std::atomic<int> connections{0};
  const QString name = QStringLiteral("tarnix-eject-%1").arg(++connections);
  QDBusConnection bus = bus_address_.empty()
                            ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                            : QDBusConnection::connectToBus(QString::fromStdString(bus_address_), name);
  // Closes the named connection on every return below, early ones included.
  struct Disconnect {
    QString name;
    ~Disconnect() { QDBusConnection::disconnectFromBus(name); }
  } disconnect{name};
  if (!bus.isConnected()) {
    return {EjectOutcome::NoService, bus.lastError().message().toStdString()};
  }

  const QDBusMessage objects = Call(bus, QStringLiteral("/org/freedesktop/UDisks2"),
                                    QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                    QStringLiteral("GetManagedObjects"), {}, kQueryTimeoutMs);
  // An error reply, or a reply without arguments, ends the eject before anything changes; only a
  // missing service is reported as NoService.
  if (objects.type() != QDBusMessage::ReplyMessage || objects.arguments().isEmpty()) {
    return {IsNoService(objects) ? EjectOutcome::NoService : EjectOutcome::Failed, Detail(objects)};
  }
  const std::optional<Target> target =
      FindTarget(objects.arguments().first().value<QDBusArgument>(), mount_point);
  if (!target) return {EjectOutcome::NotManaged, "no file system mounted at " + mount_point};
  // Pulling the card would cut off the other file system's unwritten data.
  if (!target->other_mounts.empty()) {
    // Joins them with commas, e.g. "/media/a, /media/b", for the message.
    std::string mounts;
    for (const std::string& other : target->other_mounts) mounts += (mounts.empty() ? "" : ", ") + other;
    return {EjectOutcome::OtherMounted, "also mounted: " + mounts};
  }

  Flush(mount_point);
  const QDBusMessage unmounted =
      Call(bus, target->block, kFilesystem, QStringLiteral("Unmount"), {QVariantMap()}, kUnmountTimeoutMs);
  if (unmounted.type() != QDBusMessage::ReplyMessage) return {RefusalOf(unmounted), Detail(unmounted)};

  // Unmounted, the card is safe to pull; a reader that cannot be powered off stays lit.
  if (target->drive.isEmpty() || !target->can_power_off) return {EjectOutcome::Ejected, "not powered off"};
  const QDBusMessage powered_off =
      Call(bus, target->drive, kDrive, QStringLiteral("PowerOff"), {QVariantMap()}, kQueryTimeoutMs);
  // A refused power-off still reports Ejected because the unmount already succeeded; the detail
  // carries the error.
  if (powered_off.type() != QDBusMessage::ReplyMessage) return {EjectOutcome::Ejected, Detail(powered_off)};
  return {EjectOutcome::Ejected, ""};
}

}  // namespace platform::host
