#pragma once
// Putting a new file into a folder the user chose (a USB disk, the export
// folder, where a PDF goes): nothing is ever written through a link found
// there, and nothing is removed that this process did not write. The file
// is written under a temporary name of its own, created for it alone, read
// back from the device and only then renamed over its name; a link under
// that name is replaced itself, never what it points at.

#include "platform/filesync.h"

#include <QByteArray>
#include <QString>

namespace kv::platform {

// A file as the device knows it (device and inode): tells whether the file
// under a name is still the one written.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of the file or link at `path` itself (a link is not
// followed); a null FileId when there is none.
FileId fileIdOf(const QString& path);

// A temporary name beside `fileName` that no other writer uses:
// "." + fileName + "." + a unique part + ".kvtmp".
QString uniqueTempFileNameFor(const QString& fileName);

// Whether `entry` is a temporary name of `fileName`, unique or the fixed
// one of tempFileNameFor: what a write cut short (a process killed) leaves.
bool isTempFileNameOf(const QString& entry, const QString& fileName);

// Creates `path` as a new file (never an existing file, never through a
// link), writes `data`, syncs and closes it; `id` receives its identity. On
// a failure the file it created is removed again.
FsResult writeNewFile(const QString& path, const QByteArray& data, FileId* id = nullptr);

// Replaces whatever is under `path` with a file holding `data`: written to
// a unique temporary name in the same folder, synced, read back from the
// device and compared, renamed over `path` (a link there is replaced
// itself), and the folder synced. A folder under `path` is an error. On a
// failure before the rename `path` is untouched and the temporary file is
// gone. `id` receives the identity of the new file.
FsResult placeFile(const QString& path, const QByteArray& data, FileId* id = nullptr);

// An exclusive lock on a folder (flock on the folder itself, so nothing is
// created in it), held until the object goes. Writers that take it one
// after another never see each other's half-done work.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir`, waiting up to `waitMs` for another holder
    // to let go; then the reason says that another write is still going on.
    // A file system without locks gives no error and an unheld lock: the
    // caller goes on without it and removes nothing that another writer may
    // be using.
    FsResult take(const QString& dir, int waitMs);
    bool held() const { return m_held; }
    // Lets go of the lock before the object goes.
    void release();

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace kv::platform
