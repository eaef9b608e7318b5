#pragma once
// Follows print jobs through the print system on the event loop and warns
// once when one does not complete.
//
// Every job is looked for among the current user's jobs on its printer: the
// newest job with the document's title created at or after the moment it was
// sent and not followed already (the print system does not tell the program
// the id of a job it submitted). From then on the job and its printer are
// looked at once per interval until the job completes (silence), stops, is
// aborted or cancelled (a warning), or its printer is stopped (a warning: a
// job on a stopped printer does not print). A job that cannot be found is
// a warning too: when the printer refuses jobs, at once, otherwise after
// `notFoundAfter`. A printer that refuses new jobs still prints those it
// has queued, so a job already found is not told for that. A printer the
// print system does not know (a PDF file) is ignored; while the print system
// cannot be reached, the job waits.
//
// A job that simply waits (a long queue, a printer warming up, a job held by
// an administrator) is not a failure the program can name: it is followed
// quietly for `giveUpAfter` and then left alone without a warning, since a
// warning then would only make the commission print the record twice.
//
// Copies are separate jobs followed independently, but the same warning is
// shown once while the printer has jobs followed: three copies on a stopped
// printer give one box, a later print on the same printer gives a new one.

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printjobs.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <chrono>

namespace kv::platform {

class PrintSystemFollower : public PrintJobFollower {
public:
    struct Timing {
        std::chrono::milliseconds interval{1000};
        std::chrono::seconds notFoundAfter{10};
        std::chrono::seconds giveUpAfter{30 * 60};
    };

    PrintSystemFollower(PrintSystem& system, Messages& messages, const Clock& clock, Timing timing);
    PrintSystemFollower(PrintSystem& system, Messages& messages, const Clock& clock)
        : PrintSystemFollower(system, messages, clock, Timing{}) {}

    void follow(const QString& printer, const QString& title, const QDateTime& sentAt) override;

    // Looks at every followed job once; the timer calls it every interval
    // while a job is followed.
    void poll();
    // How many jobs are still followed.
    int followedJobs() const { return int(m_jobs.size()); }

private:
    struct Job {
        QString printer;
        QString title;
        QDateTime sentAt;
        QDateTime since; // when following began, by the clock
        int id = 0;      // 0 until found in the print system
    };
    struct Look; // what one poll learnt about the printers

    // Whether `job` is still to be followed, done quietly or done with
    // `warning`.
    enum class Verdict { Wait, Done, Warn };
    Verdict judge(Job& job, Look& look, const QDateTime& now, QString& warning);

    PrintSystem& m_system;
    Messages& m_messages;
    const Clock& m_clock;
    Timing m_timing;
    QList<Job> m_jobs;
    QSet<int> m_taken;                     // ids of jobs already claimed
    QHash<QString, QSet<QString>> m_shown; // printer -> warnings shown for it
    QTimer m_timer;
    bool m_polling = false;
};

} // namespace kv::platform
