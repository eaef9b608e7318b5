// kvtool second-entry compare: the second entry of a precinct (or a given
// second-entry file) compared with its stored record, as the program's
// "Kontrolní pořízení" compares them. Nothing is written.

#include "commands.h"
#include "fields.h"
#include "precinctcheck.h"

#include "codelists/station.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"

using namespace Qt::StringLiterals;

namespace kvtool {
namespace {

// Exit status when the two entries differ (1 is an error, 2 wrong use).
constexpr int kDiffer = 3;

QString readableOutcome(const QString& path, const kv::SecondEntry& e, bool outdated,
                        const QList<kv::EntryDifference>& differences) {
    // Takes the outcome as already worked out and only words it. The line about a changed record
    // appears only when it applies, while the count is printed even when it is 0.
    QString text = u"Kontrolní pořízení: %1\n"_s.arg(path);
    text += u"Porovnáno: %1\n"_s.arg(e.made.toString(u"d. M. yyyy H:mm:ss"_s));
    if (outdated)
        text += u"Zápis byl od porovnání změněn: ano\n"_s;
    text += u"Rozdílů: %1\n"_s.arg(differences.size());
    // The three texts go into one arg() call, which fills all places in a single pass. Chained
    // calls would replace a "%2" that happened to stand inside a value.
    for (const kv::EntryDifference& d : differences)
        text += u"  %1: zápis %2, kontrolní pořízení %3\n"_s.arg(d.field, d.first, d.second);
    text += differences.isEmpty() ? u"Výsledek: obě pořízení jsou shodná\n"_s
                                  : u"Výsledek: pořízení se liší\n"_s;
    return text;
}

QString jsonOutcome(const kv::SecondEntry& e, bool outdated,
                    const QList<kv::EntryDifference>& differences) {
    // Each difference becomes a record of its own, and the casts to qint64 pick the integer
    // alternative of Value outright.
    std::vector<FieldList> entries;
    for (const kv::EntryDifference& d : differences)
        entries.push_back({{u"pole"_s, d.field},
                           {u"strana"_s, qint64(d.party)},
                           {u"kandidat"_s, qint64(d.candidate)},
                           {u"zapis"_s, d.first},
                           {u"kontrolni"_s, d.second}});
    // The keys do not depend on the outcome, unlike the lines of the readable form: the changed
    // flag is written also when false, and with no differences "rozdily" is an empty array.
    return toJson(FieldList{{u"porovnano"_s, e.made.toString(Qt::ISODate)},
                            {u"zmenenoPoPorovnani"_s, outdated},
                            {u"shodne"_s, differences.isEmpty()},
                            {u"rozdily"_s, entries}});
}

class SecondEntryCommand final : public Command {
    const QCommandLineOption jsonOption{u"json"_s, u"Print the outcome as JSON"_s};
    const QCommandLineOption fileOption{
        u"file"_s, u"The second-entry file; by default KONTROLA.POR of DATADIR"_s, u"FILE"_s};

public:
    Table table() const override {
        return {u"second-entry"_s,
                u"Compare a precinct's second entry with its stored record (exit status 3 "
                u"when they differ)"_s,
                {{.option = jsonOption}, {.option = fileOption}},
                {{u"ACTION"_s, u"compare"_s},
                 {u"DATADIR"_s,
                  u"The precinct's data folder, Data/<precinct>/ in the program folder"_s}}};
    }

protected:
    // The steps build on one another: the folder gives the station, the station's Obec and Okrsek
    // complete the context, and the context leads to both entries. Output is written only after
    // the comparison, so a failure on the way leaves stdout empty.
    int run(const QCommandLineParser& args) const override {
        // Two values are certain after this call, as the table lists two arguments; at(1) below
        // relies on it.
        const QStringList given =
            positional(args, u"expected the action compare and one precinct data folder"_s);
        if (given.constFirst() != "compare"_L1)
            throw UsageError(u"unknown action '%1': expected compare"_s.arg(given.constFirst()));
        // No program folder is asked for here, since only dataDir is used below.
        const PrecinctDirs dirs = precinctDirs(given.at(1), QString());
        const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
        // The containers are opened in memory: nothing is written anywhere.
        const kv::PrecinctContext ctx{dirs.dataDir, station.Obec.text(), station.Okrsek, {}, true};
        // An empty kind means there is no stored record to compare with. This must be tested
        // before the kind is dereferenced for CistVysledky().
        if (!kv::storedResultsKind(ctx))
            throw kv::KvError(u"Data nejsou pořízena!"_s, ctx.dataDir);
        kv::TVysledky v;
        kv::CistVysledky(ctx, *kv::storedResultsKind(ctx), v);

        // The value is empty when --file is not given, and the entry kept with the precinct is
        // then read. Both branches leave in path the file actually used, for the readable heading
        // and the error below.
        QString path = args.value(fileOption);
        kv::SecondEntry e;
        if (path.isEmpty()) {
            const std::optional<kv::SecondEntry> stored = kv::readSecondEntry(ctx);
            if (!stored)
                throw kv::KvError(u"Kontrolní pořízení nebylo provedeno"_s, ctx.dataDir);
            e = *stored;
            path = kv::findSecondEntryFile(ctx);
        } else {
            path = existingPathNoCase(path);
            e = kv::readSecondEntryFile(path);
        }
        // Entries of two different precincts would only yield meaningless differences, so a
        // mismatch in either number stops the command before anything is compared. The numbers
        // expected are those in T2 of the stored record, not those of the station.
        if (e.okrsek != v.T2.Okrsek || e.obec != v.T2.Obec)
            throw kv::KvError(
                u"Kontrolní pořízení patří jinému okrsku (obec %1, okrsek %2)"_s.arg(e.obec).arg(
                    e.okrsek),
                path);
        // The second entry carries a digest of the record it was compared with; another digest now
        // means the record has changed since. This is only reported: the comparison below is made
        // afresh with the current record, so an outdated entry without differences still gives
        // status 0.
        const bool outdated = e.recordDigest != kv::recordDigest(v);
        const QList<kv::EntryDifference> differences = kv::compareEntries(v, e);
        out() << (args.isSet(jsonOption) ? jsonOutcome(e, outdated, differences) + u'\n'
                                         : readableOutcome(path, e, outdated, differences));
        return differences.isEmpty() ? 0 : kDiffer;
    }
};

} // namespace

std::unique_ptr<Command> makeSecondEntryCommand() { return std::make_unique<SecondEntryCommand>(); }

} // namespace kvtool
