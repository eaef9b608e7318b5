// The results record in memory and as a text line: layout, derived values,
// the summary line and the parser's refusals.

#include "storage/hlasovani.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// The formatter and the parser take this name for their errors, which hostileLines() checks; the
// tests here work on lines in memory.
const QString kFile = u"OE500011.00001"_s;

TVysledky cleared() {
    TVysledky v;
    VycistiVysledky(v);
    return v;
}

// A record with distinct values in the fields the layout test looks at.
TVysledky sample() {
    TVysledky v = cleared();
    v.T2.TypVety = 1;
    v.T2.Okres = 3703;
    v.T2.Obec = 500011;
    v.T2.Okrsek = 1;
    v.T2.KC1 = KontrolniCislo1(500011, 1);
    v.T2.ZapsOsoby = 98765;
    v.T2.VydObalky = 321;
    v.T2.PlatneHlasy = 300;
    v.T2.KC2 = 12345;
    // The flag decides whether the party's line is written. Without it the values filled in below
    // would not appear in the text.
    oznacStranu(v.T2, 2, true);
    TVetaT2P& p = v.Strana[2];
    p.TypVety = 2;
    p.Obec = 500011;
    p.CisStr = 2;
    p.PocHl = 45;
    p.PrefHl[1] = 7;
    p.PrefHl[28] = 9999;
    p.Soucet = 123456789;
    v.TS.TypVety = 3;
    v.TS.KodyChyb = "0412";
    v.TS.Datum = "20240608";
    v.TS.Cas = "221530";
    // Chosen to show rounding: 1234.4 is written as 1234, and KontrolniSoucet, with its half, goes
    // to the even 20470124.
    v.TS.SumaKC3 = 1234.4;
    v.TS.Nahoda = 999998;
    v.TS.KontrolniSoucet = 20470123.5;
    return v;
}

} // namespace

// The lengths used here build on one another: the header takes 101 characters, each ticked party
// 168, the summary 276 and each stored remark 214. sample() with its one party is thus 101 + 168 +
// 276 = 545 long and its summary begins after character 269. A change in the width of a field
// moves everything behind it, so the positions in these tests have to change together.
class TestVysledky : public QObject {
    Q_OBJECT
private slots:
    void emptyRecordIsHeaderAndSummaryOnly() {
        const QByteArray line = formatResultsLine(cleared(), true, kFile);
        // No party is ticked and no remark filled, which leaves 101 + 276 = 377.
        QCOMPARE(line.size(), 377);
        // Numbers are set to the right and padded with blanks, and a zero is written as a digit.
        // After three fields of one character come widths of 4, 6 and 5, then one more digit.
        QCOMPARE(line.left(19), QByteArray("000   0     0    00"));
        QCOMPARE(line.mid(41, 60), QByteArray(60, '0'));
        QCOMPARE(parseResultsLine(line, true, kFile), cleared());
    }

    void fieldPositions_data() {
        QTest::addColumn<int>("position"); // 1-based, as on the record's form
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("T2.Okres") << 4 << QByteArray("3703");
        QTest::newRow("T2.Obec") << 8 << QByteArray("500011");
        QTest::newRow("T2.Okrsek") << 14 << QByteArray("    1");
        QTest::newRow("T2.ZapsOsoby") << 20 << QByteArray("98765");
        QTest::newRow("T2.VydObalky") << 25 << QByteArray(" 321");
        QTest::newRow("T2.KC2") << 37 << QByteArray("12345");
        QTest::newRow("T2.Strany") << 42 << QByteArray("01000");
        // Offsets count from the end of the preceding part: 101 + 20 is column 20 of the first
        // party line, and 269 + n below is column n of the summary.
        QTest::newRow("party CisStr") << 101 + 20 << QByteArray(" 2");
        QTest::newRow("party PrefHl 1") << 101 + 30 << QByteArray("   7");
        // Each candidate takes four columns from column 30 on, so candidate 28 begins at 30 + 27 *
        // 4 = 138.
        QTest::newRow("party PrefHl 28") << 101 + 138 << QByteArray("9999");
        QTest::newRow("party Soucet") << 101 + 160 << QByteArray("123456789");
        // Texts, unlike numbers, are set to the left and filled with blanks on the right.
        QTest::newRow("TS.KodyChyb") << 269 + 20 << QByteArray("0412  ");
        QTest::newRow("TS.Datum Cas") << 269 + 70 << QByteArray("20240608221530");
        QTest::newRow("TS.SumaKC3 rounded") << 269 + 191 << QByteArray("      1234");
        QTest::newRow("TS.Nahoda") << 269 + 211 << QByteArray("999998");
        QTest::newRow("TS.KontrolniSoucet") << 269 + 240 << QByteArray("    20470124");
        QTest::newRow("TS.Rezerva4 ends line") << 269 + 264 << QByteArray("            0");
    }
    void fieldPositions() {
        QFETCH(int, position);
        QFETCH(QByteArray, expected);
        const QByteArray line = formatResultsLine(sample(), false, kFile);
        QCOMPARE(line.size(), 101 + 168 + 276);
        // The table counts from 1 and mid() from 0, hence the subtraction.
        QCOMPARE(line.mid(position - 1, expected.size()), expected);
    }

