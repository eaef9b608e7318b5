// The event log "MONITOR.RCD".

#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

const QDateTime kInstalled(QDate(2024, 6, 3), QTime(9, 5, 7));

} // namespace

class TestEventLog : public QObject {
    Q_OBJECT
private slots:
    void recordLayout() {
        const QByteArray r = udalostToRecord(novaUdalost(
            QStringLiteral("31"), QStringLiteral("Šárka"), QStringLiteral("SPRAVCE"), kInstalled));
        QCOMPARE(r.size(), 55);
        QCOMPARE(r.left(3), QByteArray("\x02"
                                       "31"));
        QCOMPARE(r.mid(3, 9), QByteArray("\x08"
                                         "20240603"));
        QCOMPARE(r.mid(12, 9), QByteArray("\x08"
                                          "09:05:07"));
        QCOMPARE(r.mid(21, 6), QByteArray("\x05"
                                          "\x8A\xE1rka")); // Windows-1250
        QCOMPARE(r.at(27), '\0');                          // filler zeroed
        QCOMPARE(r.mid(37, 8), QByteArray("\x07"
                                          "SPRAVCE"));
    }

    void fullThenPartialInstallation() {
        QTemporaryDir dir;
        const QString user = QStringLiteral("Bohumila Vondráčková"); // 20 characters
        ZalozLog(dir.path(),
                 {novaUdalost(QStringLiteral("90"), user, {}, kInstalled),
                  novaUdalost(QStringLiteral("31"), user, QStringLiteral("SPRAVCE"), kInstalled)});
        const QString path = dir.filePath(QStringLiteral("MONITOR.RCD"));
        const QByteArray first = readWholeFile(path);
        QCOMPARE(first.size(), 2 * 55);

        const QDateTime later(QDate(2024, 6, 7), QTime(23, 59, 1));
        ZapisUdalost(dir.path(), QStringLiteral("91"), user,
                     QStringLiteral("text delší než sedmnáct"), later);
        ZapisUdalost(dir.path(), QStringLiteral("91"), user, {}, later);
        const QByteArray grown = readWholeFile(path);
        QCOMPARE(grown.size(), 4 * 55);
        QCOMPARE(grown.left(first.size()), first); // earlier records never rewritten

        const QList<TUdalost> log = CistLog(dir.path());
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[0].Kod.text(), QStringLiteral("90"));
        QCOMPARE(log[1].Text.text(), QStringLiteral("SPRAVCE"));
        QCOMPARE(log[2].Uzivatel.text(), QStringLiteral("Bohumila Vondrá"));
        QCOMPARE(log[2].Text.text(), QStringLiteral("text delší než se"));
        QCOMPARE(log[3].Datum.text(), QStringLiteral("20240607"));
        QCOMPARE(log[3].Cas.text(), QStringLiteral("23:59:01"));
    }

    void appendRefusals_data() {
        QTest::addColumn<QString>("name"); // empty: no file
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QString() << QByteArray();
        QTest::newRow("torn record") << "MONITOR.RCD" << QByteArray(56, '\0');
    }
    void appendRefusals() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        if (!name.isEmpty())
            writeFileAtomic(dir.filePath(name), content);
        QVERIFY_THROWS_EXCEPTION(KvError, ZapisUdalost(dir.path(), QStringLiteral("91"),
                                                       QStringLiteral("x"), {}, kInstalled));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files, name.isEmpty() ? QStringList{} : QStringList{name});
        if (!name.isEmpty())
            QCOMPARE(readWholeFile(dir.filePath(name)), content);
    }

    void appendsToAnySpelling() {
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(QStringLiteral("monitor.rcd")), QByteArray());
        ZapisUdalost(dir.path(), QStringLiteral("91"), QStringLiteral("x"), {}, kInstalled);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"monitor.rcd"_s});
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("monitor.rcd"))).size(), 55);
    }

    void damagedLogIsRefused() {
        QTemporaryDir dir;
        QByteArray record = udalostToRecord(novaUdalost(u"90"_s, u"x"_s, {}, kInstalled));
        record[37] = 18; // Text holds 17
        writeFileAtomic(dir.filePath(QStringLiteral("MONITOR.RCD")), record);
        QVERIFY_THROWS_EXCEPTION(KvError, CistLog(dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
