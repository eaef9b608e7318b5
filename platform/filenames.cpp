/*
 * Finds files without regard to case by comparing a name with the entries of its folder.
 * findFileNoCase does the search, pathNoCase falls back on the joined name when that finds
 * nothing, and noFileReason lists the folder again to explain a miss. An empty folder means the
 * current one, and the paths returned for it carry no prefix.
 */
#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kv::platform {

QString joinPath(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return name;
    // "usb" and "usb/" with "a.xml" both give "usb/a.xml".
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

QString findFileNoCase(const QString& dir, const QString& name) {
    const QString exact = joinPath(dir, name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir d(dir.isEmpty() ? u"."_s : dir);
    // Sorted, so that among several spellings the same one is found each time.
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, entry);
    }
    return {};
}

QString noFileReason(const QString& dir, const QString& name) {
    const QFileInfo folder(dir.isEmpty() ? u"."_s : dir);
    if (!folder.exists())
        return u"Složka neexistuje"_s;
    if (!folder.isDir())
        return u"Místo složky je soubor"_s;
    const QDir d(folder.filePath());
    // The System filter also lists dangling links and special files, which the loop has to tell
    // apart.
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QFileInfo found(d.filePath(entry));
        if (found.isFile())
            continue; // another spelling of a file the caller did not ask for
        // exists() follows the link, so a link without a target is a symlink that does not exist.
        if (found.isSymLink() && !found.exists())
            return u"Místo souboru je odkaz, který nikam nevede"_s;
        if (found.isDir())
            return u"Místo souboru je složka"_s;
        return u"Místo souboru je zvláštní soubor (ne obyčejný soubor)"_s;
    }
    return u"Soubor neexistuje"_s;
}

QString pathNoCase(const QString& dir, const QString& name) {
    const QString found = findFileNoCase(dir, name);
    return found.isEmpty() ? joinPath(dir, name) : found;
}

QStringList filesMatchingNoCase(const QString& dir, const QString& mask) {
    QDir d(dir.isEmpty() ? u"."_s : dir);
    const QStringList entries = d.entryList(QDir::Files, QDir::Name);
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    mask, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    // The mask has to cover the whole name: "KVRKL*.XML" takes "kvrkl1.xml" but not
    // "kvrkl1.xml.bak". pattern() yields the text alone, so the case option is passed on
    // separately.
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()),
                                      re.patternOptions());
    QStringList out;
    for (const QString& entry : entries) {
        if (anchored.match(entry).hasMatch())
            out << joinPath(dir, entry);
    }
    return out;
}

} // namespace kv::platform
