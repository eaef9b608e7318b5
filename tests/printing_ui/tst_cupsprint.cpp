// Printing through the real print system: the test page goes to the cups-pdf
// queue "PDF" (scripts/cups-pdf-queue sets it up before the tests start, as
// the printer list is read once per process), the job is read back from
// CUPS and the follower watches it.

#include "platform/clock.h"
#include "platform/cupsjobs.h"
#include "platform/jobfollower.h"
#include "printing/layout.h"
#include "printing/testpage.h"
#include "printing/ui/printout.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cups/cups.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeMessages;

namespace {

const char* const Queue = "PDF";

// The state of this user's job titled `title` on the queue, if there is one.
std::optional<ipp_jstate_t> jobState(const QString& title, int* id = nullptr) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue, 1, CUPS_WHICHJOBS_ALL);
    std::optional<ipp_jstate_t> state;
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(jobs[i].title) == title) {
            state = jobs[i].state;
            if (id)
                *id = jobs[i].id;
        }
    }
    cupsFreeJobs(count, jobs);
    return state;
}

// The states of all of this user's jobs titled `title`, oldest first.
QList<ipp_jstate_t> jobStates(const QString& title) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue, 1, CUPS_WHICHJOBS_ALL);
    QList<std::pair<int, ipp_jstate_t>> found;
    for (int i = 0; i < count; ++i)
        if (QString::fromUtf8(jobs[i].title) == title)
            found.append({jobs[i].id, jobs[i].state});
    cupsFreeJobs(count, jobs);
    std::sort(found.begin(), found.end());
    QList<ipp_jstate_t> states;
    for (const auto& [id, state] : std::as_const(found))
        states.append(state);
    return states;
}

bool runs(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

Document testPageTitled(const QString& title) {
    kv::test::FakeClock clock;
    PrintLayout layout(clock);
    TestPageFacts facts;
    facts.defaultPrinter = QString::fromLatin1(Queue);
    facts.printerFonts = {u"Arial"_s, u"Courier New"_s};
    Document page = testPage(facts, layout);
    // A title of this run only: other runs may print on the same queue.
    page.title = title;
    return page;
}

QString uniqueTitle(const char* what) {
    return u"tst_cupsprint %1 %2 %3.pdf"_s.arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QLatin1StringView(what));
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT

    kv::platform::SystemClock clock;
    kv::platform::CupsPrintSystem system;
    FakeMessages messages;
    std::optional<kv::platform::PrintSystemFollower> follower;
    QString pendingTitle; // a job left in the queue by a failed print

private slots:
    void initTestCase() {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Queue, nullptr);
        const bool found = dest != nullptr;
        cupsFreeDests(dest ? 1 : 0, dest);
        if (!found) {
            const QByteArray reason = "CUPS has no printer \"PDF\" (scripts/cups-pdf-queue sets "
                                      "it up; it needs root and the packages cups, "
                                      "printer-driver-cups-pdf)";
            if (qEnvironmentVariable("KV_REQUIRE_CUPS") == "1"_L1)
                QFAIL(reason.constData());
            QSKIP(reason.constData());
        }
    }

    void init() {
        messages.calls.clear();
        kv::platform::PrintSystemFollower::Timing timing;
        timing.interval = std::chrono::milliseconds(200);
        follower.emplace(system, messages, clock, timing);
    }

    void cleanup() {
        follower.reset();
        // The job on the stopped printer goes before the printer is started
        // again, so that it never prints.
        int id = 0;
        const std::optional<ipp_jstate_t> state =
            pendingTitle.isEmpty() ? std::nullopt : jobState(pendingTitle, &id);
        if (state && *state < IPP_JSTATE_CANCELED)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, Queue, id, 0);
        pendingTitle.clear();
        runs(u"cupsenable"_s, {QString::fromLatin1(Queue)});
    }

    // Two copies are two jobs, each followed to its end.
    void printedJobsCompleteSilently() {
        PrinterSettings settings;
        QVERIFY(settings.hasPrinter());
        settings.printer().setPrinterName(QString::fromLatin1(Queue));
        QCOMPARE(settings.printerName(), u"PDF"_s);

        const Document page = testPageTitled(uniqueTitle("completed"));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        printDocument(page, settings, 2, 1, 1, &*follower);
        QTRY_COMPARE_WITH_TIMEOUT(jobStates(page.title),
                                  (QList{IPP_JSTATE_COMPLETED, IPP_JSTATE_COMPLETED}), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(follower->followedJobs(), 0, 10000);
        QVERIFY(messages.calls.isEmpty());

        // What the follower saw: the job with its title and time, completed.
        int id = 0;
        QVERIFY(jobState(page.title, &id));
        using Answer = kv::platform::PrintSystem::Answer;
        const auto jobs = system.jobs(u"PDF"_s);
        QCOMPARE(jobs.answer, Answer::Ok);
        const auto entry = std::find_if(jobs.value.cbegin(), jobs.value.cend(),
                                        [&](const auto& job) { return job.id == id; });
        QVERIFY(entry != jobs.value.cend());
        QCOMPARE(entry->title, page.title);
        QVERIFY(entry->createdAt >= before);
        const auto job = system.job(id);
        QCOMPARE(job.answer, Answer::Ok);
        QCOMPARE(job.value.state, kv::platform::JobState::Completed);
        QCOMPARE(system.printer(u"PDF"_s).answer, Answer::Ok);
        QCOMPARE(system.printer(u"PDF/draft"_s).answer, Answer::Ok); // an instance of PDF
        QCOMPARE(system.printer(u"NoSuchQueue"_s).answer, Answer::Unknown);
        QCOMPARE(system.printer(u"/tmp/KVKCH.pdf"_s).answer, Answer::Unknown);
    }

    void stoppedPrinterIsTold() {
        if (!runs(u"cupsdisable"_s, {QString::fromLatin1(Queue)}))
            QSKIP("cupsdisable PDF failed: stopping a printer needs root");
        PrinterSettings settings;
        settings.printer().setPrinterName(QString::fromLatin1(Queue));
        const Document page = testPageTitled(uniqueTitle("stopped"));
        pendingTitle = page.title;

        printDocument(page, settings, 1, 1, 1, &*follower);
        QTRY_COMPARE_WITH_TIMEOUT(int(messages.calls.size()), 1, 15000);
        QCOMPARE(follower->followedJobs(), 0);
        const FakeMessages::Call& call = messages.calls.first();
        QCOMPARE(call.kind, FakeMessages::Kind::Warning);
        QCOMPARE(call.caption, u"Tisk"_s);
        // The reason in Czech, CUPS's own words in brackets.
        const QRegularExpression expected(
            u"^Tisk dokumentu %1 na tiskárně PDF nebyl dokončen: tiskárna je zastavena – tisk je "
            u"pozastaven v nastavení tiskáren \\(.+\\)\\."_s.arg(
                QRegularExpression::escape(page.title)));
        QVERIFY2(expected.match(call.text).hasMatch(), qPrintable(call.text));
        QCOMPARE(jobState(page.title), std::optional(IPP_JSTATE_PENDING));
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
