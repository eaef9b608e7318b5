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

// Single-digit month, day, hour, minute and second, so a missing leading zero shows in the stored
// date and time.
const QDateTime kInstalled(QDate(2024, 6, 3), QTime(9, 5, 7));

} // namespace

class TestEventLog : public QObject {
    Q_OBJECT
private slots:
    // Each text field is a length byte followed by its full capacity: 3 + 9 + 9 + 16 + 18 = 55
    // bytes. The fields therefore start at 0, 3, 12, 21 and 37, the offsets used below.
    void recordLayout() {
        const QByteArray r =
            udalostToRecord(novaUdalost(u"31"_s, u"Šárka"_s, u"SPRAVCE"_s, kInstalled));
        QCOMPARE(r.size(), 55);
        // The literal is split because a hex escape takes in every hex digit after it; in one
        // piece, the digits 31 would join the length byte.
        QCOMPARE(r.left(3), QByteArray("\x02"
                                       "31"));
        QCOMPARE(r.mid(3, 9), QByteArray("\x08"
                                         "20240603"));
        QCOMPARE(r.mid(12, 9), QByteArray("\x08"
                                          "09:05:07"));
        QCOMPARE(r.mid(21, 6), QByteArray("\x05"
                                          "\x8A\xE1rka")); // Windows-1250
        // The name field starts at 21 with its length byte and five letters, so 27 is the first
        // unused byte.
        QCOMPARE(r.at(27), '\0');                          // filler zeroed
        QCOMPARE(r.mid(37, 8), QByteArray("\x07"
                                          "SPRAVCE"));
    }

    void fullThenPartialInstallation() {
        QTemporaryDir dir;
        const QString user = u"Bohumila Vondráčková"_s; // 20 characters
        ZalozLog(dir.path(), {novaUdalost(u"90"_s, user, {}, kInstalled),
                              novaUdalost(u"31"_s, user, u"SPRAVCE"_s, kInstalled)});
        const QString path = dir.filePath(u"MONITOR.RCD"_s);
        const QByteArray first = readWholeFile(path, kv::kMaxAnyFileSize);
        QCOMPARE(first.size(), 2 * 55);

        const QDateTime later(QDate(2024, 6, 7), QTime(23, 59, 1));
        // The user is cut to 15 characters and the text to 17, as the checks on the third record
        // show; text that is too long is not an error.
        ZapisUdalost(dir.path(), u"91"_s, user, u"text delší než sedmnáct"_s, later);
        ZapisUdalost(dir.path(), u"91"_s, user, {}, later);
        const QByteArray grown = readWholeFile(path, kv::kMaxAnyFileSize);
        QCOMPARE(grown.size(), 4 * 55);
        QCOMPARE(grown.left(first.size()), first); // earlier records never rewritten

        // Records come back in file order: the two from the installation first, then the two
        // appended.
        const QList<TUdalost> log = CistLog(dir.path());
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[0].Kod.text(), u"90"_s);
        QCOMPARE(log[1].Text.text(), u"SPRAVCE"_s);
        QCOMPARE(log[2].Uzivatel.text(), u"Bohumila Vondrá"_s);
        QCOMPARE(log[2].Text.text(), u"text delší než se"_s);
        QCOMPARE(log[3].Datum.text(), u"20240607"_s);
        QCOMPARE(log[3].Cas.text(), u"23:59:01"_s);
    }

    void appendRefusals_data() {
        QTest::addColumn<QString>("name"); // empty: no file
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QString() << QByteArray();
        // One whole record and one byte more, so the size is not a multiple of 55.
        QTest::newRow("torn record") << "MONITOR.RCD" << QByteArray(56, '\0');
    }
    void appendRefusals() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        if (!name.isEmpty())
            writeFileAtomic(dir.filePath(name), content);
        QVERIFY_THROWS_EXCEPTION(KvError,
                                 ZapisUdalost(dir.path(), u"91"_s, u"x"_s, {}, kInstalled));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // A refused append must not create a missing log, and a torn one must stay as it was, byte
        // for byte.
        QCOMPARE(files, name.isEmpty() ? QStringList{} : QStringList{name});
        if (!name.isEmpty())
            QCOMPARE(readWholeFile(dir.filePath(name), kv::kMaxAnyFileSize), content);
    }

    void appendsToAnySpelling() {
        QTemporaryDir dir;
        // An empty file is a valid log of no records, unlike a missing one.
        writeFileAtomic(dir.filePath(u"monitor.rcd"_s), QByteArray());
        ZapisUdalost(dir.path(), u"91"_s, u"x"_s, {}, kInstalled);
        // The name is matched without regard to case; a second file in capitals would split the
        // log in two.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"monitor.rcd"_s});
        QCOMPARE(QFileInfo(dir.filePath(u"monitor.rcd"_s)).size(), 55);
    }

    void damagedLogIsRefused() {
        QTemporaryDir dir;
        QByteArray record = udalostToRecord(novaUdalost(u"90"_s, u"x"_s, {}, kInstalled));
        // Offset 37 is the length byte of the last field. The record keeps its 55 bytes, so the
        // size check cannot be what refuses it.
        record[37] = 18; // Text holds 17
        writeFileAtomic(dir.filePath(u"MONITOR.RCD"_s), record);
        QVERIFY_THROWS_EXCEPTION(KvError, CistLog(dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