    void partyLinesInPartyOrder() {
        TVysledky v = cleared();
        // Ticked out of order on purpose; the line must still list 2, 5, 17.
        for (const int k : {17, 2, 5}) {
            oznacStranu(v.T2, k, true);
            v.Strana[k].CisStr = static_cast<quint16>(k);
        }
        const QByteArray line = formatResultsLine(v, false, kFile);
        // Three parties: 101 + 3 * 168 + 276 = 881.
        QCOMPARE(line.size(), 881);
        QCOMPARE(line.mid(101 + 19, 2), QByteArray(" 2"));
        QCOMPARE(line.mid(101 + 168 + 19, 2), QByteArray(" 5"));
        QCOMPARE(line.mid(101 + 2 * 168 + 19, 2), QByteArray("17"));
        QCOMPARE(parseResultsLine(line, false, kFile), v);
    }

    void remarksOnlyWithConfirmedKind() {
        TVysledky v = sample();
        v.Poznamka[3] = "oprava  ";
        v.Poznamka[99] = "konec";
        const QByteArray withRemarks = formatResultsLine(v, true, kFile);
        // Just the two filled remarks take space. An empty one is left out, so the index has to be
        // stored with each.
        QCOMPARE(withRemarks.size(), 545 + 2 * 214);
        // The remark begins with its type 6, the municipality, the precinct in five columns and
        // the index in two; the text starts at column 15.
        QCOMPARE(withRemarks.mid(545, 16), QByteArray("6500011    1 3op"));
        QCOMPARE(formatResultsLine(v, false, kFile).size(), 545);

        const TVysledky read = parseResultsLine(withRemarks, true, kFile);
        QCOMPARE(read.Poznamka[3].text(), u"oprava"_s); // padding dropped
        QCOMPARE(read.Poznamka[99].text(), u"konec"_s);
        QVERIFY(read.Poznamka[1].isEmpty());
        // Without the remarks flag the rest of the line is passed over, not refused as excess.
        const TVysledky ignored = parseResultsLine(withRemarks, false, kFile);
        QVERIFY(std::all_of(ignored.Poznamka.begin(), ignored.Poznamka.end(),
                            [](const auto& p) { return p.isEmpty(); }));
        QCOMPARE(ignored.TS, read.TS);
    }

