#include "storage/precinctrecords.h"

#include "platform/filenames.h"
#include "storage/kverror.h"
#include "storage/secondentry.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// Confirmed before saved: after a clean check run the "OE" file is the one
// that counts, whatever an interrupted store left beside it.
template <typename Holds>
std::optional<ResultsKind> firstStoredKind(Holds&& holds) {
    for (const ResultsKind kind : {ResultsKind::Confirmed, ResultsKind::Saved}) {
        if (holds(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace

std::optional<ResultsKind> storedResultsKind(const PrecinctContext& ctx) {
    return firstStoredKind(
        [&ctx](ResultsKind kind) { return !findResultsFile(ctx, kind).isEmpty(); });
}

std::optional<ResultsKind> storedResultsKindInFolder(const QString& dataDir) {
    return firstStoredKind([&dataDir](ResultsKind kind) {
        const QString mask = resultsPrefix(kind) + u"E*"_s;
        return !platform::filesMatchingNoCase(dataDir, mask).isEmpty();
    });
}

QString storedResultsFile(const PrecinctContext& ctx) {
    const std::optional<ResultsKind> kind = storedResultsKind(ctx);
    return kind ? findResultsFile(ctx, *kind) : QString();
}

void loadPrecinctRecords(const PrecinctContext& ctx, const PrecinctRecords& records) {
    // Read aside and taken only when every file has been read: a read that
    // fails half-way (its work files refused by a full disk) must not leave
    // the records the user typed half cleared, to be saved over the files
    // that still hold them.
    TVysledky vysledky = records.vysledky;
    VycistiVysledky(vysledky);
    const std::optional<ResultsKind> kind = storedResultsKind(ctx);
    CistVysledky(ctx, kind.value_or(ResultsKind::Saved), vysledky);
    // A record of another precinct under this precinct's name would be
    // checked, printed and exported as ours.
    if (kind) {
        if (const QString foreign = foreignResultsReason(vysledky, ctx.obec, ctx.okrsek);
            !foreign.isEmpty())
            throw KvError(foreign, findResultsFile(ctx, *kind));
    }
    THlasovani hlasovani = records.hlasovani;
    CistHlasovani(ctx.dataDir, hlasovani);
    TKomiseList komise = records.komise;
    NactiClenyKomise(ctx.dataDir, hlasovani.ClenuOVKP.text(), komise);
    records.vysledky = std::move(vysledky);
    records.hlasovani = std::move(hlasovani);
    records.komise = std::move(komise);
}

namespace {

void writeSavedResults(const PrecinctContext& ctx, const TVysledky& v) {
    ZapisVysledky(ctx, ResultsKind::Saved, v);
    removeResultsFile(ctx, ResultsKind::Confirmed);
}

} // namespace

void storeSavedResults(const PrecinctContext& ctx, const TVysledky& v) {
    writeSavedResults(ctx, v);
    dropOutdatedSecondEntry(ctx, v);
}

void storeConfirmedResults(const PrecinctContext& ctx, const TVysledky& v) {
    ZapisVysledky(ctx, ResultsKind::Confirmed, v); // removes the saved file itself
    dropOutdatedSecondEntry(ctx, v);
}

void storeCheckedResults(const PrecinctContext& ctx, const TVysledky& v, bool blockingErrors) {
    if (blockingErrors)
        storeSavedResults(ctx, v);
    else
        storeConfirmedResults(ctx, v);
}

void storeWorkingFiles(const PrecinctContext& ctx, const PrecinctRecords& records,
                       const QStringList& memberNames) {
    writeSavedResults(ctx, records.vysledky);
    ZapisHlasovani(ctx.dataDir, records.hlasovani);
    UlozClenyKomise(ctx.dataDir, records.hlasovani.ClenuOVKP.text(), memberNames, records.komise);
    // Last, once every record is stored: the second entry is a companion of
    // the record, never a reason for a save to stop half-way.
    dropOutdatedSecondEntry(ctx, records.vysledky);
}

} // namespace kv
