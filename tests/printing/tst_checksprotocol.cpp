/*
 * Builds the protocol of checks from a small made-up catalogue of errors and reads the result back
 * as PDF text. The tests add errors to a TChybProt, pass it with a fixed precinct and a
 * PrintLayout on a fake clock to checksProtocol, and compare titles, page counts, line breaks and
 * page breaks. Page counts are checked on the document itself first, so most tests verify
 * something even where pdftotext is missing and the text part is skipped.
 */
#include "printing/checksprotocol.h"
#include "printing/layout.h"
#include "printing/textutil.h"
#include "support/fakeclock.h"
#include "testutil_pdftext.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::printing;
using kv::test::FakeClock;

namespace {

// Three codes are enough for the tests: 12 and 39 are used with parties, 12 and 93 for the record
// as a whole.
TCisChyb catalogue() {
    QList<TChybaInfo> entries;
    const auto add = [&](int code, const QString& text) {
        TChybaInfo entry;
        entry.Chyba = code;
        entry.TypChyby = ShortString<1>(u"B"_s);
        entry.ZkrText = ShortString<62>(text);
        entries.append(entry);
    };
    add(12, u"Součet hlasů stran nesouhlasí s platnými hlasy"_s);
    add(39, u"Přednostní hlasy kandidáta překračují hlasy strany"_s);
    add(93, u"Upozornění: neobvyklý počet voličů"_s);
    return TCisChyb(entries);
}

ProtocolPrecinct precinct() {
    ProtocolPrecinct p;
    p.obec = 554782;
    p.okrsek = 12;
    p.kc1 = 3;
    // The name is padded with blanks, as in a fixed-width field.
    p.nazevObce = u"Praha                                   "_s;
    p.kontrolniSoucet = 20240608123.0;
    return p;
}

// Single blanks throughout, because the pages are compared after simplified(), which folds the
// padding in front of the control sum.
const QString footer = u"554782 - 12 - 20240608123 KV"_s;

} // namespace

class TestChecksProtocol : public QObject {
    Q_OBJECT
private slots:
    void footerText() {
        // The control sum is right-aligned to 12 places: its 11 digits get one blank, and 987
        // below gets nine. One more blank separates it from the dash.
        QCOMPARE(protocolFooter(precinct(), u"KV"), u"554782 - 12 -  20240608123 KV"_s);
        ProtocolPrecinct p = precinct();
        p.kontrolniSoucet = 987.0;
        QCOMPARE(protocolFooter(p, u"KV"), u"554782 - 12 -          987 KV"_s);
    }