    void derivedValuesOfPartyLine_data() {
        QTest::addColumn<QList<int>>("prefs"); // pairs: candidate, votes
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("kc3");
        QTest::addColumn<int>("poslKand");
        // KC3 weighs each candidate's votes by his number: 3 * 5 + 7 * 2 = 29. PoslKand is the
        // highest candidate with votes.
        QTest::newRow("3 and 7") << QList<int>{3, 5, 7, 2} << 28 << 29 << 7;
        // A list of 5 candidates limits PoslKand to 3, but KC3 still counts the votes of candidate
        // 7.
        QTest::newRow("short list") << QList<int>{3, 5, 7, 2} << 5 << 29 << 3;
        QTest::newRow("none") << QList<int>{} << 28 << 0 << 0;
        // The count is cut to 28 so that the search stays within the candidates; a negative count,
        // in the next row, finds nobody and gives 0.
        QTest::newRow("count above 28") << QList<int>{28, 1} << 40 << 28 << 28;
        QTest::newRow("negative count") << QList<int>{1, 1} << -3 << 1 << 0;
    }
    void derivedValuesOfPartyLine() {
        QFETCH(QList<int>, prefs);
        QFETCH(int, candidates);
        QFETCH(int, kc3);
        QFETCH(int, poslKand);
        TVetaT2P p;
        p.TypVety = 2;
        p.Okres = 3703;
        p.Obec = 500011;
        p.Okrsek = 1;
        p.CisStr = 5;
        p.PocHl = 40;
        for (qsizetype i = 0; i < prefs.size(); i += 2)
            p.PrefHl[prefs[i]] = static_cast<quint16>(prefs[i + 1]);
        ProcDopoctiT2P(p, candidates);
        // The product is 50001100000, too large for a 32-bit int, so it is computed as long long.
        // The remainder after division by 7 is 6.
        const int kc1 = (500011LL * 100000 + 1) % 7;
        QCOMPARE(p.KC1, kc1);
        QCOMPARE(p.KC2, 45);
        QCOMPARE(p.KC3, kc3);
        QCOMPARE(p.KC4, 45 + kc3);
        QCOMPARE(p.PoslKand, poslKand);
        // For the first row this is 2 + 3703 + 500011 + 1 + 6 + 45 + 29 + 74 + 7 = 503878.
        QCOMPARE(p.Soucet, 2 + 3703 + 500011 + 1 + kc1 + 45 + kc3 + 45 + kc3 + poslKand);
    }

    void summaryLine() {
        TVysledky v = sample();
        v.T2.KC1 = 4;
        oznacStranu(v.T2, 5, true);  // in the list
        oznacStranu(v.T2, 40, true); // flagged but not in the list: not summed
        // Clears what sample() put there. The new values differ by their place, so a sum shows at
        // once which column and how many parties went into it.
        v.Strana[2] = TVetaT2P{};
        v.Strana[2].KC1 = 1;
        v.Strana[2].KC2 = 10;
        v.Strana[2].KC3 = 100;
        v.Strana[2].KC4 = 110;
        v.Strana[2].Soucet = 1000;
        v.Strana[5] = v.Strana[2];
        v.Strana[40] = v.Strana[2];
        // Leftovers of an earlier run, which the summary has to reset.
        v.TS.PM1C = "x";
        v.TS.ChybaVety = 1;
        THlasovani h;
        const QDateTime at(QDate(2024, 6, 8), QTime(7, 5, 9));
        // Of the list, 1 and 60 are not ticked and 2 comes twice, while 40 is ticked but not
        // listed. Parties 2 and 5 remain, each counted once.
        ProcDopoctiTS(v, h, {1, 5, 2, 60, 2}, u"99"_s, at, 4242);

        const TVetaTS& ts = v.TS;
        QCOMPARE(ts.TypVety, 3);
        QCOMPARE(ts.ChybaVety, 0);
        QCOMPARE(ts.Obec, 500011);
        QCOMPARE(ts.KC1, KontrolniCislo1(500011, 1));
        QCOMPARE(ts.KodyChyb.text(), u"0412"_s); // the check run's, kept
        QCOMPARE(ts.Datum.text(), u"20240608"_s);
        QCOMPARE(ts.Cas.text(), u"070509"_s);
        QCOMPARE(ts.Priznak, 1);
        QCOMPARE(ts.VerzeWin, 99);
        QVERIFY(ts.PM1C.isEmpty());
        QCOMPARE(ts.SumaKC1, 4 + ts.KC1 + 2);
        QCOMPARE(ts.SumaKC2, 12345 + 20); // party 2 listed twice counts once
        QCOMPARE(ts.SumaKC3, 200.0);
        QCOMPARE(ts.SumaKC4, 220.0);
        QCOMPARE(ts.SumaSouctu, 2000.0);
        QCOMPARE(ts.Nahoda, 4242);
        // Date and time enter as numbers, so "070509" counts as 70509.
        QCOMPARE(ts.KontrolniSoucet,
                 70509.0 + 20240608 + ts.SumaKC1 + ts.SumaKC2 + 200 + 220 + 2000 + 4242);
        QCOMPARE(h.PrilListu.text(), u"2"_s); // parties 2 and 5; 40 has no sheet
    }

