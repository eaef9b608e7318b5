#include "recordfields.h"

namespace kvtool {

namespace {

template <int N>
Value str(const kv::ShortString<N>& s) {
    return s.text();
}
Value num(qint64 v) { return v; }
Value real(double v) { return wholeNumber(v); }

} // namespace

FieldList fieldsOf(const kv::TVetaT2& r) {
    return {{"TypVety", num(r.TypVety)},       {"Opravy", num(r.Opravy)},
            {"ChybaVety", num(r.ChybaVety)},   {"Okres", num(r.Okres)},
            {"Obec", num(r.Obec)},             {"Okrsek", num(r.Okrsek)},
            {"KC1", num(r.KC1)},               {"ZapsOsoby", num(r.ZapsOsoby)},
            {"VydObalky", num(r.VydObalky)},   {"OdevzdObalky", num(r.OdevzdObalky)},
            {"PlatneHlasy", num(r.PlatneHlasy)}, {"KC2", num(r.KC2)},
            {"Strany", str(r.Strany)}};
}

FieldList fieldsOf(const kv::TVetaT2P& r) {
    QList<qint64> pref;
    for (int i = 1; i <= kv::kPocetKandidatu; ++i)
        pref << r.PrefHl[i];
    return {{"TypVety", num(r.TypVety)}, {"Opravy", num(r.Opravy)},
            {"ChybaVety", num(r.ChybaVety)}, {"Okres", num(r.Okres)},
            {"Obec", num(r.Obec)},       {"Okrsek", num(r.Okrsek)},
            {"KC1", num(r.KC1)},         {"CisStr", num(r.CisStr)},
            {"PocHl", num(r.PocHl)},     {"KC2", num(r.KC2)},
            {"PrefHl", pref},            {"KC3", num(r.KC3)},
            {"KC4", num(r.KC4)},         {"PoslKand", num(r.PoslKand)},
            {"Soucet", num(r.Soucet)}};
}

FieldList fieldsOf(const kv::TVetaTS& r) {
    return {{"TypVety", num(r.TypVety)},
            {"Opravy", num(r.Opravy)},
            {"ChybaVety", num(r.ChybaVety)},
            {"Okres", num(r.Okres)},
            {"Obec", num(r.Obec)},
            {"Okrsek", num(r.Okrsek)},
            {"KC1", num(r.KC1)},
            {"KodyChyb", str(r.KodyChyb)},
            {"Datum", str(r.Datum)},
            {"Cas", str(r.Cas)},
            {"Rezerva", real(r.Rezerva)},
            {"Priznak", num(r.Priznak)},
            {"VerzeWin", num(r.VerzeWin)},
            {"PM1A", str(r.PM1A)},
            {"PM1B", num(r.PM1B)},
            {"PM1C", str(r.PM1C)},
            {"PM1D", str(r.PM1D)},
            {"PM1E", str(r.PM1E)},
            {"PM1F", real(r.PM1F)},
            {"PM2B", num(r.PM2B)},
            {"PM2C", str(r.PM2C)},
            {"PM2D", str(r.PM2D)},
            {"PM2E", str(r.PM2E)},
            {"PM2F", real(r.PM2F)},
            {"SumaKC1", num(r.SumaKC1)},
            {"SumaKC2", num(r.SumaKC2)},
            {"SumaKC3", real(r.SumaKC3)},
            {"SumaKC4", real(r.SumaKC4)},
            {"Nahoda", num(r.Nahoda)},
            {"Rezerva2", num(r.Rezerva2)},
            {"Rezerva3", num(r.Rezerva3)},
            {"SumaSouctu", real(r.SumaSouctu)},
            {"KontrolniSoucet", real(r.KontrolniSoucet)},
            {"KontrolniSoucet2", real(r.KontrolniSoucet2)},
            {"Rezerva4", real(r.Rezerva4)}};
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
    return {{"T2", fieldsOf(r.T2)},
            {"Strana", parties},
            {"TS", fieldsOf(r.TS)},
            {"Poznamka", remarks}};
}

FieldList fieldsOf(const kv::THlasovani& r) {
    return {{"DatumVoleb", str(r.DatumVoleb)}, {"Zahajeno1", str(r.Zahajeno1)},
            {"Ukonceno1", str(r.Ukonceno1)},   {"Zahajeno2", str(r.Zahajeno2)},
            {"Ukonceno2", str(r.Ukonceno2)},   {"Odroc", str(r.Odroc)},
            {"OdrocenoD", str(r.OdrocenoD)},   {"OdrocenoH", str(r.OdrocenoH)},
            {"OdrocenoM", str(r.OdrocenoM)},   {"DuvodOdroc", str(r.DuvodOdroc)},
            {"Prodl", str(r.Prodl)},           {"ProdlouzD", str(r.ProdlouzD)},
            {"ProdlouzH", str(r.ProdlouzH)},   {"ProdlouzM", str(r.ProdlouzM)},
            {"DuvodProdl", str(r.DuvodProdl)}, {"Prerus", str(r.Prerus)},
            {"PrerusD", str(r.PrerusD)},       {"PrerusOd", str(r.PrerusOd)},
            {"PrerusDo", str(r.PrerusDo)},     {"DuvodPrer", str(r.DuvodPrer)},
            {"Stizn", str(r.Stizn)},           {"StizListu", str(r.StizListu)},
            {"Schranka", str(r.Schranka)},     {"PrilListu", str(r.PrilListu)},
            {"ClenuOVKC", str(r.ClenuOVKC)},   {"ClenuOVKP", str(r.ClenuOVKP)},
            {"Ostatni", str(r.Ostatni)},       {"PoverPred", str(r.PoverPred)},
            {"Zapisovatel", str(r.Zapisovatel)}};
}

FieldList fieldsOf(const kv::TKomise& r) { return {{"clen", str(r.clen)}}; }

FieldList fieldsOf(const kv::TUdalost& r) {
    return {{"Kod", str(r.Kod)},
            {"Datum", str(r.Datum)},
            {"Cas", str(r.Cas)},
            {"Uzivatel", str(r.Uzivatel)},
            {"Text", str(r.Text)}};
}

FieldList fieldsOf(const kv::TStaniceInfo& r) {
    return {{"Stanice", str(r.Stanice)},         {"CisloPM", str(r.CisloPM)},
            {"Nazev", str(r.Nazev)},             {"Obec", str(r.Obec)},
            {"Okrsek", num(r.Okrsek)},           {"Okres", str(r.Okres)},
            {"NazevOkresu", str(r.NazevOkresu)}, {"MD5Prog", str(r.MD5Prog)},
            {"MD5Pristupy", str(r.MD5Pristupy)}, {"FontSuffix", str(r.FontSuffix)},
            {"KodWindows", str(r.KodWindows)},   {"Stav", str(r.Stav)}};
}

FieldList fieldsOf(const kv::TObecInfo& r) {
    return {{"OBEC", str(r.OBEC)},
            {"NAZEVOBCE", str(r.NAZEVOBCE)},
            {"MINOKRSEK1", str(r.MINOKRSEK1)},
            {"MAXOKRSEK1", str(r.MAXOKRSEK1)},
            {"OKRES", str(r.OKRES)},
            {"NAZEVNUTS", str(r.NAZEVNUTS)}};
}

FieldList fieldsOf(const kv::TStranaInfo& r) {
    return {{"ESTRANA", str(r.ESTRANA)},
            {"NAZEV_STRE", str(r.NAZEV_STRE)},
            {"ZKRATKAE30", str(r.ZKRATKAE30)},
            {"PocetKandidatu", str(r.PocetKandidatu)}};
}

FieldList fieldsOf(const kv::TKandidatInfo& r) {
    return {{"ESTRANA", str(r.ESTRANA)},
            {"PORCISLO", str(r.PORCISLO)},
            {"JMENO", str(r.JMENO)},
            {"PRIJMENI", str(r.PRIJMENI)},
            {"PLATNOST", str(r.PLATNOST)}};
}

FieldList fieldsOf(const kv::TVolSeznamInfo& r) {
    return {{"OBEC", str(r.OBEC)}, {"OKRSEK", num(r.OKRSEK)}, {"VOL_SEZNAM", num(r.VOL_SEZNAM)}};
}

FieldList fieldsOf(const kv::TZvlOkrsekInfo& r) {
    return {{"OBEC", str(r.OBEC)},
            {"OKRSEK", num(r.OKRSEK)},
            {"NAZEVOKRSK", str(r.NAZEVOKRSK)},
            {"NAZEVZEME", str(r.NAZEVZEME)}};
}

FieldList fieldsOf(const kv::TAkceInfo& r) {
    return {{"AKCE", str(r.AKCE)}, {"NAZEVAKCE", str(r.NAZEVAKCE)}};
}

FieldList fieldsOf(const kv::TChybaInfo& r) {
    return {{"Chyba", num(r.Chyba)}, {"TypChyby", str(r.TypChyby)}, {"ZkrText", str(r.ZkrText)}};
}

} // namespace kvtool
