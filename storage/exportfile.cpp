#include "storage/exportfile.h"

#include "platform/filenames.h"
#include "platform/filesync.h"
#include "storage/kverror.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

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
    // The header line names the precinct the record belongs to.
    bool obecIsNumber = false;
    const qint32 obecNumber = obec.toInt(&obecIsNumber);
    const bool ours = obecIsNumber && v.T2.Obec == obecNumber && v.T2.Okrsek == okrsek;
    if (ours)
        return {};
    return withFile(
        u"Soubor výsledků nepatří okrsku %1 obce %2 (obsahuje okrsek %3 obce %4)"_s.arg(okrsek)
            .arg(printableText(obec))
            .arg(v.T2.Okrsek)
            .arg(v.T2.Obec),
        sourcePath);
}

// After a failure nothing may stay under the export name that could be
// handed over as this export: every spelling of it goes, except a file
// identical to the verified source (an earlier export of the same data).
// What cannot be removed is added to the reason.
void discardStaleExports(const QString& targetDir, const QString& name,
                         const QByteArray* verifiedSource, QString& reason) {
    const QStringList entries = QDir(targetDir).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = platform::joinPath(targetDir, entry);
        if (verifiedSource) {
            QByteArray present;
            if (platform::readFromDevice(path, present) && present == *verifiedSource)
                continue;
        }
        const platform::FsResult removed = platform::removeFileDurably(path);
        if (!removed)
            reason += u"; "_s +
                      withFile(u"Starší soubor nelze odstranit (%1)"_s.arg(removed.error), path);
    }
}

} // namespace

QString exportFileName(const QString& obec, qint32 okrsek) {
    return resultsFileName(ResultsKind::Confirmed, obec, okrsek);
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
    if (const platform::FsResult read = platform::readFromDevice(sourcePath, source); !read)
        return fail(withFile(u"Soubor výsledků nelze přečíst (%1)"_s.arg(read.error), sourcePath));
    if (const QString problem = contentProblem(source, sourcePath, obec, prefix, okrsek);
        !problem.isEmpty())
        return fail(problem);

    if (const platform::FsResult written = platform::replaceFileAtomically(r.path, source);
        !written)
        return fail(withFile(u"Soubor nelze zapsat (%1)"_s.arg(written.error), r.path), &source);
    if (beforeReadBack)
        beforeReadBack(r.path);

    QByteArray copy;
    if (const platform::FsResult read = platform::readFromDevice(r.path, copy); !read)
        return fail(withFile(u"Zapsaný soubor nelze přečíst zpět (%1)"_s.arg(read.error), r.path),
                    &source);
    if (copy != source)
        return fail(withFile(u"Zapsaný soubor se liší od souboru výsledků"_s, r.path), &source);

    // Other spellings of the name on a case-sensitive disk would be earlier
    // exports beside this one.
    QString others;
    discardStaleExports(targetDir, name, &source, others);
    if (!others.isEmpty())
        return fail(others.mid(2), &source);
    r.result = 1;
    return r;
}

} // namespace kv
