// Results files of a precinct: names, load and store through the container.

#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/recordfiles.h"
#include "storage/vysledky.h"

#include <QFile>

namespace kv {
namespace {

void requireStorePrefix(const QString& prefix) {
    if (prefix != QLatin1String("E") && prefix != QLatin1String("O"))
        throw KvError(QStringLiteral("Neplatný druh souboru výsledků „%1“").arg(prefix));
}

// The payload is one line; anything after a line break is not part of it.
QByteArray firstLine(const QByteArray& payload) {
    qsizetype end = payload.size();
    for (const char terminator : {'\r', '\n'}) {
        const qsizetype at = payload.indexOf(terminator);
        if (at >= 0 && at < end)
            end = at;
    }
    return payload.left(end);
}

QString tempPath(const QString& dir, const char* name) {
    return platform::joinPath(dir, QLatin1String(name));
}

void removeTempFiles(const QString& dir) {
    removeFileIfExists(tempPath(dir, kTempPayloadName));
    removeFileIfExists(tempPath(dir, kTempPackedName));
}

// Cleanup while another error is already on its way: that error is the one
// the user needs to see.
void removeTempFilesQuietly(const QString& dir) {
    QFile::remove(tempPath(dir, kTempPayloadName));
    QFile::remove(tempPath(dir, kTempPackedName));
}

} // namespace

QString resultsFileName(const QString& prefix, const QString& obec, qint32 okrsek) {
    if (prefix != QLatin1String("E") && prefix != QLatin1String("O") &&
        prefix != QLatin1String("P"))
        throw KvError(QStringLiteral("Neplatný druh souboru výsledků „%1“").arg(prefix));
    if (okrsek < 0 || okrsek > 99999)
        throw KvError(QStringLiteral("Číslo okrsku %1 nelze použít v názvu souboru").arg(okrsek));
    // The text comes from the station file: it must not lead out of the
    // data directory.
    for (const QChar c : obec) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            throw KvError(QStringLiteral("Číslo obce „%1“ nelze použít v názvu souboru").arg(obec));
    }
    return prefix + QLatin1Char('E') + obec + QLatin1Char('.') +
           QStringLiteral("%1").arg(okrsek, 5, 10, QLatin1Char('0'));
}

QString findResultsFile(const PrecinctContext& ctx, const QString& prefix) {
    return platform::findFileNoCase(ctx.dataDir, resultsFileName(prefix, ctx.obec, ctx.okrsek));
}

void removeResultsFile(const PrecinctContext& ctx, const QString& prefix) {
    removeSpellings(ctx.dataDir, resultsFileName(prefix, ctx.obec, ctx.okrsek));
}

void CistVysledky(const PrecinctContext& ctx, const QString& prefix, TVysledky& v) {
    requireStorePrefix(prefix);
    VycistiVysledky(v);
    try {
        const QString path = findResultsFile(ctx, prefix);
        if (!path.isEmpty()) {
            const bool sPoznamkami = prefix == QLatin1String("O");
            const QByteArray payload = readPayload(path, config::resultsKey(), ctx.dataDir);
            // Parsed aside and taken only when whole.
            TVysledky read = parseResultsLine(firstLine(payload), sPoznamkami, path);
            if (!sPoznamkami)
                read.Poznamka = v.Poznamka;
            v = read;
        }
    } catch (...) {
        removeTempFilesQuietly(ctx.dataDir);
        throw;
    }
    // Also removes files an interrupted earlier run left behind.
    removeTempFiles(ctx.dataDir);
}

void ZapisVysledky(const PrecinctContext& ctx, const QString& prefix, const TVysledky& v) {
    requireStorePrefix(prefix);
    const QString name = resultsFileName(prefix, ctx.obec, ctx.okrsek);
    const QString path = platform::pathNoCase(ctx.dataDir, name);
    // Every value is checked here, before any file is touched.
    const QByteArray line = formatResultsLine(v, prefix == QLatin1String("O"), path);
    storePayload(path, line, config::resultsKey(), ctx.dataDir);

    // The files this store supersedes go only once the new one is in place.
    removeSpellings(ctx.dataDir, name, path);
    removeResultsFile(ctx, QStringLiteral("P"));
    if (prefix == QLatin1String("O"))
        removeResultsFile(ctx, QStringLiteral("E"));
}

} // namespace kv
