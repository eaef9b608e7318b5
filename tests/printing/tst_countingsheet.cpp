/*
 * Prints counting sheets from made-up parties and candidates and examines them in three ways.
 * Wording and page order are read from the PDF text, name widths from the recorded drawing calls,
 * and bold rows and tally positions from the pixels of a rendered page. The helpers fill the
 * fixed-width records that countingSheet takes together with a precinct and a PrintLayout on a
 * fake clock. The last test instead loads its lists from an installation that kvtool creates.
 */
#include "printing/countingsheet.h"
#include "printing/layout.h"
#include "support/fakeclock.h"
#include "testutil_drawn.h"
#include "testutil_pdftext.h"
#include "testutil_render.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::printing;
using kv::test::FakeClock;

namespace {

TStranaInfo party(int number, const QString& name, int candidates) {
    TStranaInfo p;
    // Numbers are stored as text aligned to the right: party 7 becomes three blanks and "7", and
    // the count of candidates is padded to two places in the same way.
    p.ESTRANA = ShortString<4>(QString::number(number).rightJustified(4, u' '));
    p.NAZEV_STRE = ShortString<50>(name);
    p.PocetKandidatu = ShortString<2>(QString::number(candidates).rightJustified(2, u' '));
    return p;
}

TKandidatInfo candidate(const QString& jmeno, const QString& prijmeni, const QString& platnost) {
    TKandidatInfo c;
    c.JMENO = ShortString<40>(jmeno);
    c.PRIJMENI = ShortString<30>(prijmeni);
    c.PLATNOST = ShortString<1>(platnost);
    return c;
}

// Every slot of the given parties named "Jméno<j> Příjmení<strana>".
CandidateTable candidates(const QList<int>& parties) {
    // The table is filled up to its last slot whatever the party's own count says. A test can
    // therefore tell that the number of printed rows comes from PocetKandidatu and not from the
    // names available.
    CandidateTable table;
    for (int strana : parties)
        for (int j = 1; j <= kMaxCandidates; ++j)
            table.at(strana, j) = candidate(u"Jméno"_s + QString::number(j),
                                            u"Příjmení"_s + QString::number(strana), u"A"_s);
    return table;
}

SheetPrecinct precinct(qint32 okrsek = 12) {
    // The municipality's name carries trailing blanks, which must not reach the printed heading.
    return SheetPrecinct{u"Praha                                   "_s, u"554782"_s, okrsek};
}

void verifyContains(const QString& flat, const QStringList& fragments) {
    // QVERIFY2 returns from this helper alone. The calling slot is marked as failed but carries on
    // with its next statement.
    for (const QString& fragment : fragments)
        QVERIFY2(flat.contains(fragment), qPrintable(fragment + u" not in:\n"_s + flat));
}

} // namespace

