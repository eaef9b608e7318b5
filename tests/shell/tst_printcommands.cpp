// The print commands of the main window over a demo precinct: which check
// runs show their protocol, the counting sheet's notice and pages, the test
// page's facts and the printer choice.

#include "printing/checksprotocol.h"
#include "printing/pdf.h"
#include "printing/record.h"
#include "shell/printcommands.h"
#include "shell/session.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/pdftext.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"

#include <QTemporaryDir>

#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::DemoPrecinct;
using kv::test::FakeMessages;

namespace {

// What the services were asked to do, in order.
struct Recorder {
    QStringList calls;
    QList<printing::Document> shown;
    QStringList informed; // caption | title | body
    // Read afresh each time choosePrinter runs, so a test can change the answer between two
    // commands; testPageAndPrinter clears chosen this way to play a cancelled dialog.
    shell::PrinterChoice printerChoice{true, u"Tiskárna komise"_s};

    // Three of the callbacks capture this, so the recorder must stay at its address for as long as
    // a session can call them. Precinct ensures that by holding both as members, the recorder
    // declared first.
    shell::PrintServices services() {
        return {
            .preview =
                [this](printing::Document document) {
                    calls << u"preview"_s;
                    shown << std::move(document);
                },
            .inform =
                [this](QWidget*, const QString& caption, const QString& title,
                       const QString& body) {
                    calls << u"inform"_s;
                    // Each notice adds three entries, so the first one occupies indexes 0 to 2 and
                    // a second would start at 3.
                    informed << caption << title << body;
                },
            .choosePrinter =
                [this](QWidget*) {
                    calls << u"choosePrinter"_s;
                    return printerChoice;
                },
            .testPageFacts =
                [](const shell::TallySession&) {
                    printing::TestPageFacts facts;
                    facts.defaultPrinter = u"Tiskárna komise"_s;
                    facts.printerFonts = {u"Arial"_s, u"Courier New"_s};
                    return facts;
                },
        };
    }
};

// A demo precinct (with a stored record when `faulty` is given) and a
// started session whose print commands go to the recorder.
struct Precinct {
    // No argument leaves the precinct without a stored record, false stores a clean one and true a
    // faulty one. The session member is already constructed when this body runs, but it is started
    // only after the record is in place.
    explicit Precinct(std::optional<bool> faulty = std::nullopt) {
        if (faulty)
            precinct.storeRecord(*faulty);
        session.start();
    }
    // The order of these members matters: the session's initialiser uses the five above it, and as
    // the last one declared it is destroyed before them.
    DemoPrecinct precinct;
    FakeMessages messages;
    test::FakeClock clock;
    test::FakeRandom random;
    Recorder recorder;
    shell::TallySession session{precinct.dirs(), messages, clock, random, commands()};

private:
    // Runs while the session member is being initialised, so it may touch only members declared
    // earlier, here the recorder. The noting commands stay for everything except print, which gets
    // the real print commands on top of the recorded services.
    shell::SessionCommands commands() {
        shell::SessionCommands c = test::notingCommands();
        c.print = shell::printCommands(recorder.services());
        return c;
    }
};

// Goes through a real PDF, so the tests check what ends up on the pages. The text is read back
// before the temporary folder is removed on return. The callers take a null result to mean that
// pdftotext is missing.
QString textOf(const printing::Document& document) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"d.pdf"_s);
    printing::writePdf(document, path);
    return test::pdfFileText(path);
}

} // namespace

