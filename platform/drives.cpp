#include "platform/drives.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/statvfs.h>

namespace kv::platform {

void readSpace(TZarExp& drive) {
    drive.Size = -1;
    drive.Free = -1;
    struct statvfs fs {};
    if (drive.Pozice.isEmpty() || ::statvfs(QFile::encodeName(drive.Pozice).constData(), &fs) != 0)
        return;
    const auto unit = static_cast<qint64>(fs.f_frsize);
    drive.Size = static_cast<qint64>(fs.f_blocks) * unit;
    drive.Free = static_cast<qint64>(fs.f_bavail) * unit;
}

QList<TZarExp> withMedium(const QList<TZarExp>& drives) {
    QList<TZarExp> offered;
    for (const TZarExp& d : drives) {
        if (d.Size > 0)
            offered.append(d);
    }
    return offered;
}

void UnmountPause::waitKeepingEventsFlowing(std::chrono::milliseconds interval) {
    QEventLoop loop;
    QTimer::singleShot(interval, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

RemovalResult removeSafely(const QList<std::function<StepResult()>>& unmounts,
                           const std::function<StepResult()>& release, const UnmountPause& pause) {
    for (const auto& unmount : unmounts) {
        for (int attempt = 1;; ++attempt) {
            const StepResult r = unmount();
            if (r.outcome == StepResult::Outcome::Done)
                break;
            if (r.outcome == StepResult::Outcome::Failed)
                return RemovalResult::failed(r.error);
            if (attempt == kUnmountAttempts)
                return RemovalResult::notRemoved();
            pause.wait(pause.interval);
        }
    }
    const StepResult r = release();
    if (r.outcome == StepResult::Outcome::Done)
        return RemovalResult::removed();
    // A drive that is busy again between the unmount and the power-off is
    // as good as one that stayed busy.
    if (r.outcome == StepResult::Outcome::Busy)
        return RemovalResult::notRemoved();
    return RemovalResult::failed(r.error);
}

} // namespace kv::platform
