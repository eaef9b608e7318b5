// Record layouts, number forms, whole files and the station update.

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/numbertext.h"
#include "codelists/station.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

TObecInfo sampleObec() {
    TObecInfo o;
    o.OBEC = "500011";
    o.NAZEVOBCE = u"Horní Planá"_s;
    o.MINOKRSEK1 = "00007";
    o.MAXOKRSEK1 = "12345";
    o.OKRES = "3101";
    o.NAZEVNUTS = u"Český Krumlov okres!"_s; // exactly 20
    return o;
}

TStranaInfo sampleStrana() {
    TStranaInfo s;
    s.ESTRANA = "  12";
    s.NAZEV_STRE = QString(50, u'N');
    s.ZKRATKAE30 = u"Zkratka"_s;
    s.PocetKandidatu = "28";
    return s;
}

TKandidatInfo sampleKandidat() {
    TKandidatInfo k;
    k.ESTRANA = "   1";
    k.PORCISLO = " 7";
    k.JMENO = u"Jiří"_s;
    k.PRIJMENI = u"Dvořák"_s;
    k.PLATNOST = "A";
    return k;
}

TVolSeznamInfo sampleVolSeznam() {
    TVolSeznamInfo v;
    v.OBEC = "500011";
    v.OKRSEK = 12345;
    v.VOL_SEZNAM = -2;
    return v;
}

TZvlOkrsekInfo sampleZvlOkrsek() {
    TZvlOkrsekInfo z;
    z.OBEC = "999997";
    z.OKRSEK = 0x01020304;
    z.NAZEVOKRSK = u"ZÚ Vídeň"_s;
    z.NAZEVZEME = QString(25, u'Z');
    return z;
}

TAkceInfo sampleAkce() {
    TAkceInfo a;
    a.AKCE = "07";
    a.NAZEVAKCE = u"Převzetí dat"_s;
    return a;
}

TChybaInfo sampleChyba() {
    TChybaInfo c;
    c.Chyba = 91;
    c.TypChyby = "U";
    c.ZkrText = QString(62, u'x');
    return c;
}

TStaniceInfo sampleStanice() {
    TStaniceInfo s;
    s.Stanice = "05";
    s.CisloPM = "007";
    s.Nazev = u"Přebírací místo Krumlov"_s;
    s.Obec = "500011";
    s.Okrsek = 999;
    s.Okres = "3101";
    s.NazevOkresu = u"Český Krumlov"_s;
    s.MD5Prog = QString(32, u'a');
    s.MD5Pristupy = QString(32, u'b');
    s.FontSuffix = " CE";
    s.KodWindows = "99";
    s.Stav = "N";
    return s;
}

// Written bytes, and the bytes written again after reading them back.
template <typename T>
std::pair<QByteArray, QByteArray> writeReadWrite(const T& sample) {
    const QByteArray bytes = toBytes(sample);
    return {bytes, toBytes(fromBytes<T>(bytes, u"test"_s))};
}

