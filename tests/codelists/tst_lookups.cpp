// Lookups over small record files written by the tests themselves.

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/numbertext.h"
#include "storage/kverror.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

TObecInfo obec(const char* number, const QString& name, int min, int max, const QString& district) {
    TObecInfo o;
    o.OBEC = number;
    o.NAZEVOBCE = name;
    o.MINOKRSEK1 = fiveDigits(min);
    o.MAXOKRSEK1 = fiveDigits(max);
    o.OKRES = "3101";
    o.NAZEVNUTS = district;
    return o;
}

TZvlOkrsekInfo special(const char* number, int okrsek, const QString& name,
                       const QString& country) {
    TZvlOkrsekInfo z;
    z.OBEC = number;
    z.OKRSEK = okrsek;
    z.NAZEVOKRSK = name;
    z.NAZEVZEME = country;
    return z;
}

TStranaInfo strana(int number, int candidates) {
    TStranaInfo s;
    s.ESTRANA = rightAligned(number, 4);
    s.NAZEV_STRE = u"Strana %1"_s.arg(number);
    s.PocetKandidatu = rightAligned(candidates, 2);
    return s;
}

TKandidatInfo kandidat(int party, int number, const QString& surname) {
    TKandidatInfo k;
    k.ESTRANA = rightAligned(party, 4);
    k.PORCISLO = rightAligned(number, 2);
    k.JMENO = u"Jan"_s;
    k.PRIJMENI = surname;
    k.PLATNOST = "A";
    return k;
}

TVolSeznamInfo voters(const char* number, int okrsek, int count) {
    TVolSeznamInfo v;
    v.OBEC = number;
    v.OKRSEK = okrsek;
    v.VOL_SEZNAM = count;
    return v;
}

} // namespace

