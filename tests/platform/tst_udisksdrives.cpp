// The UDisks2 drives against a mock UDisks2 on a private bus: which devices
// are listed, and what a safe removal asks of the service in which order.
// The mount points are real folders, so sizes come from real file systems.

#include "platform/udisksdrives.h"
#include "support/mockudisks.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::platform;
using Outcome = DriveRemovalResult::Outcome;

// Registers the enum with the meta-type system, because the outcome column of removal_data travels
// through QVariant before QFETCH reads it back.
Q_DECLARE_METATYPE(DriveRemovalResult::Outcome)

namespace {

// Machines are written as JSON with "@" for the folder that holds the test's
// mount points.
QJsonObject machine(const char* json, const QString& media) {
    // The replacement is plain text and happens before parsing: "@/stick" turns into the media
    // folder's path followed by "/stick". An "@" used for anything else in a machine would be
    // replaced too. JSON that does not parse gives an empty object here, not an error, so a typing
    // mistake in a row shows up as a machine without drives.
    return QJsonDocument::fromJson(QByteArray(json).replace("@", QFile::encodeName(media)))
        .object();
}

// Offers power-off, so a successful removal of it ends with PowerOff rather than Eject. Its single
// partition sits in the "stick" folder that initTestCase creates.
const char* const kStick = R"({
  "drives": [{"name": "stick", "Removable": true, "ConnectionBus": "usb", "CanPowerOff": true}],
  "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"]}]})";

} // namespace

// The slots share one mock, one media folder and one drives object, and Qt Test runs them in the
// order they are declared. Rows load their own machine first, so they do not depend on each other.
// serviceMissing stops the service for good and therefore has to stay the last slot.
class TestUDisksDrives : public QObject {
    Q_OBJECT

    kv::test::MockUDisks m_mock;
    QTemporaryDir m_media;
    // Declared after the mock and the folder, so it is destroyed before them. It is created in
    // initTestCase because it needs the address of a running bus.
    std::unique_ptr<UDisksDrives> m_drives;