// Each test runs a session command against the recorder and first checks which services were
// called, which needs no outside tool. The text of the pages is checked last, because a missing
// pdftotext skips the rest of the test.
class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    // The entry form's save and the check command show the protocol; the
    // export's own check run does not.
    void protocolAfterCheckRun_data() {
        QTest::addColumn<Vybrano>("vybrano");
        QTest::addColumn<bool>("faulty");
        QTest::addColumn<bool>("shown");
        QTest::newRow("save, clean") << Vybrano::Porizeni << false << true;
        QTest::newRow("check command, faulty") << Vybrano::Kontroly << true << true;
        QTest::newRow("export") << Vybrano::ExportKontroly << false << false;
        QTest::newRow("export after saving") << Vybrano::ExportZFormulare << false << false;
    }
    void protocolAfterCheckRun() {
        QFETCH(Vybrano, vybrano);
        QFETCH(bool, faulty);
        Precinct p(faulty);
        QVERIFY(p.precinct.isValid());
        shell::TallySession& session = p.session;
        Recorder& recorder = p.recorder;

        session.Kontroly(vybrano);
        QTEST(!recorder.shown.isEmpty(), "shown");
        // The export rows end here, having proved that nothing was shown; the checks below need a
        // first document.
        if (recorder.shown.isEmpty())
            return;
        QCOMPARE(recorder.shown.size(), 1);
        const printing::Document& protocol = recorder.shown.constFirst();
        QCOMPARE(protocol.title, QString(printing::ChecksProtocolTitle));
        const QString text = textOf(protocol);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(u"08.06.2024"_s), qPrintable(text));
        const int errors = session.chybProt()->pocet();
        // Only the faulty row must have errors. A clean record may still list some, as long as
        // they do not make KontrolyOK false; the next line then expects the "no errors" sentence
        // to be absent.
        QVERIFY(!faulty || errors > 0);
        QCOMPARE(text.contains(u"Nebyly zjištěny žádné chyby"_s), errors == 0);
        QCOMPARE(session.KontrolyOK(), !faulty);
    }

    // The record printed after the export is the stored record of the last
    // check run, with the precinct's names, the same pages for paper and
    // preview.
    void recordOfTheCheckRun() {
        Precinct p(false);
        QVERIFY(p.precinct.isValid());
        shell::TallySession& session = p.session;
        // The check run must come before buildRecord, which takes its content from the session.
        session.Kontroly(Vybrano::ExportKontroly);
        QVERIFY(session.KontrolyOK());

        const printing::Document record = shell::buildRecord(session);
        QCOMPARE(record.title, QString(printing::RecordTitle));
        // Page 1, section III, one appendix sheet per party with votes (two).
        QCOMPARE(record.pages.size(), 4);
        const QStringList pages = test::splitPdfPages(textOf(record));
        if (pages.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(pages.at(0).contains(u"Cvičná obec"_s), qPrintable(pages.at(0)));
        QVERIFY2(pages.at(0).contains(u"08.06.2024"_s), qPrintable(pages.at(0)));
    }

    // The notice comes first and tells the number of pages the sheet has.
    void countingSheet() {
        Precinct p;
        QVERIFY(p.precinct.isValid());
        shell::TallySession& session = p.session;
        Recorder& recorder = p.recorder;

        // No parent window is needed, since the recorder's callbacks ignore the widget.
        session.commandScitaciArch(nullptr);
        QCOMPARE(recorder.calls, (QStringList{u"inform"_s, u"preview"_s}));
        const printing::Document& sheet = recorder.shown.constFirst();
        QCOMPARE(sheet.orientation, QPageLayout::Landscape);
        QCOMPARE(recorder.informed.at(0), u"Sčítací arch"_s);
        // The number is taken from the document that was previewed, so notice and sheet cannot
        // disagree; the literal 25 below also pins the demo list's result.
        QCOMPARE(recorder.informed.at(1), shell::countingSheetNotice(int(sheet.pages.size())));
        QVERIFY(recorder.informed.at(2).startsWith(
            u"Pokud chcete tisknout jen vybrané stránky,\rjejich výběr"_s));
        QCOMPARE(sheet.pages.size(), 25); // the demo party list
        QCOMPARE(recorder.informed.at(1), u"Tisk pomocného sčítacího archu má 25 stran."_s);
        QVERIFY(p.messages.calls.isEmpty());
    }

    // One row for each Czech plural form: 1 takes "stranu", 2 to 4 take "strany", and 5 or more
    // take "stran".
    void countingSheetNotice_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("notice");
        QTest::newRow("1") << 1 << u"Tisk pomocného sčítacího archu má 1 stranu."_s;
        QTest::newRow("3") << 3 << u"Tisk pomocného sčítacího archu má 3 strany."_s;
        QTest::newRow("5") << 5 << u"Tisk pomocného sčítacího archu má 5 stran."_s;
    }
    void countingSheetNotice() {
        QFETCH(int, pages);
        QTEST(shell::countingSheetNotice(pages), "notice");
    }

    void testPageAndPrinter() {
        Precinct p;
        QVERIFY(p.precinct.isValid());
        shell::TallySession& session = p.session;
        Recorder& recorder = p.recorder;

        session.commandVyberTiskarny(nullptr);
        session.commandZkusebniTisk(nullptr);
        // Compared before the second printer choice below, which would add another "choosePrinter"
        // entry.
        QCOMPARE(recorder.calls, (QStringList{u"choosePrinter"_s, u"preview"_s}));
        // "Výběr tiskárny" ends naming the printer of the later prints.
        QCOMPARE(p.messages.calls.size(), 1);
        QCOMPARE(p.messages.calls[0].caption, u"Výběr tiskárny"_s);
        QCOMPARE(p.messages.calls[0].text,
                 u"Zvolena tiskárna Tiskárna komise.\rNa ni se vytisknou všechny další tisky až "
                 u"do ukončení programu."_s);
        // Only the flag changes; the recorder still returns the same printer name along with it.
        recorder.printerChoice.chosen = false;
        session.commandVyberTiskarny(nullptr);
        QCOMPARE(p.messages.calls.last().text,
                 u"Výběr tiskárny byl zrušen; tiskne se dál na tiskárnu Tiskárna komise."_s);
        // Choosing a printer previews nothing, so the first shown document is the test page.
        const QString text = textOf(recorder.shown.constFirst());
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(u"Tiskárna komise"_s), qPrintable(text));
        // The two font names supplied by the recorder are expected on the page joined by a comma
        // and a space.
        QVERIFY2(text.contains(u"Arial, Courier New"_s), qPrintable(text));
        // A fixed date and time can be expected because the session runs on the fake clock.
        QVERIFY2(text.contains(u"08.06.2024, 22:30"_s), qPrintable(text));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
