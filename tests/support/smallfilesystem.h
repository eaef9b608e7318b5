#pragma once
// A real, tiny file system for the tests of what happens when the disk is
// full: a tmpfs mounted on a temporary folder (needs root), unmounted again.
// Where mounting is impossible, mounted() is false and the test skips.

#include <QString>
#include <QTemporaryDir>

namespace kv::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& size = QStringLiteral("256k"));
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_mountPoint.path(); }

    // Fills the file system with the file "filler" until at most `leave`
    // bytes are free (whole pages). False when the filler cannot be written.
    bool fill(qint64 leave = 0);

    // Makes the file system write-protected, as a locked USB disk is: every
    // write and every removal fails with EROFS, also for root (who ignores
    // permission bits). False when the remount fails.
    bool remountReadOnly();

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
};

} // namespace kv::test

// Skips the running test where no small file system can be mounted.
#define KV_REQUIRE_MOUNTED(fs)                                                                     \
    do {                                                                                           \
        if (!(fs).mounted())                                                                       \
            QSKIP("skipped: a small tmpfs cannot be mounted here (needs root)");                   \
    } while (false)
