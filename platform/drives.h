#pragma once
// The removable drives the export can write to, and their safe removal.
//
// A drive here is the mounted file system of a removable or hot-plugged
// device, named by its mount point where the program once named a drive
// letter. The list and the removal sit behind an interface: on a desktop the
// UDisks2 implementation (udisksdrives.h) serves it, tests use a fake.
//
// Removal has three outcomes, as the export's removal button needs them:
// removed, not removed (the device stays busy, or the mount point is no
// removable drive's) and failed with the system's message. It returns them
// in a DriveRemovalResult, like the other platform calls: the caller shows a
// failure's text as the program's general error handler does.

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace kv::platform {

// One removable drive.
struct TZarExp {
    QString Pozice;   // the mount point, without a trailing slash
    qint64 Size = -1; // total size of the file system in bytes, -1 when unreadable
    qint64 Free = -1; // bytes free for the user, -1 when unreadable
};

// Fills Size and Free from the file system mounted at drive.Pozice
// (statvfs); both -1 when it cannot be read.
void readSpace(TZarExp& drive);

// The drives that hold a readable medium (Size > 0): those the export offers.
QList<TZarExp> withMedium(const QList<TZarExp>& drives);

struct DriveRemovalResult {
    enum class Outcome { Removed, NotRemoved, Failed };
    Outcome outcome = Outcome::NotRemoved;
    QString error; // Failed: the system's message

    static DriveRemovalResult removed() { return {Outcome::Removed, {}}; }
    static DriveRemovalResult notRemoved() { return {Outcome::NotRemoved, {}}; }
    static DriveRemovalResult failed(const QString& message) { return {Outcome::Failed, message}; }
    bool isRemoved() const { return outcome == Outcome::Removed; }
};

// How long to wait between two unmount attempts, and how. The default wait
// runs a local event loop that paints but takes no user input, so the
// caller's window (with its busy cursor) stays drawn while nobody can press
// the removal button a second time; a blocking sleep would freeze it. Tests
// pass a short interval or a wait that only counts.
struct UnmountPause {
    using Wait = std::function<void(std::chrono::milliseconds)>;
    std::chrono::milliseconds interval{500};
    Wait wait = waitKeepingEventsFlowing;

    static void waitKeepingEventsFlowing(std::chrono::milliseconds interval);
};

// A busy file system is tried this many times before the removal gives up.
inline constexpr int kUnmountAttempts = 20;

// What one step of a removal (an unmount, a power-off) came to.
struct DriveStepResult {
    enum class Outcome { Done, Busy, Failed };
    Outcome outcome = Outcome::Done;
    QString error; // Failed: the system's message

    static DriveStepResult done() { return {Outcome::Done, {}}; }
    static DriveStepResult busy() { return {Outcome::Busy, {}}; }
    static DriveStepResult failed(const QString& message) { return {Outcome::Failed, message}; }
};

// The order of a safe removal, whatever carries it out: every file system of
// the drive is unmounted (each tried kUnmountAttempts times, paused between
// attempts while it is busy), then the drive is released (powered off or its
// medium ejected). A file system that stays busy gives NotRemoved and the
// drive is not released; any other failure ends the removal with its message.
DriveRemovalResult removeSafely(const QList<std::function<DriveStepResult()>>& unmounts,
                                const std::function<DriveStepResult()>& release,
                                const UnmountPause& pause);

class Drives {
public:
    virtual ~Drives() = default;

    // The mounted file systems of removable drives, ordered by mount point,
    // with their size and free space. A system without a drive service lists
    // none: the export to the hard disk stays possible.
    virtual QList<TZarExp> NactiZarizeni() = 0;

    // Safe removal of the drive that holds `mountPoint`: Removed when the
    // drive was powered off or its medium ejected; NotRemoved when the mount
    // point is no removable drive's or the drive stays busy; Failed with the
    // system's message otherwise.
    virtual DriveRemovalResult OdeberZarizeni(const QString& mountPoint) = 0;
};

} // namespace kv::platform
