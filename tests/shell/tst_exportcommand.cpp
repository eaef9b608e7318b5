// "Export dat a tisk zápisu" over a demo precinct, with the dialogs and the
// record print replaced by recorders: every refusal, the texts about the
// errors that do not stop the export, the order of the steps after the
// export, and the check run that the command repeats only from the menu.

#include "shell/exportcommand.h"
#include "shell/session.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::DemoPrecinct;
using kv::test::FakeMessages;

namespace {

// What lies on the disk before the command runs. Nothing and Saved leave no confirmed file,
// ConfirmedFaulty puts one there past the checks, and the last four are confirmed by a real check
// run.
enum class Data { Nothing, Saved, ConfirmedFaulty, Clean, Passable, Warnings, Both };

// Stores the record of `data`; a record without blocking errors is
// confirmed by the check command, as the commission would do.
void prepare(DemoPrecinct& precinct, Data data) {
    // OdevzdObalky becomes 502 against 501 in VydObalky, one too many. The check run lets this
    // pass as an error that does not block the export.
    const auto passable = [](TVysledky& v) { v.T2.OdevzdObalky = v.T2.VydObalky + 1; };
    // Raises ZapsOsoby from 712 to 2000, which the check run reports as a warning and nothing
    // worse.
    const auto warning = [](TVysledky& v) { v.T2.ZapsOsoby = 2000; };
    switch (data) {
    case Data::Nothing:
        return;
    case Data::Saved:
        // Returns instead of breaking, so the check run below is skipped and the record stays
        // saved but unconfirmed.
        precinct.storeRecord(false);
        return;
    case Data::ConfirmedFaulty:
        // Also skips the check run, which would refuse this record; the command under test has to
        // find the error itself.
        precinct.storeConfirmedUnchecked(true);
        return;
    case Data::Clean:
        precinct.storeRecord(false);
        break;
    case Data::Passable:
        precinct.storeRecordWith(passable);
        break;
    case Data::Warnings:
        precinct.storeRecordWith(warning);
        break;
    case Data::Both:
        // The two changes touch different fields, so both findings appear together and neither
        // hides the other.
        precinct.storeRecordWith([&](TVysledky& v) {
            passable(v);
            warning(v);
        });
        break;
    }
    precinct.checkStored();
    // Proves the test data: had the check refused the record, the export would be tested on
    // another case than the one named.
    QVERIFY(precinct.hasFile(u"OE999999.00999"_s));
}

// What the dialogs and the print were asked to do, in order.
struct Recorder {
    // One entry for each service called, so a comparison with the expected list checks the order
    // as well as the steps.
    QStringList calls;
    QStringList informed; // caption | title | body
    bool exportSucceeds = true;

