/*
 * Drives PrintSystemFollower against a fake print system, a fake clock and recorded message boxes,
 * and checks which Czech warnings appear and which jobs stay followed. Tests fill in printers and
 * jobs, call follow() with the time of printing, move the clock and then poll. The follower works
 * on the same fake objects the test goes on changing, so a new state shows up at the next poll.
 * init() rebuilds this shared state before each test and each data row. One test leaves polling to
 * the follower's own timer, which needs a running event loop.
 */
#include "platform/jobfollower.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace kv::platform;
using kv::test::FakeClock;
using kv::test::FakeMessages;

namespace {

// A print system whose printers and jobs the test sets.
class FakePrintSystem : public PrintSystem {
public:
    QHash<QString, PrinterStatus> printers;
    QHash<QString, QList<PrintJobEntry>> queues;
    QHash<int, PrintJobStatus> states;
    // When false, each query returns a default Result, which differs from Answer::Unknown: the
    // tests expect the follower to keep waiting on the former and to give up on a printer that is
    // Unknown.
    bool reachable = true;
    // Counts single queries, failed ones included, not polls.
    int requests = 0;

    Result<PrinterStatus> printer(const QString& name) override {
        ++requests;
        if (!reachable)
            return {};
        if (!printers.contains(name))
            return {Answer::Unknown, {}};
        return {Answer::Ok, printers[name]};
    }
    Result<QList<PrintJobEntry>> jobs(const QString& name) override {
        ++requests;
        if (!reachable)
            return {};
        // A printer without a queue gives Ok with an empty list, never Unknown, because value()
        // falls back to a default.
        return {Answer::Ok, queues.value(name)};
    }
    Result<PrintJobStatus> job(int id) override {
        ++requests;
        if (!reachable)
            return {};
        if (!states.contains(id))
            return {Answer::Unknown, {}};
        return {Answer::Ok, states[id]};
    }

    // Writes both tables, so that a job found in the queue also has a state. Reasons and printer
    // message start empty; a test that needs them sets states[id] afterwards. Adding an id twice
    // would list it twice but keep only the last state.
    void addJob(const QString& printer, int id, const QString& title, const QDateTime& created,
                JobState state = JobState::Pending) {
        queues[printer].append({id, title, created});
        states[id] = {state, {}, {}};
    }
};

const QString Printer = u"HP_LaserJet"_s;
const QString Title = u"KVKCH.pdf"_s;

// The three-argument arg() replaces all markers in one pass, so a "%1" inside a title or reason
// would stay as it is. The title is a parameter for tests with a second document; the printer is
// fixed.
QString warningFor(const QString& what, const QString& title = Title) {
    return u"Tisk dokumentu %1 na tiskárně %2 nebyl dokončen: %3.\rZkontrolujte tiskárnu a "
           u"dokument vytiskněte znovu."_s.arg(title, Printer, what);
}

// Gives the warning texts in the order shown. A box of another kind or caption replaces the whole
// list with one marker text, so the comparison fails and prints the stray box.
QStringList warnings(const FakeMessages& messages) {
    QStringList texts;
    for (const FakeMessages::Call& call : messages.calls) {
        if (call.kind != FakeMessages::Kind::Warning || call.caption != u"Tisk"_s)
            return {u"unexpected box: "_s + call.text};
        texts.append(call.text);
    }
    return texts;
}

} // namespace

class TestJobFollower : public QObject {
    Q_OBJECT

    FakeClock clock;
    FakePrintSystem system;
    FakeMessages messages;
    // Declared last so that it is destroyed first, before the clock, print system and messages it
    // works with.
    std::unique_ptr<PrintSystemFollower> follower;

    // Moves only the fake clock. Nothing is polled and no real time passes, so a test has to call
    // poll() to see the effect.
    void advance(int secs) { clock.time = clock.time.addSecs(secs); }

private slots:
    void init() {
        clock.time = QDateTime(QDate(2024, 6, 8), QTime(22, 30, 0));
        system = FakePrintSystem();
        // The default status has to count as a healthy printer: several tests change only the jobs
        // and expect no printer warning.
        system.printers[Printer] = PrinterStatus{};
        messages.calls.clear();
        follower = std::make_unique<PrintSystemFollower>(system, messages, clock);
    }