    QString media(const QString& name) const { return m_media.path() + u'/' + name; }

private slots:
    void initTestCase() {
        // A skip inside initTestCase skips the whole test case, so the later slots never meet a
        // null m_drives.
        const QString missing = kv::test::MockUDisks::unavailableReason();
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"no mock UDisks2: "_s + missing));
        QVERIFY(m_media.isValid());
        // These are the folders the machines mount on. "vanished" is missing from the list, which
        // gives the row about an unreadable mount point a path that does not exist.
        for (const char* name : {"stick", "a", "b", "card", "disk", "hdd"})
            QVERIFY(QDir(m_media.path()).mkdir(QString::fromLatin1(name)));
        QVERIFY(m_mock.startBus());
        // Qt keeps connections by name for the whole process, and asking again for a known name
        // returns the existing one. The names "mock-system" here and "no-bus" in serviceMissing
        // must therefore differ.
        const QDBusConnection bus =
            QDBusConnection::connectToBus(m_mock.address(), u"mock-system"_s);
        QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
        // The pause is cut to one millisecond because the "stays busy" row expects 20 unmount
        // calls; pauses of ordinary length between them would make that row slow.
        m_drives = std::make_unique<UDisksDrives>(
            bus,
            UnmountPause{std::chrono::milliseconds(1), UnmountPause::waitKeepingEventsFlowing});
    }

    void listing_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("listed"); // names in the media folder

        QTest::newRow("usb stick with a medium") << QByteArray(kStick) << QStringList{u"stick"_s};
        QTest::newRow("no drives")
            << QByteArray(R"({"drives": [], "blocks": []})") << QStringList{};
        // Two separate reasons for an empty list: the reader reports no medium and has no block
        // device, while the stick has a partition that is mounted nowhere.
        QTest::newRow("card reader without a medium, stick not mounted") << QByteArray(R"({
            "drives": [{"name": "reader", "MediaRemovable": true, "MediaAvailable": false},
                       {"name": "stick", "Removable": true, "ConnectionBus": "usb"}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": []}]})")
                                                                         << QStringList{};
        // The partition is mounted on a real folder, so the drive is left out for its own
        // properties: it is neither removable nor on USB.
        QTest::newRow("internal disk") << QByteArray(R"({
            "drives": [{"name": "ssd", "ConnectionBus": ""}],
            "blocks": [{"name": "sda1", "drive": "ssd", "mountPoints": ["@/disk"]}]})")
                                       << QStringList{};
        // Each drive qualifies by one property alone, the disk by its USB bus and the card by its
        // removable medium. The machine names hdd first, but the result is ordered by mount point,
        // so card comes first.
        QTest::newRow("usb disk that is not removable, card with removable medium")
            << QByteArray(R"({
            "drives": [{"name": "hdd", "ConnectionBus": "usb"},
                       {"name": "reader", "MediaRemovable": true, "ConnectionBus": "sdio"}],
            "blocks": [{"name": "sdc1", "drive": "hdd", "mountPoints": ["@/hdd"]},
                       {"name": "mmcblk0p1", "drive": "reader", "mountPoints": ["@/card"]}]})")
            << QStringList{u"card"_s, u"hdd"_s};
        // The drive is removable and both folders exist, so the hint on each partition is the one
        // thing that keeps it off the list.
        QTest::newRow("ignored and system devices") << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/a"], "HintIgnore": true},
                       {"name": "sdb2", "drive": "stick", "mountPoints": ["@/b"], "HintSystem": true}]})")
                                                    << QStringList{};
        // sdb1 is mounted twice and counts once, under "b". Sorting puts "a" before it although s2
        // comes second in the machine. sdc2 has no file system and loop0 has no drive, so neither
        // adds an entry.
        QTest::newRow("in mount point order, first mount point, no drive-less devices")
            << QByteArray(R"({
            "drives": [{"name": "s1", "Removable": true}, {"name": "s2", "Removable": true}],
            "blocks": [{"name": "sdb1", "drive": "s1", "mountPoints": ["@/b", "@/stick"]},
                       {"name": "sdc1", "drive": "s2", "mountPoints": ["@/a"]},
                       {"name": "sdc2", "drive": "s2", "filesystem": false},
                       {"name": "loop0", "mountPoints": ["@/disk"]}]})")
            << QStringList{u"a"_s, u"b"_s};
        // A property of an unexpected type must end as "not mounted" and not as an entry with a
        // garbled path.
        QTest::newRow("mount points of the wrong type") << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"],
                        "mountPointsAsText": true}]})") << QStringList{};
        // The entry stays listed although its folder is missing; listing then expects -1 for both
        // sizes.
        QTest::newRow("mount point that cannot be read") << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/vanished"]}]})")
                                                         << QStringList{u"vanished"_s};
    }
    void listing() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, listed);
        QVERIFY(m_mock.load(machine(json.constData(), m_media.path())));

        const QList<TZarExp> drives = m_drives->NactiZarizeni();
        QStringList names;
        for (const TZarExp& d : drives) {
            // Cuts off the media folder and the slash after it, so a path ending in "/stick" is
            // compared as "stick". The random name of the temporary folder thus stays out of the
            // expected data.
            names << d.Pozice.mid(m_media.path().size() + 1);
            // Whether the folder exists decides what the sizes must be. A real one has a positive
            // size and free space between 0 and that size; for a missing one both are -1, which a
            // full disk with 0 free cannot be mistaken for.
            if (QFileInfo(d.Pozice).isDir()) {
                QVERIFY(d.Size > 0);
                QVERIFY(d.Free >= 0 && d.Free <= d.Size);
            } else {
                QCOMPARE(d.Size, -1);
                QCOMPARE(d.Free, -1);
            }
        }
        // Comparing whole lists checks the order as well as the names.
        QCOMPARE(names, listed);
        // Listing must not ask the service to unmount, eject or power off anything.
        QVERIFY(m_mock.calls().isEmpty());
    }

    void removal_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mountPoint"); // in the media folder
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("calls");

        // Four calls for "busy": 3, since three attempts are refused and the fourth succeeds.
        const QStringList busy3(4, u"sdb1 Unmount"_s);
        // Twenty attempts is where the removal gives up. The row's machine would refuse 25, so the
        // attempts run out before the device is free.
        const QStringList busy20(20, u"sdb1 Unmount"_s);
        QTest::newRow("stick powered off")
            << QByteArray(kStick) << u"stick"_s << Outcome::Removed << QString()
            << QStringList{u"sdb1 Unmount"_s, u"stick PowerOff"_s};
        // The service reports the mount point without the slash, so the two spellings have to be
        // matched as the same folder.
        QTest::newRow("mount point given with a slash")
            << QByteArray(kStick) << u"stick/"_s << Outcome::Removed << QString()
            << QStringList{u"sdb1 Unmount"_s, u"stick PowerOff"_s};
        QTest::newRow("busy three times") << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true, "CanPowerOff": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"], "busy": 3}]})")
                                          << u"stick"_s << Outcome::Removed << QString()
                                          << busy3 + QStringList{u"stick PowerOff"_s};
        // Staying busy is not a failure: the outcome is NotRemoved with an empty error, and no
        // PowerOff may follow while the partition is still mounted.
        QTest::newRow("stays busy") << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true, "CanPowerOff": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"], "busy": 25}]})")
                                    << u"stick"_s << Outcome::NotRemoved << QString() << busy20;
        // The unmount has already gone through when the power-off fails, yet the whole removal
        // counts as Failed. The service's own message is passed on in brackets.
        QTest::newRow("power-off fails")
            << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true, "CanPowerOff": true,
                        "powerOffError": "Error powering off drive: no such device"}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"]}]})")
            << u"stick"_s << Outcome::Failed
            << u"Disk se nepodařilo bezpečně odebrat (Error powering off drive: no such device)"_s
            << QStringList{u"sdb1 Unmount"_s, u"stick PowerOff"_s};
        QTest::newRow("eject where power-off is not offered")
            << QByteArray(R"({
            "drives": [{"name": "stick", "MediaRemovable": true, "CanPowerOff": false}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"]}]})")
            << u"stick"_s << Outcome::Removed << QString()
            << QStringList{u"sdb1 Unmount"_s, u"stick Eject"_s};
        // CanPowerOff is left out of this machine, and the expected call is Eject, the same as
        // where it is false.
        QTest::newRow("eject fails") << QByteArray(R"({
            "drives": [{"name": "stick", "MediaRemovable": true, "ejectError": "Error ejecting"}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"]}]})")
                                     << u"stick"_s << Outcome::Failed
                                     << u"Disk se nepodařilo bezpečně odebrat (Error ejecting)"_s
                                     << QStringList{u"sdb1 Unmount"_s, u"stick Eject"_s};
        // An error other than "busy" ends the removal at once: one Unmount, no repeat, and nothing
        // asked of the drive.
        QTest::newRow("unmount refused")
            << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true, "CanPowerOff": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/stick"],
                        "unmountError": "Not authorized to perform operation"}]})")
            << u"stick"_s << Outcome::Failed
            << u"Disk se nepodařilo bezpečně odebrat (Not authorized to perform operation)"_s
            << QStringList{u"sdb1 Unmount"_s};
        // The user picked "b", so sdb2 goes first although sdb1 stands first in the machine. The
        // drive is powered off once, after both partitions are unmounted.
        QTest::newRow("every partition of the drive, the chosen one first")
            << QByteArray(R"({
            "drives": [{"name": "stick", "Removable": true, "CanPowerOff": true}],
            "blocks": [{"name": "sdb1", "drive": "stick", "mountPoints": ["@/a"]},
                       {"name": "sdb2", "drive": "stick", "mountPoints": ["@/b"]}]})")
            << u"b"_s << Outcome::Removed << QString()
            << QStringList{u"sdb2 Unmount"_s, u"sdb1 Unmount"_s, u"stick PowerOff"_s};
        // Being able to power off is not enough. The drive would not be listed, so the removal
        // must not send it a single call.
        QTest::newRow("internal disk is not removed")
            << QByteArray(R"({
            "drives": [{"name": "ssd", "CanPowerOff": true}],
            "blocks": [{"name": "sda1", "drive": "ssd", "mountPoints": ["@/disk"]}]})")
            << u"disk"_s << Outcome::NotRemoved << QString() << QStringList{};
        // The "card" folder exists, but no device is mounted there. The stick in the same machine
        // has to stay untouched.
        QTest::newRow("no drive there")
            << QByteArray(kStick) << u"card"_s << Outcome::NotRemoved << QString() << QStringList{};
    }
    void removal() {
        QFETCH(QByteArray, json);
        QFETCH(QString, mountPoint);
        QFETCH(Outcome, outcome);
        QVERIFY(m_mock.load(machine(json.constData(), m_media.path())));

        const DriveRemovalResult r = m_drives->OdeberZarizeni(media(mountPoint));
        QCOMPARE(r.outcome, outcome);
        QTEST(r.error, "error");
        // The recorded calls must match in number and order, which is what proves that unmounting
        // comes before PowerOff or Eject.
        QTEST(m_mock.calls(), "calls");
        // After a removal the drive must also be gone from a fresh listing, including its other
        // partitions.
        if (r.isRemoved())
            QVERIFY(m_drives->NactiZarizeni().isEmpty());
    }

    // The drives of the system bus connect to it when first asked, not when
    // they are made: the program's start contacts no service.
    void systemBusWhenFirstAsked() {
        // Has to be set before the first use of the system bus, because the address is read when
        // the connection is made. It points the process at the mock's bus instead of the machine's
        // real one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_mock.address().toUtf8());
        const auto systemBusUp = [] {
            // Looks up Qt's shared system bus connection by its internal name.
            // QDBusConnection::systemBus() would open the connection and so spoil the check.
            return QDBusConnection(u"qt_default_system_bus"_s).isConnected();
        };
        UDisksDrives drives;
        QVERIFY(!systemBusUp());
        // Both objects ask the same mock, whatever machine was loaded last, so their counts must
        // agree. This call is also the one that opens the connection checked below.
        QCOMPARE(drives.NactiZarizeni().size(), m_drives->NactiZarizeni().size());
        QVERIFY(systemBusUp());
    }

    // Without UDisks2, or without a bus, nothing is listed (the hard disk
    // stays a target), but a removal says why it could not be done.
    void serviceMissing() {
        // The bus keeps running while the service is gone, which is a different failure from the
        // missing bus further down and has its own message.
        m_mock.stopService();
        QVERIFY(m_drives->NactiZarizeni().isEmpty());
        DriveRemovalResult r = m_drives->OdeberZarizeni(media(u"stick"_s));
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(r.error, u"Služba org.freedesktop.UDisks2 není k dispozici"_s);

        // No socket exists at this path, so the connection object is handed over already
        // unconnected.
        UDisksDrives noBus(
            QDBusConnection::connectToBus(u"unix:path="_s + media(u"no-bus-here"_s), u"no-bus"_s));
        QVERIFY(noBus.NactiZarizeni().isEmpty());
        r = noBus.OdeberZarizeni(media(u"stick"_s));
        QCOMPARE(r.outcome, Outcome::Failed);
        // Just the beginning is compared, since the text in the brackets depends on the D-Bus
        // library.
        QVERIFY2(r.error.startsWith(u"Systémová sběrnice D-Bus není dostupná ("_s),
                 qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(TestUDisksDrives)
#include "tst_udisksdrives.moc"
