#include "installer/conversion.h"

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"
#include "codelists/records.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "storage/kverror.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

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

// The districts of cnumnuts.xml by their code (NUMNUTS), for the district
// cache of ConvertMunicipalities. The list is read through once when the
// lookup is made, which also checks the whole file; its entries are kept in
// memory unless there are more than a district list ever has, in which case
// every lookup reads the file again instead.
class Districts {
public:
    struct District {
        QString code; // NUMNUTS
        ShortString<25> name;
    };

    explicit Districts(const QString& path) : m_path(path) {
        XmlRecordReader list(path);
        XmlRecord d;
        qsizetype keyChars = 0;
        while (list.next(d)) {
            if (m_overflow)
                continue;
            const QString key = d.text(u"NUMNUTS"_s);
            keyChars += key.size();
            if (keyChars > kMaxKeyChars || m_known.size() >= kMaxKept) {
                m_overflow = true;
                m_known.clear();
                continue;
            }
            m_known.insert(key, district(d)); // the last entry of a code wins
        }
    }

    // The last entry whose NUMNUTS equals `okres`; nothing without a match.
    std::optional<District> find(const QString& okres) const {
        if (!m_overflow) {
            const auto it = m_known.constFind(okres);
            return it == m_known.cend() ? std::nullopt : std::optional<District>(*it);
        }
        std::optional<District> found;
        XmlRecordReader list(m_path);
        XmlRecord d;
        while (list.next(d)) {
            if (d.text(u"NUMNUTS"_s) == okres)
                found = district(d);
        }
        return found;
    }

private:
    // 77 districts and the abroad entry make a national list.
    static constexpr qsizetype kMaxKept = 10000;
    static constexpr qsizetype kMaxKeyChars = 256 * 1024;

    static District district(const XmlRecord& d) {
        return {d.text(u"NUMNUTS"_s), prefilled<25>(20, d.text(u"NAZEVNUTS"_s))};
    }

    QString m_path;
    QHash<QString, District> m_known;
    bool m_overflow = false;
};

} // namespace

void ConvertMunicipalities(const QString& dir, const TStaniceInfo& station) {
    const Districts districts(sourceNamed(dir, u"cnumnuts.xml"_s));
    const QString cocoPath = sourceNamed(dir, u"kvcoco.xml"_s);
    XmlRecordReader municipalities(cocoPath);
    const qint32 cisloPM = parseStoredNumber(station.CisloPM.text(), kStaniceFile);

    // The district of the previous municipality, reused until OKRES changes.
    ShortString<4> districtCode("0000");
    ShortString<25> districtName;
    RecordFileOutput<TObecInfo> out(dir, kOkrskyFile);
    XmlRecord m;
    while (municipalities.next(m)) {
        if (m.number(u"CPOU"_s, cocoPath) != cisloPM && m.text(u"OBEC"_s) != station.Obec.text())
            continue;
        TObecInfo o;
        o.OBEC.setText(m.text(u"OBEC"_s));
        // Spaces over the first 40 bytes of the field, its length byte included.
        o.NAZEVOBCE = prefilled<40>(39, m.text(u"NAZEVOBCE"_s));
        const QString okres = m.text(u"OKRES"_s);
        if (okres != districtCode.text()) {
            // Without a match the previous district stays.
            if (const std::optional<Districts::District> d = districts.find(okres)) {
                districtCode.setText(d->code); // over the filler of the previous code
                districtName = d->name;
            }
        }
        o.MINOKRSEK1.setText(fiveDigits(m.number(u"MINOKRSEK1"_s, cocoPath)));
        o.MAXOKRSEK1.setText(fiveDigits(m.number(u"MAXOKRSEK1"_s, cocoPath)));
        o.OKRES = districtCode;
        o.NAZEVNUTS.setBytes(districtName.bytes());
        out.append(o);
    }
    out.commit();
}

