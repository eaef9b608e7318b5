// kvtool drives end to end: the built executable against a mock UDisks2 on a
// private bus, reached through DBUS_SYSTEM_BUS_ADDRESS as any client would.

#include "support/mockudisks.h"
#include "testutil_kvtool.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKvtoolDrives : public QObject {
    Q_OBJECT

    kv::test::MockUDisks m_mock;
    // Holds real directories to serve as mount points, since the sizes the command prints have to
    // come from an existing file system.
    QTemporaryDir m_media;

    // kvtool with the mock's bus, or `busAddress`, as the system bus.
    Run kvtoolOnBus(const QStringList& args, const QString& busAddress = {}) {
        // Starts from the full environment of the test, so the child process keeps everything but
        // the bus address. The test's own environment is not touched.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s,
                   busAddress.isEmpty() ? m_mock.address() : busAddress);
        return kvtool(args, env);
    }

private slots:
    void initTestCase() {
        // An empty reason means the mock can be used. A skip in initTestCase() skips the whole
        // class, so a machine without the mock reports no failures.
        const QString missing = kv::test::MockUDisks::unavailableReason();
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"no mock UDisks2: "_s + missing));
        QVERIFY(m_media.isValid());
        // The space in the name checks that a path is carried whole through the mock, the text
        // line and the JSON.
        QVERIFY(QDir(m_media.path()).mkpath(u"USB DISK"_s));
        QVERIFY(QDir(m_media.path()).mkpath(u"karta"_s));
        QVERIFY(m_mock.startBus());
    }

    // A stick, a card, a reader whose medium cannot be read and an internal
    // disk: the export offers the first two, in mount point order.
    void listsWhatTheExportOffers() {
        const QString media = m_media.path();
        // Blocks refer to their drives by name. The stick qualifies by Removable, the reader by
        // MediaRemovable, the ssd by neither. The directory "pryč" is never created, which makes
        // mmcblk0p2 the unreadable medium. The mount point of sda1 does exist, so only the flags
        // of its drive can keep it off the list.
        const QJsonObject machine{
            {u"drives"_s,
             QJsonArray{QJsonObject{{u"name"_s, u"stick"_s}, {u"Removable"_s, true}},
                        QJsonObject{{u"name"_s, u"reader"_s}, {u"MediaRemovable"_s, true}},
                        QJsonObject{{u"name"_s, u"ssd"_s}}}},
            {u"blocks"_s,
             QJsonArray{QJsonObject{{u"name"_s, u"sdb1"_s},
                                    {u"drive"_s, u"stick"_s},
                                    {u"mountPoints"_s, QJsonArray{media + u"/USB DISK"_s}}},
                        QJsonObject{{u"name"_s, u"mmcblk0p1"_s},
                                    {u"drive"_s, u"reader"_s},
                                    {u"mountPoints"_s, QJsonArray{media + u"/karta"_s}}},
                        QJsonObject{{u"name"_s, u"mmcblk0p2"_s},
                                    {u"drive"_s, u"reader"_s},
                                    {u"mountPoints"_s, QJsonArray{media + u"/pryč"_s}}},
                        QJsonObject{{u"name"_s, u"sda1"_s},
                                    {u"drive"_s, u"ssd"_s},
                                    {u"mountPoints"_s, QJsonArray{media}}}}}};
        QVERIFY(m_mock.load(machine));

        const Run text = kvtoolOnBus({u"drives"_s});
        QCOMPARE(text.status, 0);
        // Dropping empty parts removes the piece after the final newline, so the size is the
        // number of drives printed.
        const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The size must not begin with a zero, so an unread size of 0 fails, while a full medium
        // with 0 bytes free is accepted. Paths are escaped before they go in, because a temporary
        // path may hold characters special to a regular expression.
        const QString pattern =
            u"^%1 - vyjímatelné zařízení, velikost [1-9][0-9]* B, volno [0-9]+ B$"_s;
        QVERIFY2(lines.at(0).contains(QRegularExpression(
                     pattern.arg(QRegularExpression::escape(media + u"/USB DISK"_s)))),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains(QRegularExpression(
                     pattern.arg(QRegularExpression::escape(media + u"/karta"_s)))),
                 qPrintable(lines.at(1)));

        const Run json = kvtoolOnBus({u"drives"_s, u"--json"_s});
        QCOMPARE(json.status, 0);
        const QJsonArray drives = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(drives.size(), 2);
        QCOMPARE(drives.at(0)[u"Pozice"_s].toString(), media + u"/USB DISK"_s);
        QVERIFY(drives.at(0)[u"Size"_s].toDouble() > 0);
        // Free space is compared with the size instead of a fixed number, as both depend on the
        // disk the test runs on.
        QVERIFY(drives.at(0)[u"Free"_s].toDouble() <= drives.at(0)[u"Size"_s].toDouble());
        QCOMPARE(drives.at(1)[u"Pozice"_s].toString(), media + u"/karta"_s);
    }

    // No drive, no drive service, no bus at all: nothing printed, success.
    void nothingToOffer() {
        // Leaves the service stopped for whatever test is added after it.
        QVERIFY(m_mock.load(QJsonObject{}));
        for (int round = 0; round < 3; ++round) {
            // Round 0 asks a running service that knows no drives. Round 1 finds the bus up but
            // the service stopped at the end of round 0. Round 2 is given a socket path that does
            // not exist, so even connecting fails.
            const Run r = kvtoolOnBus({u"drives"_s},
                                      round < 2 ? QString()
                                                : u"unix:path="_s + m_media.filePath(u"no-bus"_s));
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out, QString());
            // The error output has to stay empty too: a machine without the service is an ordinary
            // case, not a fault to report.
            QCOMPARE(r.err, QString());
            m_mock.stopService();
        }
        // Back on the mock's bus, whose service the loop has stopped: the case of round 1, now as
        // JSON.
        const Run json = kvtoolOnBus({u"drives"_s, u"--json"_s});
        QCOMPARE(json.status, 0);
        QVERIFY(QJsonDocument::fromJson(json.out.toUtf8()).array().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKvtoolDrives)
#include "tst_kvtooldrives.moc"
