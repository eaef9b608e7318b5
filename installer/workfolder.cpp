/*
 * Creates the folders an installation needs, keeps track of what is new and takes it back, and
 * searches for symbolic links. Failed creation throws KvError, while removal reports nothing to
 * its caller. CreatedPaths builds on makeInstallFolder() and keeps one list in which a trailing
 * slash marks a folder. Paths must be noted before they are written, because one that already
 * exists is left out of the list and so survives a rollback.
 */
#include "installer/workfolder.h"

#include "installer/removal.h"
#include "platform/filesync.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

namespace fs = std::filesystem;

QString withoutSlash(const QString& path) {
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

fs::path toFs(const QString& path) {
    return fs::path(QFile::encodeName(withoutSlash(path)).toStdString());
}

// symlink_status() looks at the link itself, not its target, so a dangling link counts too. A
// missing or unreadable path gives false.
bool isLink(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::symlink;
}

} // namespace

WorkFolder::~WorkFolder() { remove(); }

void WorkFolder::create(const QString& parent) {
    remove();
    // mkdtemp() replaces the six X in place, so the name needs a writable buffer of its own.
    QByteArray name = QFile::encodeName(withoutSlash(parent) + u"/.kvinstal-XXXXXX"_s);
    if (!::mkdtemp(name.data()))
        throw KvError(
            u"Dočasnou složku instalace nelze vytvořit (%1)"_s.arg(platform::describeErrno(errno)),
            parent);
    // Set only after success: when creation fails, remove() has nothing to delete.
    m_path = QFile::decodeName(name) + u'/';
}

void WorkFolder::remove() {
    if (m_path.isEmpty())
        return;
    removeFolderTree(m_path);
    m_path.clear();
}

QStringList makeInstallFolder(const QString& dir) {
    QStringList missing;
    QString path = QDir::cleanPath(QDir(dir).absolutePath());
    // With only "/home/u" present, "/home/u/a/b" yields "/home/u/a", then "/home/u/a/b". exists()
    // is false for a dangling link, so isSymLink() is needed to end the climb there.
    while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && path != "/"_L1) {
        missing.prepend(path);
        path = QFileInfo(path).absolutePath();
    }
    QStringList created;
    for (const QString& folder : std::as_const(missing)) {
        // The user's alone whatever the umask.
        const QByteArray native = QFile::encodeName(folder);
        const bool made = ::mkdir(native.constData(), 0700) == 0;
        // Recorded before the chmod, so a folder whose chmod fails is removed as well.
        if (made)
            created << folder;
        if (!made || ::chmod(native.constData(), 0700) != 0) {
            // Saved first, since the clean-up below may overwrite errno.
            const int error = errno;
            removeEmptyFolders(created);
            throw KvError(u"Složku nelze vytvořit (%1)"_s.arg(platform::describeErrno(error)),
                          folder);
        }
    }
    return created;
}

void removeEmptyFolders(const QStringList& createdOutermostFirst) {
    // Once one folder cannot be removed, its parents are not empty either, so the loop stops.
    for (auto it = createdOutermostFirst.crbegin(); it != createdOutermostFirst.crend(); ++it)
        if (!QDir().rmdir(*it))
            return;
}

void CreatedPaths::makeDir(const QString& path) {
    for (const QString& folder : makeInstallFolder(path))
        m_paths << folder + u'/';
}

void CreatedPaths::noteFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        m_paths << QDir::cleanPath(info.absoluteFilePath());
}

void CreatedPaths::noteDir(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    if (!info.exists() && !info.isSymLink())
        m_paths << QDir::cleanPath(info.absoluteFilePath()) + u'/';
}

// Only exact entries match, with or without the slash: "/v/data" finds "/v/data/", but a file
// inside that folder is not found unless it was noted itself.
bool CreatedPaths::created(const QString& path) const {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return m_paths.contains(clean) || m_paths.contains(clean + u'/');
}

void CreatedPaths::rollBack() {
    for (auto it = m_paths.crbegin(); it != m_paths.crend(); ++it) {
        if (it->endsWith(u'/'))
            removeFolderTree(*it);
        else
            QFile::remove(*it);
    }
    m_paths.clear();
}

QString foreignLink(const QString& folder, const QStringList& names) {
    const fs::path root = toFs(folder);
    for (const QString& name : names) {
        // The names must be relative, as joining an absolute one would discard `root`.
        const fs::path p = root / fs::path(QFile::encodeName(name).toStdString());
        if (isLink(p))
            return QFile::decodeName(p.c_str());
        std::error_code ec;
        if (fs::symlink_status(p, ec).type() != fs::file_type::directory)
            continue;
        // Symbolic links to folders are reported, never entered.
        for (fs::recursive_directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_symlink(ec))
                return QFile::decodeName(it->path().c_str());
        // An error also ends the loop above; throwing keeps a folder that was searched only in
        // part from passing as free of links.
        if (ec)
            throw KvError(
                u"Složku nelze prohledat (%1)"_s.arg(QString::fromLocal8Bit(ec.message().c_str())),
                QFile::decodeName(p.c_str()));
    }
    return {};
}

QString foreignLinkMessage(const QString& link) {
    return u"V instalačním adresáři je symbolický odkaz, který instalace nevytvořila: "_s + link +
           u"\rInstalace přes něj nezapisuje; odstraňte jej nebo zvolte jiný adresář."_s;
}

} // namespace kv
