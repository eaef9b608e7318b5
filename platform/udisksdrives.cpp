#include "platform/udisksdrives.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kService = u"org.freedesktop.UDisks2"_s;
const QString kBlock = u"org.freedesktop.UDisks2.Block"_s;
const QString kFilesystem = u"org.freedesktop.UDisks2.Filesystem"_s;
const QString kDrive = u"org.freedesktop.UDisks2.Drive"_s;
const QString kBusyError = u"org.freedesktop.UDisks2.Error.DeviceBusy"_s;

// Unmounting writes out what is still cached for the device and powering off
// waits for the drive; a slow stick can take far longer than D-Bus's default
// of 25 s, and a timeout would call a removal failed that is still going on.
constexpr int kSlowCallTimeoutMs = 120'000;
// Listing the drives is quick; a service that does not answer within this
// is taken as absent rather than holding the export dialog for 25 s.
constexpr int kListTimeoutMs = 5'000;

struct FileSystem {
    QString object;
    QString drive;
    QStringList mountPoints;
    bool hidden = false; // HintIgnore or HintSystem
};

struct DriveInfo {
    bool removable = false;
    bool canPowerOff = false;
};

// What UDisks2 knows at one moment, narrowed to what the drives need.
struct Snapshot {
    QList<FileSystem> fileSystems; // every mounted file system of a drive
    QMap<QString, DriveInfo> drives;
    QString error; // the call failed: the system's message

    bool isListed(const FileSystem& fs) const {
        return !fs.hidden && drives.value(fs.drive).removable;
    }
};

// What a failed call of the disk service means for the user, by the error's
// name; the system's own words follow in brackets.
QString czechReason(const QString& errorName) {
    static const QList<std::pair<QLatin1StringView, QString>> known{
        {"org.freedesktop.UDisks2.Error.NotAuthorized"_L1, u"K odpojení disku nemáte oprávnění"_s},
        {"org.freedesktop.UDisks2.Error.DeviceBusy"_L1, u"Disk používá jiný program"_s},
        {"org.freedesktop.UDisks2.Error.Cancelled"_L1, u"Odpojení disku bylo zrušeno"_s},
        {"org.freedesktop.UDisks2.Error.NotSupported"_L1, u"Disk odpojení nepodporuje"_s},
        {"org.freedesktop.UDisks2.Error.NotMounted"_L1, u"Disk není připojen"_s},
        {"org.freedesktop.UDisks2.Error.Timedout"_L1, u"Služba pro disky neodpověděla včas"_s},
        {"org.freedesktop.DBus.Error.NoReply"_L1, u"Služba pro disky neodpověděla včas"_s},
        {"org.freedesktop.DBus.Error.Timeout"_L1, u"Služba pro disky neodpověděla včas"_s},
        {"org.freedesktop.DBus.Error.ServiceUnknown"_L1, u"Služba pro disky (UDisks2) neběží"_s},
        {"org.freedesktop.DBus.Error.AccessDenied"_L1,
         u"Přístup ke službě pro disky byl odepřen"_s},
    };
    for (const auto& [name, text] : known)
        if (errorName.startsWith(name)) // NotAuthorizedCanObtain and the like too
            return text;
    return u"Disk se nepodařilo bezpečně odebrat"_s;
}

QString messageOf(const QDBusMessage& reply) {
    const QString system =
        reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return czechReason(reply.errorName()) + u" ("_s + system + u')';
}

// A mount point as the program spells paths: no trailing slash (but "/").
QString cleanMountPoint(const QString& path) { return QDir::cleanPath(path); }

// MountPoints is an array of byte strings, each ending in a NUL.
QStringList mountPointsOf(const QVariant& value) {
    QList<QByteArray> raw;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        if (arg.currentSignature() != "aay"_L1)
            return {};
        arg.beginArray();
        while (!arg.atEnd()) {
            QByteArray bytes;
            arg >> bytes;
            raw.append(bytes);
        }
        arg.endArray();
    } else {
        raw = value.value<QList<QByteArray>>();
    }
    QStringList points;
    for (QByteArray bytes : raw) {
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        if (!bytes.isEmpty())
            points.append(cleanMountPoint(QFile::decodeName(bytes)));
    }
    return points;
}

QDBusMessage call(const QDBusConnection& bus, const QString& object, const QString& interface,
                  const QString& method, const QVariantList& args = {}, int timeoutMs = -1) {
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, object, interface, method);
    msg.setArguments(args);
    return bus.call(msg, QDBus::Block, timeoutMs);
}

