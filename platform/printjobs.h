#pragma once
// What happens to a print job after the program has handed it to the print
// system. A printer that is switched off, out of paper or refusing jobs must
// not leave the commission believing the record was printed: a follower
// watches each job to its end and says so when it did not complete.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::platform {

class PrintJobFollower {
public:
    virtual ~PrintJobFollower() = default;
    // A document titled `title` was handed to `printer` at `sentAt`, one call
    // per job (a print of three copies is three jobs). Returns at once; the
    // job is followed in the background of the event loop.
    virtual void follow(const QString& printer, const QString& title, const QDateTime& sentAt) = 0;
};

// The print system as the follower sees it: the jobs of the current user on
// a printer, one job's state and a printer's state. The values are those of
// IPP (job-state, printer-state), so the real system maps them one to one.
enum class JobState { Pending = 3, Held, Processing, Stopped, Cancelled, Aborted, Completed };
enum class PrinterState { Idle = 3, Processing, Stopped };

struct PrintJobEntry {
    int id = 0;
    QString title;
    QDateTime createdAt;
};

struct PrintJobStatus {
    JobState state = JobState::Pending;
    QStringList reasons;    // job-state-reasons
    QString printerMessage; // job-printer-state-message
};

struct PrinterStatus {
    PrinterState state = PrinterState::Idle;
    bool acceptingJobs = true;
    QStringList reasons; // printer-state-reasons
    QString message;     // printer-state-message
};

class PrintSystem {
public:
    enum class Answer { Ok, Unknown, Unreachable };
    template <typename T>
    struct Result {
        Answer answer = Answer::Unreachable;
        T value{};
    };

    virtual ~PrintSystem() = default;
    // The state of `printer`; Unknown when the print system has no such
    // printer (a PDF file's path, a removed queue).
    virtual Result<PrinterStatus> printer(const QString& printer) = 0;
    // Every job of the current user on `printer`, finished ones included.
    virtual Result<QList<PrintJobEntry>> jobs(const QString& printer) = 0;
    // The state of job `id`; Unknown when the print system no longer has it.
    virtual Result<PrintJobStatus> job(int id) = 0;
};

} // namespace kv::platform
