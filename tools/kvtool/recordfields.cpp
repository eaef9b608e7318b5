#include "recordfields.h"

using namespace Qt::StringLiterals;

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
    return {{u"TypVety"_s, num(r.TypVety)},
            {u"Opravy"_s, num(r.Opravy)},
            {u"ChybaVety"_s, num(r.ChybaVety)},
            {u"Okres"_s, num(r.Okres)},
            {u"Obec"_s, num(r.Obec)},
            {u"Okrsek"_s, num(r.Okrsek)},
            {u"KC1"_s, num(r.KC1)},
            {u"ZapsOsoby"_s, num(r.ZapsOsoby)},
            {u"VydObalky"_s, num(r.VydObalky)},
            {u"OdevzdObalky"_s, num(r.OdevzdObalky)},
            {u"PlatneHlasy"_s, num(r.PlatneHlasy)},
            {u"KC2"_s, num(r.KC2)},
            {u"Strany"_s, str(r.Strany)}};
}

FieldList fieldsOf(const kv::TVetaT2P& r) {
    QList<qint64> pref;
    for (int i = 1; i <= kv::kPocetKandidatu; ++i)
        pref << r.PrefHl[i];
    return {{u"TypVety"_s, num(r.TypVety)},
            {u"Opravy"_s, num(r.Opravy)},
            {u"ChybaVety"_s, num(r.ChybaVety)},
            {u"Okres"_s, num(r.Okres)},
            {u"Obec"_s, num(r.Obec)},
            {u"Okrsek"_s, num(r.Okrsek)},
            {u"KC1"_s, num(r.KC1)},
            {u"CisStr"_s, num(r.CisStr)},
            {u"PocHl"_s, num(r.PocHl)},
            {u"KC2"_s, num(r.KC2)},
            {u"PrefHl"_s, pref},
            {u"KC3"_s, num(r.KC3)},
            {u"KC4"_s, num(r.KC4)},
            {u"PoslKand"_s, num(r.PoslKand)},
            {u"Soucet"_s, num(r.Soucet)}};
}

FieldList fieldsOf(const kv::TVetaTS& r) {
    return {{u"TypVety"_s, num(r.TypVety)},
            {u"Opravy"_s, num(r.Opravy)},
            {u"ChybaVety"_s, num(r.ChybaVety)},
            {u"Okres"_s, num(r.Okres)},
            {u"Obec"_s, num(r.Obec)},
            {u"Okrsek"_s, num(r.Okrsek)},
            {u"KC1"_s, num(r.KC1)},
            {u"KodyChyb"_s, str(r.KodyChyb)},
            {u"Datum"_s, str(r.Datum)},
            {u"Cas"_s, str(r.Cas)},
            {u"Rezerva"_s, real(r.Rezerva)},
            {u"Priznak"_s, num(r.Priznak)},
            {u"VerzeWin"_s, num(r.VerzeWin)},
            {u"PM1A"_s, str(r.PM1A)},
            {u"PM1B"_s, num(r.PM1B)},
            {u"PM1C"_s, str(r.PM1C)},
            {u"PM1D"_s, str(r.PM1D)},
            {u"PM1E"_s, str(r.PM1E)},
            {u"PM1F"_s, real(r.PM1F)},
            {u"PM2B"_s, num(r.PM2B)},
            {u"PM2C"_s, str(r.PM2C)},
            {u"PM2D"_s, str(r.PM2D)},
            {u"PM2E"_s, str(r.PM2E)},
            {u"PM2F"_s, real(r.PM2F)},
            {u"SumaKC1"_s, num(r.SumaKC1)},
            {u"SumaKC2"_s, num(r.SumaKC2)},
            {u"SumaKC3"_s, real(r.SumaKC3)},
            {u"SumaKC4"_s, real(r.SumaKC4)},
            {u"Nahoda"_s, num(r.Nahoda)},
            {u"Rezerva2"_s, num(r.Rezerva2)},
            {u"Rezerva3"_s, num(r.Rezerva3)},
            {u"SumaSouctu"_s, real(r.SumaSouctu)},
            {u"KontrolniSoucet"_s, real(r.KontrolniSoucet)},
            {u"KontrolniSoucet2"_s, real(r.KontrolniSoucet2)},
            {u"Rezerva4"_s, real(r.Rezerva4)}};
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
    return {{u"DatumVoleb"_s, str(r.DatumVoleb)},
            {u"Zahajeno1"_s, str(r.Zahajeno1)},
            {u"Ukonceno1"_s, str(r.Ukonceno1)},
            {u"Zahajeno2"_s, str(r.Zahajeno2)},
            {u"Ukonceno2"_s, str(r.Ukonceno2)},
            {u"Odroc"_s, str(r.Odroc)},
            {u"OdrocenoD"_s, str(r.OdrocenoD)},
            {u"OdrocenoH"_s, str(r.OdrocenoH)},
            {u"OdrocenoM"_s, str(r.OdrocenoM)},
            {u"DuvodOdroc"_s, str(r.DuvodOdroc)},
            {u"Prodl"_s, str(r.Prodl)},
            {u"ProdlouzD"_s, str(r.ProdlouzD)},
            {u"ProdlouzH"_s, str(r.ProdlouzH)},
            {u"ProdlouzM"_s, str(r.ProdlouzM)},
            {u"DuvodProdl"_s, str(r.DuvodProdl)},
            {u"Prerus"_s, str(r.Prerus)},
            {u"PrerusD"_s, str(r.PrerusD)},
            {u"PrerusOd"_s, str(r.PrerusOd)},
            {u"PrerusDo"_s, str(r.PrerusDo)},
            {u"DuvodPrer"_s, str(r.DuvodPrer)},
            {u"Stizn"_s, str(r.Stizn)},
            {u"StizListu"_s, str(r.StizListu)},
            {u"Schranka"_s, str(r.Schranka)},
            {u"PrilListu"_s, str(r.PrilListu)},
            {u"ClenuOVKC"_s, str(r.ClenuOVKC)},
            {u"ClenuOVKP"_s, str(r.ClenuOVKP)},
            {u"Ostatni"_s, str(r.Ostatni)},
            {u"PoverPred"_s, str(r.PoverPred)},
            {u"Zapisovatel"_s, str(r.Zapisovatel)}};
}

FieldList fieldsOf(const kv::TKomise& r) { return {{u"clen"_s, str(r.clen)}}; }

FieldList fieldsOf(const kv::TUdalost& r) {
    return {{u"Kod"_s, str(r.Kod)},
            {u"Datum"_s, str(r.Datum)},
            {u"Cas"_s, str(r.Cas)},
            {u"Uzivatel"_s, str(r.Uzivatel)},
            {u"Text"_s, str(r.Text)}};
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