Snapshot readSnapshot(const QDBusConnection& bus) {
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    Snapshot s;
    // Asked first so that a machine without UDisks2 gets no error reply:
    // Qt 6.4 warns on the way out of a program that had one.
    if (!bus.isConnected()) {
        s.error = u"Systémová sběrnice D-Bus není dostupná ("_s + bus.lastError().message() + u')';
        return s;
    }
    QDBusConnectionInterface* daemon = bus.interface();
    daemon->setTimeout(kListTimeoutMs);
    if (!daemon->isServiceRegistered(kService).value() &&
        !daemon->activatableServiceNames().value().contains(kService)) {
        s.error = u"Služba %1 není k dispozici"_s.arg(kService);
        return s;
    }
    const QDBusMessage reply =
        call(bus, u"/org/freedesktop/UDisks2"_s, u"org.freedesktop.DBus.ObjectManager"_s,
             u"GetManagedObjects"_s, {}, kListTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        s.error = messageOf(reply);
        return s;
    }
    if (reply.signature() != "a{oa{sa{sv}}}"_L1) {
        s.error = u"Služba %1 odpověděla neočekávaně (%2)"_s.arg(kService, reply.signature());
        return s;
    }
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().constFirst());
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const Interfaces& ifaces = it.value();
        if (ifaces.contains(kDrive)) {
            const QVariantMap& d = ifaces.value(kDrive);
            s.drives.insert(it.key().path(),
                            {d.value(u"Removable"_s).toBool() ||
                                 d.value(u"MediaRemovable"_s).toBool() ||
                                 d.value(u"ConnectionBus"_s).toString() == "usb"_L1,
                             d.value(u"CanPowerOff"_s).toBool()});
        }
        if (!ifaces.contains(kFilesystem) || !ifaces.contains(kBlock))
            continue;
        const QVariantMap& block = ifaces.value(kBlock);
        FileSystem fs{it.key().path(), block.value(u"Drive"_s).value<QDBusObjectPath>().path(),
                      mountPointsOf(ifaces.value(kFilesystem).value(u"MountPoints"_s)),
                      block.value(u"HintIgnore"_s).toBool() ||
                          block.value(u"HintSystem"_s).toBool()};
        if (fs.mountPoints.isEmpty() || fs.drive.isEmpty() || fs.drive == "/"_L1)
            continue;
        s.fileSystems.append(fs);
    }
    return s;
}

DriveStepResult stepOf(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage)
        return DriveStepResult::done();
    if (reply.errorName() == kBusyError)
        return DriveStepResult::busy();
    return DriveStepResult::failed(messageOf(reply));
}

} // namespace

UDisksDrives::UDisksDrives(UnmountPause pause) : m_pause(std::move(pause)) {}

UDisksDrives::UDisksDrives(const QDBusConnection& bus, UnmountPause pause)
    : m_bus(bus), m_pause(std::move(pause)) {}

const QDBusConnection& UDisksDrives::bus() {
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    return *m_bus;
}

QList<TZarExp> UDisksDrives::NactiZarizeni() {
    const Snapshot s = readSnapshot(bus());
    QList<TZarExp> list;
    for (const FileSystem& fs : s.fileSystems) {
        if (!s.isListed(fs))
            continue;
        TZarExp drive;
        drive.Pozice = fs.mountPoints.constFirst();
        readSpace(drive);
        list.append(drive);
    }
    std::sort(list.begin(), list.end(),
              [](const TZarExp& a, const TZarExp& b) { return a.Pozice < b.Pozice; });
    return list;
}

DriveRemovalResult UDisksDrives::OdeberZarizeni(const QString& mountPoint) {
    const Snapshot s = readSnapshot(bus());
    if (!s.error.isEmpty())
        return DriveRemovalResult::failed(s.error);
    const QString wanted = cleanMountPoint(mountPoint);
    const auto chosen =
        std::find_if(s.fileSystems.cbegin(), s.fileSystems.cend(), [&](const FileSystem& fs) {
            return s.isListed(fs) && fs.mountPoints.contains(wanted);
        });
    if (chosen == s.fileSystems.cend())
        return DriveRemovalResult::notRemoved();
    const QString drive = chosen->drive;

    // The chosen file system first, then the drive's other mounted ones: a
    // drive is powered off only when nothing of it is mounted any more.
    QStringList objects{chosen->object};
    for (const FileSystem& fs : s.fileSystems) {
        if (fs.drive == drive && !objects.contains(fs.object))
            objects.append(fs.object);
    }
    QList<std::function<DriveStepResult()>> unmounts;
    for (const QString& object : objects) {
        unmounts.append([this, object] {
            return stepOf(call(bus(), object, kFilesystem, u"Unmount"_s, {QVariantMap()},
                               kSlowCallTimeoutMs));
        });
    }
    const bool powerOff = s.drives.value(drive).canPowerOff;
    const auto release = [this, drive, powerOff] {
        return stepOf(call(bus(), drive, kDrive, powerOff ? u"PowerOff"_s : u"Eject"_s,
                           {QVariantMap()}, kSlowCallTimeoutMs));
    };
    return removeSafely(unmounts, release, m_pause);
}

} // namespace kv::platform
