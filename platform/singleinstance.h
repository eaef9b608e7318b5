#pragma once
// One running copy of the program per user: a lock named after the main
// window's title in the user's runtime folder, a folder that must belong to
// the user alone (owner and mode are checked): in a folder others may write
// to, another user could hold the lock or put a link or FIFO in its place. The lock is the kernel's
// (flock) on that file, so it goes with the process, also when it crashes or
// is killed; nothing is written or synced to disk for it, so taking it costs
// the start nothing when the folder lies on a busy disk. A refused start can
// ask the running copy to bring its window to the front: it touches a
// request file beside the lock, which the running copy watches.

#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace kv::platform {

class SingleInstance {
public:
    // `name` identifies the program ("KV - okrskový program"); `folder`
    // overrides the runtime folder (tests). Without it the folder is
    // XDG_RUNTIME_DIR, else "kv-runtime-UID" in TMPDIR (or /tmp), made
    // private when missing.
    explicit SingleInstance(const QString& name, const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True when this process now holds the lock; false when another running
    // copy holds it, or when the lock cannot be taken at all (failure()).
    bool acquire();
    // Why the last acquire() could not take the lock, in Czech, with the
    // lock's path; empty when it was refused because another copy runs.
    QString failure() const { return m_failure; }
    QString lockPath() const { return m_path; }

    // The precinct's own lock, besides the user's: a lock (flock) on the
    // data folder `dir` itself, so nothing is created in it. A second copy
    // started with another runtime folder (another session's
    // XDG_RUNTIME_DIR) still never runs on the same precinct. False when
    // another process holds it; a folder that cannot be locked at all (a
    // file system without locks) is no reason to refuse the start.
    bool acquireFolder(const QString& dir);

    // The running copy (after acquire()): `raise` runs, in the event loop,
    // whenever another start asks for the window.
    void onRaiseRequest(std::function<void()> raise);
    // A refused start: asks the running copy to show its window. False when
    // the request could not be left.
    bool requestRaise() const;

private:
    QString requestPath() const { return m_path + QStringLiteral(".raise"); }
    void watchRequests();
    // Why the lock's folder is unfit (missing, a link, another user's, open
    // to others), or empty.
    QString folderProblem() const;
    // Empties the request file (made with `create`) or writes a request
    // into the existing one; false when it is not a regular file.
    bool writeRequest(bool create) const;

    QString m_dir;
    QString m_path;
    int m_lockFd = -1;   // open while the lock is held
    int m_folderFd = -1; // the data folder, locked
    QString m_failure;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::function<void()> m_raise;
};

} // namespace kv::platform
