// The main menu's commands over a demo precinct: the check run on every state
// of the precinct, the delete command, and the questions after an export.

#include "shell/session.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::DemoPrecinct;
using kv::test::FakeMessages;

namespace {

// The moment and the draw every session of these tests sees.
class FixedClock : public test::FakeClock {};
// Passes 777 to the base as its constructor argument, the same value checkCommand later expects in
// TS.Nahoda of the stored record. Change the two together.
class FixedRandom : public test::FakeRandom {
public:
    FixedRandom() : FakeRandom(777) {}
};

// States a precinct is brought to before the command under test. They build on each other:
// Confirmed is Saved plus a check run, and Exported is Confirmed plus the flag "A". SavedFaulty
// stands apart, with a record whose check ends in a blocking error.
enum class State { Nothing, Saved, SavedFaulty, Confirmed, Exported };

// The commands that run a part of the program handed in to the session.
enum class Command { Entry, ExportFromMenu, ExportAfterSaving, CountingSheet, Printer, TestPrint };

// Brings the precinct to the wanted state by the program's own steps, not by placing ready-made
// files. Messages raised on the way go to the caller's setup object, so the tests can count those
// of their own session from zero.
void prepare(DemoPrecinct& precinct, State state, FakeMessages& messages) {
    if (state == State::Nothing)
        return;
    // The argument is true for SavedFaulty alone; the other states start from the same clean
    // record.
    precinct.storeRecord(state == State::SavedFaulty);
    if (state == State::Confirmed || state == State::Exported) {
        FixedClock clock;
        FixedRandom random;
        // This session lives only in this block. It is gone before the test makes its own, which
        // therefore starts without any check results in memory and has to work from the files.
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands());
        s.start();
        s.commandKontroly();
        // The OE results file is the sign that the check run confirmed the record; Confirmed and
        // Exported both depend on it.
        QVERIFY(precinct.hasFile(u"OE999999.00999"_s));
    }
    // No export is run: the flag alone makes the precinct count as exported. It has to be set
    // after the check run, because a check run leaves the flag at "N", as the row "exported, Yes"
    // shows.
    if (state == State::Exported)
        precinct.setStav(u"A"_s);
}

} // namespace

