#include "installer/conversion.h"

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"
#include "codelists/records.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "storage/kverror.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

QString sourceNamed(const QString& dir, const QString& name) {
    const QString path = platform::findFileNoCase(dir, name);
    if (path.isEmpty())
        throw KvError(QStringLiteral("Nenalezen číselník"), platform::joinPath(dir, name));
    return path;
}

QString sourceMatching(const QString& dir, const QString& mask) {
    const QStringList found = platform::filesMatchingNoCase(dir, mask);
    if (found.isEmpty())
        throw KvError(QStringLiteral("Nenalezen číselník"), platform::joinPath(dir, mask));
    return found.first();
}

// A field whose first `count` characters are spaces before `text` is set
// over them: the delivered files carry this filler, so it is kept.
template <int N> ShortString<N> prefilled(int count, const QString& text) {
    std::array<char, N> raw{};
    std::fill_n(raw.begin(), std::min(count, N), ' ');
    ShortString<N> s;
    s.setRaw(0, raw.data());
    s.setText(text);
    return s;
}

} // namespace

void ConvertMunicipalities(const QString& dir, const TStaniceInfo& station) {
    const QList<XmlRecord> districts =
        loadXmlRecords(sourceNamed(dir, QStringLiteral("cnumnuts.xml")));
    const QString cocoPath = sourceNamed(dir, QStringLiteral("kvcoco.xml"));
    const QList<XmlRecord> municipalities = loadXmlRecords(cocoPath);
    const qint32 cisloPM = parseStoredNumber(station.CisloPM.text(), QLatin1String(kStaniceFile));

    // The district of the previous municipality, reused until OKRES changes.
    ShortString<4> districtCode("0000");
    ShortString<25> districtName;
    QList<TObecInfo> out;
    for (const XmlRecord& m : municipalities) {
        if (m.number(QStringLiteral("CPOU"), cocoPath) != cisloPM &&
            m.text(QStringLiteral("OBEC")) != station.Obec.text())
            continue;
        TObecInfo o;
        o.OBEC.setText(m.text(QStringLiteral("OBEC")));
        // Spaces over the first 40 bytes of the field, its length byte included.
        o.NAZEVOBCE = prefilled<40>(39, m.text(QStringLiteral("NAZEVOBCE")));
        const QString okres = m.text(QStringLiteral("OKRES"));
        if (okres != districtCode.text()) {
            for (const XmlRecord& d : districts) {
                if (d.text(QStringLiteral("NUMNUTS")) != okres)
                    continue;
                districtCode.setText(d.text(QStringLiteral("NUMNUTS")));
                districtName = prefilled<25>(20, d.text(QStringLiteral("NAZEVNUTS")));
            }
        }
        o.MINOKRSEK1.setText(fiveDigits(m.number(QStringLiteral("MINOKRSEK1"), cocoPath)));
        o.MAXOKRSEK1.setText(fiveDigits(m.number(QStringLiteral("MAXOKRSEK1"), cocoPath)));
        o.OKRES = districtCode;
        o.NAZEVNUTS.setBytes(districtName.bytes());
        out.append(o);
    }
    writeRecords(dir, kOkrskyFile, out);
}

