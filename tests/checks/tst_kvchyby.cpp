// The error catalogue, the ordering of the protocol and the recording of a
// failed rule into the results record.

#include "testutil.h"

#include "codelists/codelistfiles.h"
#include "storage/kverror.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

TChybaInfo info(int chyba, const char* typ, const QString& text) {
    TChybaInfo i;
    i.Chyba = chyba;
    i.TypChyby = typ;
    i.ZkrText = text;
    return i;
}

// "party,code,param" items separated by ";".
QList<TChyba> items(const QString& text) {
    QList<TChyba> list;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.split(u',');
        // value(2) gives an empty parameter when the item has just two parts. A parameter in this
        // notation cannot contain a comma or a semicolon.
        list << TChyba{f.at(0).toInt(), f.at(1).toInt(), f.value(2)};
    }
    return list;
}

} // namespace

// Looks codes up in a small catalogue, fills a protocol and reads it back in its sorted order, and
// applies ZaznamenejChybu() to a cleared record. The data rows concentrate on ties and borders,
// such as duplicate codes, codes that overlap in the text and a full code list.
class TestKvChyby : public QObject {
    Q_OBJECT

private slots:
    void catalogueLookup_data() {
        // clang-format off
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("foundCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("present") << 91 << 91 << "upozornění";
        QTest::newRow("first of two") << 4 << 4 << "první";
        QTest::newRow("missing") << 55 << -1 << "Chyba nenalezena";
        // clang-format on
    }
    void catalogueLookup() {
        QFETCH(int, code);
        QTemporaryDir dir;
        // Code 4 is stored twice, on both sides of 91 and with different texts, so the test shows
        // which one is returned: the first in file order. An unknown code gives an entry with code
        // -1 rather than an exception.
        writeRecords(dir.path(), kCischybFile,
                     QList<TChybaInfo>{info(4, "P", u"první"_s), info(91, "U", u"upozornění"_s),
                                       info(4, "P", u"druhá"_s)});
        const TCisChyb cis(dir.path());
        const TChybaInfo found = cis.NajdiChybu(code);
        QTEST(int(found.Chyba), "foundCode");
        QTEST(found.ZkrText.text(), "text");
    }

    void missingCatalogueIsAnError() {
        QTemporaryDir dir;
        // The constructor itself needs the file, so an empty folder throws at once. An empty
        // catalogue passed as a list, as in protocolOrder(), is accepted.
        QVERIFY_THROWS_EXCEPTION(KvError, TCisChyb{dir.path()});
    }

    void protocolOrder_data() {
        // clang-format off
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        QTest::newRow("by party, then code") << "0,12;5,18;0,4;0,96" << "0,4;0,12;0,96;5,18";
        // Parties compare as numbers; as text "12" would come before "5".
        QTest::newRow("party 5 before 12") << "12,13;5,13;0,39" << "0,39;5,13;12,13";
        QTest::newRow("equal items both kept") << "0,62,(T2);0,62,(T2)" << "0,62,(T2);0,62,(T2)";
        // Parameters compare character by character, so "12" precedes "3" here, the reverse of the
        // number order.
        QTest::newRow("then parameter, ordinally")
            << "3,18,(kand. č. 3);3,18,(kand. č. 12);3,20,(9)"
            << "3,18,(kand. č. 12);3,18,(kand. č. 3);3,20,(9)";
        // clang-format on
    }
    void protocolOrder() {
        QFETCH(QString, added);
        const TCisChyb cis(QList<TChybaInfo>{});
        TChybProt prot(cis);
        for (const TChyba& e : items(added))
            prot.PridejChybu(e.EStrana, e.Chyba, e.Param);
        QList<TChyba> got;
        for (int i = 0; i < prot.pocet(); ++i)
            got << prot.VratChybu(i);
        QFETCH(QString, expected);
        QCOMPARE(got, items(expected));
    }

    void messages() {
        const TCisChyb cis(QList<TChybaInfo>{info(96, "U", u"Očekáváno:"_s)});
        TChybProt prot(cis);
        prot.PridejChybu(0, 96, u" 712"_s);
        prot.PridejChybu(3, 77, QString());
        QCOMPARE(prot.VratHlasku(0), u"Očekáváno:"_s);
        // The parameter brings a blank of its own and VratHlaskuParam() adds one, hence the two
        // before 712. With an empty parameter the added blank stays at the end.
        QCOMPARE(prot.VratHlaskuParam(0), u"Očekáváno:  712"_s);
        QCOMPARE(prot.VratHlaskuParam(1), u"Chyba nenalezena "_s);
        QCOMPARE(prot.VratChybu(1).AsString(), u" 377"_s);
        QVERIFY_THROWS_EXCEPTION(KvError, prot.VratChybu(2));

        const QString long250(250, u'x');
        // Party 0 with code 39 sorts before 96, so the new entry is found at index 0. Its
        // parameter is cut to kDelkaParametru characters, not refused.
        prot.PridejChybu(0, 39, long250);
        QCOMPARE(prot.VratChybu(0).Param, long250.left(kDelkaParametru));
        prot.Clear();
        QVERIFY(prot.isEmpty());
    }

    void recording_data() {
        // clang-format off
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kinds"); // B blocking, P passable, U warning
        QTest::addColumn<QString>("flagged");
        const QString full = QString(u"01"_s).repeated(25);
        // The characters 70 do appear in "0701", but across the codes 07 and 01. Codes are
        // compared in whole pairs, so 70 counts as new.
        QTest::newRow("straddling code appended") << "0701" << 70 << kCilTS << "070170" << "B"
            << "TS";
        QTest::newRow("14 inside 2142") << "2142" << 14 << 3 << "214214" << "B" << "3";
        // The first 14, at position 1, is not on a pair border; the search must go on to the one
        // at position 4, and nothing is appended.
        QTest::newRow("aligned later occurrence found") << "214214" << 14 << 3 << "214214" << "B"
            << "3";
        QTest::newRow("warning marks no line") << "" << 91 << kCilT2 << "91" << "U" << "";
        QTest::newRow("passable marks its line") << "" << 4 << kCilT2 << "04" << "P" << "T2";
        QTest::newRow("passable 10") << "04" << 10 << 5 << "0410" << "P" << "5";
        QTest::newRow("11 is blocking") << "" << 11 << kCilT2 << "11" << "B" << "T2";
        QTest::newRow("90 is blocking") << "" << 90 << 60 << "90" << "B" << "60";
        QTest::newRow("98 is a warning") << "" << 98 << 7 << "98" << "U" << "";
        // The 25 codes leave no room for 39, yet the error still counts as blocking and marks T2.
        QTest::newRow("full list grows no further") << full << 39 << kCilT2 << full << "B" << "T2";
        // Target 61 is none of the lines, so the code and its kind are recorded and no line is
        // marked.
        QTest::newRow("other target marks nothing") << "" << 62 << 61 << "62" << "B" << "";
        // clang-format on
    }
    void recording() {
        QFETCH(QString, before);
        TVysledky v;
        VycistiVysledky(v);
        v.TS.KodyChyb = before;
        StavKontrol stav;
        QFETCH(int, code);
        QFETCH(int, target);
        ZaznamenejChybu(v, stav, code, target);
        QTEST(v.TS.KodyChyb.text(), "after");
        // The three flags go into one string, so a code that set two of them would show as "BU",
        // for example, and fail the comparison.
        QString kinds;
        kinds += stav.JeBlokujiciChyba ? u"B"_s : u""_s;
        kinds += stav.JePropustitelnaChyba ? u"P"_s : u""_s;
        kinds += stav.JeUpozorneni ? u"U"_s : u""_s;
        QTEST(kinds, "kinds");
        QTEST(kvtest::flaggedLines(v), "flagged");
    }
};

QTEST_GUILESS_MAIN(TestKvChyby)
#include "tst_kvchyby.moc"
