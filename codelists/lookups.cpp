/*
 * Answers questions about municipalities, parties, candidates and voters by reading the whole
 * record file and walking it in order. The lookups differ in which duplicate counts: municipality,
 * special precinct and party searches stop at the first match, while candidates and voter counts
 * let a later record replace an earlier one. Numbers stored as text go through parseStoredNumber,
 * so a malformed one throws with the file's path.
 */
#include "codelists/lookups.h"

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// A short string with its full length and every character a space.
template <int N>
ShortString<N> spaces() {
    ShortString<N> s;
    s.fill(' ');
    return s;
}

TObecInfo allSpaces() {
    TObecInfo o;
    o.OBEC = spaces<6>();
    o.NAZEVOBCE = spaces<40>();
    o.MINOKRSEK1 = spaces<5>();
    o.MAXOKRSEK1 = spaces<5>();
    o.OKRES = spaces<4>();
    o.NAZEVNUTS = spaces<20>();
    return o;
}

} // namespace

// Each record is copied into the result before it is compared, which is how the last one remains
// when nothing matches. An empty file leaves the spaces.
MunicipalityMatch FindMunicipality(const QString& dir, const ShortString<6>& obec, qint32 okrsek) {
    MunicipalityMatch result;
    result.info = allSpaces();
    const QString path = existingFile(dir, kOkrskyFile);
    for (const TObecInfo& record : readRecordsAt<TObecInfo>(path)) {
        result.info = record;
        if (record.OBEC == obec) {
            // Both bounds are inclusive: with a range of 1 to 20, precinct 20 is found and 21 is
            // not. The search ends at this record either way, so a second record of the same
            // municipality is not tried.
            result.found = parseStoredNumber(record.MINOKRSEK1.text(), path) <= okrsek &&
                           parseStoredNumber(record.MAXOKRSEK1.text(), path) >= okrsek;
            break;
        }
    }
    // This replaces the flag from the range test. A hit overwrites the number and names in info;
    // the district and the range keep what the scan left there.
    if (obec.text() == kSpecialMunicipality)
        result.found = FindSpecialPrecinct(dir, obec, okrsek, result.info);
    return result;
}

bool MunicipalityExists(const QString& dir, const QString& obec) {
    for (const TObecInfo& record : readRecords<TObecInfo>(dir, kOkrskyFile)) {
        if (record.OBEC.text() == obec)
            return true;
    }
    return false;
}

bool FindSpecialPrecinct(const QString& dir, const ShortString<6>& obec, qint32 okrsek,
                         TObecInfo& rec) {
    for (const TZvlOkrsekInfo& record : readRecords<TZvlOkrsekInfo>(dir, kKvrzvoFile)) {
        if (record.OKRSEK != okrsek)
            continue;
        if (!(record.OBEC == obec))
            return false;
        rec.OBEC.setBytes(record.OBEC.bytes());
        rec.NAZEVOBCE.setBytes(record.NAZEVOKRSK.bytes());
        rec.NAZEVNUTS.setBytes(record.NAZEVZEME.bytes());
        return true;
    }
    return false;
}

QList<TStranaInfo> LoadParties(const QString& dir) {
    QList<TStranaInfo> parties = readRecords<TStranaInfo>(dir, kStranyFile);
    if (parties.size() > kMaxParties)
        parties.resize(kMaxParties);
    return parties;
}

// Parties are compared as numbers, so " 7" matches 7. Records ahead of the match are parsed too,
// and a bad number in one of them throws.
int PartyCandidateCount(const QString& dir, int strana) {
    const QString path = existingFile(dir, kStranyFile);
    for (const TStranaInfo& record : readRecordsAt<TStranaInfo>(path)) {
        if (parseStoredNumber(record.ESTRANA.text(), path) == strana)
            return parseStoredNumber(record.PocetKandidatu.text(), path);
    }
    return 0;
}

// All 30 * 28 = 840 slots are filled here, so at() is valid for every pair that passes hasSlot.
CandidateTable::CandidateTable() {
    TKandidatInfo placeholder;
    placeholder.JMENO = QString(15, u'-');
    placeholder.PRIJMENI = QString(20, u'-');
    placeholder.PLATNOST = "-";
    m_slots.fill(placeholder, qsizetype(kMaxParties) * kMaxCandidates);
}

CandidateTable LoadCandidates(const QString& dir) {
    CandidateTable table;
    const QString path = existingFile(dir, kKandidatFile);
    for (const TKandidatInfo& record : readRecordsAt<TKandidatInfo>(path)) {
        const int strana = parseStoredNumber(record.ESTRANA.text(), path);
        const int porcislo = parseStoredNumber(record.PORCISLO.text(), path);
        if (!CandidateTable::hasSlot(strana, porcislo))
            continue;
        // Only the names and validity are copied; party and order number are implied by the slot.
        // Party 2, number 3 lands at index 1 * 28 + 2 = 30.
        TKandidatInfo& slot = table.at(strana, porcislo);
        slot.JMENO = record.JMENO;
        slot.PRIJMENI = record.PRIJMENI;
        slot.PLATNOST = record.PLATNOST;
    }
    return table;
}

// There is no early exit on a match, because the last matching record decides.
qint32 VoterCount(const QString& dir, const QString& obec, qint32 okrsek) {
    qint32 count = 0;
    for (const TVolSeznamInfo& record : readRecords<TVolSeznamInfo>(dir, kKvrvokFile)) {
        if (record.OBEC.text() == obec && record.OKRSEK == okrsek)
            count = record.VOL_SEZNAM;
    }
    return count;
}

QList<TChybaInfo> ReadErrorCatalogue(const QString& dir) {
    return readRecords<TChybaInfo>(dir, kCischybFile);
}

} // namespace kv
