// The access list: digests, add and replace on entry boundaries, and the
// digest of the stored list in the station record.

#include "codelists/station.h"
#include "installer/accesslist.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

TPristup entry(const QString& name, const QString& password, const char* uroven = "2") {
    TPristup p;
    p.Jmeno = name;
    p.Heslo = accessPasswordHash(password);
    p.Uroven = uroven;
    p.Novy = "0";
    p.Blok = "0";
    return p;
}

QString names(const QList<TPristup>& list) {
    QStringList out;
    for (const TPristup& p : list)
        out << QStringLiteral("%1@%2").arg(p.Jmeno.text()).arg(p.Pozice);
    return out.join(QLatin1Char(','));
}

} // namespace

class TestAccessList : public QObject {
    Q_OBJECT

private slots:
    void passwordDigest_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("upper-case ASCII") << "HESLO123";
        // Hashed as UTF-8, not as Windows-1250.
        QTest::newRow("Czech letters") << "ŽLUŤOUČKÝ";
    }
    void passwordDigest() {
        QFETCH(QString, password);
        const QString digest = accessPasswordHash(password);
        const QByteArray utf8 =
            (config::accessPrefix() + password + config::accessSuffix()).toUtf8();
        QCOMPARE(digest, QString::fromLatin1(
                             QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(digest.size(), 64);
        QCOMPARE(digest, digest.toLower());
    }

    void entryLayout() {
        const QString text =
            formatAccessEntry(entry(QStringLiteral("SPRAVCE"), QStringLiteral("X")));
        QCOMPARE(text.size(), kAccessEntryLength);
        QCOMPARE(text.left(15), QStringLiteral("SPRAVCE        "));
        QCOMPARE(text.mid(15, 64), accessPasswordHash(QStringLiteral("X")));
        QCOMPARE(text.mid(79), QStringLiteral("200;"));
    }

    void addThenReplace() {
        QTemporaryDir dir;
        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("SPRAVCE"), QStringLiteral("PRVNI01")));
        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("NOVAK"), QStringLiteral("HESLO02"), "1"));
        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("SPRAVCE"), QStringLiteral("DRUHE03")));

        const QList<TPristup> list = readAccessList(dir.path());
        QCOMPARE(names(list), QStringLiteral("SPRAVCE@0,NOVAK@83"));
        QCOMPARE(list[0].Heslo.text(), accessPasswordHash(QStringLiteral("DRUHE03")));
        QCOMPARE(list[1].Uroven.text(), QStringLiteral("1"));
        QVERIFY(!QFile::exists(dir.filePath(QString::fromLatin1(kTempPayloadName))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("PRISTUPY.T")});
    }

    // A name equal to a slice of another entry's digest is a new entry, not a
    // replacement in the middle of that digest.
    void nameMatchesOnlyAtEntryStart() {
        QTemporaryDir dir;
        const TPristup first = entry(QStringLiteral("SPRAVCE"), QStringLiteral("PRVNI01"));
        addOrReplaceAccessEntry(dir.path(), first);
        const QString slice = first.Heslo.text().mid(0, 15);
        addOrReplaceAccessEntry(dir.path(), entry(slice, QStringLiteral("JINE002")));

        const QList<TPristup> list = readAccessList(dir.path());
        QCOMPARE(names(list), QStringLiteral("SPRAVCE@0,%1@83").arg(slice));
        QCOMPARE(list[0].Heslo.text(), first.Heslo.text());
    }

    void stationGetsDigestOfStoredList() {
        QTemporaryDir dir;
        TStaniceInfo station;
        station.CisloPM = "007";
        station.Stav = "N";
        WriteStation(dir.path(), station);

        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("SPRAVCE"), QStringLiteral("PRVNI01")));

        const QByteArray stored = readWholeFile(dir.filePath(QStringLiteral("PRISTUPY.T")));
        const TStaniceInfo after = ReadStation(dir.path());
        QCOMPARE(
            after.MD5Pristupy.text(),
            QString::fromLatin1(QCryptographicHash::hash(stored, QCryptographicHash::Md5).toHex()));
        QCOMPARE(after.CisloPM.text(), QStringLiteral("007"));
        QCOMPARE(after.Stav.text(), QStringLiteral("N"));
    }

    void withoutStationNoneIsMade() {
        QTemporaryDir dir;
        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("SPRAVCE"), QStringLiteral("PRVNI01")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("STANICE.RCD"))));
    }

    void emptyOrMissingListReadsEmpty() {
        QTemporaryDir dir;
        QVERIFY(readAccessList(dir.path()).isEmpty());
        QFile empty(dir.filePath(QStringLiteral("Pristupy.T")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(readAccessList(dir.path()).isEmpty());
        addOrReplaceAccessEntry(dir.path(),
                                entry(QStringLiteral("SPRAVCE"), QStringLiteral("PRVNI01")));
        QCOMPARE(names(readAccessList(dir.path())), QStringLiteral("SPRAVCE@0"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("PRISTUPY.T")});
    }

    void damagedListIsRefused_data() {
        QTest::addColumn<QString>("text");
        const QString good =
            formatAccessEntry(entry(QStringLiteral("SPRAVCE"), QStringLiteral("X")));
        QTest::newRow("short entry") << good.left(82);
        QTest::newRow("no terminator") << good.left(82) + QLatin1Char('x');
        QTest::newRow("entry and a bit") << good + QStringLiteral("NOVAK");
    }
    void damagedListIsRefused() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PRISTUPY.T"));
        storePayloadText(path, text, config::listKey(), dir.path());
        QVERIFY_THROWS_EXCEPTION(KvError, readAccessList(dir.path()));
        QVERIFY_THROWS_EXCEPTION(
            KvError, addOrReplaceAccessEntry(dir.path(),
                                             entry(QStringLiteral("NOVAK"), QStringLiteral("Y"))));
        QCOMPARE(readPayloadText(path, config::listKey(), dir.path()), text);
    }
};

QTEST_GUILESS_MAIN(TestAccessList)
#include "tst_accesslist.moc"