QByteArray le32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray str(const QByteArray& chars) { return char(chars.size()) + chars; }

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("again");
        QTest::addColumn<int>("size");
        const auto row = [](const char* name, std::pair<QByteArray, QByteArray> p, int size) {
            QTest::newRow(name) << p.first << p.second << size;
        };
        row("TObecInfo", writeReadWrite(sampleObec()), 86);
        row("TStranaInfo", writeReadWrite(sampleStrana()), 90);
        row("TKandidatInfo", writeReadWrite(sampleKandidat()), 82);
        row("TVolSeznamInfo", writeReadWrite(sampleVolSeznam()), 16);
        row("TZvlOkrsekInfo", writeReadWrite(sampleZvlOkrsek()), 64);
        row("TAkceInfo", writeReadWrite(sampleAkce()), 34);
        row("TChybaInfo", writeReadWrite(sampleChyba()), 72);
        row("TStaniceInfo", writeReadWrite(sampleStanice()), 228);
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, again);
        QFETCH(int, size);
        QCOMPARE(bytes.size(), size);
        QCOMPARE(again, bytes);
    }

    void fieldPositions_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray obec = toBytes(sampleObec());
        QTest::newRow("OKRSKY MINOKRSEK1") << obec << 48 << str("00007");
        QTest::newRow("OKRSKY OKRES") << obec << 60 << str("3101");
        QTest::newRow("OKRSKY NAZEVNUTS") << obec << 65 << str("\xC8\x65sk\xFD Krumlov okres!");
        QTest::newRow("STRANY PocetKandidatu") << toBytes(sampleStrana()) << 87 << str("28");
        QTest::newRow("KANDIDAT PLATNOST") << toBytes(sampleKandidat()) << 80 << str("A");
        const QByteArray vol = toBytes(sampleVolSeznam());
        QTest::newRow("KVRVOK filler and OKRSEK")
            << vol << 7 << QByteArray(1, '\0') + le32(12345) + le32(-2);
        QTest::newRow("KVRZVO OKRSEK") << toBytes(sampleZvlOkrsek()) << 8 << le32(0x01020304);
        QTest::newRow("CISAKCE NAZEVAKCE")
            << toBytes(sampleAkce()) << 3 << str("P\xF8\x65vzet\xED dat");
        const QByteArray chyba = toBytes(sampleChyba());
        QTest::newRow("CISCHYB Chyba, TypChyby") << chyba << 0 << le32(91) + str("U");
        QTest::newRow("CISCHYB end filler") << chyba << 69 << QByteArray(3, '\0');
        const QByteArray st = toBytes(sampleStanice());
        QTest::newRow("STANICE Okrsek") << st << 55 << QByteArray(1, '\0') + le32(999);
        QTest::newRow("STANICE MD5Pristupy") << st << 124 << str(QByteArray(32, 'b'));
        QTest::newRow("STANICE reserved")
            << st << 157 << QByteArray(62, '\0') + str(" CE") + str("99") + str("N");
    }
    void fieldPositions() {
        QFETCH(QByteArray, record);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        QCOMPARE(record.mid(offset, expected.size()), expected);
    }

    void numberForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("7 five digits") << fiveDigits(7) << "00007" << 7;
        QTest::newRow("12345 five digits") << fiveDigits(12345) << "12345" << 12345;
        QTest::newRow("7 right-aligned in 4") << rightAligned(7, 4) << "   7" << 7;
        QTest::newRow("28 right-aligned in 2") << rightAligned(28, 2) << "28" << 28;
        QTest::newRow("negative") << rightAligned(-5, 4) << "  -5" << -5;
    }
    void numberForms() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(int, value);
        QCOMPARE(text, stored);
        QCOMPARE(parseStoredNumber(text, u"f"_s), value);
    }

    void badStoredNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "    ";
        QTest::newRow("trailing space") << "7 ";
        QTest::newRow("letters") << "  x1";
        QTest::newRow("too big") << "2147483648";
        QTest::newRow("far too big") << "99999999999999999999";
        QTest::newRow("NUL") << u"1\u00002"_s;
        QTest::newRow("line break") << u" 1\n"_s;
    }
    void badStoredNumber() {
        QFETCH(QString, text);
        try {
            parseStoredNumber(text, u"STRANY.RCD"_s);
            QFAIL("the number must be refused");
        } catch (const KvError& e) {
            QCOMPARE(e.fileName(), u"STRANY.RCD"_s);
            // The file's text is shown, never a raw control character of it.
            for (const QChar c : e.text())
                QVERIFY2(c.isPrint(), e.text().toUtf8().toHex().constData());
        }
    }

    // Each reader refuses a damaged or missing file and names it.
    void hostileFiles_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("reader");
        QByteArray longName = toBytes(sampleStrana());
        longName[5] = char(51); // NAZEV_STRE holds 50
        QByteArray longStav = toBytes(sampleStanice());
        longStav[226] = char(2);
        QByteArray badNumber = toBytes(sampleKandidat());
        badNumber[1] = 'x';
        QTest::newRow("OKRSKY short")
            << "OKRSKY.RCD" << toBytes(sampleObec()).left(85) << true << 0;
        QTest::newRow("STRANY length byte") << "STRANY.RCD" << longName << true << 1;
        QTest::newRow("STANICE length byte") << "STANICE.RCD" << longStav << true << 2;
        QTest::newRow("STANICE empty") << "STANICE.RCD" << QByteArray() << true << 2;
        QTest::newRow("KANDIDAT non-numeric party") << "KANDIDAT.RCD" << badNumber << true << 3;
        QTest::newRow("KVRVOK one record and a bit")
            << "KVRVOK.RCD" << toBytes(sampleVolSeznam()) + "x" << true << 4;
        QTest::newRow("CISCHYB missing") << "CISCHYB.RCD" << QByteArray() << false << 5;
        QTest::newRow("KVRZVO missing") << "KVRZVO.RCD" << QByteArray() << false << 6;
    }
    void hostileFiles() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(int, reader);
        QTemporaryDir dir;
        if (present)
            writeFile(dir.filePath(fileName), content);
        const QString d = dir.path();
        const std::function<void()> readers[] = {
            [&] { FindMunicipality(d, "500011", 1); },
            [&] { LoadParties(d); },
            [&] { ReadStation(d); },
            [&] { LoadCandidates(d); },
            [&] { VoterCount(d, u"500011"_s, 1); },
            [&] { ReadErrorCatalogue(d); },
            [&] {
                TObecInfo rec;
                FindSpecialPrecinct(d, "999997", 1, rec);
            },
        };
        try {
            readers[reader]();
            QFAIL("no error");
        } catch (const KvError& e) {
            QCOMPARE(QFileInfo(e.fileName()).fileName(), fileName);
        }
    }

    void readersIgnoreCaseWritersUseOneSpelling() {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"Strany.rcd"_s), toBytes(sampleStrana()));
        QCOMPARE(LoadParties(dir.path()).size(), 1);

        writeRecords(dir.path(), kStranyFile, QList<TStranaInfo>{sampleStrana(), sampleStrana()});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"STRANY.RCD"_s});
        QCOMPARE(LoadParties(dir.path()).size(), 2);
    }

    void stationUpdateKeepsOtherFieldsAndLeavesOneRecord() {
        QTemporaryDir dir;
        TStaniceInfo original = sampleStanice();
        original.Rezerva2[50] = 'r'; // reserved bytes survive an update
        writeFile(dir.filePath(u"stanice.rcd"_s), toBytes(original) + toBytes(sampleStanice()));

        SetStationStav(dir.path(), u"A"_s);

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"STANICE.RCD"_s});
        QCOMPARE(QFileInfo(dir.filePath(u"STANICE.RCD"_s)).size(), 228);
        TStaniceInfo expected = original;
        expected.Stav = "A";
        QCOMPARE(toBytes(ReadStation(dir.path())), toBytes(expected));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