    // One job on one printer: what the print system says, and how long after
    // the print the follower looks.
    void outcome_data() {
        QTest::addColumn<int>("printerState");
        QTest::addColumn<bool>("accepting");
        QTest::addColumn<QStringList>("printerReasons");
        QTest::addColumn<QString>("printerMessage");
        QTest::addColumn<int>("jobState"); // 0: no such job in the print system
        QTest::addColumn<QStringList>("jobReasons");
        QTest::addColumn<QString>("jobMessage");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("expected"); // what went wrong; empty: nothing said
        QTest::addColumn<bool>("followed");    // still followed afterwards

        const int idle = int(PrinterState::Idle);
        const int stopped = int(PrinterState::Stopped);
        // The single keyword "none" means that there is no reason, so it must never turn up in a
        // warning.
        const QStringList none{u"none"_s};
        QTest::newRow("completed")
            << idle << true << none << u""_s << int(JobState::Completed)
            << QStringList{u"job-completed-successfully"_s} << u""_s << 1 << u""_s << false;
        QTest::newRow("printing") << int(PrinterState::Processing) << true << none << u""_s
                                  << int(JobState::Processing) << QStringList{} << u""_s << 60
                                  << u""_s << true;
        // A reason without wording of its own appears only as the keyword in brackets. The
        // cancelled row below has known wording, which goes after a dash and before the keyword.
        QTest::newRow("job stopped") << idle << true << none << u""_s << int(JobState::Stopped)
                                     << QStringList{u"job-stopped"_s} << u""_s << 1
                                     << u"tisková úloha byla zastavena (job-stopped)"_s << false;
        QTest::newRow("aborted, the printer's message wins")
            << idle << true << none << u""_s << int(JobState::Aborted)
            << QStringList{u"aborted-by-system"_s} << u"Filter failed"_s << 1
            << u"tisková úloha skončila chybou (Filter failed)"_s << false;
        QTest::newRow("cancelled by someone")
            << idle << true << none << u""_s << int(JobState::Cancelled)
            << QStringList{u"job-canceled-by-user"_s} << u""_s << 1
            << u"tisková úloha byla zrušena – úlohu zrušil uživatel (job-canceled-by-user)"_s
            << false;
        // The job itself is only waiting here; the printer's state makes the warning and also ends
        // the following.
        QTest::newRow("printer paused")
            << stopped << true << QStringList{u"paused"_s} << u""_s << int(JobState::Pending)
            << QStringList{u"job-incoming"_s} << u""_s << 1
            << u"tiskárna je zastavena – tisk je pozastaven v nastavení tiskáren (paused)"_s
            << false;
        // The more telling reason wins over the order of the list: "paused" comes first, yet the
        // text speaks of missing paper. The printer's message then takes the place of the keyword
        // in brackets.
        QTest::newRow("printer stopped with a message")
            << stopped << true << QStringList{u"paused"_s, u"media-empty-error"_s}
            << u"Out of paper"_s << int(JobState::Processing) << QStringList{} << u""_s << 1
            << u"tiskárna je zastavena – došel papír (Out of paper)"_s << false;
        // A refusing printer explains the missing job at once, after 1 second, without the 10
        // seconds that a missing job gets on an accepting printer.
        QTest::newRow("printer refusing jobs, job refused")
            << idle << false << QStringList{u"none"_s} << u"Rejecting Jobs"_s << 0 << QStringList{}
            << u""_s << 1 << u"tiskárna nepřijímá tiskové úlohy (Rejecting Jobs)"_s << false;
        // Refusing new jobs does not stop those already queued.
        QTest::newRow("printer refusing jobs, job queued before")
            << idle << false << none << u""_s << int(JobState::Pending) << QStringList{} << u""_s
            << 1 << u""_s << true;
        // Together with the next row this pins the limit: at 9 seconds a missing job is still
        // awaited, at exactly 10 it is reported.
        QTest::newRow("not in the print system yet")
            << idle << true << none << u""_s << 0 << QStringList{} << u""_s << 9 << u""_s << true;
        QTest::newRow("never in the print system")
            << idle << true << none << u""_s << 0 << QStringList{} << u""_s << 10
            << u"tiskový systém úlohu nepřijal"_s << false;
        QTest::newRow("waiting long on a fine printer")
            << idle << true << none << u""_s << int(JobState::Held)
            << QStringList{u"job-hold-until-specified"_s} << u""_s << 29 * 60 << u""_s << true;
        // The limit includes its end: at 1740 seconds (the row above) the job is still followed,
        // at 1800 it is dropped without a word.
        QTest::newRow("left alone after half an hour")
            << idle << true << none << u""_s << int(JobState::Pending) << QStringList{} << u""_s
            << 30 * 60 << u""_s << false;
    }
    void outcome() {
        QFETCH(int, printerState);
        QFETCH(bool, accepting);
        QFETCH(QStringList, printerReasons);
        QFETCH(QString, printerMessage);
        QFETCH(int, jobState);
        QFETCH(QStringList, jobReasons);
        QFETCH(QString, jobMessage);
        QFETCH(int, after);
        QFETCH(QString, expected);
        QFETCH(bool, followed);

        system.printers[Printer] = {PrinterState(printerState), accepting, printerReasons,
                                    printerMessage};
        // The job is in place before follow(), created at the very moment of printing, so an equal
        // time must count as belonging to this print.
        if (jobState != 0) {
            system.addJob(Printer, 12, Title, clock.time, JobState(jobState));
            system.states[12].reasons = jobReasons;
            system.states[12].printerMessage = jobMessage;
        }
        follower->follow(Printer, Title, clock.time);
        advance(1);
        follower->poll();
        // The first poll comes at 1 second and the next two at "after" seconds. For after = 10
        // that is 1, 10 and 10; for after = 1 the clock stands still. The repeated poll shows that
        // an outcome already told is not told again.
        advance(after - 1);
        follower->poll();
        follower->poll();

        QCOMPARE(warnings(messages),
                 expected.isEmpty() ? QStringList{} : QStringList{warningFor(expected)});
        QCOMPARE(follower->followedJobs(), followed ? 1 : 0);
    }

