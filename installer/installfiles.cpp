// The file helpers the installations share (installfiles.h).

#include "installer/installfiles.h"

#include "installer/package.h"
#include "platform/filenames.h"
#include "platform/fileread.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

using platform::joinPath;

namespace installfiles {

QString withSlash(const QString& dir) {
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

void makeDir(const QString& path) {
    // The user's alone whatever the umask.
    if (const platform::FsResult made = platform::makePrivateFolders(path); !made)
        throw KvError(u"Složku nelze vytvořit (%1)"_s.arg(made.error), path);
}

// Name=value lines as the installer keeps them (its coco.txt).
QStringList readNameValueLines(const QString& path) {
    QStringList lines;
    for (const QString& raw : fromCp1250(readWholeFile(path, kMaxSettingsFileSize)).split(u'\n')) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString valueOf(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        if (line.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return line.section(u'=', 1);
    }
    return {};
}

QByteArray nameValueText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return toCp1250(text);
}

void copyFile(const QString& from, const QString& to) {
    // In pieces: a file of the package is never held in memory whole.
    const std::unique_ptr<QFile> in = openFileForReading(from, kMaxPackageDataSize);
    AtomicFileOutput out(to);
    qint64 copied = 0;
    while (!in->atEnd()) {
        const QByteArray piece = in->read(256 * 1024);
        if (piece.isEmpty())
            throw KvError(u"Chyba při čtení souboru"_s, from);
        copied += piece.size();
        if (copied > kMaxPackageDataSize)
            throw KvError(u"Soubor nelze přečíst: "_s +
                              platform::tooLargeReason(-1, kMaxPackageDataSize),
                          from);
        out.write(piece);
    }
    out.commit();
    // The owner's rights of the package's file (a program stays runnable),
    // none for anybody else.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ExeUser;
    if (!QFile::setPermissions(to, QFileInfo(from).permissions() & own))
        throw KvError(u"Nelze nastavit oprávnění souboru"_s, to);
}

// Copies the content of `from` (files and subfolders) into `to`, replacing
// files of the same name.
void copyTree(const QString& from, const QString& to) {
    makeDir(to);
    const QDir src(from);
    for (const QFileInfo& entry :
         src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = joinPath(to, entry.fileName());
        if (entry.isSymLink())
            continue; // the package unpacks plain files only
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            copyFile(entry.filePath(), target);
    }
}

} // namespace installfiles

} // namespace kv
