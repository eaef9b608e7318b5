// The record work behind the entry form: limits that keep typed values
// within the results file, the party-list texts, the precinct lookup.

#include "codelists/station.h"
#include "entry/entryrecords.h"
#include "testutil_entry.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;

// Checks the record functions directly, without showing the form. Only the precinct lookup needs
// an installed fixture; the other tests fill records by hand.
class TestEntryRecords : public QObject {
    Q_OBJECT
private slots:
    void limitsOfTheTotals_data() {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("o");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("pole");
        // The columns z, v, o and p preset the four totals, pole picks the one being typed, and
        // largest is the highest value it may take.
        QTest::addColumn<int>("largest");
        const int Z = int(PoleT2::ZapsOsoby), V = int(PoleT2::VydObalky),
                  P = int(PoleT2::PlatneHlasy);
        QTest::newRow("voters alone") << 0 << 0 << 0 << 0 << Z << 99999;
        QTest::newRow("envelopes: four digits") << 712 << 0 << 0 << 0 << V << 9999;
        // The 9000 already in the field is about to be replaced, so it must not reduce its own
        // limit.
        QTest::newRow("own value does not count") << 712 << 9000 << 0 << 0 << V << 9999;
        // The sum of the four totals may reach 99999: 99999 - 3 * 9999 = 70002.
        QTest::newRow("voters: KČ2 in five digits") << 0 << 9999 << 9999 << 9999 << Z << 70002;
        // The other three add up to 99000, which leaves 999, below the four-digit limit.
        QTest::newRow("valid votes: KČ2 in five digits") << 95000 << 2000 << 2000 << 0 << P << 999;
    }

    void limitsOfTheTotals() {
        QFETCH(int, z);
        QFETCH(int, v);
        QFETCH(int, o);
        QFETCH(int, p);
        QFETCH(int, pole);
        QFETCH(int, largest);
        TVetaT2 t2;
        t2.ZapsOsoby = z;
        t2.VydObalky = quint16(v);
        t2.OdevzdObalky = quint16(o);
        t2.PlatneHlasy = quint16(p);
        QCOMPARE(nejvyssiHodnotaT2(t2, PoleT2(pole)), qint64(largest));
    }

    void limitOfThePartyVotes() {
        TVetaT2P strana;
        strana.CisStr = 27;
        // Party number and votes together stay within four digits: 9999 - 27 = 9972.
        QCOMPARE(nejvyssiPocetHlasu(strana), qint64(9972));
    }

    void texts() {
        QCOMPARE(padl(u"21"_s, 7), u"     21"_s);
        // Text longer than the width is returned whole, not cut.
        QCOMPARE(padl(u"12345678"_s, 7), u"12345678"_s);
        QCOMPARE(padl(u"5"_s, 2, u'0'), u"05"_s);
        TStranaInfo strana;
        strana.ESTRANA = "   7";
        strana.NAZEV_STRE.setText(
            u"  Strana dobrého sousedství a velmi dlouhého názvu, který se nevejde"_s);
        // The tick box caption trims the name, while the list item below keeps its leading spaces.
        QCOMPARE(popisZaskrtnuti(strana), u" 7: "_s + strana.NAZEV_STRE.text().trimmed());
        QCOMPARE(polozkaVyberu(strana), u" 7: "_s + strana.NAZEV_STRE.text());
        // Only the padded single zero becomes empty; "00" and "05" stay as they are.
        QCOMPARE(bezNuly(u" 0"_s), QString());
        QCOMPARE(bezNuly(u"00"_s), u"00"_s);
        QCOMPARE(bezNuly(u"05"_s), u"05"_s);
    }

    void controlNumberOne() {
        TVetaT2 t2;
        t2.Obec = 500011;
        t2.Okrsek = 1;
        t2.ZapsOsoby = 99999;
        t2.VydObalky = t2.OdevzdObalky = t2.PlatneHlasy = 9999;
        dopoctiT2(t2);
        // 500011 * 100000 + 1 = 50001100001 leaves 6 when divided by 7. The product does not fit
        // in 32 bits, so this also guards the width of the calculation.
        QCOMPARE(t2.KC1, quint16(6));
        // The sum is 129996, which a 16-bit field could not hold.
        QCOMPARE(t2.KC2, 99999 + 3 * 9999);
    }

    void precinctMissingFromTheList() {
        kv::test::EntryFixture fx;
        TStaniceInfo station = ReadStation(fx.dataDir);
        // The unchanged station is found first, which shows that the empty result below comes from
        // the changed municipality.
        QCOMPARE(najdiOkrsekFormulare(fx.programDir, station).nazevObce,
                 u"Cvičná obec Javorová Lhota"_s);
        // Another municipality: no name and no district, not the list's last record's.
        station.Obec = "999992";
        const OkrsekFormulare okrsek = najdiOkrsekFormulare(fx.programDir, station);
        QCOMPARE(okrsek.okres, quint16(0));
        QCOMPARE(okrsek.nazevObce, QString());
    }
};

QTEST_MAIN(TestEntryRecords)
#include "tst_entryrecords.moc"
