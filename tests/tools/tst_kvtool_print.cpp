// `kvtool print` end to end: the built executable writes the program's
// printed documents of a demo precinct to PDF, read back with pdftotext.

#include "codelists/lookups.h"
#include "codelists/station.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"
#include "support/filesnapshot.h"
#include "support/pdftext.h"
#include "support/resultsrecord.h"
#include "testutil_kvtool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const QString kAt = u"08.06.2024 22:30:15"_s;

QByteArray readWholeFileOrEmpty(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The PDF's pages as pdftotext -layout reads them, each with its runs of
// blanks made single.
QStringList flatPages(const QString& pdf) {
    QStringList pages = kv::test::splitPdfPages(kv::test::pdfFileText(pdf));
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

#define REQUIRE_PDFTOTEXT()                                                                        \
    if (!QFile::exists(u"/usr/bin/pdftotext"_s))                                                   \
    QSKIP("pdftotext is missing (Debian package poppler-utils)")

// The core-only build has no print engine; its `kvtool print` only says so
// (see notInThisBuild).
#ifdef KV_WITH_PRINTING
constexpr bool kWithPrinting = true;
#else
constexpr bool kWithPrinting = false;
#endif

#define REQUIRE_PRINTING()                                                                         \
    if (!kWithPrinting)                                                                            \
    QSKIP("printing is not part of this build")

// The demo installation laid out by `kvtool demo`; records stored into its
// precinct folder as the entry form stores them.
class DemoPrecinct {
public:
    DemoPrecinct() {
        const Run demo =
            kvtool({u"demo"_s, program(), u"--source"_s, QStringLiteral(KV_DEMO_DATA "/demo")});
        m_ok = demo.status == 0;
    }
    bool isValid() const { return m_ok; }
    QString program() const { return m_dir.filePath(u"Volby"_s); }
    QString data() const { return program() + u"/Data/00999./"_s; }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Parties 1 and 2 with votes that add up: no rule finds anything.
    void storeClean() const {
        TVysledky v = header();
        const int votes[] = {300, 190};
        for (int k = 1; k <= 2; ++k)
            test::addParty(v, k, votes[k - 1], {{1, 40}, {2, 25}, {5, 12}});
        store(v);
    }

    // The first eight parties of the list ticked with candidates of more
    // preferential votes than the party's votes, and party votes that do not
    // add up to the valid votes: one error of the record as a whole, then
    // five of the first party and three of each other one. The list crosses
    // the first page's end inside the eighth party's group.
    void storeFaulty() const {
        TVysledky v = header();
        const QList<TStranaInfo> parties = LoadParties(program());
        for (qsizetype i = 0; i < 8 && i < parties.size(); ++i) {
            if (i == 0)
                test::addParty(v, parties.at(i).cislo(), 10, {{1, 30}, {2, 30}, {3, 30}, {4, 30}});
            else
                test::addParty(v, parties.at(i).cislo(), 10, {{1, 30}, {2, 30}});
        }
        store(v);
    }

    // A clean record of precinct 998, stored under this precinct's name.
    void storeOtherPrecinct() const {
        TVysledky v = header();
        v.T2.Okrsek = 998;
        test::addParty(v, 1, 490, {{1, 40}});
        store(v);
    }

private:
    static TVysledky header() {
        return test::resultsRecord({.obec = 999999,
                                    .okrsek = 999,
                                    .okres = 9901,
                                    .zapsOsoby = 712,
                                    .vydObalky = 501,
                                    .odevzdObalky = 498,
                                    .platneHlasy = 490});
    }

    void store(TVysledky& v) const {
        THlasovani h;
        h.ClenuOVKC = "7";
        h.ClenuOVKP = "5";
        h.Zapisovatel.setText(u"Jana Nováková"_s);
        h.PoverPred.setText(u"Petr Dvořák"_s);
        TKomiseList komise;
        for (const char* name : {"Eva Malá", "Karel Veselý", "Lucie Černá", "Tomáš Král"})
            komise.append(TKomise{ShortString<50>(QString::fromUtf8(name))});
        QList<int> order;
        for (const TStranaInfo& party : LoadParties(program()))
            order << party.cislo();
        ProcDopoctiTS(v, h, order, u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(22, 15, 30)), 4242);
        ZapisVysledky({data(), u"999999"_s, 999}, ResultsKind::Saved, v);
        ZapisHlasovani(data(), h);
        ZapisKomisi(data(), komise);
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace

class TestKvtoolPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(KV_KVTOOL))); }

    // A clean record: one page with the sentence, dated by --at; the data
    // folder is left exactly as it was.
    void emptyProtocol() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        demo.storeClean();
        const QStringList before = kv::test::fileSnapshot(demo.program());
        const QString pdf = demo.file(u"KVKCH.pdf"_s);
        const Run run =
            kvtool({u"print"_s, u"protocol"_s, demo.data(), u"--pdf"_s, pdf, u"--at"_s, kAt});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, pdf + u": 1 strana\n"_s);
        QCOMPARE(kv::test::fileSnapshot(demo.program()), before);
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), 1);
        for (const QString& text :
             {u"List č.: 1 PROTOKOL O KONTROLÁCH ZA OKRSEK Obec Okrsek KČ1 Název obce"_s,
              u"Identifikace okrsku: 999999 999 5 Cvičná obec Javorová Lhota"_s,
              u"Nebyly zjištěny žádné chyby"_s, u"Datum: 08.06.2024 Čas : 22:30"_s})
            QVERIFY2(pages.at(0).contains(text), qPrintable(text + u"\n"_s + pages.at(0)));
    }

    // The eighth party's group begins on page 1 and ends on page 2, under
    // the continuation header, without a new "Strana:" line; both pages end
    // with the footer, the closing block comes once, on the last page.
    void protocolOverTwoPages() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        demo.storeFaulty();
        const QString pdf = demo.file(u"KVKCH.pdf"_s);
        const Run run =
            kvtool({u"print"_s, u"protocol"_s, demo.data(), u"--pdf"_s, pdf, u"--at"_s, kAt});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, pdf + u": 2 strany\n"_s);
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), 2);
        const int eighth = LoadParties(demo.program()).at(7).cislo();
        const QString error18 = u"18 - Přednostní hlasy kandidáta převyšují počet hlasů strany"_s;
        const QString error19 = u"19 - Součet přednostních hlasů převyšuje dvojnásobek hlasů "
                                u"strany"_s;

        const QString& first = pages.at(0);
        QVERIFY2(first.startsWith(u"List č.: 1 PROTOKOL O KONTROLÁCH ZA OKRSEK Obec"_s),
                 qPrintable(first));
        QVERIFY2(first.contains(u"Strana: %1 "_s.arg(eighth) + error18 + u" (kand. č. 1) "_s +
                                error18 + u" (kand. č. 2) 999999 - 999 -"_s),
                 qPrintable(first));
        QVERIFY(!first.contains(u"Datum:"_s));

        const QString& second = pages.at(1);
        QVERIFY2(second.startsWith(u"List č.: 2 PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování "
                                   u"Obec Okrsek KČ1 Název obce Identifikace okrsku: 999999 999 "
                                   u"5 Cvičná obec Javorová Lhota ----"_s),
                 qPrintable(second));
        QVERIFY2(second.contains(u"---- "_s + error19 + u" ----"_s), qPrintable(second));
        QVERIFY(!second.contains(u"Strana:"_s));
        QVERIFY2(second.contains(u"Datum: 08.06.2024 Čas : 22:30 999999 - 999 -"_s),
                 qPrintable(second));
    }

    // The record of a clean precinct: page 1, section III and a sheet for
    // each of the two parties, every page with its footer.
    void record() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        demo.storeClean();
        const QStringList before = kv::test::fileSnapshot(demo.program());
        const QString pdf = demo.file(u"KVT2.pdf"_s);
        const Run run =
            kvtool({u"print"_s, u"record"_s, demo.data(), u"--pdf"_s, pdf, u"--at"_s, kAt});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, pdf + u": 4 strany\n"_s);
        QCOMPARE(kv::test::fileSnapshot(demo.program()), before);
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), 4);
        const QList<TStranaInfo> parties = LoadParties(demo.program());
        const auto name = [&](int number) {
            for (const TStranaInfo& party : parties)
                if (party.cislo() == number)
                    return party.NAZEV_STRE.text().trimmed();
            return QString();
        };
        const QStringList expected[] = {
            // Page 1 prints a long municipality name whole, smaller.
            {u"ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU T/2"_s,
             u"Cvičná obec Javorová Lhota"_s, u"Cvičný okres Lhotsko"_s,
             u"Identifikace volebního okrsku 999999 999 5"_s,
             u"Počet osob zapsaných do výpisu ze seznamu voličů celkem 712"_s},
            {u"III."_s, u"Petr Dvořák"_s, u"22:30 hod., 08.06.2024"_s, u"Jana Nováková"_s,
             u"Eva Malá"_s, u"Tomáš Král"_s},
            {u"list č. 1"_s, u"Cvičná obec Javorová Lhota"_s, name(1), u"1. 40 40"_s, u"2. 25 50"_s,
             u"5. 12 60"_s},
            {u"list č. 2"_s, name(2)},
        };
        for (int p = 0; p < 4; ++p) {
            for (const QString& text :
                 expected[p] + QStringList{u"Strana: %1/4 KV 08.06.2024 22:30:15,000"_s.arg(p + 1),
                                           u"999999 - 999 -"_s})
                QVERIFY2(pages.at(p).contains(text),
                         qPrintable(u"page %1: %2\n%3"_s.arg(p + 1).arg(text, pages.at(p))));
        }
    }

    // A station asking for the " CE" fonts on a machine without them: the
    // record is printed in Arial's face (Liberation Sans), never in a
    // monospace fallback, and the installation protocol in Courier New's.
    void centralEuropeanStation() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        if (!QFile::exists(u"/usr/bin/pdffonts"_s))
            QSKIP("pdffonts is missing (Debian package poppler-utils)");
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        demo.storeClean();
        UpdateStation(demo.data(),
                      [](TStaniceInfo& s) { s.FontSuffix = ShortString<3>(u" CE"_s); });
        const auto fontsOf = [&](const QString& document) {
            const QString pdf = demo.file(document + u".pdf"_s);
            const Run run = kvtool({u"print"_s, document, demo.data(), u"--pdf"_s, pdf});
            if (run.status != 0)
                return QString();
            QProcess fonts;
            fonts.start(u"/usr/bin/pdffonts"_s, {pdf});
            fonts.waitForFinished();
            return QString::fromUtf8(fonts.readAllStandardOutput());
        };
        const QString record = fontsOf(u"record"_s);
        QVERIFY2(record.contains(u"LiberationSans"_s), qPrintable(record));
        QVERIFY2(!record.contains(u"Mono"_s), qPrintable(record));
        const QString protocol = fontsOf(u"install-protocol"_s);
        QVERIFY2(protocol.contains(u"LiberationMono"_s), qPrintable(protocol));
    }

    // The installer's protocol of the precinct as KVinstal prints it, dated
    // --at: the precinct from its station record and folder, the
    // installation folder above the program folder.
    void installProtocol() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        const QStringList before = kv::test::fileSnapshot(demo.program());
        const QString pdf = demo.file(u"protokol.pdf"_s);
        const Run run = kvtool(
            {u"print"_s, u"install-protocol"_s, demo.data(), u"--pdf"_s, pdf, u"--at"_s, kAt});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, pdf + u": 1 strana\n"_s);
        QCOMPARE(kv::test::fileSnapshot(demo.program()), before);
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString installDir = QFileInfo(demo.program()).absolutePath() + u'/';
        for (const QString& text :
             {u"Protokol o instalaci programu -----------------------------"_s,
              u"Program : Volby do Evropského parlamentu - Pořízení výsledků okrskovými volebními "
              u"komisemi"_s,
              u"Obec : 999999 - Cvičná obec Javorová Lhota"_s, u"Okrsek : 00999"_s,
              u"Adresář : "_s + installDir, u"Instalováno dne : 20240608 v 22:30"_s})
            QVERIFY2(pages.front().contains(text), qPrintable(text + u"\n"_s + pages.front()));
    }

    // One page per party of the demo list, each with the sheet header, the
    // party's heading, the table header and its numbered footer.
    void countingSheet() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        const QList<TStranaInfo> parties = LoadParties(demo.program());
        QVERIFY(parties.size() >= 24);
        const QString pdf = demo.file(u"arch.pdf"_s);
        const Run run = kvtool({u"print"_s, u"counting-sheet"_s, demo.data(), u"--pdf"_s, pdf});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, u"%1: %2 stran\n"_s.arg(pdf).arg(parties.size()));
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), parties.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QString& page = pages.at(p);
            for (const QString& text :
                 {u"Pomocný sčítací arch pro sčítání přednostních hlasů kandidátů arch č. ....."_s,
                  u"Strana č. %1 Obec: Cvičná obec Javorová Lhota"_s.arg(parties.at(p).cislo()),
                  u"Volební strana: "_s + parties.at(p).NAZEV_STRE.text().trimmed(),
                  u"Celkem Pořadové číslo, jméno a příjmení 10 20 30"_s,
                  u"999999-999 List: %1 - KV"_s.arg(p + 1)})
                QVERIFY2(page.contains(text),
                         qPrintable(u"page %1: %2\n%3"_s.arg(p + 1).arg(text, page.left(400))));
        }
    }

    // The test page dated by --at. kvtool draws on the offscreen platform
    // whatever the environment names: a platform that needs a display it
    // does not have does not stop it.
    void testPage() {
        REQUIRE_PRINTING();
        REQUIRE_PDFTOTEXT();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        const QString pdf = demo.file(u"test.pdf"_s);
        const Run run = kvtool({u"print"_s, u"test-page"_s, demo.data(), u"--pdf"_s, pdf, u"--at"_s,
                                u"07.06.2024 06:05:00"_s},
                               env);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, pdf + u": 1 strana\n"_s);
        const QStringList pages = flatPages(pdf);
        QCOMPARE(pages.size(), 1);
        // pdftotext joins the spaced letters of the title into words.
        QVERIFY2(QString(pages.at(0)).remove(u' ').startsWith(u"TISKzkušebnístrany"_s),
                 qPrintable(pages.at(0)));
        for (const QString& text : {u"verze 5.1003.24"_s, u"P r o m ě n n á H o d n o t a Systém"_s,
                                    u"Defaultní tiskárna"_s, u"Datum tisku 07.06.2024, 06:05"_s,
                                    u"Arial, Courier New"_s, u"Zde je umístěna patička KV"_s})
            QVERIFY2(pages.at(0).contains(text), qPrintable(text + u"\n"_s + pages.at(0)));
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args"); // DATA: the demo precinct; OUT: a file beside it
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList out{u"--pdf"_s, u"OUT"_s};
        QTest::newRow("bad --at") << QStringList{u"test-page"_s, u"DATA"_s, u"--at"_s,
                                                 u"31.06.2024 10:00:00"_s} +
                                         out
                                  << 2 << u"kvtool print: --at takes a moment as"_s;
        QTest::newRow("--at without time")
            << QStringList{u"test-page"_s, u"DATA"_s, u"--at=08.06.2024"_s} + out << 2
            << u"kvtool print: --at takes a moment as"_s;
        QTest::newRow("unknown document") << QStringList{u"zapis"_s, u"DATA"_s} + out << 2
                                          << u"kvtool print: unknown document 'zapis'"_s;
        QTest::newRow("record, nothing entered") << QStringList{u"record"_s, u"DATA"_s} + out << 1
                                                 << u"kvtool print: Data nejsou pořízena!"_s;
        QTest::newRow("no --pdf") << QStringList{u"test-page"_s, u"DATA"_s} << 2
                                  << u"kvtool print: --pdf OUT is required"_s;
        QTest::newRow("no data folder") << QStringList{u"counting-sheet"_s} + out << 2
                                        << u"kvtool print: expected a document and a precinct "
                                           u"data folder"_s;
        QTest::newRow("missing data folder")
            << QStringList{u"counting-sheet"_s, u"/nonexistent/00999."_s} + out << 1
            << u"kvtool print: Složka dat okrsku neexistuje: /nonexistent/00999."_s;
        QTest::newRow("nothing entered") << QStringList{u"protocol"_s, u"DATA"_s} + out << 1
                                         << u"kvtool print: Data nejsou pořízena!"_s;
        QTest::newRow("output not writable")
            << QStringList{u"test-page"_s, u"DATA"_s, u"--pdf"_s, u"/nonexistent/test.pdf"_s} << 1
            << u"kvtool print: Soubor PDF nelze uložit (složka neexistuje): /nonexistent/test.pdf"_s;
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (status != 2 && !kWithPrinting) // a wrong command line is refused in every build
            QSKIP("printing is not part of this build");
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        const QString pdf = demo.file(u"out.pdf"_s);
        args.replaceInStrings(u"DATA"_s, demo.data());
        args.replaceInStrings(u"OUT"_s, pdf);
        const Run run = kvtool(QStringList{u"print"_s} + args);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(pdf));
    }

    // A results file of precinct 998 under precinct 999's name is never
    // printed as this precinct's record or protocol.
    void recordOfAnotherPrecinct_data() {
        QTest::addColumn<QString>("document");
        QTest::newRow("record") << u"record"_s;
        QTest::newRow("protocol") << u"protocol"_s;
    }
    void recordOfAnotherPrecinct() {
        QFETCH(QString, document);
        REQUIRE_PRINTING();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        demo.storeOtherPrecinct();
        const QString pdf = demo.file(u"out.pdf"_s);
        const Run run = kvtool({u"print"_s, document, demo.data(), u"--pdf"_s, pdf});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(), u"kvtool print: Soubor výsledků nepatří okrsku 999 obce 999999 "
                                    u"(obsahuje okrsek 998 obce 999999): "_s +
                                        demo.data() + u"EE999999.00999"_s);
        QVERIFY(!QFile::exists(pdf));
    }

    // A link at the chosen name is replaced by the PDF itself; the file it
    // pointed at stays as it was.
    void pdfReplacesALinkNotItsTarget() {
        REQUIRE_PRINTING();
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        const QString victim = demo.data() + u"HLASO.RCD"_s;
        const QByteArray before = readWholeFileOrEmpty(victim);
        const QString pdf = demo.file(u"out.pdf"_s);
        QVERIFY(QFile::link(victim, pdf));
        const Run run = kvtool({u"print"_s, u"test-page"_s, demo.data(), u"--pdf"_s, pdf});
        QCOMPARE(run.status, 0);
        QVERIFY(!QFileInfo(pdf).isSymLink());
        QCOMPARE(readWholeFileOrEmpty(victim), before);
        QVERIFY(readWholeFileOrEmpty(pdf).startsWith("%PDF-"));
    }

    // Without the print engine the command refuses in Czech and writes
    // nothing.
    void notInThisBuild() {
        if (kWithPrinting)
            QSKIP("printing is part of this build");
        DemoPrecinct demo;
        QVERIFY(demo.isValid());
        const QString pdf = demo.file(u"test.pdf"_s);
        const Run run = kvtool({u"print"_s, u"test-page"_s, demo.data(), u"--pdf"_s, pdf});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, u"kvtool print: Tisk není součástí tohoto sestavení programu kvtool\n"_s);
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_GUILESS_MAIN(TestKvtoolPrint)
#include "tst_kvtool_print.moc"
