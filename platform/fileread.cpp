#include "platform/fileread.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// Read in pieces of this size; a file is never asked for more than its
// bound plus one byte (the byte that shows it grew past the bound).
constexpr qsizetype kPiece = 64 * 1024;

constexpr QStringView kNotAFile{u"místo souboru je tam něco jiného než obyčejný soubor"};

QString reasonForMode(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return describeErrno(EISDIR);
    if (S_ISLNK(mode))
        return describeErrno(ELOOP);
    if (S_ISFIFO(mode))
        return u"místo souboru je tam roura (FIFO)"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"místo souboru je tam zařízení"_s;
    if (S_ISSOCK(mode))
        return u"místo souboru je tam soket"_s;
    return kNotAFile.toString();
}

// Opens `path` for reading: nothing but a regular file within `maxBytes`.
// The name is looked at before it is opened, so a device is never opened at
// all; the open itself does not block (a FIFO swapped in meanwhile is caught
// by the look at what was opened).
int openChecked(const QString& path, qint64 maxBytes, Links links, FsResult& why, qint64& size) {
    const QByteArray native = QFile::encodeName(path);
    struct stat named {};
    const int looked = links == Links::Refuse ? ::lstat(native.constData(), &named)
                                              : ::stat(native.constData(), &named);
    if (looked != 0) {
        why = {describeErrno(errno)};
        return -1;
    }
    if (QString reason = reasonForMode(named.st_mode); !reason.isEmpty()) {
        why = {reason};
        return -1;
    }
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        why = {describeErrno(errno)};
        return -1;
    }
    struct stat held {};
    QString reason;
    if (::fstat(fd, &held) != 0)
        reason = describeErrno(errno);
    else if (reason = reasonForMode(held.st_mode); reason.isEmpty() && held.st_size > maxBytes)
        reason = tooLargeReason(held.st_size, maxBytes);
    if (reason.isEmpty()) {
        // Reads of a regular file block as usual (a slow network disk).
        const int fl = ::fcntl(fd, F_GETFL);
        if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
            reason = describeErrno(errno);
    }
    if (!reason.isEmpty()) {
        ::close(fd);
        why = {reason};
        return -1;
    }
    size = held.st_size;
    why = {};
    return fd;
}

} // namespace

QString tooLargeReason(qint64 size, qint64 maxBytes) {
    if (size < 0)
        return u"soubor je příliš velký (jeho formát připouští nejvýše %1 bajtů)"_s.arg(maxBytes);
    return u"soubor je příliš velký (%1 bajtů, jeho formát připouští nejvýše %2 bajtů)"_s.arg(size)
        .arg(maxBytes);
}

QString notRegularReason(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode) && ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return reasonForMode(st.st_mode);
}

QString notRegularFileReason(const QString& path) {
    const QString reason = notRegularReason(path);
    return reason.isEmpty() ? kNotAFile.toString() : reason;
}

int openRegularFile(const QString& path, qint64 maxBytes, FsResult& why, Links links) {
    qint64 size = 0;
    return openChecked(path, std::max<qint64>(maxBytes, 0), links, why, size);
}

FsResult readRegularFile(const QString& path, QByteArray& data, qint64 maxBytes, Links links,
                         bool fromDevice) {
    data.clear();
    maxBytes = std::max<qint64>(maxBytes, 0);
    FsResult why;
    qint64 size = 0;
    const int fd = openChecked(path, maxBytes, links, why, size);
    if (fd < 0)
        return why;
    if (fromDevice)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    // Files of /proc and the like say 0 and still have content: the size is
    // a first guess, the bound is what counts.
    data.reserve(qsizetype(std::min(size, maxBytes)) + 1);
    QString error;
    for (;;) {
        const qint64 room = maxBytes + 1 - data.size();
        if (room <= 0) {
            error = tooLargeReason(-1, maxBytes);
            break;
        }
        const qsizetype at = data.size();
        const qsizetype want = qsizetype(std::min<qint64>(room, kPiece));
        data.resize(at + want);
        const ssize_t n = ::read(fd, data.data() + at, size_t(want));
        if (n < 0) {
            data.resize(at);
            if (errno == EINTR)
                continue;
            error = describeErrno(errno);
            break;
        }
        data.resize(at + n);
        if (n == 0)
            break;
    }
    ::close(fd);
    if (!error.isEmpty()) {
        data.clear();
        data.squeeze();
        return {error};
    }
    return {};
}

} // namespace kv::platform
