#pragma once
// Getting written data onto the device. A rename is only as durable as the
// folder entry that records it, so an atomic replace syncs the new file
// before the rename and its folder after it. Every call reports failure:
// a disk that refuses the data must never look like a saved file.

#include <QByteArray>
#include <QString>

namespace kv::platform {

// The outcome of a file-system call: empty when it succeeded, otherwise the
// reason in Czech for the user ("na disku není volné místo", ...).
struct FsResult {
    QString error;
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// The Czech reason for an errno value.
QString describeErrno(int errorNumber);

// Writes the file's data and metadata through to the device (fsync).
// `path` names the file for a test's fault hook only.
FsResult syncFile(int fileDescriptor, const QString& path = {});

// Makes the entries of `dir` (a created, renamed or removed file) durable.
FsResult syncFolder(const QString& dir);

// Renames `from` to `to` in one step (rename(2)), replacing `to` if it
// exists; never falls back to copying.
FsResult renameReplacing(const QString& from, const QString& to);

// Replaces the content of `path` with `data` so that the old content stays
// in place until the new one is wholly on the device: a temporary file in the
// same folder is written (every write checked), synced and closed, renamed
// over `path`, and the folder is synced. On a failure before the rename the
// temporary file is removed and `path` is untouched. The temporary file has
// a fixed name (tempFileNameFor): a save cut short leaves at most that one
// file, which the next save of `path` takes over (a link, FIFO or device
// left under that name is removed, never written into); two writers of one
// file take turns on it. A symbolic link at `path` is refused ("místo
// souboru je tam odkaz"), never followed. A new file gets the mode 0600
// whatever the umask, a replaced one keeps its owner's bits only.
FsResult replaceFileAtomically(const QString& path, const QByteArray& data);

// The same for content that comes piece by piece (a file too large to be
// held in memory whole): open() makes the temporary file, write() appends to
// it, commit() syncs it, renames it over the target and syncs the folder. A
// writer destroyed before commit() (or after a failed step) removes its
// temporary file and leaves the target untouched.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    FsResult open();
    FsResult write(const QByteArray& data);
    FsResult commit();

private:
    void discard();

    QString m_targetPath;
    QString m_dir;
    QByteArray m_tempName;
    int m_fd = -1;
    int m_openError = 0;
};

// The name of the temporary file beside `fileName` that a replace writes
// first: "." + fileName + ".kvtmp".
QString tempFileNameFor(const QString& fileName);

// Whether a read follows a symbolic link at the path or refuses it (the
// reason is then "místo souboru je tam odkaz").
enum class Links { Follow, Refuse };

// Reads the whole of `path` into `data` as the device holds it, as far as
// the system lets us: the file's cached pages are dropped first (they are
// clean after a sync), so a removable disk that lost the data shows it here
// instead of the cache answering for it. Only a regular file of at most
// `maxBytes` is read (fileread.h); a folder, a FIFO or a device in its place
// is an error, not an empty file.
FsResult readFromDevice(const QString& path, QByteArray& data, qint64 maxBytes,
                        Links links = Links::Follow);

// Removes `path` and makes the removal durable (folder synced). A file that
// is already gone counts as removed.
FsResult removeFileDurably(const QString& path);

// Writes all of `data` to the open file `fileDescriptor` at its position,
// every write checked; no sync. `path` names the file for a test's fault
// hook only.
FsResult writeToFile(int fileDescriptor, const QByteArray& data, const QString& path = {});

// Appends to an existing regular file, for logs of fixed-size records: a
// link under the name is refused, a FIFO or device is refused without
// waiting, a missing file is an error (nothing is created).
class FileAppender {
public:
    explicit FileAppender(const QString& path);
    ~FileAppender();
    FileAppender(const FileAppender&) = delete;
    FileAppender& operator=(const FileAppender&) = delete;

    FsResult open();
    // The file's size when opened, or after the last append.
    qint64 size() const { return m_size; }
    // Writes all of `data` at the end and syncs it; on a failure the file
    // is cut back to its size before. A file removed while open is an error.
    FsResult append(const QByteArray& data);

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};

// Writes `data` as the whole content of a work file that is deleted after
// use (no sync): created 0600 or emptied, never through a link, never into
// a FIFO or device.
FsResult writeScratchFile(const QString& path, const QByteArray& data);

// Creates `path` and every missing folder above it with the mode 0700
// whatever the umask; folders that exist are left as they are. A link or
// file where a folder should be is an error.
FsResult makePrivateFolders(const QString& path);

// Takes group's and others' rights from an existing folder of the user's
// (not through a link); another user's folder is left as it is.
FsResult makeFolderPrivate(const QString& path);

// The steps of the calls above (and of fileplace.h) that change what a disk
// holds: creating a file, writing, syncing a file or folder, renaming,
// removing; and reading a file back from the device, which a verified copy
// relies on as much as on the writes.
enum class FsStep { Create, Write, Sync, Rename, Remove, Read };

// For tests of what a save does when the disk refuses it: when set, `hook`
// is asked before every step with the file or folder concerned and a
// non-zero errno value makes that step fail as the system would (the step
// is then not performed). A replace asks it at the open of its temporary
// file itself and again at the removal of a leftover that follows a
// refused open, so a test sees which reason is told. Unset, which is all a program ever has, costs
// one test of a null pointer.
using FsFaultHook = int (*)(FsStep step, const QString& path);
void setFsFaultHook(FsFaultHook hook);

// The errno value the hook injects into `step` on `path`, or 0: for the
// other file calls of the platform, which take their steps through it too.
int injectedFsFault(FsStep step, const QString& path);

} // namespace kv::platform
