#include "installer/removal.h"

#include "codelists/codelistfiles.h"
#include "codelists/station.h"
#include "installer/installrecord.h"
#include "installer/shortcuts.h"
#include "platform/fileplace.h"
#include "platform/filesync.h"
#include "storage/container.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

namespace fs = std::filesystem;

const QString kCaption = u"Odebrání programu"_s;
const QString kPrecinctProgram = u"Tallydesk"_s;
const QString kCollectionPointProgram = u"Tallypm"_s;

fs::path toFs(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return fs::path(QFile::encodeName(p).toStdString());
}

// Removes `p` without following links, as far as it goes; the first error
// is kept in `first`.
void removeEntry(const fs::path& p, std::error_code& first) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(p, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return;
    if (status.type() == fs::file_type::directory) {
        std::vector<fs::path> children;
        for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(it->path());
        if (ec && !first)
            first = ec;
        for (const fs::path& child : children)
            removeEntry(child, first);
    }
    fs::remove(p, ec);
    if (ec && !first)
        first = ec;
}

// The entry `name` in `dir` in any spelling (an exact match wins), of any
// type; `dir` joined with `name` when there is none.
QString childNoCase(const QString& dir, const QString& name) {
    const QString exact = QDir(dir).filePath(name);
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return exact;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    return exact;
}

bool isRealDir(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool existsOrLink(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString withoutSlash(const QString& path) {
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// The data-folder name the installer gives a precinct: five digits, a dot
// and the district suffix (empty or two characters).
bool isDataFolderName(const QString& name) {
    static const QRegularExpression form(u"^[0-9]{5}\\.([0-9A-Za-z]{2})?$"_s);
    return form.match(name).hasMatch();
}

// What one line of the list removes.
struct Planned {
    QString line;
    QString linkFile;
    QString programFolder;
    QString dataFolder; // empty for a collection point
};

bool hasResultsNotExported(const QString& dataFolder) {
    if (!isRealDir(dataFolder))
        return false;
    if (!storedResultsKindInFolder(dataFolder))
        return false;
    try {
        return ReadStation(dataFolder).Stav.text() != "A"_L1;
    } catch (const KvError&) {
        return true; // no readable station record: nothing says it was exported
    }
}

// Whether `name` is a file of a precinct's data folder as the programs
// make it: the station, voting and commission records, the results of
// that precinct in their kinds, the second entry, the event log, and the
// work and temporary files of their saves.
bool isPrecinctFileName(const QString& name, const TStaniceInfo& station) {
    static const QStringList fixed{QString(kStaniceFile),     QString(kHlasovaniFileName),
                                   QString(kKomiseFileName),  QString(kSecondEntryFileName),
                                   QString(kMonitorFileName), QString(kTempPayloadName),
                                   QString(kTempPackedName)};
    QStringList names = fixed;
    for (const ResultsKind kind :
         {ResultsKind::Saved, ResultsKind::Confirmed, ResultsKind::PointCopy}) {
        try {
            names << resultsFileName(kind, station.Obec.text(), station.Okrsek);
        } catch (const KvError&) {
            // a station record that names no file: only the fixed names
        }
    }
    for (const QString& known : std::as_const(names)) {
        if (name.compare(known, Qt::CaseInsensitive) == 0 ||
            platform::isTempFileNameOf(name.toUpper(), known.toUpper()))
            return true;
    }
    return false;
}

// Whether `dataFolder` is a precinct's data folder as the installer made
// it: its station record names the precinct of the folder's name ("00001."
// is precinct 1), and it holds nothing but the files of a precinct. A copy
// of a station record in a folder of the user's own proves nothing.
bool precinctLayoutProves(const QString& dataFolder) {
    try {
        const TStaniceInfo station = ReadStation(dataFolder);
        if (station.Okrsek != QFileInfo(withoutSlash(dataFolder)).fileName().left(5).toInt())
            return false;
        const QFileInfoList entries = QDir(dataFolder)
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                return false;
            if (!isPrecinctFileName(entry.fileName(), station))
                return false;
        }
        return true;
    } catch (const KvError&) {
        return false;
    }
}

QString notRemovedText(const QString& path, const QString& reason) {
    return path + u": nelze odebrat"_s + (reason.isEmpty() ? QString() : u" ("_s + reason + u')');
}

QString unprovenText(const QString& path) {
    return path + u": zůstává, nelze doložit, že ji vytvořila instalace"_s;
}

} // namespace

QString completeRemovalMessage() { return u"Byla provedena úplná odinstalce"_s; }

QString removeFolderYourselfMessage(const QString& installDir) {
    return u"Pro úplnou odinstalaci odeberte adresář "_s + installDir;
}

bool removeFolderTree(const QString& path, QString* error) {
    if (path.isEmpty())
        return true;
    const fs::path p = toFs(path);
    std::error_code first;
    removeEntry(p, first);
    std::error_code ec;
    const bool gone = fs::symlink_status(p, ec).type() == fs::file_type::not_found;
    if (!gone && error)
        *error = first ? platform::describeErrno(first.value()) : QString();
    return gone;
}

QStringList removalList(const ShellFolders& folders) {
    QStringList lines;
    const QStringList files =
        QDir(folders.startMenu)
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& file : files) {
        if (!file.endsWith(kLinkExtension, Qt::CaseInsensitive))
            continue;
        if (file.toUpper().indexOf(u'-') < 1)
            continue;
        lines << file.chopped(kLinkExtension.size());
    }
    return lines;
}

