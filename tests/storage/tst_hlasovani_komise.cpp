// "HLASO.RCD" (the voting record) and "KOMISE.RCD" (members present).

#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/kverror.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// Reads one text field: a length byte, then that many bytes of text. The cast matters because char
// may be signed: the length 200 of DuvodOdroc would otherwise be read as -56.
QByteArray recordText(const QByteArray& record, int offset) {
    const int length = static_cast<unsigned char>(record.at(offset));
    return record.mid(offset + 1, length);
}

// Some values fill their field to the last byte: DatumVoleb has 10 characters between offsets 0
// and 11, and DuvodOdroc 200 between 67 and 268, so a capacity that is off by one shows up. The
// accented letters take one byte each in CP1250 but two in UTF-8, which makes a wrong encoding
// visible as well.
THlasovani sample() {
    THlasovani h;
    h.DatumVoleb = "07.-08.06.";
    h.Zahajeno1 = "14:00";
    h.Odroc = "N";
    h.OdrocenoD = u"7. června 2024"_s;
    h.DuvodOdroc = QString(200, u'd');
    h.Prodl = "B";
    h.DuvodPrer = u"výpadek proudu"_s;
    h.Schranka = "B";
    h.PrilListu = "3";
    h.ClenuOVKP = "5";
    h.Ostatni = u"pozorovatelé"_s;
    h.PoverPred = u"Jan Novák"_s;
    h.Zapisovatel = u"Zapisovatelka Dvořáková-Němcová Ž."_s;
    return h;
}

// Builds a 51-byte member record: a length byte and 50 bytes of text, padded with zeros. The
// length is passed apart from the text so that a test can make the two disagree. The text must not
// exceed 50 bytes, or the record would grow.
QByteArray komiseRecord(quint8 length, const QByteArray& text) {
    QByteArray r(51, '\0');
    r[0] = static_cast<char>(length);
    r.replace(1, text.size(), text);
    return r;
}

} // namespace