    void printerUnknownToThePrintSystemIsIgnored() {
        follower->follow(u"/tmp/out/KVKCH.pdf"_s, Title, clock.time);
        // Well past the 10 seconds after which a job missing from a known printer is reported, so
        // the silence comes from the unknown printer and not from a short wait.
        advance(60);
        follower->poll();
        QCOMPARE(follower->followedJobs(), 0);
        QVERIFY(messages.calls.isEmpty());
    }

    void unreachablePrintSystemIsWaitedFor() {
        system.addJob(Printer, 3, Title, clock.time, JobState::Aborted);
        follower->follow(Printer, Title, clock.time);
        system.reachable = false;
        // Twenty seconds exceed the 10-second limit for a missing job, but time without an answer
        // must not count as a refusal. After the return the warning names the job's real end, and
        // has no brackets because reasons and message are empty.
        advance(20);
        follower->poll();
        QCOMPARE(follower->followedJobs(), 1);
        system.reachable = true;
        follower->poll();
        QCOMPARE(warnings(messages), QStringList{warningFor(u"tisková úloha skončila chybou"_s)});
    }

    // Copies are jobs of one title: each follow claims its own job, never an
    // older job of the same title.
    void copiesAreFollowedIndependently() {
        const QDateTime sent = clock.time;
        // Jobs 5 and 10 are traps: one was created 30 seconds before the print, the other has a
        // different title. Claiming either would bring up a warning. The three follows have to
        // share out 7, 8 and 9, and after the first poll only 8 is unfinished.
        system.addJob(Printer, 5, Title, sent.addSecs(-30), JobState::Aborted);
        system.addJob(Printer, 7, Title, sent, JobState::Completed);
        system.addJob(Printer, 8, Title, sent, JobState::Processing);
        system.addJob(Printer, 9, Title, sent.addSecs(1), JobState::Completed);
        system.addJob(Printer, 10, u"VOLBY"_s, sent.addSecs(1), JobState::Cancelled);
        for (int copy = 0; copy < 3; ++copy)
            follower->follow(Printer, Title, sent);
        advance(1);
        follower->poll();
        QCOMPARE(follower->followedJobs(), 1);
        QVERIFY(messages.calls.isEmpty());

        system.states[8].state = JobState::Aborted;
        follower->poll();
        QCOMPARE(follower->followedJobs(), 0);
        QCOMPARE(warnings(messages), QStringList{warningFor(u"tisková úloha skončila chybou"_s)});
    }