Uninstaller::Uninstaller(ShellFolders folders, platform::Messages& messages)
    : m_folders(std::move(folders)), m_messages(messages) {}

RemovalResult Uninstaller::remove(const QStringList& ticked) {
    RemovalResult result;
    if (removalList().isEmpty())
        return result;

    // Everything is read and checked before anything is removed.
    QString installDir;
    QList<Planned> planned;
    InstallRecord record;
    try {
        const QString uninstallerLink = uninstallerLinkPath(m_folders);
        if (!QFileInfo(uninstallerLink).isFile())
            throw KvError(u"Chybí zástupce odinstalačního programu"_s, uninstallerLink);
        const TShellLinkInfo own = GetShellLinkInfo(uninstallerLink);
        installDir = withoutSlash(own.WorkingDirectory);
        if (!QDir::isAbsolutePath(installDir) || installDir == "/"_L1 ||
            withoutSlash(own.PathName) != QDir(installDir).filePath(kUninstallerName))
            throw KvError(u"Zástupce odinstalačního programu nevytvořila instalace, "
                          u"nic nebylo odebráno"_s,
                          uninstallerLink);
        record = readInstallRecord(installDir);

        for (const QString& line : ticked) {
            const QString linkFile = childNoCase(m_folders.startMenu, line + kLinkExtension);
            const TShellLinkInfo info = GetShellLinkInfo(linkFile);
            const QString program = withoutSlash(info.WorkingDirectory);
            const QString arguments = info.Arguments.trimmed();
            const QString name = QFileInfo(program).fileName();
            bool valid = QFileInfo(program).path() == installDir &&
                         (!existsOrLink(program) || isRealDir(program));
            Planned plan{line, linkFile, program, QString()};
            if (valid && name == kCollectionPointProgram) {
                valid = arguments.isEmpty();
            } else if (valid && name == kPrecinctProgram) {
                const QString data = childNoCase(program, u"Data"_s);
                valid = isDataFolderName(arguments) && (!existsOrLink(data) || isRealDir(data));
                plan.dataFolder = QDir(data).filePath(arguments);
            } else {
                valid = false;
            }
            if (valid) {
                planned << plan;
            } else {
                result.rejected << line;
                m_messages.warning(kCaption,
                                   u"Zástupce „"_s + line +
                                       u"“ nevytvořil instalační program (pracovní adresář „"_s +
                                       info.WorkingDirectory + u"“, parametry „"_s +
                                       info.Arguments + u"“). Nic z něj nebylo odebráno."_s);
            }
        }
    } catch (const KvError& e) {
        m_messages.warning(kCaption, e.text());
        result.end = RemovalEnd::Failed;
        return result;
    }

    QStringList notExported;
    for (const Planned& plan : planned)
        if (!plan.dataFolder.isEmpty() && hasResultsNotExported(plan.dataFolder))
            notExported << plan.line;
    if (!notExported.isEmpty() &&
        !m_messages.question(kCaption,
                             u"Výsledky těchto okrsků nebyly exportovány:\r"_s +
                                 notExported.join(u'\r') +
                                 u"\rOdebráním budou ztraceny. Přesto odebrat?"_s,
                             platform::DefaultButton::No)) {
        result.end = RemovalEnd::Declined;
        return result;
    }

    // What an installation made, by the record; an installation older than
    // the record proves a precinct's data folder by its station record.
    const auto madeByInstallation = [&](const QString& folder, bool stationProves) {
        if (record.present)
            return record.contains(recordEntryOf(installDir, folder, true));
        return stationProves && precinctLayoutProves(folder);
    };
    // Removes `folder` when an installation made it; what stays is said in
    // `problems`.
    QStringList problems;
    const auto removeMade = [&](const QString& folder, bool stationProves) {
        if (!existsOrLink(folder))
            return true;
        if (!madeByInstallation(folder, stationProves)) {
            problems << unprovenText(folder);
            return false;
        }
        QString reason;
        if (!removeFolderTree(folder, &reason)) {
            problems << notRemovedText(folder, reason);
            return false;
        }
        try {
            if (record.present)
                dropFromInstallRecord(installDir, recordEntryOf(installDir, folder, true));
        } catch (const KvError& e) {
            problems << e.text(); // the folder is gone all the same
        }
        return true;
    };

    for (const Planned& plan : planned) {
        try {
            bool gone = true;
            if (plan.dataFolder.isEmpty()) {
                gone = removeMade(plan.programFolder, false);
            } else {
                gone = removeMade(plan.dataFolder, true);
                // The last precinct of a program folder takes the folder along.
                const QString data = QFileInfo(plan.dataFolder).path();
                if (gone && isRealDir(data) &&
                    QDir(data).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot) &&
                    !removeMade(plan.programFolder, false))
                    result.leftovers << plan.programFolder;
            }
            if (!gone) {
                // The shortcuts stay: what is left can still be found.
                result.notRemoved << plan.line;
                continue;
            }
            for (const QString& link :
                 {childNoCase(m_folders.desktop, plan.line + kLinkExtension), plan.linkFile}) {
                if (existsOrLink(link) && !QFile::remove(link))
                    problems << notRemovedText(link, QString());
            }
            if (existsOrLink(plan.linkFile))
                result.notRemoved << plan.line;
            else
                result.removed << plan.line;
        } catch (const KvError& e) {
            problems << e.text();
            result.notRemoved << plan.line;
        }
    }

    const bool linesLeft = !removalList().isEmpty();
    if (!linesLeft) {
        // Nothing listed any more: the uninstaller and its shortcut go, the
        // group when nothing else is in it.
        const QString uninstallerLink = uninstallerLinkPath(m_folders);
        if (existsOrLink(uninstallerLink) && !QFile::remove(uninstallerLink))
            problems << notRemovedText(uninstallerLink, QString());
        QDir().rmdir(m_folders.startMenu);
        // The uninstaller copy goes only when the record names it: the
        // shortcut that says where it lies is a file the user can edit, and
        // the file there may be the user's own.
        const QString uninstaller = childNoCase(installDir, kUninstallerName);
        if (existsOrLink(uninstaller)) {
            if (!record.contains(kUninstallerName)) {
                problems << unprovenText(uninstaller);
                result.leftovers << uninstaller;
            } else if (!QFile::remove(uninstaller)) {
                problems << notRemovedText(uninstaller, QString());
                result.leftovers << uninstaller;
            }
        }
        try {
            if (record.present) {
                dropFromInstallRecord(installDir, kUninstallerName);
                record = readInstallRecord(installDir);
                if (record.entries == QStringList{QString(kInstallFolderEntry)})
                    removeFileIfExists(QDir(installDir).filePath(kInstallRecordName));
            }
        } catch (const KvError& e) {
            problems << e.text();
        }
    }

    if (!problems.isEmpty())
        m_messages.warning(kCaption, u"Odebrání nebylo úplné:\r"_s + problems.join(u'\r'));
    if (linesLeft) {
        result.end = RemovalEnd::Remaining;
        return result;
    }
    // The installation folder is named, or removed, only when an
    // installation made it: a folder the user had stays the user's.
    if (record.contains(kInstallFolderEntry)) {
        if (QDir(installDir)
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
            QDir().rmdir(installDir)) {
            m_messages.plain(completeRemovalMessage());
            result.end = RemovalEnd::Complete;
        } else {
            m_messages.plain(removeFolderYourselfMessage(installDir + u'/'));
            result.end = RemovalEnd::FolderLeft;
        }
    } else if (result.leftovers.isEmpty()) {
        m_messages.plain(completeRemovalMessage());
        result.end = RemovalEnd::Complete;
    } else {
        result.end = RemovalEnd::FolderLeft;
    }
    return result;
}

} // namespace kv