    void emptyProtocol() {
        const TCisChyb cis = catalogue();
        const TChybProt protocol(cis);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document = checksProtocol(protocol, precinct(), layout);
        QCOMPARE(document.title, u"KVKCH.pdf"_s);
        // Stands before the skip, so the page count is tested without pdftotext too.
        QCOMPARE(document.pages.size(), 1);
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 1);
        // Folding line breaks and runs of blanks into single blanks lets a fragment span several
        // printed lines, and keeps the column spacing of pdftotext out of the comparison.
        const QString flat = pages.at(0).simplified();
        // The second fragment runs from the precinct's row to the footer without a gap, so it also
        // proves the order of the parts and that nothing else is printed between them.
        const QStringList expected{
            u"List č.: 1 PROTOKOL O KONTROLÁCH ZA OKRSEK Obec Okrsek KČ1 Název obce"_s,
            u"Identifikace okrsku: 554782 12 3 Praha "_s + RepeatText(u"-", 80) +
                u" Nebyly zjištěny žádné chyby "_s + RepeatText(u"-", 80) +
                u" Datum: 08.06.2024 Čas : 22:30 "_s + footer,
        };
        for (const QString& fragment : expected)
            QVERIFY2(flat.contains(fragment), qPrintable(fragment + u" not in:\n"_s + flat));
        QCOMPARE(flat.count(footer), 1);
        QVERIFY(!flat.contains(u"pokračování"_s));
    }

    // Errors of the record as a whole first and without a party line, then
    // each party after an empty line; a long message goes on after five
    // blanks.
    void groupsByPartyAndBreaksLongLines() {
        const TCisChyb cis = catalogue();
        TChybProt protocol(cis);
        protocol.PridejChybu(0, 12, u"(T2)"_s);
        protocol.PridejChybu(0, 93, u"(1500)"_s);
        protocol.PridejChybu(2, 39, u"kandidát 1"_s);
        protocol.PridejChybu(2, 39, u"kandidát 2"_s);
        // Added after the two errors with code 39 but expected before them: within a party the
        // errors are ordered by code. The two entries with code 39 keep the order in which they
        // were added.
        protocol.PridejChybu(2, 12,
                             u"rozdíl zjištěný při kontrole je větší než povolená odchylka, "
                             "opravte údaje; hlasy strany"_s);
        protocol.PridejChybu(4, 39, u"kandidát 7"_s);
        FakeClock clock;
        PrintLayout layout(clock);
        const QStringList pages = kv::test::pdfPages(checksProtocol(protocol, precinct(), layout));
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 1);
        QStringList lines = pages.at(0).split(u'\n');
        // The first rule of 80 dashes separates the page's header from the list. A position of 0
        // would mean that the header is missing.
        const qsizetype first = lines.indexOf(RepeatText(u"-", 80));
        QVERIFY(first > 0);
        // Fourteen lines reach from the empty line below the first rule to the closing rule, the
        // same number as in the expected list.
        lines = lines.mid(first + 1, 14);
        const int base = int(lines.at(1).indexOf(u'1'));
        QVERIFY2(base >= 0, qPrintable(lines.join(u'\n')));
        // Text columns of the fixed-pitch list, relative to the left margin.
        QStringList relative;
        for (const QString& line : std::as_const(lines))
            relative.append(StripTrailingSpaces(line.mid(base)));
        const QStringList expected{
            u""_s,
            u"12 - Součet hlasů stran nesouhlasí s platnými hlasy (T2)"_s,
            u"93 - Upozornění: neobvyklý počet voličů (1500)"_s,
            u""_s,
            u"Strana: 2"_s,
            u"  12 - Součet hlasů stran nesouhlasí s platnými hlasy rozdíl zjištěný při "
            "kontrole"_s,
            u"     je větší než povolená odchylka, opravte údaje; hlasy strany"_s,
            u"  39 - Přednostní hlasy kandidáta překračují hlasy strany kandidát 1"_s,
            u"  39 - Přednostní hlasy kandidáta překračují hlasy strany kandidát 2"_s,
            u""_s,
            u"Strana: 4"_s,
            u"  39 - Přednostní hlasy kandidáta překračují hlasy strany kandidát 7"_s,
            u""_s,
            RepeatText(u"-", 80),
        };
        QCOMPARE(relative, expected);
    }

    // Page 1 takes the lines down to the first one below y 2620 (error 42
    // at 2650); the closing block goes to the next page when its four lines
    // would run into the footer.
    void pageBreaks_data() {
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("lastOnFirstPage");
        // With 50 errors, 1 to 42 are on the first page and 43 to 50 on the second.
        QTest::newRow("list spills over") << 50 << 42;
        // All 39 errors fit on the first page, yet the document has two pages, because the block
        // with the date no longer fits below them.
        QTest::newRow("closing block moves") << 39 << 39;
    }
    void pageBreaks() {
        QFETCH(int, errors);
        QFETCH(int, lastOnFirstPage);
        const TCisChyb cis = catalogue();
        TChybProt protocol(cis);
        // Numbers are padded to two digits so that one row's text is never the beginning of
        // another's: an unpadded "řádek 4" would also be found in "řádek 42".
        for (int i = 1; i <= errors; ++i)
            protocol.PridejChybu(0, 12, u"řádek %1"_s.arg(i, 2, 10, QLatin1Char('0')));
        FakeClock clock;
        PrintLayout layout(clock);
        const Document document = checksProtocol(protocol, precinct(), layout);
        QCOMPARE(document.pages.size(), 2);
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 2);
        const QString first = pages.at(0).simplified();
        const QString second = pages.at(1).simplified();
        const auto row = [](int i) { return u"řádek %1"_s.arg(i, 2, 10, QLatin1Char('0')); };

        QVERIFY(first.contains(u"List č.: 1 PROTOKOL O KONTROLÁCH ZA OKRSEK Obec"_s));
        QVERIFY2(first.contains(row(lastOnFirstPage)), qPrintable(first));
        QVERIFY(!first.contains(row(lastOnFirstPage + 1)));
        // The date belongs to the closing block, which must not appear before the last page.
        QVERIFY(!first.contains(u"Datum:"_s));
        // The footer ends the first page even though the list goes on.
        QVERIFY(first.endsWith(footer));
        QCOMPARE(first.count(footer), 1);

        QVERIFY2(second.contains(
                     u"List č.: 2 PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování Obec Okrsek"_s),
                 qPrintable(second));
        QVERIFY(!second.contains(row(lastOnFirstPage)));
        // In the row with 39 errors there is no 40th to look for, and the second page carries the
        // closing block alone.
        if (lastOnFirstPage < errors)
            QVERIFY(second.contains(row(lastOnFirstPage + 1)));
        QVERIFY(second.contains(u"Datum: 08.06.2024 Čas : 22:30 "_s + footer));
        QCOMPARE(second.count(footer), 1);
    }
};

// Laying out text needs fonts, and those need a GUI application rather than a plain core one.
QTEST_MAIN(TestChecksProtocol)
#include "tst_checksprotocol.moc"
