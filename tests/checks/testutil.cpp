/*
 * Builds the data the checks tests run on and turns results into short strings they can compare.
 * partyList() is the common source: the stored party file, the party order handed to the summary
 * and the candidate counts in recompute() come from it. cleanRecord() fills in a record and ends
 * with recompute(), which derives the control numbers and the summary from the other fields. A
 * test that changes those fields itself has to call recompute() if it needs them consistent again;
 * setPrecinct() does so on its own.
 */
#include "testutil.h"

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"
#include "storage/kverror.h"

#include "support/resultsrecord.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

using namespace kv;

namespace kvtest {

QList<PartyEntry> partyList() {
    return {{2, u"28"_s}, {1, u"28"_s}, {3, u"12"_s}, {4, u"28"_s},
            {5, u" 7"_s}, {6, u"28"_s}, {7, u" 0"_s}};
}

QList<int> partyOrder() {
    QList<int> order;
    for (const PartyEntry& p : partyList())
        order << p.cislo;
    return order;
}

QList<TChybaInfo> demoCatalogue() {
    const QString path = QStringLiteral(KV_DEMO_DATA "/demo/cischyby.xml");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KvError(u"Nelze otevřít"_s, path);
    QXmlStreamReader xml(&file);
    QList<TChybaInfo> entries;
    TChybaInfo entry;
    // atEnd() is also true after a parse error, so broken XML ends the loop and is caught by
    // hasError() below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == u"CHYBA")
            entry.Chyba = xml.readElementText().toInt();
        else if (name == u"TYPCHYBY")
            entry.TypChyby = xml.readElementText();
        else if (name == u"ZKRTEXT") {
            entry.ZkrText = xml.readElementText();
            entries << entry; // the last field of a row
            entry = {};
        }
    }
    if (xml.hasError() || entries.isEmpty())
        throw KvError(u"Poškozený katalog chyb"_s, path);
    return entries;
}

void writeCodeLists(const QString& dir) {
    const auto obec = [](const char* cislo, int min, int max, const char* okres) {
        TObecInfo o;
        o.OBEC = cislo;
        o.NAZEVOBCE = u"Obec %1"_s.arg(QLatin1String(cislo));
        o.MINOKRSEK1 = fiveDigits(min);
        o.MAXOKRSEK1 = fiveDigits(max);
        o.OKRES = okres;
        o.NAZEVNUTS = u"Okres"_s;
        return o;
    };
    writeRecords(dir, kOkrskyFile,
                 QList<TObecInfo>{obec("999991", 1, 3, "9901"), obec("999999", 990, 1005, "9901"),
                                  obec("999993", 1, 2, "99X3"), obec("999997", 1, 50, "9998")});

    QList<TZvlOkrsekInfo> special;
    for (int i = 1; i <= 6; ++i) {
        TZvlOkrsekInfo z;
        z.OBEC = "999997";
        z.OKRSEK = i;
        z.NAZEVOKRSK = u"ZÚ %1"_s.arg(i);
        z.NAZEVZEME = u"Země %1"_s.arg(i);
        special << z;
    }
    writeRecords(dir, kKvrzvoFile, special);

    QList<TStranaInfo> parties;
    for (const PartyEntry& p : partyList()) {
        TStranaInfo s;
        s.ESTRANA = rightAligned(p.cislo, 4);
        s.NAZEV_STRE = u"Strana %1"_s.arg(p.cislo);
        s.ZKRATKAE30 = u"S%1"_s.arg(p.cislo);
        s.PocetKandidatu = p.kandidatu;
        parties << s;
    }
    writeRecords(dir, kStranyFile, parties);

    // The 712 voters of precinct 999 equal zapsOsoby in cleanRecord(); change both together.
    QList<TVolSeznamInfo> voters;
    for (const auto& [okrsek, pocet] :
         QList<std::pair<int, int>>{{999, 712}, {1000, 1000}, {1001, 50}, {1002, 2490}}) {
        TVolSeznamInfo r;
        r.OBEC = "999999";
        r.OKRSEK = okrsek;
        r.VOL_SEZNAM = pocet;
        voters << r;
    }
    writeRecords(dir, kKvrvokFile, voters);
    writeRecords(dir, kCischybFile, demoCatalogue());
}

