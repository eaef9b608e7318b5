#include "platform/jobfollower.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// What went wrong, in the words of the print system: its message when it
// gave one, otherwise its reason keywords.
QString reasonText(const QString& message, const QStringList& reasons) {
    if (!message.trimmed().isEmpty())
        return message.trimmed();
    QStringList named;
    for (const QString& reason : reasons)
        if (!reason.isEmpty() && reason != "none"_L1)
            named.append(reason);
    return named.join(u", "_s);
}

// The print system's commonest reason keywords in Czech ("media-empty-error"
// is "media-empty" with its severity); empty for the others.
QString czechReason(const QString& message, const QStringList& reasons) {
    static const QList<std::pair<QLatin1StringView, QString>> known{
        {"media-empty"_L1, u"došel papír"_s},
        {"media-needed"_L1, u"došel papír"_s},
        {"media-jam"_L1, u"uvízl papír"_s},
        {"toner-empty"_L1, u"došel toner"_s},
        {"marker-supply-empty"_L1, u"došel toner nebo inkoust"_s},
        {"door-open"_L1, u"tiskárna má otevřený kryt"_s},
        {"cover-open"_L1, u"tiskárna má otevřený kryt"_s},
        {"offline"_L1, u"tiskárna je vypnutá nebo odpojená"_s},
        {"connecting-to-device"_L1, u"tiskárna je vypnutá nebo odpojená"_s},
        {"paused"_L1, u"tisk je pozastaven v nastavení tiskáren"_s},
        {"job-canceled-by-user"_L1, u"úlohu zrušil uživatel"_s},
        {"job-canceled-at-device"_L1, u"úlohu zrušil někdo na tiskárně"_s},
    };
    QStringList words = reasons;
    // A message whose words name no keyword still counts as what it says.
    if (message.contains("paper"_L1, Qt::CaseInsensitive))
        words.prepend(u"media-empty"_s);
    for (QString word : std::as_const(words)) {
        for (const char* severity : {"-error", "-warning", "-report"})
            if (word.endsWith(QLatin1StringView(severity)))
                word.chop(qsizetype(qstrlen(severity)));
        for (const auto& [keyword, text] : known)
            if (word == keyword)
                return text;
    }
    return {};
}

QString warningText(const QString& printer, const QString& title, const QString& what,
                    const QString& reason, const QString& czech = {}) {
    QString text =
        u"Tisk dokumentu %1 na tiskárně %2 nebyl dokončen: %3"_s.arg(title, printer, what);
    // Czech first, the print system's own words after it.
    if (!czech.isEmpty() && czech != what)
        text += u" – "_s + czech;
    if (!reason.isEmpty())
        text += u" (%1)"_s.arg(reason);
    return text + u".\rZkontrolujte tiskárnu a dokument vytiskněte znovu."_s;
}

} // namespace

// One poll asks for each printer's state and job list at most once.
struct PrintSystemFollower::Look {
    QHash<QString, PrintSystem::Result<PrinterStatus>> printers;
    QHash<QString, PrintSystem::Result<QList<PrintJobEntry>>> jobs;
};

PrintSystemFollower::PrintSystemFollower(PrintSystem& system, Messages& messages,
                                         const Clock& clock, Timing timing)
    : m_system(system), m_messages(messages), m_clock(clock), m_timing(timing) {
    m_timer.setInterval(m_timing.interval);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

void PrintSystemFollower::follow(const QString& printer, const QString& title,
                                 const QDateTime& sentAt) {
    m_jobs.append({printer, title, sentAt, m_clock.now(), 0});
    if (!m_timer.isActive())
        m_timer.start();
}

void PrintSystemFollower::poll() {
    // A warning box runs its own event loop, in which the timer fires again.
    if (m_polling)
        return;
    m_polling = true;

    const QDateTime now = m_clock.now();
    Look look;
    QList<std::pair<QString, QString>> warnings; // printer, text
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        QString warning;
        const Verdict verdict = judge(*it, look, now, warning);
        if (verdict == Verdict::Wait) {
            ++it;
            continue;
        }
        if (verdict == Verdict::Warn)
            warnings.append({it->printer, warning});
        it = m_jobs.erase(it);
    }
    if (m_jobs.isEmpty())
        m_timer.stop();

    for (const auto& [printer, text] : std::as_const(warnings)) {
        QSet<QString>& shown = m_shown[printer];
        if (shown.contains(text))
            continue;
        shown.insert(text);
        m_messages.warning(u"Tisk"_s, text);
    }
    // Forget the warnings of printers with nothing followed any more: a new
    // print there is a new command, and its problems are told again.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        const QString& printer = it.key();
        const bool followed = std::any_of(m_jobs.cbegin(), m_jobs.cend(),
                                          [&](const Job& job) { return job.printer == printer; });
        it = followed ? std::next(it) : m_shown.erase(it);
    }
    m_polling = false;
}