void ConvertPartiesAndCandidates(const QString& dir) {
    const QString partyPath = sourceMatching(dir, u"KVRKL*.XML"_s);
    const QString candidatePath = sourceMatching(dir, u"KVRKP*.XML"_s);

    // The candidates first: a party is listed only when it has some.
    std::array<int, 100> counts{}; // by party number 1..99
    RecordFileOutput<TKandidatInfo> kandidati(dir, kKandidatFile);
    XmlRecordReader candidates(candidatePath);
    XmlRecord c;
    while (candidates.next(c)) {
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

    RecordFileOutput<TStranaInfo> strany(dir, kStranyFile);
    XmlRecordReader parties(partyPath);
    XmlRecord p;
    while (parties.next(p)) {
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

    strany.commit();
    kandidati.commit();
}

void ConvertVoterCounts(const QString& dir) {
    const QString path = sourceMatching(dir, u"KVRVOK*.XML"_s);
    XmlRecordReader list(path);
    RecordFileOutput<TVolSeznamInfo> out(dir, kKvrvokFile);
    XmlRecord r;
    while (list.next(r)) {
        TVolSeznamInfo v;
        v.OBEC.setText(r.text(u"OBEC"_s));
        v.OKRSEK = r.number(u"OKRSEK"_s, path);
        v.VOL_SEZNAM = r.number(u"VOL_SEZNAM"_s, path);
        out.append(v);
    }
    out.commit();
}

void ConvertSpecialPrecincts(const QString& dir) {
    const QString path = sourceMatching(dir, u"PSRZVO*.XML"_s);
    XmlRecordReader list(path);
    RecordFileOutput<TZvlOkrsekInfo> out(dir, kPsrzvoFile);
    XmlRecord r;
    while (list.next(r)) {
        TZvlOkrsekInfo z;
        z.OBEC.setText(r.text(u"OBEC"_s));
        z.OKRSEK = r.number(u"OKRSEK"_s, path);
        z.NAZEVOKRSK = prefilled<25>(25, r.text(u"NAZEVOKRSK"_s));
        z.NAZEVZEME = prefilled<25>(25, r.text(u"NAZEVZEME"_s));
        out.append(z);
    }
    out.commit();
}

void MakeSpecialPrecinctLookup(const QString& dir) {
    // Record by record: the file may be as long as its source list.
    const QString source = existingFile(dir, kPsrzvoFile);
    const std::unique_ptr<QFile> in =
        openFileForReading(source, kMaxCodeListRecords * TZvlOkrsekInfo::kSize);
    if (in->size() % TZvlOkrsekInfo::kSize != 0)
        throw KvError(
            u"Neúplný záznam v souboru (délka %1 není násobkem %2 bajtů)"_s.arg(in->size())
                .arg(TZvlOkrsekInfo::kSize),
            source);
    RecordFileOutput<TZvlOkrsekInfo> out(dir, kKvrzvoFile);
    for (qint64 left = in->size() / TZvlOkrsekInfo::kSize; left > 0; --left)
        out.append(fromBytes<TZvlOkrsekInfo>(in->read(TZvlOkrsekInfo::kSize), source));
    out.commit();
}

void ConvertActions(const QString& dir) {
    const QString path = sourceNamed(dir, u"cisakce.xml"_s);
    XmlRecordReader list(path);
    RecordFileOutput<TAkceInfo> out(dir, kCisakceFile);
    XmlRecord r;
    while (list.next(r)) {
        TAkceInfo a;
        a.AKCE = prefilled<2>(2, r.text(u"AKCE"_s));
        if (a.AKCE.length() == 1)
            a.AKCE.setBytes("0" + a.AKCE.bytes());
        a.NAZEVAKCE = prefilled<30>(30, r.text(u"NAZEVAKCE"_s));
        out.append(a);
    }
    out.commit();
}

void ConvertErrorCatalogue(const QString& dir) {
    const QString path = sourceNamed(dir, u"cischyby.xml"_s);
    XmlRecordReader list(path);
    RecordFileOutput<TChybaInfo> out(dir, kCischybFile);
    XmlRecord r;
    while (list.next(r)) {
        TChybaInfo c;
        c.Chyba = r.number(u"CHYBA"_s, path);
        c.TypChyby.setText(r.text(u"TYPCHYBY"_s));
        // Spaces over 62 bytes of the field from its length byte on.
        c.ZkrText = prefilled<62>(61, r.text(u"ZKRTEXT"_s));
        out.append(c);
    }
    out.commit();
}

} // namespace kv
