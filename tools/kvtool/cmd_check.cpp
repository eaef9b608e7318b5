// kvtool check: the full check run over the stored files of one precinct,
// loaded the way the program's "Kontroly" command loads them, writing nothing
// (see precinctcheck.h).

#include "commands.h"
#include "fields.h"
#include "precinctcheck.h"

using namespace Qt::StringLiterals;

namespace kvtool {
namespace {

// Turns a flag into the Czech word for the text report. outcomeText uses it; outcomeJson hands
// over the booleans themselves.
QString yesNo(bool value) { return value ? u"ano"_s : u"ne"_s; }

// The protocol as the checks protocol reads: errors of the record as a whole
// first, then one group per party.
QString protocolText(const kv::TChybProt& prot, const kv::TStaniceInfo& station,
                     const kv::TVysledky& v) {
    const QString rule(80, u'-');
    QString text = u"PROTOKOL O KONTROLÁCH ZA OKRSEK\n"_s;
    // Each arg() fills the lowest-numbered placeholder left, so the order of the calls is the
    // order of %1 to %4. The free-text name goes last: a percent sign in it can't be taken for a
    // placeholder by a later call.
    text += u"Identifikace okrsku: obec %1, okrsek %2, KČ1 %3, %4\n"_s.arg(v.T2.Obec)
                .arg(v.T2.Okrsek)
                .arg(v.T2.KC1)
                .arg(station.Nazev.text().trimmed());
    text += rule + u'\n';
    if (prot.isEmpty())
        text += u"Nebyly zjištěny žádné chyby\n"_s;
    // Party 0 stands for the record as a whole, so errors at the start with EStrana 0 get no
    // heading and no indent. Only neighbours are compared, so the grouping relies on the order in
    // prot. With EStrana 0, 0, 3, 3, 5 the text has two plain lines, "Strana: 3" with two indented
    // lines and "Strana: 5" with one.
    int lastParty = 0;
    QString prefix;
    for (int i = 0; i < prot.pocet(); ++i) {
        const kv::TChyba& e = prot.VratChybu(i);
        if (e.EStrana != lastParty) {
            text += u"\nStrana: %1\n"_s.arg(e.EStrana);
            // Once set, the indent stays for the rest of the list.
            prefix = u"  "_s;
            lastParty = e.EStrana;
        }
        text += prefix + QString::number(e.Chyba) + u" - "_s + prot.VratHlaskuParam(i).trimmed() +
                u'\n';
    }
    return text + rule + u'\n';
}

QString outcomeText(const kv::TKontroly& run, const kv::TVysledky& v) {
    QString text = u"Kódy chyb: %1\n"_s.arg(v.TS.KodyChyb.text());
    text += u"Blokující chyby: %1\n"_s.arg(yesNo(run.JeBlokujiciChyba()));
    text += u"Propustitelné chyby: %1\n"_s.arg(yesNo(run.JePropustitelnaChyba()));
    text += u"Upozornění: %1\n"_s.arg(yesNo(run.JeUpozorneni()));
    // Only a blocking error changes the result line. Passable errors and warnings are reported
    // above it, and the checks still count as successful.
    text += run.JeBlokujiciChyba()
                ? u"Výsledek: kontroly nebyly úspěšné, export a tisk zápisu nejsou "
                  u"povoleny\n"_s
                : u"Výsledek: kontroly byly úspěšné\n"_s;
    return text;
}

// The outcome with its keys in the documented order.
QString outcomeJson(const kv::TKontroly& run, const kv::TChybProt& prot, const kv::TVysledky& v) {
    std::vector<FieldList> entries;
    for (int i = 0; i < prot.pocet(); ++i) {
        const kv::TChyba& e = prot.VratChybu(i);
        // The parameter has its own key here, so the text comes from VratHlasku, while
        // protocolText prints the one-line message of VratHlaskuParam.
        entries.push_back({{u"EStrana"_s, qint64(e.EStrana)},
                           {u"Chyba"_s, qint64(e.Chyba)},
                           {u"Param"_s, e.Param},
                           {u"Text"_s, prot.VratHlasku(i)}});
    }
    return toJson(FieldList{{u"KodyChyb"_s, v.TS.KodyChyb.text()},
                            {u"JeBlokujiciChyba"_s, run.JeBlokujiciChyba()},
                            {u"JePropustitelnaChyba"_s, run.JePropustitelnaChyba()},
                            {u"JeUpozorneni"_s, run.JeUpozorneni()},
                            {u"protokol"_s, entries}});
}

class CheckCommand final : public Command {
    const QCommandLineOption jsonOption{u"json"_s, u"Print the outcome as JSON"_s};
    // The member has the same name as the function that makes it. Without the kvtool:: prefix the
    // name would mean the member itself, and the initializer would not compile.
    const QCommandLineOption programDirOption = kvtool::programDirOption();

public:
    Table table() const override {
        return {u"check"_s,
                u"Run the checks on a precinct's stored data"_s,
                {{.option = jsonOption}, {.option = programDirOption}},
                {{u"DATADIR"_s,
                  u"The precinct's data folder, Data/<precinct>/ in the program folder"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QString given = positional(args, u"expected one precinct data folder"_s).constFirst();
        // The constructed object holds the outcome, the error list, the station and the results,
        // and both output forms read from this one object, so they describe the same run.
        const PrecinctCheck checked(precinctDirs(given, args.value(programDirOption)));
        if (args.isSet(jsonOption))
            out() << outcomeJson(checked.checks, checked.prot, checked.v) << '\n';
        else
            out() << protocolText(checked.prot, checked.station, checked.v)
                  << outcomeText(checked.checks, checked.v);
        // The exit value says that the checks ran, not that they passed: a blocking error also
        // ends here with 0. A script has to read the outcome from the output.
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeCheckCommand() { return std::make_unique<CheckCommand>(); }

} // namespace kvtool