PrintSystemFollower::Verdict PrintSystemFollower::judge(Job& job, Look& look, const QDateTime& now,
                                                        QString& warning) {
    const bool tooLong = job.since.secsTo(now) >= m_timing.giveUpAfter.count();

    if (!look.printers.contains(job.printer))
        look.printers.insert(job.printer, m_system.printer(job.printer));
    const PrintSystem::Result<PrinterStatus>& printer = look.printers[job.printer];
    if (printer.answer == PrintSystem::Answer::Unknown)
        return Verdict::Done;
    if (printer.answer == PrintSystem::Answer::Unreachable)
        return tooLong ? Verdict::Done : Verdict::Wait;
    const QString printerReason = reasonText(printer.value.message, printer.value.reasons);
    const QString printerCzech = czechReason(printer.value.message, printer.value.reasons);
    const auto say = [&](const QString& what, const QString& reason, const QString& czech) {
        warning = warningText(job.printer, job.title, what, reason, czech);
        return Verdict::Warn;
    };

    if (job.id == 0) {
        if (!look.jobs.contains(job.printer))
            look.jobs.insert(job.printer, m_system.jobs(job.printer));
        const PrintSystem::Result<QList<PrintJobEntry>>& jobs = look.jobs[job.printer];
        const PrintJobEntry* best = nullptr;
        if (jobs.answer == PrintSystem::Answer::Ok) {
            for (const PrintJobEntry& entry : jobs.value) {
                if (entry.title != job.title || entry.createdAt < job.sentAt ||
                    m_taken.contains(entry.id))
                    continue;
                if (!best || entry.createdAt > best->createdAt ||
                    (entry.createdAt == best->createdAt && entry.id > best->id))
                    best = &entry;
            }
        }
        if (best) {
            job.id = best->id;
            m_taken.insert(job.id);
        } else if (jobs.answer == PrintSystem::Answer::Unreachable) {
            return tooLong ? Verdict::Done : Verdict::Wait;
        } else {
            // A printer that refuses jobs refused this one as well.
            if (!printer.value.acceptingJobs)
                return say(u"tiskárna nepřijímá tiskové úlohy"_s, printerReason, printerCzech);
            if (printer.value.state == PrinterState::Stopped)
                return say(u"tiskárna je zastavena"_s, printerReason, printerCzech);
            if (job.since.secsTo(now) >= m_timing.notFoundAfter.count())
                return say(u"tiskový systém úlohu nepřijal"_s, QString(), QString());
            return Verdict::Wait;
        }
    }

    const PrintSystem::Result<PrintJobStatus> status = m_system.job(job.id);
    // A job the print system has forgotten ended there; where it keeps no
    // history of finished jobs (it does by default) this is how a completed
    // job looks.
    if (status.answer == PrintSystem::Answer::Unknown)
        return Verdict::Done;
    if (status.answer == PrintSystem::Answer::Unreachable)
        return tooLong ? Verdict::Done : Verdict::Wait;
    const QString jobReason = reasonText(status.value.printerMessage, status.value.reasons);
    const QString jobCzech = czechReason(status.value.printerMessage, status.value.reasons);
    switch (status.value.state) {
    case JobState::Completed:
        return Verdict::Done;
    case JobState::Stopped:
        return say(u"tisková úloha byla zastavena"_s, jobReason, jobCzech);
    case JobState::Aborted:
        return say(u"tisková úloha skončila chybou"_s, jobReason, jobCzech);
    case JobState::Cancelled:
        return say(u"tisková úloha byla zrušena"_s, jobReason, jobCzech);
    case JobState::Pending:
    case JobState::Held:
    case JobState::Processing:
        break;
    }
    // A printer that no longer accepts jobs still prints those it has; a
    // stopped one prints nothing.
    if (printer.value.state == PrinterState::Stopped)
        return say(u"tiskárna je zastavena"_s, printerReason, printerCzech);
    return tooLong ? Verdict::Done : Verdict::Wait;
}

} // namespace kv::platform
