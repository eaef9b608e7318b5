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

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// Tests the access list by storing entries in temporary folders and reading them back. The list is
// one text of fixed 83-character entries, so an entry is checked by its name together with its
// offset, which tells a replacement from an append. The tests put a password's digest into an
// entry, store it through addOrReplaceAccessEntry and read the result with readAccessList. Where a
// station record lies in the same folder, storing the list must also renew the digest kept there.
TPristup entry(const QString& name, const QString& password, const char* uroven = "2") {
    TPristup p;
    p.Jmeno = name;
    p.Heslo = accessPasswordHash(password);
    p.Uroven = uroven;
    p.Novy = "0";
    p.Blok = "0";
    return p;
}

// One comparison then covers count, order and offsets: two entries give "SPRAVCE@0,NOVAK@83".
QString names(const QList<TPristup>& list) {
    QStringList out;
    for (const TPristup& p : list)
        out << u"%1@%2"_s.arg(p.Jmeno.text()).arg(p.Pozice);
    return out.join(u',');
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
        // The expected value is built here from its parts, so a change of the encoding or of the
        // order of prefix, password and suffix shows up.
        const QByteArray utf8 =
            (config::accessPrefix() + password + config::accessSuffix()).toUtf8();
        QCOMPARE(digest, QString::fromLatin1(
                             QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex()));
        // SHA-256 gives 32 bytes, so 64 hex digits: exactly the room an entry has between the name
        // and the flags.
        QCOMPARE(digest.size(), 64);
        QCOMPARE(digest, digest.toLower());
    }

    void entryLayout() {
        const QString text = formatAccessEntry(entry(u"SPRAVCE"_s, u"X"_s));
        QCOMPARE(text.size(), kAccessEntryLength);
        // The name is padded with blanks to 15 characters, the digest fills 15 to 78, and level,
        // Novy, Blok and the terminator take the last four: 15 + 64 + 4 = 83.
        QCOMPARE(text.left(15), u"SPRAVCE        "_s);
        QCOMPARE(text.mid(15, 64), accessPasswordHash(u"X"_s));
        QCOMPARE(text.mid(79), u"200;"_s);
    }

    void addThenReplace() {
        QTemporaryDir dir;
        addOrReplaceAccessEntry(dir.path(), entry(u"SPRAVCE"_s, u"PRVNI01"_s));
        addOrReplaceAccessEntry(dir.path(), entry(u"NOVAK"_s, u"HESLO02"_s, "1"));
        // The name is already in the list, so this overwrites the entry at 0. Appending it would
        // put a third entry at 166.
        addOrReplaceAccessEntry(dir.path(), entry(u"SPRAVCE"_s, u"DRUHE03"_s));

        const QList<TPristup> list = readAccessList(dir.path());
        QCOMPARE(names(list), u"SPRAVCE@0,NOVAK@83"_s);
        QCOMPARE(list[0].Heslo.text(), accessPasswordHash(u"DRUHE03"_s));
        QCOMPARE(list[1].Uroven.text(), u"1"_s);
        QVERIFY(!QFile::exists(dir.filePath(QString::fromLatin1(kTempPayloadName))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"PRISTUPY.T"_s});
    }

    // A name equal to a slice of another entry's digest is a new entry, not a
    // replacement in the middle of that digest.
    void nameMatchesOnlyAtEntryStart() {
        QTemporaryDir dir;
        const TPristup first = entry(u"SPRAVCE"_s, u"PRVNI01"_s);
        addOrReplaceAccessEntry(dir.path(), first);
        // Fifteen characters are the full width of the name field, so a plain text search would
        // find this name at offset 15, inside the first digest.
        const QString slice = first.Heslo.text().mid(0, 15);
        addOrReplaceAccessEntry(dir.path(), entry(slice, u"JINE002"_s));

        const QList<TPristup> list = readAccessList(dir.path());
        QCOMPARE(names(list), u"SPRAVCE@0,%1@83"_s.arg(slice));
        QCOMPARE(list[0].Heslo.text(), first.Heslo.text());
    }

    void stationGetsDigestOfStoredList() {
        QTemporaryDir dir;
        TStaniceInfo station;
        station.CisloPM = "007";
        station.Stav = "N";
        WriteStation(dir.path(), station);

        addOrReplaceAccessEntry(dir.path(), entry(u"SPRAVCE"_s, u"PRVNI01"_s));

        // The digest covers the bytes of the file as stored, not the text of the entries, hence
        // the raw read.
        const QByteArray stored = readWholeFile(dir.filePath(u"PRISTUPY.T"_s), kv::kMaxAnyFileSize);
        const TStaniceInfo after = ReadStation(dir.path());
        QCOMPARE(
            after.MD5Pristupy.text(),
            QString::fromLatin1(QCryptographicHash::hash(stored, QCryptographicHash::Md5).toHex()));
        QCOMPARE(after.CisloPM.text(), u"007"_s);
        QCOMPARE(after.Stav.text(), u"N"_s);
    }

    void withoutStationNoneIsMade() {
        QTemporaryDir dir;
        addOrReplaceAccessEntry(dir.path(), entry(u"SPRAVCE"_s, u"PRVNI01"_s));
        QVERIFY(!QFile::exists(dir.filePath(u"STANICE.RCD"_s)));
    }

    void emptyOrMissingListReadsEmpty() {
        QTemporaryDir dir;
        QVERIFY(readAccessList(dir.path()).isEmpty());
        // The name differs in case from the one the writer uses. After the first store only
        // PRISTUPY.T may remain, not two lists side by side.
        QFile empty(dir.filePath(u"Pristupy.T"_s));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(readAccessList(dir.path()).isEmpty());
        addOrReplaceAccessEntry(dir.path(), entry(u"SPRAVCE"_s, u"PRVNI01"_s));
        QCOMPARE(names(readAccessList(dir.path())), u"SPRAVCE@0"_s);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"PRISTUPY.T"_s});
    }

    void damagedListIsRefused_data() {
        QTest::addColumn<QString>("text");
        const QString good = formatAccessEntry(entry(u"SPRAVCE"_s, u"X"_s));
        // The lengths are 82, 83 and 88: one character short, a full entry ending in the wrong
        // character, and a whole entry with a rest of five.
        QTest::newRow("short entry") << good.left(82);
        QTest::newRow("no terminator") << good.left(82) + u'x';
        QTest::newRow("entry and a bit") << good + u"NOVAK"_s;
    }
    void damagedListIsRefused() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"PRISTUPY.T"_s);
        // Stored with the list's own key, so the text can be deciphered and the refusal has to
        // come from the check of the entries.
        storePayloadText(path, text, config::listKey(), dir.path());
        QVERIFY_THROWS_EXCEPTION(KvError, readAccessList(dir.path()));
        QVERIFY_THROWS_EXCEPTION(KvError,
                                 addOrReplaceAccessEntry(dir.path(), entry(u"NOVAK"_s, u"Y"_s)));
        // A refused addition must leave the damaged list as it was, not replace it with a new one.
        QCOMPARE(readPayloadText(path, config::listKey(), dir.path()), text);
    }
};

QTEST_GUILESS_MAIN(TestAccessList)
#include "tst_accesslist.moc"
