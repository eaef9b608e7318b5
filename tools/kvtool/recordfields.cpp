#include "recordfields.h"

#include "storage/vysledkylayout.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

template <int N>
Value str(const kv::ShortString<N>& s) {
    return s.text();
}
Value num(qint64 v) { return v; }

// The fields a record's layout names, in its order: numbers as they are,
// doubles as whole numbers, texts decoded, and an indexed field (`PrefHl`) as
// one list.
class FieldCollector {
public:
    template <typename T>
    void field(const T& value, int /*width*/, const char* name, int index = 0) {
        qint64 n = 0;
        if constexpr (std::is_floating_point_v<T>)
            n = wholeNumber(value);
        else
            n = value;
        const QString key = QString::fromLatin1(name);
        if (index == 0) {
            fields.push_back({key, n});
            return;
        }
        if (fields.empty() || fields.back().name != key)
            fields.push_back({key, QList<qint64>{}});
        std::get<QList<qint64>>(fields.back().value) << n;
    }

    template <int N>
    void text(const kv::ShortString<N>& value, const char* name) {
        fields.push_back({QString::fromLatin1(name), value.text()});
    }

    FieldList fields;
};

} // namespace

FieldList fieldsOf(const kv::TVetaT2& r) {
    FieldCollector collector;
    kv::layoutT2(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVetaT2P& r) {
    FieldCollector collector;
    kv::layoutT2P(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVetaTS& r) {
    FieldCollector collector;
    kv::layoutTS(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVysledky& r) {
    FieldList parties;
    for (int k = 1; k <= kv::kPocetStran; ++k) {
        if (kv::stranaOznacena(r.T2, k))
            parties.push_back({QString::number(k), fieldsOf(r.Strana[k])});
    }
    FieldList remarks;
    for (int i = 1; i <= kv::kPocetPoznamek; ++i) {
        if (!r.Poznamka[i].isEmpty())
            remarks.push_back({QString::number(i), r.Poznamka[i].text()});
    }
    return {{u"T2"_s, fieldsOf(r.T2)},
            {u"Strana"_s, parties},
            {u"TS"_s, fieldsOf(r.TS)},
            {u"Poznamka"_s, remarks}};
}

FieldList fieldsOf(const kv::THlasovani& r) {
    FieldCollector collector;
    kv::layoutHlasovani(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TKomise& r) {
    FieldCollector collector;
    kv::layoutKomise(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TUdalost& r) {
    FieldCollector collector;
    kv::layoutUdalost(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TStaniceInfo& r) {
    return {{u"Stanice"_s, str(r.Stanice)},
            {u"CisloPM"_s, str(r.CisloPM)},
            {u"Nazev"_s, str(r.Nazev)},
            {u"Obec"_s, str(r.Obec)},
            {u"Okrsek"_s, num(r.Okrsek)},
            {u"Okres"_s, str(r.Okres)},
            {u"NazevOkresu"_s, str(r.NazevOkresu)},
            {u"MD5Prog"_s, str(r.MD5Prog)},
            {u"MD5Pristupy"_s, str(r.MD5Pristupy)},
            {u"FontSuffix"_s, str(r.FontSuffix)},
            {u"KodWindows"_s, str(r.KodWindows)},
            {u"Stav"_s, str(r.Stav)}};
}

FieldList fieldsOf(const kv::TObecInfo& r) {
    return {{u"OBEC"_s, str(r.OBEC)},
            {u"NAZEVOBCE"_s, str(r.NAZEVOBCE)},
            {u"MINOKRSEK1"_s, str(r.MINOKRSEK1)},
            {u"MAXOKRSEK1"_s, str(r.MAXOKRSEK1)},
            {u"OKRES"_s, str(r.OKRES)},
            {u"NAZEVNUTS"_s, str(r.NAZEVNUTS)}};
}

FieldList fieldsOf(const kv::TStranaInfo& r) {
    return {{u"ESTRANA"_s, str(r.ESTRANA)},
            {u"NAZEV_STRE"_s, str(r.NAZEV_STRE)},
            {u"ZKRATKAE30"_s, str(r.ZKRATKAE30)},
            {u"PocetKandidatu"_s, str(r.PocetKandidatu)}};
}

FieldList fieldsOf(const kv::TKandidatInfo& r) {
    return {{u"ESTRANA"_s, str(r.ESTRANA)},
            {u"PORCISLO"_s, str(r.PORCISLO)},
            {u"JMENO"_s, str(r.JMENO)},
            {u"PRIJMENI"_s, str(r.PRIJMENI)},
            {u"PLATNOST"_s, str(r.PLATNOST)}};
}

FieldList fieldsOf(const kv::TVolSeznamInfo& r) {
    return {{u"OBEC"_s, str(r.OBEC)},
            {u"OKRSEK"_s, num(r.OKRSEK)},
            {u"VOL_SEZNAM"_s, num(r.VOL_SEZNAM)}};
}

FieldList fieldsOf(const kv::TZvlOkrsekInfo& r) {
    return {{u"OBEC"_s, str(r.OBEC)},
            {u"OKRSEK"_s, num(r.OKRSEK)},
            {u"NAZEVOKRSK"_s, str(r.NAZEVOKRSK)},
            {u"NAZEVZEME"_s, str(r.NAZEVZEME)}};
}

FieldList fieldsOf(const kv::TAkceInfo& r) {
    return {{u"AKCE"_s, str(r.AKCE)}, {u"NAZEVAKCE"_s, str(r.NAZEVAKCE)}};
}

FieldList fieldsOf(const kv::TChybaInfo& r) {
    return {{u"Chyba"_s, num(r.Chyba)},
            {u"TypChyby"_s, str(r.TypChyby)},
            {u"ZkrText"_s, str(r.ZkrText)}};
}

} // namespace kvtool
