// Results files of a precinct: names, load and store through the container.

#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/recordfiles.h"
#include "storage/vysledky.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

void requireStoreKind(ResultsKind kind) {
    if (kind == ResultsKind::PointCopy)
        throw KvError(u"Soubor výsledků sběrného místa se v okrsku nezapisuje"_s);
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

QString tempPath(const QString& dir, QLatin1StringView name) {
    return platform::joinPath(dir, name);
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

// Parsed aside and taken only when whole; a saved file has no remarks.
void takeResults(TVysledky& v, const QByteArray& payload, ResultsKind kind, const QString& path) {
    const bool sPoznamkami = kind == ResultsKind::Confirmed;
    TVysledky read = parseResultsLine(firstLine(payload), sPoznamkami, path);
    if (!sPoznamkami)
        read.Poznamka = v.Poznamka;
    v = read;
}

} // namespace

QChar resultsPrefix(ResultsKind kind) {
    switch (kind) {
    case ResultsKind::Saved:
        return u'E';
    case ResultsKind::Confirmed:
        return u'O';
    case ResultsKind::PointCopy:
        break;
    }
    return u'P';
}

QString resultsFileName(ResultsKind kind, const QString& obec, qint32 okrsek) {
    if (okrsek < 0 || okrsek > 99999)
        throw KvError(u"Číslo okrsku %1 nelze použít v názvu souboru"_s.arg(okrsek));
    // The text comes from the station file: it must not lead out of the
    // data directory.
    for (const QChar c : obec) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            throw KvError(
                u"Číslo obce „%1“ nelze použít v názvu souboru"_s.arg(printableText(obec)));
    }
    return resultsPrefix(kind) + u'E' + obec + u'.' + u"%1"_s.arg(okrsek, 5, 10, QLatin1Char('0'));
}

QString findResultsFile(const PrecinctContext& ctx, ResultsKind kind) {
    return platform::findFileNoCase(ctx.dataDir, resultsFileName(kind, ctx.obec, ctx.okrsek));
}

void removeResultsFile(const PrecinctContext& ctx, ResultsKind kind) {
    removeSpellings(ctx.dataDir, resultsFileName(kind, ctx.obec, ctx.okrsek));
}

void CistVysledky(const PrecinctContext& ctx, ResultsKind kind, TVysledky& v) {
    requireStoreKind(kind);
    VycistiVysledky(v);
    if (ctx.inMemory) {
        const QString path = findResultsFile(ctx, kind);
        if (!path.isEmpty())
            takeResults(v, readPayloadInMemory(path, config::resultsKey(), kMaxResultsPayload),
                        kind, path);
        return;
    }
    const QString workDir = ctx.tempDir();
    try {
        const QString path = findResultsFile(ctx, kind);
        if (!path.isEmpty()) {
            takeResults(v, readPayload(path, config::resultsKey(), workDir, kMaxResultsPayload),
                        kind, path);
        }
    } catch (...) {
        removeTempFilesQuietly(workDir);
        throw;
    }
    // Also removes files an interrupted earlier run left behind.
    removeTempFiles(workDir);
}

TVysledky readResultsContainer(const QByteArray& container, bool sPoznamkami,
                               const QString& fileName) {
    const QByteArray packed = decipherFromBase64(container, config::resultsKey(), fileName);
    return parseResultsLine(firstLine(unpackPayload(packed, fileName, kMaxResultsPayload)),
                            sPoznamkami, fileName);
}

QString foreignResultsReason(const TVysledky& v, const QString& obec, qint32 okrsek) {
    bool isNumber = false;
    qint32 obecNumber = obec.toInt(&isNumber);
    if (!isNumber)
        obecNumber = 0;
    if (v.T2.Obec == obecNumber && v.T2.Okrsek == okrsek)
        return {};
    return u"Soubor výsledků nepatří okrsku %1 obce %2 (obsahuje okrsek %3 obce %4)"_s.arg(okrsek)
        .arg(printableText(obec))
        .arg(v.T2.Okrsek)
        .arg(v.T2.Obec);
}

void ZapisVysledky(const PrecinctContext& ctx, ResultsKind kind, const TVysledky& v) {
    requireStoreKind(kind);
    const QString name = resultsFileName(kind, ctx.obec, ctx.okrsek);
    const QString path = platform::pathNoCase(ctx.dataDir, name);
    // Every value is checked here, before any file is touched.
    const QByteArray line = formatResultsLine(v, kind == ResultsKind::Confirmed, path);
    if (ctx.inMemory)
        storePayloadInMemory(path, line, config::resultsKey());
    else
        storePayload(path, line, config::resultsKey(), ctx.tempDir());

    // The files this store supersedes go only once the new one is in place.
    removeSpellings(ctx.dataDir, name, path);
    removeResultsFile(ctx, ResultsKind::PointCopy);
    if (kind == ResultsKind::Confirmed)
        removeResultsFile(ctx, ResultsKind::Saved);
}

} // namespace kv
