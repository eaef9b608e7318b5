/*
 * Builds the demo precinct's results, voting record and member list from fixed values and stores
 * them for the crash driver and harness. fillRecord does the building for both record(), which
 * keeps only the results, and storeRecord(), which writes all three. programDir must hold the
 * party list, as the summary needs the party order.
 */
#include "crashcase.h"

#include "codelists/lookups.h"
#include "installer/precinctsetup.h"
#include "storage/container.h"
#include "storage/precinctrecords.h"
#include "support/resultsrecord.h"

using namespace Qt::StringLiterals;

namespace kv::crash {

PrecinctContext demoContext(const QString& dataDir) {
    return {dataDir, QString(kDemoMunicipality), kDemoPrecinct};
}

void fillRecord(const QString& programDir, int content, TVysledky& v, THlasovani& h,
                TKomiseList& komise) {
    v = test::resultsRecord({.obec = QString(kDemoMunicipality).toInt(),
                             .okrsek = kDemoPrecinct,
                             .okres = 9901,
                             .zapsOsoby = qint32(kZapsOsoby[content == 1 ? 1 : 0]),
                             .vydObalky = 501,
                             .odevzdObalky = 498,
                             .platneHlasy = 490});
    // Content 2 gives 310 + 190 = 500 votes against the 490 valid ones set above; the others give
    // 300 + 190 = 490.
    const quint16 votes[] = {content == 2 ? quint16(310) : kCleanPartyVotes, 190};
    for (int k = 1; k <= 2; ++k)
        test::addParty(v, k, votes[k - 1], {{1, 40}, {2, 25}, {5, 12}});
    h = THlasovani{};
    h.ClenuOVKC = "7";
    h.ClenuOVKP = "5";
    h.Zapisovatel.setText(u"Jana Nováková"_s);
    h.PoverPred.setText(u"Petr Dvořák"_s);
    komise.clear();
    for (const char* name : {"Eva Malá", "Karel Veselý", "Lucie Černá", "Tomáš Král"})
        komise.append(TKomise{ShortString<50>(QString::fromUtf8(name))});
    QList<int> order;
    for (const TStranaInfo& party : LoadParties(programDir))
        order << party.cislo();
    // Comes last, as it works on the filled v and h; the fixed time keeps repeated records alike.
    ProcDopoctiTS(v, h, order, u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(22, 15, 30)), 4242);
}

TVysledky record(const QString& programDir, int content) {
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    fillRecord(programDir, content, v, h, komise);
    return v;
}

void storeRecord(const QString& programDir, const QString& dataDir, int content) {
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    fillRecord(programDir, content, v, h, komise);
    QStringList names;
    for (const TKomise& member : komise)
        names << member.clen.text();
    storeWorkingFiles(demoContext(dataDir), {v, h, komise}, names);
}

// Expects a bare file name: ".HLASO.RCD.kvtmp" passes, but the same name behind a folder such as
// "data/" does not, as it no longer starts with a dot.
bool isTempName(const QString& fileName) {
    return (fileName.startsWith(u'.') && fileName.endsWith(".kvtmp"_L1)) ||
           fileName == kTempPayloadName || fileName == kTempPackedName;
}

} // namespace kv::crash