class TestLookups : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString d = m_dir.path();
        writeRecords(d, kOkrskyFile,
                     QList<TObecInfo>{obec("500011", u"Alfa"_s, 1, 7, u"Okres A"_s),
                                      obec("500020", u"Beta"_s, 10, 12345, u"Okres B"_s)});
        // Precinct 6 appears first under another municipality number.
        writeRecords(d, kKvrzvoFile,
                     QList<TZvlOkrsekInfo>{special("999997", 5, u"ZÚ Vídeň"_s, u"Rakousko"_s),
                                           special("999996", 6, u"Jinde"_s, u"Jinde"_s),
                                           special("999997", 6, u"ZÚ Bern"_s, u"Švýcarsko"_s)});
    }

    void findMunicipality_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("obec");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("district");
        QTest::newRow("lowest precinct") << "500011" << 1 << true << "500011"
                                         << "Alfa"
                                         << "Okres A";
        QTest::newRow("highest precinct") << "500011" << 7 << true << "500011"
                                          << "Alfa"
                                          << "Okres A";
        QTest::newRow("above the range") << "500011" << 8 << false << "500011"
                                         << "Alfa"
                                         << "Okres A";
        QTest::newRow("below the range") << "500020" << 9 << false << "500020"
                                         << "Beta"
                                         << "Okres B";
        QTest::newRow("five-digit 12345") << "500020" << 12345 << true << "500020"
                                          << "Beta"
                                          << "Okres B";
        QTest::newRow("unknown: last record") << "123456" << 1 << false << "500020"
                                              << "Beta"
                                              << "Okres B";
        QTest::newRow("prefix is no match") << "50001" << 1 << false << "500020"
                                            << "Beta"
                                            << "Okres B";
        QTest::newRow("special precinct") << "999997" << 5 << true << "999997"
                                          << "ZÚ Vídeň"
                                          << "Rakousko";
        QTest::newRow("special: first precinct match decides") << "999997" << 6 << false << "500020"
                                                               << "Beta"
                                                               << "Okres B";
        QTest::newRow("special: not listed") << "999997" << 7 << false << "500020"
                                             << "Beta"
                                             << "Okres B";
    }
    void findMunicipality() {
        QFETCH(QString, number);
        QFETCH(int, okrsek);
        QFETCH(bool, found);
        const MunicipalityMatch m = FindMunicipality(m_dir.path(), number, okrsek);
        QCOMPARE(m.found, found);
        QTEST(m.info.OBEC.text(), "obec");
        QTEST(m.info.NAZEVOBCE.text(), "name");
        QTEST(m.info.NAZEVNUTS.text(), "district");
    }

    // With no municipality records the result keeps its space pre-set, and a
    // special precinct still comes from KVRZVO.RCD alone.
    void findMunicipalityStartsFromSpaces() {
        QTemporaryDir dir;
        writeRecords(dir.path(), kOkrskyFile, QList<TObecInfo>{});
        writeRecords(dir.path(), kKvrzvoFile,
                     QList<TZvlOkrsekInfo>{special("999997", 3, u"ZÚ Oslo"_s, u"Norsko"_s)});
        MunicipalityMatch m = FindMunicipality(dir.path(), "500011", 3);
        QVERIFY(!m.found);
        QCOMPARE(m.info.OBEC.text(), QString(6, u' '));
        QCOMPARE(m.info.MAXOKRSEK1.text(), QString(5, u' '));

        m = FindMunicipality(dir.path(), "999997", 3);
        QVERIFY(m.found);
        QCOMPARE(m.info.OBEC.text(), u"999997"_s);
        QCOMPARE(m.info.NAZEVOBCE.text(), u"ZÚ Oslo"_s);
        QCOMPARE(m.info.NAZEVNUTS.text(), u"Norsko"_s);
        QCOMPARE(m.info.OKRES.text(), u"    "_s);
    }

    void findSpecialPrecinctCutsNamesAndKeepsRecordOnMiss() {
        QTemporaryDir dir;
        writeRecords(
            dir.path(), kKvrzvoFile,
            QList<TZvlOkrsekInfo>{special("999997", 1, QString(25, u'N'), QString(25, u'Z'))});
        TObecInfo rec = obec("500011", u"Alfa"_s, 1, 7, u"Okres A"_s);
        QVERIFY(!FindSpecialPrecinct(dir.path(), "999997", 2, rec));
        QVERIFY(!FindSpecialPrecinct(dir.path(), "999996", 1, rec));
        QCOMPARE(rec.NAZEVOBCE.text(), u"Alfa"_s);

        QVERIFY(FindSpecialPrecinct(dir.path(), "999997", 1, rec));
        QCOMPARE(rec.NAZEVOBCE.text(), QString(25, u'N'));
        QCOMPARE(rec.NAZEVNUTS.text(), QString(20, u'Z'));
        QCOMPARE(rec.MINOKRSEK1.text(), u"00001"_s);
    }

    void municipalityExists() {
        QVERIFY(MunicipalityExists(m_dir.path(), u"500020"_s));
        QVERIFY(!MunicipalityExists(m_dir.path(), u"50002"_s));
        QVERIFY(!MunicipalityExists(m_dir.path(), u"999997"_s));
    }

    // More records than the table holds: the first 30 in file order.
    void partiesAndCandidateCounts() {
        QTemporaryDir dir;
        QList<TStranaInfo> records;
        for (int n = 32; n >= 1; --n)
            records.append(strana(n, n % 29));
        records.append(strana(5, 17)); // a second record of party 5 is never reached
        writeRecords(dir.path(), kStranyFile, records);

        const QList<TStranaInfo> parties = LoadParties(dir.path());
        QCOMPARE(parties.size(), kMaxParties);
        QCOMPARE(parties.first().ESTRANA.text(), u"  32"_s);
        QCOMPARE(parties.last().ESTRANA.text(), u"   3"_s);

        QCOMPARE(PartyCandidateCount(dir.path(), 5), 5);
        QCOMPARE(PartyCandidateCount(dir.path(), 28), 28);
        QCOMPARE(PartyCandidateCount(dir.path(), 32), 3);
        QCOMPARE(PartyCandidateCount(dir.path(), 40), 0);
    }

    void candidates() {
        QTemporaryDir dir;
        writeRecords(
            dir.path(), kKandidatFile,
            QList<TKandidatInfo>{kandidat(1, 1, u"První"_s), kandidat(2, 3, u"Starší"_s),
                                 kandidat(30, 28, u"Poslední"_s), kandidat(31, 1, u"Mimo stranu"_s),
                                 kandidat(1, 29, u"Mimo pořadí"_s), kandidat(0, 1, u"Nulová"_s),
                                 kandidat(2, 3, u"Novější"_s)});
        const CandidateTable table = LoadCandidates(dir.path());
        QCOMPARE(table.at(1, 1).PRIJMENI.text(), u"První"_s);
        QCOMPARE(table.at(30, 28).PRIJMENI.text(), u"Poslední"_s);
        QCOMPARE(table.at(2, 3).PRIJMENI.text(), u"Novější"_s);
        QVERIFY(table.at(1, 1).ESTRANA.isEmpty()); // slots keep no numbers

        const TKandidatInfo& empty = table.at(1, 2);
        QCOMPARE(empty.JMENO.text(), QString(15, u'-'));
        QCOMPARE(empty.PRIJMENI.text(), QString(20, u'-'));
        QCOMPARE(empty.PLATNOST.text(), u"-"_s);
        QCOMPARE(table.at(30, 1).PRIJMENI.text(), QString(20, u'-'));
    }

    void voterCountLastRecordWins() {
        QTemporaryDir dir;
        writeRecords(dir.path(), kKvrvokFile,
                     QList<TVolSeznamInfo>{voters("500011", 1, 700), voters("500011", 2, 50),
                                           voters("500020", 1, 9), voters("500011", 1, 712)});
        QCOMPARE(VoterCount(dir.path(), u"500011"_s, 1), 712);
        QCOMPARE(VoterCount(dir.path(), u"500020"_s, 1), 9);
        QCOMPARE(VoterCount(dir.path(), u"500020"_s, 2), 0);
    }

    void errorCatalogueInFileOrder() {
        QTemporaryDir dir;
        TChybaInfo a, b;
        a.Chyba = 91;
        a.ZkrText = u"Upozornění"_s;
        b.Chyba = 4;
        b.ZkrText = u"Chyba"_s;
        writeRecords(dir.path(), kCischybFile, QList<TChybaInfo>{a, b});
        const QList<TChybaInfo> list = ReadErrorCatalogue(dir.path());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].Chyba, 91);
        QCOMPARE(list[0].ZkrText.text(), u"Upozornění"_s);
        QCOMPARE(list[1].Chyba, 4);
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