class TestHlasovaniKomise : public QObject {
    Q_OBJECT
private slots:
    // The offsets are written out as numbers rather than computed from the type, so a field that
    // moves or changes size fails the test instead of shifting the expectation with it. A field
    // takes its capacity plus one length byte, as with Schranka at 745, whose single character
    // ends just before PrilListu at 747.
    void votingRecordOffsets_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        const THlasovani h = sample();
        QTest::newRow("DatumVoleb") << 0 << h.DatumVoleb.text();
        QTest::newRow("Zahajeno1") << 11 << h.Zahajeno1.text();
        QTest::newRow("Odroc") << 35 << h.Odroc.text();
        QTest::newRow("OdrocenoD") << 37 << h.OdrocenoD.text();
        QTest::newRow("DuvodOdroc") << 67 << h.DuvodOdroc.text();
        QTest::newRow("Prodl") << 268 << h.Prodl.text();
        QTest::newRow("DuvodPrer") << 539 << h.DuvodPrer.text();
        QTest::newRow("Schranka") << 745 << h.Schranka.text();
        QTest::newRow("PrilListu") << 747 << h.PrilListu.text();
        QTest::newRow("ClenuOVKP") << 753 << h.ClenuOVKP.text();
        QTest::newRow("Ostatni") << 756 << h.Ostatni.text();
        QTest::newRow("PoverPred") << 957 << h.PoverPred.text();
        QTest::newRow("Zapisovatel") << 1158 << h.Zapisovatel.text();
    }
    void votingRecordOffsets() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        const QByteArray record = hlasovaniToRecord(sample());
        // The last field starts at 1158 and takes one length byte and 35 of text: 1158 + 36 =
        // 1194.
        QCOMPARE(record.size(), 1194);
        QCOMPARE(fromCp1250(recordText(record, offset)), text);
    }

    void votingRecordFileIsOneRecordWithZeroFiller() {
        QTemporaryDir dir;
        // Filler bytes read from a file mean nothing and are not written back.
        QByteArray junk = hlasovaniToRecord(sample());
        // Zahajeno1 has its length at byte 11 and "14:00" in bytes 12 to 16. After both changes
        // the bytes read "14:0Z" with length 2, so the text is "14" and ":0Z" is filler.
        junk[11 + 1 + 5 - 1] = 'Z'; // inside Zahajeno1's buffer ...
        junk[11] = 2;               // ... past its new length
        const THlasovani withFiller = hlasovaniFromRecord(junk, u"HLASO.RCD"_s);

        // Saving twice shows that the file is replaced, not extended: the size must still be that
        // of a single record.
        ZapisHlasovani(dir.path(), withFiller);
        ZapisHlasovani(dir.path(), withFiller);
        const QByteArray written = readWholeFile(dir.filePath(u"HLASO.RCD"_s), kv::kMaxAnyFileSize);
        QCOMPARE(written.size(), 1194);
        // The literal is split because a hex escape takes in all hex digits that follow, so
        // "\x0214" would not be the byte 2 and then "14". The explicit size 6 keeps the zero
        // bytes, at which a plain C string would end.
        QCOMPARE(written.mid(11, 6), QByteArray("\x02"
                                                "14\0\0\0",
                                                6));

        THlasovani read;
        CistHlasovani(dir.path(), read);
        QCOMPARE(read, withFiller);
        QCOMPARE(read.Zahajeno1.text(), u"14"_s);
    }

    // Loading must find the file whatever the case of its name, and saving must write back to that
    // same file. On a case-sensitive file system a save under the fixed name would leave two
    // voting records side by side.
    void votingRecordFoundInAnySpelling() {
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"Hlaso.rcd"_s), hlasovaniToRecord(sample()));
        THlasovani h;
        CistHlasovani(dir.path(), h);
        QCOMPARE(h, sample());
        ZapisHlasovani(dir.path(), THlasovani{});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Hlaso.rcd"_s});
    }

    // Each refusal names the file and says what is wrong with it.
    void damagedVotingRecordIsRefused_data() {
        QTest::addColumn<QByteArray>("content"); // "-": no file; "/": a folder in its place
        QTest::addColumn<QString>("message");
        const QByteArray good = hlasovaniToRecord(sample());
        QByteArray badLength = good;
        // A length of 36 would reach one byte past the end of the record: 1158 + 1 + 36 = 1195,
        // against 1194.
        badLength[1158] = 36; // Zapisovatel holds 35
        QTest::newRow("missing") << QByteArray("-") << u"Soubor neexistuje"_s;
        QTest::newRow("a folder in its place") << QByteArray("/") << u"Místo souboru je složka"_s;
        QTest::newRow("empty") << QByteArray() << u"Soubor neobsahuje žádný záznam"_s;
        QTest::newRow("one byte short") << good.left(1193) << u"Neúplný záznam"_s;
        QTest::newRow("one byte over") << good + '\0' << u"Neúplný záznam"_s;
        QTest::newRow("length above capacity") << badLength << QString();
    }
    void damagedVotingRecordIsRefused() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Creating a folder inside HLASO.RCD makes HLASO.RCD itself a folder. For "-" neither
        // branch runs and the directory stays empty.
        if (content == "/")
            QVERIFY(QDir().mkpath(dir.filePath(u"HLASO.RCD/inside"_s)));
        else if (content != "-")
            writeFileAtomic(dir.filePath(u"HLASO.RCD"_s), content);
        THlasovani h = sample();
        try {
            CistHlasovani(dir.path(), h);
            QFAIL("a damaged HLASO.RCD must be refused");
        } catch (const KvError& e) {
            QVERIFY(e.fileName().endsWith(u"HLASO.RCD"_s));
            QVERIFY2(e.message().startsWith(message), qPrintable(e.text()));
        }
        // A refused load must leave the caller's record as it was before the call.
        QCOMPARE(h, sample());
    }

    // The number present decides how many members are written: one fewer than that number,
    // whatever the count of names given. With four present and two names, three records are
    // expected; with two present, just the first name is kept. Below two, or with text that is no
    // number, nothing is saved. A leading space is accepted.
    void membersOnSave_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("expected"); // empty: file and list untouched
        const QString longName = QString(60, u'N');
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("zero") << "0" << QStringList{};
        QTest::newRow("one") << "1" << QStringList{};
        QTest::newRow("not a number") << "x" << QStringList{};
        // The second name is 60 characters long and is cut to the 50 that a record holds.
        QTest::newRow("four") << u"4"_s << QStringList{u"Eva Malá"_s, longName.left(50), u""_s};
        QTest::newRow("two") << u" 2"_s << QStringList{u"Eva Malá"_s};
    }
    void membersOnSave() {
        QFETCH(QString, present);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"KOMISE.RCD"_s);
        const QByteArray previous = komiseRecord(3, "Old");
        writeFileAtomic(path, previous);
        TKomiseList list{TKomise{"kept"}};

        UlozClenyKomise(dir.path(), present, {u"Eva Malá"_s, QString(60, u'N')}, list);
        if (expected.isEmpty()) {
            QCOMPARE(readWholeFile(path, kv::kMaxAnyFileSize), previous);
            QCOMPARE(list, TKomiseList{TKomise{"kept"}});
            return;
        }
        // Records follow each other without a header, so three members take 3 * 51 = 153 bytes.
        QCOMPARE(readWholeFile(path, kv::kMaxAnyFileSize).size(), 51 * expected.size());
        TKomiseList read;
        CistKomisi(dir.path(), read);
        // The save also updates the caller's list, which must match what a fresh load of the file
        // returns.
        QCOMPARE(read, list);
        QCOMPARE(read.size(), expected.size());
        for (qsizetype j = 0; j < expected.size(); ++j)
            QCOMPARE(read[j].clen.text(), expected[j]);
    }

    // Records in the file win over the number present: two records give two rows even with four
    // present. Without any record the list gets as many rows as are present, four here, not one
    // fewer as on saving. With one present the list is not touched.
    void membersOnLoad_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<int>("records"); // -1: no file
        QTest::addColumn<int>("expected");
        QTest::newRow("from file") << "4" << 2 << 2;
        QTest::newRow("empty file") << "4" << 0 << 4;
        QTest::newRow("no file") << "4" << -1 << 4;
        QTest::newRow("one present") << "1" << 2 << 7; // untouched
    }
    void membersOnLoad() {
        QFETCH(QString, present);
        QFETCH(int, records);
        QFETCH(int, expected);
        QTemporaryDir dir;
        if (records >= 0) {
            QByteArray data;
            for (int i = 0; i < records; ++i)
                data += komiseRecord(4, "Jan" + QByteArray::number(i));
            // The lower-case name checks that this file, too, is found in another spelling.
            writeFileAtomic(dir.filePath(u"komise.rcd"_s), data);
        }
        // Seven differs from both other expected sizes, 2 and 4, so an untouched list cannot be
        // mistaken for a loaded one.
        TKomiseList list(7);
        NactiClenyKomise(dir.path(), present, list);
        QCOMPARE(list.size(), expected);
        // Names are checked just where the rows came from the file; the second record holds
        // "Jan1".
        if (records > 0 && expected == records)
            QCOMPARE(list[1].clen.text(), u"Jan1"_s);
    }

    // The sizes are 50 and 76 bytes, neither a multiple of 51. The third file has the right size,
    // but its length byte claims 51 where 50 fit.
    void damagedMembersFileIsRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("short record") << komiseRecord(3, "Eva").left(50);
        QTest::newRow("record and a half") << komiseRecord(3, "Eva") + QByteArray(25, 'x');
        QTest::newRow("length above capacity") << komiseRecord(51, "Eva");
    }
    void damagedMembersFileIsRefused() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"KOMISE.RCD"_s), content);
        TKomiseList list{TKomise{"kept"}};
        QVERIFY_THROWS_EXCEPTION(KvError, CistKomisi(dir.path(), list));
        // An unreadable file must not be treated like a missing one: falling back to blank rows
        // here would hide the damage. The list is compared after both calls, so neither may change
        // it before throwing.
        QVERIFY_THROWS_EXCEPTION(KvError, NactiClenyKomise(dir.path(), u"3"_s, list));
        QCOMPARE(list, TKomiseList{TKomise{"kept"}});
    }
};

QTEST_GUILESS_MAIN(TestHlasovaniKomise)
#include "tst_hlasovani_komise.moc"