Record cleanRecord() {
    Record r;
    // platneHlasy is the sum of the party votes below, 150 + 120 + 80 + 60 + 30 = 440, and the
    // four counts fall from 712 to 440 in the order given.
    r.v = test::resultsRecord({.obec = kObec,
                               .okrsek = kOkrsek,
                               .okres = kOkres,
                               .zapsOsoby = 712,
                               .vydObalky = 450,
                               .odevzdObalky = 448,
                               .platneHlasy = 440});

    // party: votes, then (candidate, preferential votes) pairs
    const QList<std::pair<int, QList<std::pair<int, int>>>> parties = {
        {150, {{1, 40}, {2, 25}, {5, 10}, {28, 3}}},
        {120, {{1, 30}, {3, 12}}},
        {80, {{1, 20}, {12, 4}}},
        {60, {{2, 15}}},
        {30, {{1, 5}, {7, 2}}},
    };
    // The list counts from 0 and parties from 1. The preferential votes add up to 166, which is
    // 18.9 % of 2 * 440 and so inside the 1 to 66 % that rule 98 lets pass.
    for (int k = 1; k <= parties.size(); ++k)
        test::addParty(r.v, k, parties[k - 1].first, parties[k - 1].second);

    r.h.DatumVoleb = "7.-8.6.";
    r.h.Zahajeno1 = "14:00";
    r.h.Ukonceno1 = "22:00";
    r.h.Zahajeno2 = "08:00";
    r.h.Ukonceno2 = "14:00";
    r.h.ClenuOVKC = "9";
    r.h.ClenuOVKP = "7";
    r.h.Zapisovatel = u"Jana Malá"_s;
    r.h.PoverPred = u"Petr Velký"_s;
    // These six names and the recorder make up the 7 present in ClenuOVKP.
    for (const char* name :
         {"Eva Černá", "Jan Bílý", "Marie Zelená", "Karel Modrý", "Věra Šedá", "Tomáš Hnědý"}) {
        TKomise clen;
        clen.clen = QString::fromUtf8(name);
        r.komise << clen;
    }
    recompute(r);
    return r;
}

// Goes from the header to the ticked lines and then to the summary, which is computed from the
// whole record. Call it after the last change of a count.
void recompute(Record& r) {
    TVetaT2& t2 = r.v.T2;
    t2.KC1 = KontrolniCislo1(t2.Obec, t2.Okrsek);
    // For the clean record this is 712 + 450 + 448 + 440 = 2050.
    t2.KC2 = t2.ZapsOsoby + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy;
    for (int k = 1; k <= kPocetStran; ++k) {
        if (!stranaOznacena(t2, k))
            continue;
        // Parties outside partyList(), such as 31, keep the full number of candidates; party 5
        // gets 7 and party 7 gets 0.
        int kandidatu = kPocetKandidatu;
        for (const PartyEntry& p : partyList()) {
            if (p.cislo == k)
                kandidatu = p.kandidatu.trimmed().toInt();
        }
        ProcDopoctiT2P(r.v.Strana[k], kandidatu);
    }
    ProcDopoctiTS(r.v, r.h, partyOrder(), u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(14, 5, 9)),
                  123456);
}

// Only the identity moves: ZapsOsoby stays as it was and need not match the voter list of the new
// precinct. The identity is set before recompute(), since KC1 is derived from Obec and Okrsek.
void setPrecinct(Record& r, qint32 obec, qint32 okrsek, quint16 okres) {
    r.v.T2.Obec = obec;
    r.v.T2.Okrsek = okrsek;
    r.v.T2.Okres = okres;
    for (int k = 1; k <= kPocetStran; ++k) {
        if (stranaOznacena(r.v.T2, k)) {
            r.v.Strana[k].Obec = obec;
            r.v.Strana[k].Okrsek = okrsek;
            r.v.Strana[k].Okres = okres;
        }
    }
    recompute(r);
}

QStringList CheckRun::entries(const QList<int>& kody) const {
    QStringList list;
    for (int i = 0; i < prot.pocet(); ++i) {
        const TChyba& e = prot.VratChybu(i);
        // An empty kody selects every entry. A rule 98 warning reads "0|98| (u strany: 7)".
        if (kody.isEmpty() || kody.contains(e.Chyba))
            list << u"%1|%2|%3"_s.arg(e.EStrana).arg(e.Chyba).arg(e.Param);
    }
    return list;
}

QString codesAmong(const QString& kodyChyb, const QList<int>& kody) {
    QString result;
    // Steps by whole two-digit codes, so 14 is not found in "2142", and a lone last character is
    // skipped. From "070170" with 1 and 70 selected the result is "0170".
    for (qsizetype i = 0; i + 1 < kodyChyb.size(); i += 2) {
        if (kody.contains(kodyChyb.mid(i, 2).toInt()))
            result += kodyChyb.mid(i, 2);
    }
    return result;
}

QString flaggedLines(const TVysledky& v) {
    QStringList lines;
    if (v.T2.ChybaVety)
        lines << u"T2"_s;
    // Unticked parties are looked at too, so a mark set on the wrong line shows up in the result.
    for (int k = 1; k <= kPocetStran; ++k) {
        if (v.Strana[k].ChybaVety)
            lines << QString::number(k);
    }
    if (v.TS.ChybaVety)
        lines << u"TS"_s;
    return lines.join(u' ');
}

} // namespace kvtest
