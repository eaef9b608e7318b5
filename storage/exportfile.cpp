#include "storage/exportfile.h"

#include "platform/filenames.h"
#include "platform/fileplace.h"
#include "platform/filesync.h"
#include "storage/container.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// How long an export waits for another one into the same folder (kvtool
// beside the program, a second window) before it gives up. A copy of a
// results file takes well under a second even on a slow disk.
constexpr int kLockWaitMs = 30000;

QString withFile(const QString& message, const QString& path) {
    return KvError(message, path).text();
}

// The source must be what the collection point will read: the results
// container of this very precinct. A record of another precinct in the
// data folder (a copied folder, a renamed file) must not leave as ours.
QString contentProblem(const QByteArray& source, const QString& sourcePath, const QString& obec,
                       ResultsKind prefix, qint32 okrsek) {
    TVysledky v;
    try {
        v = readResultsContainer(source, prefix == ResultsKind::Confirmed, sourcePath);
    } catch (const KvError& e) {
        return u"Soubor výsledků nelze otevřít: "_s + e.text();
    }
    const QString foreign = foreignResultsReason(v, obec, okrsek);
    return foreign.isEmpty() ? QString() : withFile(foreign, sourcePath);
}

enum class EntryKind { Missing, File, Link, Other };

EntryKind entryKind(const QString& path, qint64* size = nullptr) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryKind::Missing;
    if (size)
        *size = st.st_size;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

// Whether `path` is a file (not a link) that reads, from the device,
// exactly as `source`.
bool holdsSource(const QString& path, const QByteArray& source) {
    qint64 size = -1;
    if (entryKind(path, &size) != EntryKind::File || size != source.size())
        return false;
    QByteArray present;
    return platform::readFromDevice(path, present, source.size(), platform::Links::Refuse) &&
           present == source;
}

// The entries of `targetDir` whose name is the export name in any
// spelling (on a disk that ignores case only one of them exists).
QStringList spellingsOf(const QString& targetDir, const QString& name) {
    QStringList found;
    const QStringList entries = QDir(targetDir).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    }
    return found;
}

// Nothing may stay under the export name that could be handed over as this
// export while it is not: every file and link of that name in any spelling
// goes (a link itself, never what it points at), except a file identical
// to the verified source, which is a good export of this very data, an
// earlier one's or a concurrent one's. `except` (an exact name) is not
// looked at. What cannot be removed is added to the reason.
void discardStaleExports(const QString& targetDir, const QString& name,
                         const QByteArray* verifiedSource, QString& reason,
                         const QString& except = {}) {
    for (const QString& entry : spellingsOf(targetDir, name)) {
        if (entry == except)
            continue;
        const QString path = platform::joinPath(targetDir, entry);
        const EntryKind kind = entryKind(path);
        if (kind == EntryKind::Missing || kind == EntryKind::Other)
            continue; // a folder of that name is nothing one could hand over
        if (kind == EntryKind::File && verifiedSource && holdsSource(path, *verifiedSource))
            continue;
        const platform::FsResult removed = platform::removeFileDurably(path);
        if (!removed)
            reason += u"; "_s +
                      withFile(u"Starší soubor nelze odstranit (%1)"_s.arg(removed.error), path);
    }
}

// Temporary files of exports that were cut short (the program killed, the
// disk pulled): only while the folder is locked, when no other export can
// be writing one of them.
void removeLeftovers(const QString& targetDir, const QString& name) {
    const QStringList entries =
        QDir(targetDir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (platform::isTempFileNameOf(entry, name))
            platform::removeFileDurably(platform::joinPath(targetDir, entry));
    }
}

} // namespace

QString exportFileName(const QString& obec, qint32 okrsek) {
    return resultsFileName(ResultsKind::Confirmed, obec, okrsek);
}