class TestCountingSheet : public QObject {
    Q_OBJECT
private slots:
    void candidateName_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing blanks") << u"Jan     "_s << u"Novák      "_s << u"Jan Novák"_s;
        const QString first = QString(u'A').repeated(40);
        const QString last = QString(u'B').repeated(30);
        // Forty letters, a blank and nine letters of the surname make up the limit of 50.
        QTest::newRow("cut to 50") << first << last << first + u' ' + last.left(9);
        // Joined, the text has 35 + 1 + 14 = 50 characters and would pass the general limit whole.
        // This wording is cut at 39 instead, which leaves "z d" of its second half.
        QTest::newRow("note cut to 39")
            << u"Registrační úřad nepřijal kandidáta"_s << u"z důvodu úmrtí"_s
            << u"Registrační úřad nepřijal kandidáta z d"_s;
    }
    void candidateName() {
        QFETCH(QString, jmeno);
        QFETCH(QString, prijmeni);
        QFETCH(QString, expected);
        QCOMPARE(sheetCandidateName(candidate(jmeno, prijmeni, u"A"_s)), expected);
    }

    void footerText() {
        SheetPrecinct p = precinct();
        // The trailing blanks have to go before the dash. The sheet number is padded to two
        // places, so 3 gets an extra blank and 12 does not.
        p.obec = u"5547  "_s;
        QCOMPARE(sheetFooter(p, 3, u"KV"), u"5547-12 List:  3 - KV"_s);
        QCOMPARE(sheetFooter(p, 12, u"KV"), u"5547-12 List: 12 - KV"_s);
    }

    // Each party on its own landscape page with the sheet header, the
    // party's heading, the table header, its rows and the footer.
    void partyPerPage() {
        // The numbers 1 and 7 leave a gap, which shows that pages follow the list of parties and
        // not the numbers between them.
        const QList<TStranaInfo> parties{party(1, u"Strana zelených lesů"_s, 3),
                                         party(7, u"Hnutí za lepší okrsek"_s, 2)};
        CandidateTable table = candidates({1, 7});
        // A candidate whose PLATNOST is "N" keeps the row and number, and the mark is printed in
        // front of them.
        table.at(1, 2) = candidate(u"Petr"_s, u"Svoboda"_s, u"N"_s);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document = countingSheet(parties, table, precinct(), layout);
        QCOMPARE(document.orientation, QPageLayout::Landscape);
        // The sheet sets no title of its own and leaves the default of Document.
        QCOMPARE(document.title, Document().title);
        QCOMPARE(document.pages.size(), 2);
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 2);
        const QString first = pages.at(0).simplified();
        verifyContains(
            first,
            {CountingSheetTitle.toString() + u" arch č. ....."_s,
             u"Strana č. 1 Obec: Praha Volební strana: Strana zelených lesů Okrsek: 12"_s,
             u"Celkem Pořadové číslo, jméno a příjmení 10 20 30 40 50 60 70 80 90 100 110 120 "
             "130 140 150"_s,
             u"1. Jméno1 Příjmení1"_s, u"N 2. Petr Svoboda"_s, u"3. Jméno3 Příjmení1"_s, u"VZOR"_s,
             u"554782-12 List: 1 - KV"_s});
        QVERIFY(!first.contains(u"Příjmení7"_s));
        // The table has a name for slot 4, but the party has three candidates, so no fourth row
        // may be printed.
        QVERIFY(!first.contains(u"4. "_s));
        const QString second = pages.at(1).simplified();
        verifyContains(second, {CountingSheetTitle.toString(),
                                u"Strana č. 7 Obec: Praha Volební strana: Hnutí za lepší okrsek"_s,
                                u"1. Jméno1 Příjmení7"_s, u"2. Jméno2 Příjmení7"_s, u"VZOR"_s,
                                u"554782-12 List: 2 - KV"_s});
        // A name or number left over from the first party's page would show up here.
        QVERIFY(!second.contains(u"Příjmení1"_s));
        QVERIFY(!second.contains(u"Svoboda"_s));
    }

    // A name longer than its column is printed smaller, and cut with a
    // mark where even that is too wide: it never reaches the first box.
    void namesKeepToTheirColumn_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"Jan"_s << u"Novák"_s << false;
        // Together exactly 22 + 1 + 27 = 50 characters, so nothing is cut by length and a smaller
        // font is enough to fit the column.
        QTest::newRow("50 characters")
            << u"Marie-Kateřina Augusta"_s << u"Švarcenbergová-Hohenloheová"_s << false;
        // The joined 30 + 1 + 20 characters are one over the limit of 50, and what remains is too
        // wide even in the smaller font. The text must then end with the ellipsis.
        QTest::newRow("50 capitals") << u"MWŠ"_s.repeated(10) << u"WŽ"_s.repeated(10) << true;
    }
    void namesKeepToTheirColumn() {
        QFETCH(QString, jmeno);
        QFETCH(QString, prijmeni);
        QFETCH(bool, cut);
        CandidateTable table;
        table.at(1, 1) = candidate(jmeno, prijmeni, u"A"_s);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document =
            countingSheet({party(1, u"Strana"_s, 1)}, table, precinct(), layout);
        // The number and the name are drawn as one text, so looking for " 1. " finds the whole
        // row. The blank in front is the place of the "N" mark.
        const QList<kv::test::DrawnText> row =
            kv::test::drawnPage(document, 0).containing(u" 1. "_s);
        QCOMPARE(row.size(), 1);
        const kv::test::DrawnText& name = row.front();
        // The name column is 630 units wide and starts at 200, which puts the first box at 830.
        const int firstBox = 200 + 6 * 105;
        QVERIFY2(name.right <= firstBox, qPrintable(QString::number(name.right)));
        QCOMPARE(name.text.endsWith(u"…"_s), cut);
        // A name that was not cut has to be complete; just its font size may differ.
        if (!cut)
            QCOMPARE(name.text, u" 1. "_s + sheetCandidateName(table.at(1, 1)));
    }

    // A party longer than a page goes on with the sheet header, its heading
    // and the table header repeated; the page numbers run on.
    void longPartyContinues() {
        // More rows than the candidate table holds: the rest are printed
        // without names.
        const QList<TStranaInfo> parties{party(2, u"Dlouhá kandidátka"_s, 40),
                                         party(3, u"Krátká"_s, 1)};
        FakeClock clock;
        PrintLayout layout(clock);
        // A precinct number of 0 means "not filled in": the heading gets a dotted line to write
        // on, while the footer still prints the 0.
        const Document document = countingSheet(parties, candidates({2, 3}), precinct(0), layout);
        QCOMPARE(document.pages.size(), 3);
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 3);
        const QString heading =
            u"Strana č. 2 Obec: Praha Volební strana: Dlouhá kandidátka Okrsek: ............"_s;
        const QString first = pages.at(0).simplified();
        // The first page holds 33 rows. Row 28 is checked with its name, row 33 by its number
        // alone because the table has no name for it.
        verifyContains(first,
                       {heading, u"28. Jméno28 Příjmení2"_s, u"33."_s, u"554782-0 List: 1 - KV"_s});
        // Together with the check for "34." on the next page this shows that no row is lost or
        // printed twice at the break.
        QVERIFY(!first.contains(u"34."_s));
        const QString second = pages.at(1).simplified();
        verifyContains(second, {CountingSheetTitle.toString() + u" arch č. ....."_s, heading,
                                u"Celkem Pořadové číslo, jméno a příjmení 10 20"_s, u"34."_s,
                                u"40."_s, u"VZOR"_s, u"554782-0 List: 2 - KV"_s});
        QVERIFY(!second.contains(u"33."_s));
        QVERIFY(!second.contains(u"41."_s));
        // The sheet number counts pages of the whole document, so the second party starts at 3 and
        // not again at 1.
        verifyContains(pages.at(2).simplified(),
                       {u"Strana č. 3"_s, u"1. Jméno1 Příjmení3"_s, u"554782-0 List: 3 - KV"_s});
    }

    // Nothing to list still gives a page with the header and the footer; a
    // party without candidates its heading and table header only.
    void emptyLists_data() {
        QTest::addColumn<QList<TStranaInfo>>("parties");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no parties")
            << QList<TStranaInfo>{}
            << QStringList{CountingSheetTitle.toString(), u"554782-12 List: 1 - KV"_s};
        // The table passed in below does hold names for party 5; its count of 0 alone must keep
        // the rows off the page.
        QTest::newRow("no candidates") << QList<TStranaInfo>{party(5, u"Prázdná"_s, 0)}
                                       << QStringList{u"Strana č. 5"_s, u"Celkem Pořadové číslo"_s,
                                                      u"554782-12 List: 1 - KV"_s};
    }
    void emptyLists() {
        QFETCH(QList<TStranaInfo>, parties);
        QFETCH(QStringList, expected);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document = countingSheet(parties, candidates({5}), precinct(), layout);
        QCOMPARE(document.pages.size(), 1);
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        const QString flat = pages.at(0).simplified();
        verifyContains(flat, expected);
        // The number, dot and blank would come from a candidate's row. The footer's "List: 1 - KV"
        // does not match, as no dot follows its 1.
        QVERIFY(!flat.contains(u"1. "_s));
    }

    // Every fifth row is printed in bold so that the counters keep their
    // place: its tally pattern carries more ink than a plain row's.
    void boldEveryFifthRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("bold");
        // Takes multiples of five together with some of their neighbours, so a pattern shifted by
        // one row would fail.
        for (int row : {4, 5, 6, 10, 11, 15, 20, 25, 26})
            QTest::addRow("%d", row) << row << (row % 5 == 0);
    }
    void boldEveryFifthRow() {
        QFETCH(int, row);
        QFETCH(bool, bold);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document =
            countingSheet({party(1, u"Strana"_s, 28)}, candidates({1}), precinct(), layout);
        const QImage page = kv::test::renderAtUnits(document, 0);
        // Rows start below the table header; the first box's pattern sits
        // right of the name column.
        const auto ink = [&](int j) {
            // The rows are 45 units high and start after the 100 units above and four header
            // lines. For row 1 this gives 100 + 180 + 45 + 10 = 335, and for row 5 it gives 515.
            // The 10 extra units and the height of 30 keep the horizontal rules out of the count.
            const int top = 100 + 4 * 45 + j * 45 + 10;
            int dark = 0;
            // Starts 2 units inside the first box and stops 5 before its right edge at 135, so the
            // vertical lines are not counted as ink.
            for (int y = top; y < top + 30; ++y)
                for (int x = layout.LeftX + 630 + 2; x < layout.LeftX + 630 + 130; ++x)
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        const int plain = ink(1);
        // Without this check an empty area would give 0 for both rows, and the rows that are not
        // bold would pass.
        QVERIFY(plain > 0);
        // Compared as a yes or no in both directions: a bold row must have more ink than row 1,
        // and a plain row must not.
        QCOMPARE(ink(row) > plain, bold);
    }

    // The row's fifteen tally patterns are drawn as one text; each pattern
    // still starts 5 units into its box, as it would drawn alone.
    void patternsInTheirBoxes() {
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document =
            countingSheet({party(1, u"Strana"_s, 3)}, candidates({1}), precinct(), layout);
        const QImage page = kv::test::renderAtUnits(document, 0);
        const int top = 100 + 4 * 45 + 2 * 45 + 10; // the second candidate's row
        for (int box = 1; box <= 15; ++box) {
            // Boxes are 135 units apart, so the last one starts 14 * 135 = 1890 units after the
            // first. Any error in the spacing of the joined text adds up from box to box and is
            // largest there.
            const int boxLeft = layout.LeftX + 630 + (box - 1) * 135;
            int firstInk = -1;
            // Goes column by column from the left, and the condition on firstInk ends the search
            // once a column with ink is found. The value stays -1 in an empty box and then fails
            // the range check below.
            for (int x = boxLeft + 2; x < boxLeft + 130 && firstInk < 0; ++x)
                for (int y = top; y < top + 30; ++y)
                    if (qGray(page.pixel(x, y)) < 128) {
                        firstInk = x;
                        break;
                    }
            // The pattern starts at 5, and up to four more units are allowed for the blank space
            // at the left of its first character.
            QVERIFY2(
                firstInk >= boxLeft + 5 && firstInk <= boxLeft + 9,
                qPrintable(u"box %1: ink at %2, box at %3"_s.arg(box).arg(firstInk).arg(boxLeft)));
        }
    }

    // The demo installation's code lists and station, as the menu command
    // loads them: one page per party, each starting with its heading.
    void demoInstallation() {
        // The path of the tool is compiled in. A missing tool fails the test here with a clear
        // message instead of a timeout or a wrong exit code later.
        QVERIFY2(QFileInfo::exists(QStringLiteral(KV_KVTOOL)), "kvtool is not built");
        QTemporaryDir dir;
        const QString program = dir.filePath(u"Volby"_s);
        QProcess kvtool;
        // The tool fills the program folder, and it has to finish before LoadParties, ReadStation
        // and LoadCandidates can read from there.
        kvtool.start(QStringLiteral(KV_KVTOOL),
                     {u"demo"_s, program, u"--source"_s, QStringLiteral(KV_DEMO_DATA "/demo")});
        QVERIFY(kvtool.waitForFinished(60000));
        QCOMPARE(kvtool.exitCode(), 0);
        const QList<TStranaInfo> parties = LoadParties(program);
        QVERIFY(!parties.isEmpty());
        const TStaniceInfo station = ReadStation(program + u"/Data/00999."_s);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document =
            countingSheet(parties, LoadCandidates(program), sheetPrecinct(station), layout);
        // Holds as long as no party of the demo data needs a second page, as a longer one would.
        QCOMPARE(document.pages.size(), parties.size());
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), parties.size());
        for (qsizetype p = 0; p < parties.size(); ++p) {
            const QString flat = pages.at(p).simplified();
            // The page at index p must belong to the party at index p and carry the sheet number p
            // + 1.
            verifyContains(flat,
                           {u"Strana č. "_s + QString::number(parties.at(p).cislo()) + u" Obec: "_s,
                            u"Volební strana: "_s + parties.at(p).NAZEV_STRE.text().trimmed(),
                            u"Okrsek: 999"_s,
                            u"999999-999 List: "_s + QString::number(p + 1) + u" - KV"_s});
        }
        const CandidateTable table = LoadCandidates(program);
        const int first = parties.at(0).cislo();
        // The candidates are looked up by the party's number, not by its position in the list.
        verifyContains(pages.at(0).simplified(),
                       {u"1. "_s + sheetCandidateName(table.at(first, 1))});
    }
};

QTEST_MAIN(TestCountingSheet)
#include "tst_countingsheet.moc"
