// kvtool check: the full check run over the stored files of one precinct,
// loaded the way the program's "Kontroly" command loads them. Nothing is
// written: not the results file, not the station record, not even the
// container's temporary files (they go to a private folder), so a copy on
// read-only media can be checked too.

#include "commands.h"
#include "fields.h"

#include "checks/kvchyby.h"
#include "checks/kvkontr.h"
#include "codelists/station.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/precinctrecords.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kvtool {
namespace {

struct CheckArgs {
    QString dataDir;
    QString programDir;
    bool json = false;
};

QString withSlash(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

CheckArgs parseCheckArgs(QStringList args) {
    CheckArgs parsed;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--json") {
            parsed.json = true;
        } else if (a == "--program-dir") {
            if (args.isEmpty())
                throw UsageError("--program-dir needs a value");
            parsed.programDir = args.takeFirst();
        } else if (a.startsWith("--program-dir=")) {
            parsed.programDir = a.mid(int(qstrlen("--program-dir=")));
        } else if (a.startsWith("--")) {
            throw UsageError("unknown option " + a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 1)
        throw UsageError("expected one precinct data folder");
    if (!QFileInfo(positional.first()).isDir())
        throw kv::KvError(QStringLiteral("Složka dat okrsku neexistuje"), positional.first());
    parsed.dataDir = withSlash(positional.first());
    // The data folder is <program folder>/Data/<precinct>/.
    parsed.programDir = parsed.programDir.isEmpty() ? withSlash(parsed.dataDir + "../..")
                                                    : withSlash(parsed.programDir);
    return parsed;
}

QString yesNo(bool value) {
    return value ? QStringLiteral("ano") : QStringLiteral("ne");
}

// The protocol as the checks protocol reads: errors of the record as a whole
// first, then one group per party.
QString protocolText(const kv::TChybProt& prot, const kv::TStaniceInfo& station,
                     const kv::TVysledky& v) {
    const QString rule(80, QLatin1Char('-'));
    QString text = QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK\n");
    text += QStringLiteral("Identifikace okrsku: obec %1, okrsek %2, KČ1 %3, %4\n")
                .arg(v.T2.Obec)
                .arg(v.T2.Okrsek)
                .arg(v.T2.KC1)
                .arg(station.Nazev.text().trimmed());
    text += rule + QLatin1Char('\n');
    if (prot.isEmpty())
        text += QStringLiteral("Nebyly zjištěny žádné chyby\n");
    int lastParty = 0;
    QString prefix;
    for (int i = 0; i < prot.pocet(); ++i) {
        const kv::TChyba& e = prot.VratChybu(i);
        if (e.EStrana != lastParty) {
            text += QStringLiteral("\nStrana: %1\n").arg(e.EStrana);
            prefix = QStringLiteral("  ");
            lastParty = e.EStrana;
        }
        text += prefix + QString::number(e.Chyba) + QStringLiteral(" - ") +
                prot.VratHlaskuParam(i).trimmed() + QLatin1Char('\n');
    }
    return text + rule + QLatin1Char('\n');
}

QString outcomeText(const kv::TKontroly& run, const kv::TVysledky& v) {
    QString text = QStringLiteral("Kódy chyb: %1\n").arg(v.TS.KodyChyb.text());
    text += QStringLiteral("Blokující chyby: %1\n").arg(yesNo(run.JeBlokujiciChyba()));
    text += QStringLiteral("Propustitelné chyby: %1\n").arg(yesNo(run.JePropustitelnaChyba()));
    text += QStringLiteral("Upozornění: %1\n").arg(yesNo(run.JeUpozorneni()));
    text += run.JeBlokujiciChyba()
                ? QStringLiteral("Výsledek: kontroly nebyly úspěšné, export a tisk zápisu nejsou "
                                 "povoleny\n")
                : QStringLiteral("Výsledek: kontroly byly úspěšné\n");
    return text;
}

// The outcome with its keys in the documented order.
QString outcomeJson(const kv::TKontroly& run, const kv::TChybProt& prot, const kv::TVysledky& v) {
    std::vector<FieldList> entries;
    for (int i = 0; i < prot.pocet(); ++i) {
        const kv::TChyba& e = prot.VratChybu(i);
        entries.push_back({{"EStrana", qint64(e.EStrana)},
                           {"Chyba", qint64(e.Chyba)},
                           {"Param", e.Param},
                           {"Text", prot.VratHlasku(i)}});
    }
    return toJson(FieldList{{"KodyChyb", v.TS.KodyChyb.text()},
                            {"JeBlokujiciChyba", run.JeBlokujiciChyba()},
                            {"JePropustitelnaChyba", run.JePropustitelnaChyba()},
                            {"JeUpozorneni", run.JeUpozorneni()},
                            {"protokol", entries}});
}

} // namespace

int cmdCheck(const QStringList& args) {
    const CheckArgs a = parseCheckArgs(args);

    const kv::TStaniceInfo station = kv::ReadStation(a.dataDir);
    // The container's work files go to a private folder: nothing is written
    // beside the data.
    QTemporaryDir work;
    if (!work.isValid())
        throw kv::KvError(QStringLiteral("Nelze vytvořit dočasnou složku"), work.path());
    const kv::PrecinctContext ctx{a.dataDir, station.Obec.text(), station.Okrsek, work.path()};
    if (!kv::storedResultsKind(ctx))
        throw kv::KvError(QStringLiteral("Data nejsou pořízena!"), ctx.dataDir);
    kv::TVysledky v;
    kv::THlasovani h;
    kv::TKomiseList komise;
    kv::loadPrecinctRecords(ctx, {v, h, komise});

    const kv::TCisChyb catalogue(a.programDir);
    kv::TChybProt prot(catalogue);
    kv::TKontroly run(v, h, komise, a.programDir, prot);
    run.ProvedKontroly(kv::Vybrano::Kontroly);

    if (a.json)
        out() << outcomeJson(run, prot, v) << '\n';
    else
        out() << protocolText(prot, station, v) << outcomeText(run, v);
    return 0;
}

} // namespace kvtool