    // The lambdas hold a pointer to this recorder, so it must outlive the session whose command
    // uses them.
    shell::ExportServices services() {
        return {
            .inform =
                [this](QWidget*, const QString& caption, const QString& title,
                       const QString& body) {
                    calls << u"inform"_s;
                    // Adds three entries for each call; after a single call the body is therefore
                    // at index 2.
                    informed << caption << title << body;
                },
            .exportData =
                [this](QWidget*, const PrecinctContext& ctx) {
                    calls << u"export "_s + ctx.obec + u'.' + QString::number(ctx.okrsek);
                    // False plays a cancelled dialog or a failed copy, after which the command
                    // must stop before asking for copies.
                    return exportSucceeds;
                },
            .askCopies =
                [this](QWidget*) {
                    calls << u"copies"_s;
                    // The answer has to come back in the next step as "print 3", which shows that
                    // the chosen number reaches the print.
                    return 3;
                },
            .printRecordDirect =
                [this](const shell::TallySession&, int copies) {
                    calls << u"print "_s + QString::number(copies);
                },
            .previewRecord = [this](const shell::TallySession&) { calls << u"preview"_s; },
            .offerRemoval = [this](QWidget*) { calls << u"offer removal"_s; },
        };
    }
};

// Flattens each message to "kind|caption|text", so a failed comparison shows the wording and the
// kind of box in one string.
QStringList shown(const FakeMessages& messages) {
    QStringList out;
    for (const FakeMessages::Call& c : messages.calls) {
        const QString kind = c.kind == FakeMessages::Kind::Warning       ? u"warning"_s
                             : c.kind == FakeMessages::Kind::Information ? u"information"_s
                                                                         : u"other"_s;
        out << kind + u'|' + c.caption + u'|' + c.text;
    }
    return out;
}

const QString kExportTisk = u"Export dat a tisk zápisu"_s;
// The expected strings carry the kind and the caption in front of the text, in the form that
// shown() builds.
const QString kPropustitelne =
    u"information|Export dat a tisk zápisu|Data obsahují PROPUSTITELNÉ CHYBY.\r\rNa přebíracím "
    u"místě budete vyzváni k uvedení možné příčiny zjištěných chyb a budete podepisovat "
    u"protokol."_s;
const QString kUpozorneni =
    u"information|Export dat a tisk zápisu|Data obsahují UPOZORNĚNÍ.\r\rNa přebíracím místě "
    u"budete vyzváni k uvedení možné příčiny zjištěných chyb a budete podepisovat protokol."_s;
// Not just the two texts joined: with both findings the last word is the plural "protokoly"
// instead of "protokol".
const QString kOboji =
    u"information|Export dat a tisk zápisu|Data obsahují PROPUSTITELNÉ CHYBY a UPOZORNĚNÍ."
    u"\r\rNa přebíracím místě budete vyzváni k uvedení možné příčiny zjištěných chyb a budete "
    u"podepisovat protokoly."_s;
// The one text here of the warning kind, because it stops the command; the others inform and let
// the export go on.
const QString kBlokujici = u"warning|Export dat a tisk zápisu|CHYBY V DATECH.\r\rNELZE VYTVOŘIT "
                           u"EXPORT DAT ANI VYTISKNOUT ZÁPIS!!!"_s;
// The safe removal of a disk not removed yet is offered once the record printed.
const QStringList kCelyPrubeh{u"inform"_s,  u"export 999999.999"_s, u"copies"_s,
                              u"print 3"_s, u"preview"_s,           u"offer removal"_s};

} // namespace

// Lets the enum travel through the test table's columns. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Data)