ExportFolder hardDiskExportFolder(const QString& programDir) {
    ExportFolder folder;
    folder.path = platform::joinPath(programDir, u"Export"_s);
    const QByteArray native = QFile::encodeName(folder.path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        // The user's alone whatever the umask: it holds the results.
        if (errno == ENOENT && ::mkdir(native.constData(), 0700) == 0 &&
            ::chmod(native.constData(), 0700) == 0)
            return folder;
        // Made by someone else in the meantime: look at what it is.
        if (errno != EEXIST || ::lstat(native.constData(), &st) != 0) {
            folder.reason = withFile(
                u"Složku exportu nelze vytvořit (%1)"_s.arg(platform::describeErrno(errno)),
                folder.path);
            return folder;
        }
    }
    // The folder belongs to the program: a link there would lead the export
    // out of the program folder to wherever it points.
    if (S_ISLNK(st.st_mode))
        folder.reason =
            withFile(u"Místo složky exportu je odkaz na jiné místo; export do ní není povolen"_s,
                     folder.path);
    else if (!S_ISDIR(st.st_mode))
        folder.reason = withFile(u"Místo složky exportu je soubor"_s, folder.path);
    return folder;
}

ExportCopyResult KopirujVysledky(const QString& sourceDir, const QString& targetDir,
                                 const QString& obec, ResultsKind prefix, qint32 okrsek,
                                 const ExportCopyProbe& beforeReadBack) {
    ExportCopyResult r;
    QString name;
    try {
        name = resultsFileName(prefix, obec, okrsek);
    } catch (const KvError& e) {
        r.reason = e.text();
        return r;
    }
    if (sourceDir.isEmpty() || targetDir.isEmpty()) {
        r.reason = u"Složka dat nebo cílová složka exportu není zadána"_s;
        return r;
    }
    r.path = platform::joinPath(targetDir, name);

    // One export into a folder at a time: a second one of the same precinct
    // (kvtool beside the program) waits, and then finds the first one's
    // file in place instead of taking it away.
    platform::FolderLock lock;
    if (const platform::FsResult locked = lock.take(targetDir, kLockWaitMs); !locked) {
        r.reason = withFile(u"Do cílové složky nelze zapisovat (%1)"_s.arg(locked.error), r.path);
        return r; // nothing touched: what is there may be another export's
    }
    if (lock.held())
        removeLeftovers(targetDir, name);

    const auto fail = [&](const QString& reason, const QByteArray* verifiedSource = nullptr) {
        r.result = 0;
        r.reason = reason;
        discardStaleExports(targetDir, name, verifiedSource, r.reason);
        return r;
    };

    const QString sourcePath = platform::findFileNoCase(sourceDir, name);
    if (sourcePath.isEmpty())
        return fail(withFile(u"Soubor výsledků neexistuje"_s, platform::joinPath(sourceDir, name)));
    QByteArray source;
    if (const platform::FsResult read =
            platform::readFromDevice(sourcePath, source, containerSizeFor(kMaxResultsPayload));
        !read)
        return fail(withFile(u"Soubor výsledků nelze přečíst (%1)"_s.arg(read.error), sourcePath));
    if (const QString problem = contentProblem(source, sourcePath, obec, prefix, okrsek);
        !problem.isEmpty())
        return fail(problem);

    // A file under the export name that already reads as the source is a
    // good export of this data (an earlier one, or one that another export
    // has just finished): it stays as it is. Anything else there, a link
    // above all, is replaced by a new file; a link's target is never written.
    if (!holdsSource(r.path, source)) {
        if (const platform::FsResult placed = platform::placeFile(r.path, source); !placed)
            return fail(withFile(u"Soubor nelze zapsat (%1)"_s.arg(placed.error), r.path), &source);
    }

    // Other spellings of the name on a case-sensitive disk would be earlier
    // exports beside this one.
    QString others;
    discardStaleExports(targetDir, name, &source, others, name);
    if (!others.isEmpty())
        return fail(others.mid(2), &source);

    if (beforeReadBack)
        beforeReadBack(r.path);
    // Success is a file under the export name, not a link, that the device
    // gives back as the source at this moment.
    QByteArray copy;
    if (const platform::FsResult read =
            platform::readFromDevice(r.path, copy, source.size(), platform::Links::Refuse);
        !read)
        return fail(withFile(u"Zapsaný soubor nelze přečíst zpět (%1)"_s.arg(read.error), r.path),
                    &source);
    if (copy != source)
        return fail(withFile(u"Zapsaný soubor se liší od souboru výsledků"_s, r.path), &source);
    r.result = 1;
    return r;
}

} // namespace kv
