#include "codelists/records.h"

#include "codelists/numbertext.h"

namespace kv {

void TObecInfo::write(RecordWriter& w) const {
    w.putString(OBEC);
    w.putString(NAZEVOBCE);
    w.putString(MINOKRSEK1);
    w.putString(MAXOKRSEK1);
    w.putString(OKRES);
    w.putString(NAZEVNUTS);
}

TObecInfo TObecInfo::read(RecordReader& r) {
    TObecInfo o;
    o.OBEC = r.getString<6>();
    o.NAZEVOBCE = r.getString<40>();
    o.MINOKRSEK1 = r.getString<5>();
    o.MAXOKRSEK1 = r.getString<5>();
    o.OKRES = r.getString<4>();
    o.NAZEVNUTS = r.getString<20>();
    return o;
}

int TStranaInfo::cislo() const { return cisloNeboNula(ESTRANA.text()); }

void TStranaInfo::write(RecordWriter& w) const {
    w.putString(ESTRANA);
    w.putString(NAZEV_STRE);
    w.putString(ZKRATKAE30);
    w.putString(PocetKandidatu);
}

TStranaInfo TStranaInfo::read(RecordReader& r) {
    TStranaInfo s;
    s.ESTRANA = r.getString<4>();
    s.NAZEV_STRE = r.getString<50>();
    s.ZKRATKAE30 = r.getString<30>();
    s.PocetKandidatu = r.getString<2>();
    return s;
}

void TKandidatInfo::write(RecordWriter& w) const {
    w.putString(ESTRANA);
    w.putString(PORCISLO);
    w.putString(JMENO);
    w.putString(PRIJMENI);
    w.putString(PLATNOST);
}

TKandidatInfo TKandidatInfo::read(RecordReader& r) {
    TKandidatInfo k;
    k.ESTRANA = r.getString<4>();
    k.PORCISLO = r.getString<2>();
    k.JMENO = r.getString<40>();
    k.PRIJMENI = r.getString<30>();
    k.PLATNOST = r.getString<1>();
    return k;
}

void TVolSeznamInfo::write(RecordWriter& w) const {
    w.putString(OBEC);
    w.padTo(8);
    w.putI32(OKRSEK);
    w.putI32(VOL_SEZNAM);
}

TVolSeznamInfo TVolSeznamInfo::read(RecordReader& r) {
    TVolSeznamInfo v;
    v.OBEC = r.getString<6>();
    r.skipTo(8);
    v.OKRSEK = r.getI32();
    v.VOL_SEZNAM = r.getI32();
    return v;
}

void TZvlOkrsekInfo::write(RecordWriter& w) const {
    w.putString(OBEC);
    w.padTo(8);
    w.putI32(OKRSEK);
    w.putString(NAZEVOKRSK);
    w.putString(NAZEVZEME);
}

TZvlOkrsekInfo TZvlOkrsekInfo::read(RecordReader& r) {
    TZvlOkrsekInfo z;
    z.OBEC = r.getString<6>();
    r.skipTo(8);
    z.OKRSEK = r.getI32();
    z.NAZEVOKRSK = r.getString<25>();
    z.NAZEVZEME = r.getString<25>();
    return z;
}

void TAkceInfo::write(RecordWriter& w) const {
    w.putString(AKCE);
    w.putString(NAZEVAKCE);
}

TAkceInfo TAkceInfo::read(RecordReader& r) {
    TAkceInfo a;
    a.AKCE = r.getString<2>();
    a.NAZEVAKCE = r.getString<30>();
    return a;
}

void TChybaInfo::write(RecordWriter& w) const {
    w.putI32(Chyba);
    w.putString(TypChyby);
    w.putString(ZkrText);
    w.padTo(kSize);
}

TChybaInfo TChybaInfo::read(RecordReader& r) {
    TChybaInfo c;
    c.Chyba = r.getI32();
    c.TypChyby = r.getString<1>();
    c.ZkrText = r.getString<62>();
    r.skipTo(kSize);
    return c;
}

} // namespace kv