    void summaryRefusesVersionCodeThatIsNotNumber() {
        TVysledky v = sample();
        const TVysledky before = v;
        THlasovani h;
        // The second code is a control character followed by the digit 1. It must be refused in
        // spite of the digit, and escaped in the message.
        for (const QString& kod : {u"XP"_s, u"\u00071"_s}) {
            try {
                ProcDopoctiTS(v, h, {2}, kod, QDateTime::currentDateTime(), 1);
                QFAIL("the version code must be refused");
            } catch (const KvError& e) {
                for (const QChar c : e.text())
                    QVERIFY2(c.isPrint(), e.text().toUtf8().toHex().constData());
            }
            // The code is checked before anything is changed, so a refusal leaves no half-computed
            // summary behind.
            QCOMPARE(v, before);
            QVERIFY(h.PrilListu.isEmpty());
        }
    }

    void hostileLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("remarks");
        TVysledky v = sample();
        v.Poznamka[7] = "text";
        const QByteArray good = formatResultsLine(v, true, kFile); // 545 + 214
        // Overwrites characters at a 1-based position and keeps the length, so these rows are
        // refused for their content and not as cut lines.
        auto with = [&good](int position, const QByteArray& replacement) {
            QByteArray l = good;
            l.replace(position - 1, replacement.size(), replacement);
            return l;
        };
        QTest::newRow("header cut") << good.left(100) << false;
        QByteArray twoFlags = good.left(545); // one party line, flags announce two
        twoFlags[42 + 9 - 1] = '1';
        QTest::newRow("flag announces a missing party line") << twoFlags << false;
        QTest::newRow("summary cut by one") << good.left(544) << false;
        QTest::newRow("letters in Okres") << with(4, "37O3") << false;
        QTest::newRow("blank number") << with(19, " ") << false;
        QTest::newRow("sign in ZapsOsoby") << with(20, "-9876") << false;
        QTest::newRow("space inside number") << with(8, "50 011") << false;
        QTest::newRow("flag 2") << with(42, "2") << false;
        QTest::newRow("flag blank") << with(101, " ") << false;
        QTest::newRow("letters in PrefHl") << with(101 + 30, "   x") << false;
        // Fits the ten columns of SumaKC3 exactly and is a valid number to a general
        // floating-point parser, yet the field takes plain digits.
        QTest::newRow("garbage float") << with(269 + 191, "     1e300") << false;
        // The length is given because a plain C string would end at the NUL and the row would test
        // nothing.
        QTest::newRow("NUL in SumaKC2") << with(269 + 183, QByteArray("1\0", 2)) << false;
        QTest::newRow("remark index 0") << with(545 + 13, " 0") << true;
        QTest::newRow("remark index letters") << with(545 + 13, "a1") << true;
        QTest::newRow("flag undefined in the code page") << with(43, "\x81") << false;
        // Texts with a control character, which the writer refuses to store.
        QTest::newRow("tab in KodyChyb") << with(269 + 22, "\t") << false;
        QTest::newRow("NUL in Datum") << with(269 + 70, QByteArray(1, '\0')) << false;
        QTest::newRow("ESC in PM2C") << with(269 + 141, "\x1b") << false;
        QTest::newRow("SUB in a remark") << with(545 + 15, "\x1a") << true;
        QTest::newRow("NUL in T2.Strany") << with(42 + 59, QByteArray(1, '\0')) << false;
    }
    void hostileLines() {
        QFETCH(QByteArray, line);
        // True for the rows that damage a remark, since the parser does not look at remarks
        // otherwise.
        QFETCH(bool, remarks);
        try {
            parseResultsLine(line, remarks, kFile);
            QFAIL("a damaged line must be refused");
        } catch (const KvError& e) {
            QCOMPARE(e.fileName(), kFile);
            QVERIFY(!e.message().isEmpty());
            // Bytes of the line are shown escaped, never raw.
            for (const QChar c : e.text())
                QVERIFY2(c.isPrint(), e.text().toUtf8().toHex().constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestVysledky)
#include "tst_vysledky.moc"
