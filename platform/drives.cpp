/*
 * Measures the space of mounted drives, drops those without a medium and runs the steps of a safe
 * removal. readSpace sets the Size that withMedium tests, so it has to run before it. removeSafely
 * knows no drive service: it calls the functions it is given and turns their outcomes into one
 * result.
 */
#include "platform/drives.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/statvfs.h>

namespace kv::platform {

void readSpace(TZarExp& drive) {
    // Set first, so that the early return leaves both at -1.
    drive.Size = -1;
    drive.Free = -1;
    struct statvfs fs {};
    if (drive.Pozice.isEmpty() || ::statvfs(QFile::encodeName(drive.Pozice).constData(), &fs) != 0)
        return;
    // The block counts are in units of f_frsize: 1000 blocks of 4096 bytes give 4096000.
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

DriveRemovalResult removeSafely(const QList<std::function<DriveStepResult()>>& unmounts,
                                const std::function<DriveStepResult()>& release,
                                const UnmountPause& pause) {
    for (const auto& unmount : unmounts) {
        for (int attempt = 1;; ++attempt) {
            const DriveStepResult r = unmount();
            if (r.outcome == DriveStepResult::Outcome::Done)
                break;
            if (r.outcome == DriveStepResult::Outcome::Failed)
                return DriveRemovalResult::failed(r.error);
            // The 20th busy answer returns without a pause, so one file system costs at most 19
            // pauses, 9.5 seconds at the default 500 ms.
            if (attempt == kUnmountAttempts)
                return DriveRemovalResult::notRemoved();
            pause.wait(pause.interval);
        }
    }
    // Reached once every unmount is Done, or at once when the list is empty.
    const DriveStepResult r = release();
    if (r.outcome == DriveStepResult::Outcome::Done)
        return DriveRemovalResult::removed();
    // A drive that is busy again between the unmount and the power-off is
    // as good as one that stayed busy.
    if (r.outcome == DriveStepResult::Outcome::Busy)
        return DriveRemovalResult::notRemoved();
    return DriveRemovalResult::failed(r.error);
}

} // namespace kv::platform
