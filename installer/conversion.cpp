#include "installer/conversion.h"

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"
#include "codelists/records.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "storage/kverror.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

QString sourceNamed(const QString& dir, const QString& name) {
    const QString path = platform::findFileNoCase(dir, name);
    if (path.isEmpty())
        throw KvError(u"Nenalezen číselník"_s, platform::joinPath(dir, name));
    return path;
}

QString sourceMatching(const QString& dir, const QString& mask) {
    const QStringList found = platform::filesMatchingNoCase(dir, mask);
    if (found.isEmpty())
        throw KvError(u"Nenalezen číselník"_s, platform::joinPath(dir, mask));
    return found.first();
}

// A field whose first `count` characters are spaces before `text` is set
// over them: the delivered files carry this filler, so it is kept.
template <int N>
ShortString<N> prefilled(int count, const QString& text) {
    std::array<char, N> raw{};
    std::fill_n(raw.begin(), std::min(count, N), ' ');
    ShortString<N> s;
    s.setRaw(0, raw.data());
    s.setText(text);
    return s;
}

} // namespace

void ConvertMunicipalities(const QString& dir, const TStaniceInfo& station) {
    const QList<XmlRecord> districts = loadXmlRecords(sourceNamed(dir, u"cnumnuts.xml"_s));
    const QString cocoPath = sourceNamed(dir, u"kvcoco.xml"_s);
    const QList<XmlRecord> municipalities = loadXmlRecords(cocoPath);
    const qint32 cisloPM = parseStoredNumber(station.CisloPM.text(), kStaniceFile);

    // The district of the previous municipality, reused until OKRES changes.
    ShortString<4> districtCode("0000");
    ShortString<25> districtName;
    QList<TObecInfo> out;
    for (const XmlRecord& m : municipalities) {
        if (m.number(u"CPOU"_s, cocoPath) != cisloPM && m.text(u"OBEC"_s) != station.Obec.text())
            continue;
        TObecInfo o;
        o.OBEC.setText(m.text(u"OBEC"_s));
        // Spaces over the first 40 bytes of the field, its length byte included.
        o.NAZEVOBCE = prefilled<40>(39, m.text(u"NAZEVOBCE"_s));
        const QString okres = m.text(u"OKRES"_s);
        if (okres != districtCode.text()) {
            for (const XmlRecord& d : districts) {
                if (d.text(u"NUMNUTS"_s) != okres)
                    continue;
                districtCode.setText(d.text(u"NUMNUTS"_s));
                districtName = prefilled<25>(20, d.text(u"NAZEVNUTS"_s));
            }
        }
        o.MINOKRSEK1.setText(fiveDigits(m.number(u"MINOKRSEK1"_s, cocoPath)));
        o.MAXOKRSEK1.setText(fiveDigits(m.number(u"MAXOKRSEK1"_s, cocoPath)));
        o.OKRES = districtCode;
        o.NAZEVNUTS.setBytes(districtName.bytes());
        out.append(o);
    }
    writeRecords(dir, kOkrskyFile, out);
}

void ConvertPartiesAndCandidates(const QString& dir) {
    const QString partyPath = sourceMatching(dir, u"KVRKL*.XML"_s);
    const QString candidatePath = sourceMatching(dir, u"KVRKP*.XML"_s);
    const QList<XmlRecord> parties = loadXmlRecords(partyPath);
    const QList<XmlRecord> candidates = loadXmlRecords(candidatePath);

    QList<TKandidatInfo> kandidati;
    std::array<int, 100> counts{}; // by party number 1..99
    for (const XmlRecord& c : candidates) {
        const qint32 estrana = c.number(u"ESTRANA"_s, candidatePath);
        if (estrana >= 1 && estrana <= 99)
            ++counts[estrana];
        TKandidatInfo k;
        k.ESTRANA.setText(rightAligned(estrana, 4));
        k.PORCISLO.setText(rightAligned(c.number(u"PORCISLO"_s, candidatePath), 2));
        k.JMENO = prefilled<40>(40, c.text(u"JMENO"_s));
        k.PRIJMENI = prefilled<30>(30, c.text(u"PRIJMENI"_s));
        k.PLATNOST.setText(c.text(u"PLATNOST"_s));
        kandidati.append(k);
    }

    QList<TStranaInfo> strany;
    for (const XmlRecord& p : parties) {
        if (p.text(u"PLAT_STR"_s) != "A"_L1)
            continue;
        const qint32 estrana = p.number(u"ESTRANA"_s, partyPath);
        if (estrana < 1 || estrana > 99 || counts[estrana] == 0)
            continue;
        TStranaInfo s;
        s.ESTRANA.setText(rightAligned(estrana, 4));
        s.NAZEV_STRE = prefilled<50>(50, p.text(u"NAZEV_STRE"_s));
        s.ZKRATKAE30 = prefilled<30>(30, p.text(u"ZKRATKAE30"_s));
        s.PocetKandidatu.setText(rightAligned(counts[estrana], 2));
        strany.append(s);
    }

    writeRecords(dir, kStranyFile, strany);
    writeRecords(dir, kKandidatFile, kandidati);
}

void ConvertVoterCounts(const QString& dir) {
    const QString path = sourceMatching(dir, u"KVRVOK*.XML"_s);
    QList<TVolSeznamInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TVolSeznamInfo v;
        v.OBEC.setText(r.text(u"OBEC"_s));
        v.OKRSEK = r.number(u"OKRSEK"_s, path);
        v.VOL_SEZNAM = r.number(u"VOL_SEZNAM"_s, path);
        out.append(v);
    }
    writeRecords(dir, kKvrvokFile, out);
}

void ConvertSpecialPrecincts(const QString& dir) {
    const QString path = sourceMatching(dir, u"PSRZVO*.XML"_s);
    QList<TZvlOkrsekInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TZvlOkrsekInfo z;
        z.OBEC.setText(r.text(u"OBEC"_s));
        z.OKRSEK = r.number(u"OKRSEK"_s, path);
        z.NAZEVOKRSK = prefilled<25>(25, r.text(u"NAZEVOKRSK"_s));
        z.NAZEVZEME = prefilled<25>(25, r.text(u"NAZEVZEME"_s));
        out.append(z);
    }
    writeRecords(dir, kPsrzvoFile, out);
}

void MakeSpecialPrecinctLookup(const QString& dir) {
    writeRecords(dir, kKvrzvoFile, readRecords<TZvlOkrsekInfo>(dir, kPsrzvoFile));
}

void ConvertActions(const QString& dir) {
    const QString path = sourceNamed(dir, u"cisakce.xml"_s);
    QList<TAkceInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TAkceInfo a;
        a.AKCE = prefilled<2>(2, r.text(u"AKCE"_s));
        if (a.AKCE.length() == 1)
            a.AKCE.setBytes("0" + a.AKCE.bytes());
        a.NAZEVAKCE = prefilled<30>(30, r.text(u"NAZEVAKCE"_s));
        out.append(a);
    }
    writeRecords(dir, kCisakceFile, out);
}

void ConvertErrorCatalogue(const QString& dir) {
    const QString path = sourceNamed(dir, u"cischyby.xml"_s);
    QList<TChybaInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TChybaInfo c;
        c.Chyba = r.number(u"CHYBA"_s, path);
        c.TypChyby.setText(r.text(u"TYPCHYBY"_s));
        // Spaces over 62 bytes of the field from its length byte on.
        c.ZkrText = prefilled<62>(61, r.text(u"ZKRTEXT"_s));
        out.append(c);
    }
    writeRecords(dir, kCischybFile, out);
}

} // namespace kv