class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    // The flag before the command is chosen to make the result visible: rows that export start at
    // "N" and must end at "A", while refused rows start at "A" to show whether the refusal touched
    // it.
    void fromTheMenu_data() {
        QTest::addColumn<Data>("data");
        QTest::addColumn<bool>("exportSucceeds");
        QTest::addColumn<QString>("stavBefore");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("stavAfter");

        // The refusal comes before any check run, so no service is called and the flag keeps its
        // "A".
        QTest::newRow("saved, not confirmed")
            << Data::Saved << true << "A"
            << QStringList{u"warning|Export dat|Data obsahují chyby, nebo nebyly po editaci dat "
                           u"spuštěny kontroly!\rSpusťte Okrsek – Kontroly (F3); nalezené chyby "
                           u"opravte v Pořízení a oprava dat (F2)."_s}
            << QStringList{} << "A";
        QTest::newRow("nothing entered")
            << Data::Nothing << true << "A"
            << QStringList{u"warning|Export dat|Data nejsou pořízena!\rZápis nejdříve zapište: "
                           u"Okrsek – Pořízení a oprava dat (F2)."_s}
            << QStringList{} << "A";
        // The repeated check run finds what the confirmed file hides.
        QTest::newRow("blocking errors") << Data::ConfirmedFaulty << true << "A"
                                         << QStringList{kBlokujici} << QStringList{} << "N";
        // A clean record brings no message at all: the command goes straight through the whole
        // course of steps.
        QTest::newRow("clean") << Data::Clean << true << "N" << QStringList{} << kCelyPrubeh << "A";
        QTest::newRow("passable errors")
            << Data::Passable << true << "N" << QStringList{kPropustitelne} << kCelyPrubeh << "A";
        QTest::newRow("warnings") << Data::Warnings << true << "N" << QStringList{kUpozorneni}
                                  << kCelyPrubeh << "A";
        QTest::newRow("passable errors and warnings")
            << Data::Both << true << "N" << QStringList{kOboji} << kCelyPrubeh << "A";
        // The export dialog cancelled, or its copy failed: nothing prints.
        QTest::newRow("no export") << Data::Clean << false << "N" << QStringList{}
                                   << QStringList{u"inform"_s, u"export 999999.999"_s} << "N";
    }
    void fromTheMenu() {
        QFETCH(Data, data);
        QFETCH(bool, exportSucceeds);
        QFETCH(QString, stavBefore);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, calls);
        QFETCH(QString, stavAfter);

        DemoPrecinct precinct;
        QVERIFY(precinct.isValid());
        prepare(precinct, data);
        // Set after prepare, because storing a record resets the flag to "N" and would undo the
        // row's starting value.
        precinct.setStav(stavBefore);
        const bool hadOE = precinct.hasFile(u"OE999999.00999"_s);

        FakeMessages shownMessages;
        test::FakeClock clock;
        test::FakeRandom random;
        Recorder recorder;
        recorder.exportSucceeds = exportSucceeds;
        QStringList ran;
        shell::SessionCommands commands = test::notingCommands(&ran);
        // Puts the real export command in place of the noting one, with the recorder as its
        // dialogs and printer. The other commands still just write to `ran`.
        commands.exportAndPrint = shell::exportCommand(recorder.services());
        shell::TallySession s(precinct.dirs(), shownMessages, clock, random, commands);
        s.start();

        s.commandExportTisk(nullptr);

        QCOMPARE(shown(shownMessages), messages);
        QCOMPARE(recorder.calls, calls);
        QCOMPARE(precinct.stav(), stavAfter);
        QVERIFY(ran.isEmpty()); // the export's check run prints no protocol
        // The command never changes the results files.
        QCOMPARE(precinct.hasFile(u"OE999999.00999"_s), hadOE);
        // Without a confirmed file the session must not regard its data as ready.
        if (data == Data::Saved || data == Data::Nothing)
            QVERIFY(!s.DataOK());
        // The instructions appear only when nothing blocks the export, so refused rows have
        // nothing to compare here.
        if (!recorder.informed.isEmpty()) {
            // The last line reports that no second entry was made, since prepare stores none.
            QCOMPARE(recorder.informed,
                     (QStringList{kExportTisk, u"TISK ZÁPISU I EXPORT DAT POVOLEN."_s,
                                  u"Pro export na USB disk\rvložte (zapojte) technický nosič,\rna "
                                  u"který chcete data exportovat.\r\rPokud žádný nevložíte,"
                                  u"\rbude umožněn jen export dat na pevný disk.\r\r"
                                  u"Kontrolní pořízení: nebylo provedeno."_s}));
        }
    }

    // After the entry form's save the command trusts the check run that has
    // just ended; from the menu it runs the checks again. The stored file is
    // swapped for a faulty one behind the first run's back to tell the two
    // apart.
    void checkRunRepeatedOnlyFromTheMenu_data() {
        QTest::addColumn<Vybrano>("odkud");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("stavAfter");
        // The record checked first had a passable error, so the remembered result gives that
        // message and the export runs, although the file on the disk is faulty by now.
        QTest::newRow("after saving")
            << Vybrano::ExportZFormulare << QStringList{kPropustitelne} << kCelyPrubeh << "A";
        // The repeated run reads the faulty file and refuses it. The flag is "N" because storing
        // that file has just reset it.
        QTest::newRow("from the menu")
            << Vybrano::ExportKontroly << QStringList{kBlokujici} << QStringList{} << "N";
    }
    void checkRunRepeatedOnlyFromTheMenu() {
        QFETCH(Vybrano, odkud);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, calls);
        QFETCH(QString, stavAfter);

        DemoPrecinct precinct;
        prepare(precinct, Data::Passable);
        FakeMessages shownMessages;
        test::FakeClock clock;
        test::FakeRandom random;
        Recorder recorder;
        shell::SessionCommands commands = test::notingCommands();
        commands.exportAndPrint = shell::exportCommand(recorder.services());
        shell::TallySession s(precinct.dirs(), shownMessages, clock, random, commands);
        s.start();
        // Leaves its result in the session, which is what the command may rely on when it is
        // called after saving.
        s.Kontroly(Vybrano::Porizeni); // the entry form's own check run
        QVERIFY(s.KontrolyOK());
        // Has to come after the check run above; swapped earlier, both rows would see the same
        // faulty file.
        precinct.storeConfirmedUnchecked(true);

        s.commandExportTisk(nullptr, odkud);

        QCOMPARE(shown(shownMessages), messages);
        QCOMPARE(recorder.calls, calls);
        QCOMPARE(precinct.stav(), stavAfter);
    }

    // The information step says whether a second entry matches the record;
    // a differing one does not hold the export back.
    void secondEntryInformsOnly_data() {
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<QString>("line");
        QTest::newRow("matching")
            << false << u"Kontrolní pořízení: shoduje se se zápisem (8. 6. 2026 23:10)."_s;
        // Swapping 300 and 190 changes parties 1 and 2, and each counts as one difference, hence
        // 2.
        QTest::newRow("two party votes swapped")
            << true << u"Kontrolní pořízení: neshoduje se se zápisem (rozdílů: 2)."_s;
    }
    void secondEntryInformsOnly() {
        QFETCH(bool, swapped);
        QFETCH(QString, line);
        DemoPrecinct precinct;
        prepare(precinct, Data::Clean);
        TVysledky v;
        THlasovani h;
        TKomiseList komise;
        // Read back from the disk, so the digest below is taken from the record as the check run
        // left it.
        loadPrecinctRecords(precinct.context(), {v, h, komise});
        // The totals always match the record. When swapped, the votes still add up to 490, so the
        // difference can be found only by comparing party by party. The time 23:10:05 is shown as
        // 23:10.
        SecondEntry e{
            .obec = 999999,
            .okrsek = 999,
            .made = QDateTime(QDate(2026, 6, 8), QTime(23, 10, 5)),
            .recordDigest = recordDigest(v),
            .totals = {v.T2.ZapsOsoby, v.T2.VydObalky, v.T2.OdevzdObalky, v.T2.PlatneHlasy},
            .parties = {{1, swapped ? v.Strana[2].PocHl : v.Strana[1].PocHl, {}},
                        {2, swapped ? v.Strana[1].PocHl : v.Strana[2].PocHl, {}}}};
        writeSecondEntry(precinct.context(), e);

        FakeMessages shownMessages;
        test::FakeClock clock;
        test::FakeRandom random;
        Recorder recorder;
        shell::SessionCommands commands = test::notingCommands();
        commands.exportAndPrint = shell::exportCommand(recorder.services());
        shell::TallySession s(precinct.dirs(), shownMessages, clock, random, commands);
        s.start();
        s.commandExportTisk(nullptr);

        // The same full course is expected for both rows, so a second entry that differs neither
        // stops nor shortens the export.
        QCOMPARE(recorder.calls, kCelyPrubeh);
        // Index 2 is the body of the single notice. The line about the second entry must be its
        // last paragraph.
        QVERIFY2(recorder.informed.value(2).endsWith(u"\r\r"_s + line),
                 qPrintable(recorder.informed.value(2)));
        // The export's check run stores the same numbers: the entry stays.
        QVERIFY(!findSecondEntryFile(precinct.context()).isEmpty());
    }
};

// The generated .moc file is included after this line because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