    // Three copies on a stopped printer are one problem; a print after the
    // first one has been told is told again.
    void samePrinterProblemIsToldOncePerPrint() {
        system.printers[Printer] = {PrinterState::Stopped, true, {u"paused"_s}, {}};
        for (int id = 1; id <= 3; ++id)
            system.addJob(Printer, id, Title, clock.time);
        for (int copy = 0; copy < 3; ++copy)
            follower->follow(Printer, Title, clock.time);
        advance(1);
        follower->poll();
        const QString stopped = warningFor(
            u"tiskárna je zastavena – tisk je pozastaven v nastavení tiskáren (paused)"_s);
        QCOMPARE(warnings(messages), QStringList{stopped});

        // The clock has not moved since the first warning, so the second one is due to the new
        // follow() and not to elapsed time.
        system.addJob(Printer, 4, Title, clock.time);
        follower->follow(Printer, Title, clock.time);
        follower->poll();
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(warnings(messages), (QStringList{stopped, stopped}));
    }

    // A warning box runs an event loop of its own, in which the timer polls
    // again: that must not tell the same job twice.
    void pollDuringWarningBox() {
        // Records the box first and runs the nested poll afterwards, so the recorded order is the
        // order in which the boxes opened.
        class NestedMessages : public FakeMessages {
        public:
            std::function<void()> during;
            void warning(const QString& caption, const QString& text) override {
                FakeMessages::warning(caption, text);
                if (during)
                    during();
            }
        } nested;
        PrintSystemFollower follower(system, nested, clock);
        // Each warning polls again before it returns. If a job still counted as untold while its
        // box was open, every nested poll would open another box and the recursion would not end.
        // Both jobs have ended, so the nested poll meets the second one while the first box is
        // open, and each must be told just once.
        nested.during = [&] { follower.poll(); };
        system.addJob(Printer, 1, Title, clock.time, JobState::Aborted);
        system.addJob(Printer, 2, u"VOLBY"_s, clock.time, JobState::Cancelled);
        follower.follow(Printer, Title, clock.time);
        follower.follow(Printer, u"VOLBY"_s, clock.time);
        follower.poll();
        QCOMPARE(warnings(nested),
                 (QStringList{warningFor(u"tisková úloha skončila chybou"_s),
                              warningFor(u"tisková úloha byla zrušena"_s, u"VOLBY"_s)}));
    }

    // The event loop drives the polls; once nothing is followed it stops.
    void timerPollsUntilDone() {
        // This local follower hides the member of the same name, which follows nothing here and
        // adds no requests. The fake clock stands still, so none of the waiting limits can end the
        // following.
        PrintSystemFollower::Timing fast;
        fast.interval = std::chrono::milliseconds(5);
        PrintSystemFollower follower(system, messages, clock, fast);
        system.addJob(Printer, 1, Title, clock.time, JobState::Processing);
        follower.follow(Printer, Title, clock.time);
        // Nothing here calls poll(); the count has to grow through the timer while the macro runs
        // the event loop.
        QTRY_VERIFY(system.requests >= 6);
        system.states[1].state = JobState::Completed;
        QTRY_COMPARE(follower.followedJobs(), 0);
        // Taken once nothing is followed. The 30 ms wait spans about six intervals of 5 ms, so a
        // timer still asking about jobs would raise the count.
        const int requests = system.requests;
        QTest::qWait(30);
        QCOMPARE(system.requests, requests);
        QVERIFY(messages.calls.isEmpty());
    }
};

// Provides an event loop for the timer test without needing a display.
QTEST_GUILESS_MAIN(TestJobFollower)
#include "tst_jobfollower.moc"