void ConvertPartiesAndCandidates(const QString& dir) {
    const QString partyPath = sourceMatching(dir, QStringLiteral("KVRKL*.XML"));
    const QString candidatePath = sourceMatching(dir, QStringLiteral("KVRKP*.XML"));
    const QList<XmlRecord> parties = loadXmlRecords(partyPath);
    const QList<XmlRecord> candidates = loadXmlRecords(candidatePath);

    QList<TKandidatInfo> kandidati;
    std::array<int, 100> counts{}; // by party number 1..99
    for (const XmlRecord& c : candidates) {
        const qint32 estrana = c.number(QStringLiteral("ESTRANA"), candidatePath);
        if (estrana >= 1 && estrana <= 99)
            ++counts[estrana];
        TKandidatInfo k;
        k.ESTRANA.setText(rightAligned(estrana, 4));
        k.PORCISLO.setText(rightAligned(c.number(QStringLiteral("PORCISLO"), candidatePath), 2));
        k.JMENO = prefilled<40>(40, c.text(QStringLiteral("JMENO")));
        k.PRIJMENI = prefilled<30>(30, c.text(QStringLiteral("PRIJMENI")));
        k.PLATNOST.setText(c.text(QStringLiteral("PLATNOST")));
        kandidati.append(k);
    }

    QList<TStranaInfo> strany;
    for (const XmlRecord& p : parties) {
        if (p.text(QStringLiteral("PLAT_STR")) != QLatin1String("A"))
            continue;
        const qint32 estrana = p.number(QStringLiteral("ESTRANA"), partyPath);
        if (estrana < 1 || estrana > 99 || counts[estrana] == 0)
            continue;
        TStranaInfo s;
        s.ESTRANA.setText(rightAligned(estrana, 4));
        s.NAZEV_STRE = prefilled<50>(50, p.text(QStringLiteral("NAZEV_STRE")));
        s.ZKRATKAE30 = prefilled<30>(30, p.text(QStringLiteral("ZKRATKAE30")));
        s.PocetKandidatu.setText(rightAligned(counts[estrana], 2));
        strany.append(s);
    }

    writeRecords(dir, kStranyFile, strany);
    writeRecords(dir, kKandidatFile, kandidati);
}

void ConvertVoterCounts(const QString& dir) {
    const QString path = sourceMatching(dir, QStringLiteral("KVRVOK*.XML"));
    QList<TVolSeznamInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TVolSeznamInfo v;
        v.OBEC.setText(r.text(QStringLiteral("OBEC")));
        v.OKRSEK = r.number(QStringLiteral("OKRSEK"), path);
        v.VOL_SEZNAM = r.number(QStringLiteral("VOL_SEZNAM"), path);
        out.append(v);
    }
    writeRecords(dir, kKvrvokFile, out);
}

void ConvertSpecialPrecincts(const QString& dir) {
    const QString path = sourceMatching(dir, QStringLiteral("PSRZVO*.XML"));
    QList<TZvlOkrsekInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TZvlOkrsekInfo z;
        z.OBEC.setText(r.text(QStringLiteral("OBEC")));
        z.OKRSEK = r.number(QStringLiteral("OKRSEK"), path);
        z.NAZEVOKRSK = prefilled<25>(25, r.text(QStringLiteral("NAZEVOKRSK")));
        z.NAZEVZEME = prefilled<25>(25, r.text(QStringLiteral("NAZEVZEME")));
        out.append(z);
    }
    writeRecords(dir, kPsrzvoFile, out);
}

void MakeSpecialPrecinctLookup(const QString& dir) {
    writeRecords(dir, kKvrzvoFile, readRecords<TZvlOkrsekInfo>(dir, kPsrzvoFile));
}

void ConvertActions(const QString& dir) {
    const QString path = sourceNamed(dir, QStringLiteral("cisakce.xml"));
    QList<TAkceInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TAkceInfo a;
        a.AKCE = prefilled<2>(2, r.text(QStringLiteral("AKCE")));
        if (a.AKCE.length() == 1)
            a.AKCE.setBytes("0" + a.AKCE.bytes());
        a.NAZEVAKCE = prefilled<30>(30, r.text(QStringLiteral("NAZEVAKCE")));
        out.append(a);
    }
    writeRecords(dir, kCisakceFile, out);
}

void ConvertErrorCatalogue(const QString& dir) {
    const QString path = sourceNamed(dir, QStringLiteral("cischyby.xml"));
    QList<TChybaInfo> out;
    for (const XmlRecord& r : loadXmlRecords(path)) {
        TChybaInfo c;
        c.Chyba = r.number(QStringLiteral("CHYBA"), path);
        c.TypChyby.setText(r.text(QStringLiteral("TYPCHYBY")));
        // Spaces over 62 bytes of the field from its length byte on.
        c.ZkrText = prefilled<62>(61, r.text(QStringLiteral("ZKRTEXT")));
        out.append(c);
    }
    writeRecords(dir, kCischybFile, out);
}

} // namespace kv
