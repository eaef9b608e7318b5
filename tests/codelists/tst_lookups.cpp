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
    s.NAZEV_STRE = QStringLiteral("Strana %1").arg(number);
    s.PocetKandidatu = rightAligned(candidates, 2);
    return s;
}

TKandidatInfo kandidat(int party, int number, const QString& surname) {
    TKandidatInfo k;
    k.ESTRANA = rightAligned(party, 4);
    k.PORCISLO = rightAligned(number, 2);
    k.JMENO = QStringLiteral("Jan");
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
        writeRecords(
            d, kOkrskyFile,
            QList<TObecInfo>{obec("500011", u"Alfa"_s, 1, 7, u"Okres A"_s),
                             obec("500020", QStringLiteral("Beta"), 10, 12345, u"Okres B"_s)});
        // Precinct 6 appears first under another municipality number.
        writeRecords(
            d, kKvrzvoFile,
            QList<TZvlOkrsekInfo>{
                special("999997", 5, QStringLiteral("ZÚ Vídeň"), QStringLiteral("Rakousko")),
                special("999996", 6, QStringLiteral("Jinde"), QStringLiteral("Jinde")),
                special("999997", 6, QStringLiteral("ZÚ Bern"), QStringLiteral("Švýcarsko"))});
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
                     QList<TZvlOkrsekInfo>{special("999997", 3, QStringLiteral("ZÚ Oslo"),
                                                   QStringLiteral("Norsko"))});
        MunicipalityMatch m = FindMunicipality(dir.path(), "500011", 3);
        QVERIFY(!m.found);
        QCOMPARE(m.info.OBEC.text(), QString(6, QLatin1Char(' ')));
        QCOMPARE(m.info.MAXOKRSEK1.text(), QString(5, QLatin1Char(' ')));

        m = FindMunicipality(dir.path(), "999997", 3);
        QVERIFY(m.found);
        QCOMPARE(m.info.OBEC.text(), QStringLiteral("999997"));
        QCOMPARE(m.info.NAZEVOBCE.text(), QStringLiteral("ZÚ Oslo"));
        QCOMPARE(m.info.NAZEVNUTS.text(), QStringLiteral("Norsko"));
        QCOMPARE(m.info.OKRES.text(), QStringLiteral("    "));
    }

    void findSpecialPrecinctCutsNamesAndKeepsRecordOnMiss() {
        QTemporaryDir dir;
        writeRecords(dir.path(), kKvrzvoFile,
                     QList<TZvlOkrsekInfo>{special("999997", 1, QString(25, QLatin1Char('N')),
                                                   QString(25, QLatin1Char('Z')))});
        TObecInfo rec = obec("500011", u"Alfa"_s, 1, 7, u"Okres A"_s);
        QVERIFY(!FindSpecialPrecinct(dir.path(), "999997", 2, rec));
        QVERIFY(!FindSpecialPrecinct(dir.path(), "999996", 1, rec));
        QCOMPARE(rec.NAZEVOBCE.text(), QStringLiteral("Alfa"));

        QVERIFY(FindSpecialPrecinct(dir.path(), "999997", 1, rec));
        QCOMPARE(rec.NAZEVOBCE.text(), QString(25, QLatin1Char('N')));
        QCOMPARE(rec.NAZEVNUTS.text(), QString(20, QLatin1Char('Z')));
        QCOMPARE(rec.MINOKRSEK1.text(), QStringLiteral("00001"));
    }

    void municipalityExists() {
        QVERIFY(MunicipalityExists(m_dir.path(), QStringLiteral("500020")));
        QVERIFY(!MunicipalityExists(m_dir.path(), QStringLiteral("50002")));
        QVERIFY(!MunicipalityExists(m_dir.path(), QStringLiteral("999997")));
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
        QCOMPARE(parties.first().ESTRANA.text(), QStringLiteral("  32"));
        QCOMPARE(parties.last().ESTRANA.text(), QStringLiteral("   3"));

        QCOMPARE(PartyCandidateCount(dir.path(), 5), 5);
        QCOMPARE(PartyCandidateCount(dir.path(), 28), 28);
        QCOMPARE(PartyCandidateCount(dir.path(), 32), 3);
        QCOMPARE(PartyCandidateCount(dir.path(), 40), 0);
    }

    void candidates() {
        QTemporaryDir dir;
        writeRecords(dir.path(), kKandidatFile,
                     QList<TKandidatInfo>{kandidat(1, 1, QStringLiteral("První")),
                                          kandidat(2, 3, QStringLiteral("Starší")),
                                          kandidat(30, 28, QStringLiteral("Poslední")),
                                          kandidat(31, 1, QStringLiteral("Mimo stranu")),
                                          kandidat(1, 29, QStringLiteral("Mimo pořadí")),
                                          kandidat(0, 1, QStringLiteral("Nulová")),
                                          kandidat(2, 3, QStringLiteral("Novější"))});
        const CandidateTable table = LoadCandidates(dir.path());
        QCOMPARE(table.at(1, 1).PRIJMENI.text(), QStringLiteral("První"));
        QCOMPARE(table.at(30, 28).PRIJMENI.text(), QStringLiteral("Poslední"));
        QCOMPARE(table.at(2, 3).PRIJMENI.text(), QStringLiteral("Novější"));
        QVERIFY(table.at(1, 1).ESTRANA.isEmpty()); // slots keep no numbers

        const TKandidatInfo& empty = table.at(1, 2);
        QCOMPARE(empty.JMENO.text(), QString(15, QLatin1Char('-')));
        QCOMPARE(empty.PRIJMENI.text(), QString(20, QLatin1Char('-')));
        QCOMPARE(empty.PLATNOST.text(), QStringLiteral("-"));
        QCOMPARE(table.at(30, 1).PRIJMENI.text(), QString(20, QLatin1Char('-')));
    }

    void voterCountLastRecordWins() {
        QTemporaryDir dir;
        writeRecords(dir.path(), kKvrvokFile,
                     QList<TVolSeznamInfo>{voters("500011", 1, 700), voters("500011", 2, 50),
                                           voters("500020", 1, 9), voters("500011", 1, 712)});
        QCOMPARE(VoterCount(dir.path(), QStringLiteral("500011"), 1), 712);
        QCOMPARE(VoterCount(dir.path(), QStringLiteral("500020"), 1), 9);
        QCOMPARE(VoterCount(dir.path(), QStringLiteral("500020"), 2), 0);
    }

    void errorCatalogueInFileOrder() {
        QTemporaryDir dir;
        TChybaInfo a, b;
        a.Chyba = 91;
        a.ZkrText = QStringLiteral("Upozornění");
        b.Chyba = 4;
        b.ZkrText = QStringLiteral("Chyba");
        writeRecords(dir.path(), kCischybFile, QList<TChybaInfo>{a, b});
        const QList<TChybaInfo> list = ReadErrorCatalogue(dir.path());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].Chyba, 91);
        QCOMPARE(list[0].ZkrText.text(), QStringLiteral("Upozornění"));
        QCOMPARE(list[1].Chyba, 4);
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
