#include "codelists/station.h"

#include "codelists/codelistfiles.h"
#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv {

TStaniceInfo ReadStation(const QString& dir) {
    // The station file holds the one record of its installation; records
    // another writer left after it are read past, as ever, a few of them.
    const QList<TStaniceInfo> records = readRecords<TStaniceInfo>(dir, kStaniceFile, 64);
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
