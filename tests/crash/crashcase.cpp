#include "crashcase.h"

#include "codelists/lookups.h"
#include "installer/precinctsetup.h"
#include "storage/container.h"
#include "storage/precinctrecords.h"

using namespace Qt::StringLiterals;

namespace kv::crash {

PrecinctContext demoContext(const QString& dataDir) {
    return {dataDir, QString(kDemoMunicipality), kDemoPrecinct};
}

void fillRecord(const QString& programDir, int content, TVysledky& v, THlasovani& h,
                TKomiseList& komise) {
    VycistiVysledky(v);
    const qint32 obec = QString(kDemoMunicipality).toInt(), okrsek = kDemoPrecinct;
    v.T2.TypVety = 1;
    v.T2.Okres = 9901;
    v.T2.Obec = obec;
    v.T2.Okrsek = okrsek;
    v.T2.KC1 = KontrolniCislo1(obec, okrsek);
    v.T2.ZapsOsoby = kZapsOsoby[content == 1 ? 1 : 0];
    v.T2.VydObalky = 501;
    v.T2.OdevzdObalky = 498;
    v.T2.PlatneHlasy = 490;
    v.T2.KC2 = v.T2.ZapsOsoby + v.T2.VydObalky + v.T2.OdevzdObalky + v.T2.PlatneHlasy;
    const quint16 votes[] = {content == 2 ? quint16(310) : kCleanPartyVotes, 190};
    for (int k = 1; k <= 2; ++k) {
        oznacStranu(v.T2, k, true);
        TVetaT2P& p = v.Strana[k];
        p.TypVety = 2;
        p.Okres = 9901;
        p.Obec = obec;
        p.Okrsek = okrsek;
        p.CisStr = static_cast<quint16>(k);
        p.PocHl = votes[k - 1];
        p.PrefHl[1] = 40;
        p.PrefHl[2] = 25;
        p.PrefHl[5] = 12;
        ProcDopoctiT2P(p, 28);
    }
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

bool isTempName(const QString& fileName) {
    return (fileName.startsWith(u'.') && fileName.endsWith(".kvtmp"_L1)) ||
           fileName == kTempPayloadName || fileName == kTempPackedName;
}

} // namespace kv::crash