// The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace, and ahead of the test class that uses the enums as column types.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Command)

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // A row gives the starting state, the answers queued for the questions, and what must hold
    // afterwards. "ran" means the checks protocol was shown; "kontrolyOK" is the session's own
    // verdict, so a run that finds a blocking error has the first true and the second false.
    void checkCommand_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("expectedFile"); // results file after the command, empty for none
        QTest::addColumn<QString>("expectedStav");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<bool>("kontrolyOK");
        // The empty flag column means the flag is not judged in this row, since no record was
        // stored.
        QTest::newRow("nothing entered") << State::Nothing << QList<bool>{} << ""
                                         << "" << false << false;
        QTest::newRow("saved, clean") << State::Saved << QList<bool>{} << "OE"
                                      << "N" << true << true;
        QTest::newRow("saved, blocking error") << State::SavedFaulty << QList<bool>{} << "EE"
                                               << "N" << true << false;
        QTest::newRow("confirmed") << State::Confirmed << QList<bool>{} << "OE"
                                   << "N" << true << true;
        // Declining leaves the confirmed file and the flag "A" in place. The verdict is still
        // false, because it comes from a run in this session and not from the presence of an OE
        // file.
        QTest::newRow("exported, No") << State::Exported << QList<bool>{false} << "OE"
                                      << "A" << false << false;
        // Agreeing to a new check takes the precinct back from "A" to "N", although the results
        // file ends up confirmed again.
        QTest::newRow("exported, Yes") << State::Exported << QList<bool>{true} << "OE"
                                       << "N" << true << true;
    }
    void checkCommand() {
        QFETCH(State, state);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, expectedFile);
        QFETCH(QString, expectedStav);
        QFETCH(bool, ran);
        QFETCH(bool, kontrolyOK);

        DemoPrecinct precinct;
        QVERIFY(precinct.isValid());
        FakeMessages setupMessages;
        prepare(precinct, state, setupMessages);
        // Taken before the command so that a declined question can be shown to leave the exported
        // results byte for byte as they were.
        const QByteArray before =
            state == State::Exported
                ? readWholeFile(precinct.dirs().dataDir + u"OE999999.00999"_s, kv::kMaxAnyFileSize)
                : QByteArray();

        FakeMessages messages;
        for (bool a : answers)
            messages.answers.enqueue(a);
        FixedClock clock;
        FixedRandom random;
        QStringList shown;
        shell::TallySession s(precinct.dirs(), messages, clock, random,
                              test::notingCommands(&shown));
        s.start();
        s.commandKontroly();

        // An answer left in the queue would mean that an expected question was not asked.
        QCOMPARE(messages.answers.size(), 0);
        // The two comparisons together also rule out both files existing at once: "OE" demands the
        // confirmed file and no EE, "EE" the reverse, and an empty value demands neither.
        QCOMPARE(precinct.hasFile(u"OE999999.00999"_s), expectedFile == u"OE"_s);
        QCOMPARE(precinct.hasFile(u"EE999999.00999"_s), expectedFile == u"EE"_s);
        // With an empty expectation the flag is compared with itself, which always holds.
        QCOMPARE(precinct.stav(), expectedStav.isEmpty() ? precinct.stav() : expectedStav);
        QCOMPARE(shown.count(u"checks protocol"_s), ran ? 1 : 0);
        QCOMPARE(s.KontrolyOK(), kontrolyOK);
        // Export is allowed exactly when the checks passed, so one column serves both getters.
        QCOMPARE(s.ExportOK(), kontrolyOK);
        if (state == State::Nothing) {
            QCOMPARE(messages.calls.size(), 1);
            QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
            QCOMPARE(messages.calls[0].caption, u"Kontrola dat"_s);
            QCOMPARE(messages.calls[0].text,
                     u"Data nejsou pořízena!\rZápis nejdříve zapište: Okrsek – Pořízení a oprava "
                     u"dat (F2)."_s);
            QVERIFY(!s.DataOK());
        }
        if (state == State::Exported && !ran)
            QCOMPARE(
                readWholeFile(precinct.dirs().dataDir + u"OE999999.00999"_s, kv::kMaxAnyFileSize),
                before);
        if (ran) {
            // The stored summary line carries the codes of this run.
            TVysledky stored;
            // The kind to read follows from the expected file name: "OE" starts with O and is read
            // as Confirmed, "EE" as Saved.
            CistVysledky(precinct.context(),
                         expectedFile.startsWith(u'O') ? ResultsKind::Confirmed
                                                       : ResultsKind::Saved,
                         stored);
            // The codes on disk must equal those in the session's memory, so the run has to store
            // its summary line after working the codes out.
            QCOMPARE(stored.TS.KodyChyb.text(), s.vysledky().TS.KodyChyb.text());
            QCOMPARE(stored.TS.Nahoda, 777);
            QCOMPARE(stored.TS.Datum.text(), u"20240608"_s);
            // Compared both ways: code 16 has to be there for the faulty record and must be absent
            // for the clean ones.
            QCOMPARE(stored.TS.KodyChyb.text().contains(u"16"_s), state == State::SavedFaulty);
        }
    }

    // "deleted" holds the prefix of the file that must go, empty if none. After "No" nothing more
    // is said, so the last message is the question itself.
    void deleteCommand_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("lastMessage");
        QTest::newRow("nothing") << State::Nothing << QList<bool>{} << ""
                                 << "Data nejsou pořízena!";
        QTest::newRow("saved, Yes") << State::Saved << QList<bool>{true} << "EE"
                                    << "Data jsou zrušena.";
        QTest::newRow("confirmed, Yes") << State::Confirmed << QList<bool>{true} << "OE"
                                        << "Data jsou zrušena.";
        QTest::newRow("saved, No") << State::Saved << QList<bool>{false} << ""
                                   << "Opravdu chcete zrušit pořízená data?";
    }
    void deleteCommand() {
        QFETCH(State, state);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, deleted);
        QFETCH(QString, lastMessage);

        DemoPrecinct precinct;
        FakeMessages setupMessages;
        prepare(precinct, state, setupMessages);
        // What existed beforehand is noted because the state decides it. For "confirmed, Yes"
        // hadOE is true and "deleted" is "OE", so the file must be gone; for "saved, No" hadEE is
        // true and "deleted" is empty, so the file must remain.
        const bool hadEE = precinct.hasFile(u"EE999999.00999"_s);
        const bool hadOE = precinct.hasFile(u"OE999999.00999"_s);

        FakeMessages messages;
        for (bool a : answers)
            messages.answers.enqueue(a);
        FixedClock clock;
        FixedRandom random;
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands());
        s.start();
        s.commandZrusitData();

        QCOMPARE(messages.calls.last().text, lastMessage);
        QCOMPARE(messages.calls.last().caption, u"Rušení dat"_s);
        QCOMPARE(precinct.hasFile(u"EE999999.00999"_s), hadEE && deleted != u"EE"_s);
        QCOMPARE(precinct.hasFile(u"OE999999.00999"_s), hadOE && deleted != u"OE"_s);
        // Only the results file goes; the voting record and the flag stay.
        QVERIFY(precinct.hasFile(u"HLASO.RCD"_s));
        // Without a stored record there is no flag value to expect.
        if (state != State::Nothing)
            QCOMPARE(precinct.stav(), u"N"_s);
        // A stray Enter must not delete the results.
        if (!answers.isEmpty())
            QCOMPARE(messages.calls.at(0).defaultButton, platform::DefaultButton::No);
    }

    // Only an exported precinct leads to a question, so the row for a saved one queues no answer
    // and still expects the entry to open.
    void entryCommandAsksAfterExport_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("opened");
        QTest::newRow("not exported") << State::Saved << QList<bool>{} << true;
        QTest::newRow("exported, No") << State::Exported << QList<bool>{false} << false;
        QTest::newRow("exported, Yes") << State::Exported << QList<bool>{true} << true;
    }
    void entryCommandAsksAfterExport() {
        QFETCH(State, state);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, opened);
        DemoPrecinct precinct;
        FakeMessages setupMessages;
        prepare(precinct, state, setupMessages);
        FakeMessages messages;
        for (bool a : answers)
            messages.answers.enqueue(a);
        FixedClock clock;
        FixedRandom random;
        QStringList ran;
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands(&ran));
        s.start();
        s.commandPorizeniDat(nullptr);
        QCOMPARE(ran.count(u"entry"_s), opened ? 1 : 0);
        // Rows with answers are those where the question must have come, and it must be the first
        // message.
        if (!answers.isEmpty()) {
            QCOMPARE(messages.calls[0].caption, u"Vstup dat za okrsek"_s);
            QVERIFY(messages.calls[0].text.startsWith(u"Data okrsku byla již vyexportována.\r"_s));
        }
    }

    // Each menu command runs the part of the program that was handed in for
    // it, and nothing else.
    void commandsRunTheirPart_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("part");
        QTest::newRow("entry") << Command::Entry << u"entry"_s;
        QTest::newRow("export") << Command::ExportFromMenu << u"export"_s;
        QTest::newRow("export after saving")
            << Command::ExportAfterSaving << u"export after saving"_s;
        QTest::newRow("counting sheet") << Command::CountingSheet << u"counting sheet"_s;
        QTest::newRow("printer") << Command::Printer << u"printer"_s;
        QTest::newRow("test print") << Command::TestPrint << u"test print"_s;
    }
    void commandsRunTheirPart() {
        QFETCH(Command, command);
        QFETCH(QString, part);
        DemoPrecinct precinct;
        FakeMessages messages;
        FixedClock clock;
        FixedRandom random;
        QStringList ran;
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands(&ran));
        s.start();
        switch (command) {
        case Command::Entry:
            s.commandPorizeniDat(nullptr);
            break;
        case Command::ExportFromMenu:
            s.commandExportTisk(nullptr);
            break;
        case Command::ExportAfterSaving:
            // The same command as from the menu; the second argument alone sends it to the "export
            // after saving" part.
            s.commandExportTisk(nullptr, Vybrano::ExportZFormulare);
            break;
        case Command::CountingSheet:
            s.commandScitaciArch(nullptr);
            break;
        case Command::Printer:
            s.commandVyberTiskarny(nullptr);
            break;
        case Command::TestPrint:
            s.commandZkusebniTisk(nullptr);
            break;
        }
        // Comparing the whole list catches a wrong part, a part run twice and an additional one
        // alike.
        QCOMPARE(ran, QStringList{part});
        QVERIFY(messages.calls.isEmpty());
    }

    // A session cannot be made with a command left out.
    void missingCommandIsRefused() {
        FakeMessages messages;
        FixedClock clock;
        FixedRandom random;
        shell::SessionCommands commands = test::notingCommands();
        // One command is emptied and the others stay valid, so the exception can only be due to
        // this one. It sits in the nested print group, which shows that the test for completeness
        // reaches inside it.
        commands.print.testPrint = nullptr;
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            shell::TallySession(shell::StartupDirs{}, messages, clock, random, commands));
    }

    void damagedResultsFileIsAnErrorNamingTheFile() {
        DemoPrecinct precinct;
        // A proper record is stored first so that the rest of the precinct is in order and the
        // results file overwritten next is the only damaged part.
        precinct.storeRecord(false);
        writeFileAtomic(precinct.dirs().dataDir + u"EE999999.00999"_s, "garbage\r\n"_ba);
        FakeMessages messages;
        FixedClock clock;
        FixedRandom random;
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands());
        // Outside the try block: starting the session must succeed, and the error may come only
        // from the check command.
        s.start();
        try {
            s.commandKontroly();
            QFAIL("a damaged file must not pass");
        } catch (const KvError& e) {
            QVERIFY(e.fileName().endsWith(u"EE999999.00999"_s));
        }
        QVERIFY(!precinct.hasFile(u"OE999999.00999"_s));
        // The failed run must not leave its working files behind either.
        QVERIFY(!precinct.hasFile(u"data.temp"_s) && !precinct.hasFile(u"data.comp"_s));
    }

    // A confirmed results file of precinct 998 under precinct 999's name:
    // the check run refuses it with the file and both precincts, and
    // neither stores it as this precinct's nor marks anything.
    void recordOfAnotherPrecinctIsRefused() {
        DemoPrecinct precinct;
        // Only the precinct number inside the record is changed; the file name still follows the
        // precinct's context, 999.
        precinct.storeRecordWith([](TVysledky& v) { v.T2.Okrsek = 998; });
        TVysledky foreign;
        CistVysledky(precinct.context(), ResultsKind::Saved, foreign);
        // Written straight through the storage functions, because a check run would refuse this
        // record. The saved copy is then removed, leaving the OE file as the only results the
        // session can find.
        ZapisVysledky(precinct.context(), ResultsKind::Confirmed, foreign);
        removeResultsFile(precinct.context(), ResultsKind::Saved);
        const QString file = precinct.dirs().dataDir + u"OE999999.00999"_s;
        const QByteArray before = readWholeFile(file, kv::kMaxAnyFileSize);
        FakeMessages messages;
        FixedClock clock;
        FixedRandom random;
        shell::TallySession s(precinct.dirs(), messages, clock, random, test::notingCommands());
        s.start();
        try {
            s.commandKontroly();
            QFAIL("a record of another precinct must not pass");
        } catch (const KvError& e) {
            // The message names the expected precinct first, 999, and then the one found in the
            // record, 998; the municipality is the same in both.
            QCOMPARE(e.message(), u"Soubor výsledků nepatří okrsku 999 obce 999999 (obsahuje "
                                  u"okrsek 998 obce 999999)"_s);
            QCOMPARE(e.fileName(), file);
        }
        // A refusal must leave the foreign file untouched, neither rewritten with a new summary
        // line nor turned back into a saved EE file.
        QCOMPARE(readWholeFile(file, kv::kMaxAnyFileSize), before);
        QVERIFY(!precinct.hasFile(u"EE999999.00999"_s));
        QCOMPARE(precinct.stav(), u"N"_s);
        QVERIFY(!s.KontrolyOK());
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
