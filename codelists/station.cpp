#include "codelists/station.h"

#include "codelists/codelistfiles.h"
#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv {

void TStaniceInfo::write(RecordWriter& w) const {
    w.putString(Stanice);
    w.putString(CisloPM);
    w.putString(Nazev);
    w.putString(Obec);
    w.padTo(56);
    w.putI32(Okrsek);
    w.putString(Okres);
    w.putString(NazevOkresu);
    w.putString(MD5Prog);
    w.putString(MD5Pristupy);
    w.putString(Rezerva1);
    for (const char c : Rezerva2)
        w.putU8(static_cast<quint8>(c));
    w.putString(FontSuffix);
    w.putString(KodWindows);
    w.putString(Stav);
}

TStaniceInfo TStaniceInfo::read(RecordReader& r) {
    TStaniceInfo s;
    s.Stanice = r.getString<2>();
    s.CisloPM = r.getString<3>();
    s.Nazev = r.getString<40>();
    s.Obec = r.getString<6>();
    r.skipTo(56);
    s.Okrsek = r.getI32();
    s.Okres = r.getString<4>();
    s.NazevOkresu = r.getString<25>();
    s.MD5Prog = r.getString<32>();
    s.MD5Pristupy = r.getString<32>();
    s.Rezerva1 = r.getString<10>();
    for (char& c : s.Rezerva2)
        c = static_cast<char>(r.getU8());
    s.FontSuffix = r.getString<3>();
    s.KodWindows = r.getString<2>();
    s.Stav = r.getString<1>();
    return s;
}

TStaniceInfo ReadStation(const QString& dir) {
    const QList<TStaniceInfo> records = readRecords<TStaniceInfo>(dir, kStaniceFile);
    if (records.isEmpty())
        throw KvError(u"Soubor neobsahuje záznam stanice"_s, existingFile(dir, kStaniceFile));
    return records.first();
}

void WriteStation(const QString& dir, const TStaniceInfo& station) {
    writeRecords(dir, kStaniceFile, QList<TStaniceInfo>{station});
}

TStaniceInfo UpdateStation(const QString& dir, const std::function<void(TStaniceInfo&)>& change) {
    TStaniceInfo station = ReadStation(dir);
    change(station);
    WriteStation(dir, station);
    return station;
}

void SetStationStav(const QString& dir, const QString& stav) {
    UpdateStation(dir, [&stav](TStaniceInfo& s) { s.Stav.setText(stav); });
}

} // namespace kv
