#pragma once
// Lookups in the code-list record files. Every call scans the file anew;
// nothing is kept open or cached between calls. A missing or damaged file is
// an error that ends the calling command.

#include "codelists/records.h"

#include <QList>
#include <QString>

namespace kv {

inline constexpr int kMaxParties = 30;    // entries of the party table
inline constexpr int kMaxCandidates = 28; // candidates per party in the candidate table

// Municipality number of the special precincts abroad.
inline constexpr QLatin1StringView kSpecialMunicipality{"999997"};

struct MunicipalityMatch {
    TObecInfo info;     // the matching record; without a match the file's last one
    bool found = false; // the precinct lies in the municipality's range
};

// The OKRSKY.RCD record of `obec` and whether precinct `okrsek` belongs to it.
// The record starts as all spaces. For "999997" the flag and the names come
// from FindSpecialPrecinct.
MunicipalityMatch FindMunicipality(const QString& dir, const ShortString<6>& obec, qint32 okrsek);

// True when some OKRSKY.RCD record's OBEC equals `obec`.
bool MunicipalityExists(const QString& dir, const QString& obec);

// Looks `okrsek` up in KVRZVO.RCD. The first record with that precinct number
// ends the search; it is a hit only when its OBEC is `obec` as well. A hit
// copies the municipality and the two names into `rec` and returns true;
// otherwise `rec` stays as it was.
bool FindSpecialPrecinct(const QString& dir, const ShortString<6>& obec, qint32 okrsek,
                         TObecInfo& rec);

// The first kMaxParties records of STRANY.RCD in file order; the list's size
// is the count. Records beyond the table are not taken.
QList<TStranaInfo> LoadParties(const QString& dir);

// PocetKandidatu of the first STRANY.RCD record of party `strana`; 0 when none.
int PartyCandidateCount(const QString& dir, int strana);

// Candidates by party 1..kMaxParties and order number 1..kMaxCandidates.
// A slot without a candidate holds dashes (JMENO 15, PRIJMENI 20, PLATNOST 1).
class CandidateTable {
public:
    CandidateTable();

    static bool hasSlot(int strana, int porcislo) {
        return strana >= 1 && strana <= kMaxParties && porcislo >= 1 && porcislo <= kMaxCandidates;
    }
    // Requires hasSlot(strana, porcislo).
    const TKandidatInfo& at(int strana, int porcislo) const {
        return m_slots[index(strana, porcislo)];
    }
    TKandidatInfo& at(int strana, int porcislo) { return m_slots[index(strana, porcislo)]; }

private:
    static qsizetype index(int strana, int porcislo) {
        Q_ASSERT(hasSlot(strana, porcislo));
        return qsizetype(strana - 1) * kMaxCandidates + (porcislo - 1);
    }

    QList<TKandidatInfo> m_slots;
};

// The candidate table filled from KANDIDAT.RCD in file order (a later record
// for the same slot wins). Records whose party or order number has no slot
// are passed over.
CandidateTable LoadCandidates(const QString& dir);

// VOL_SEZNAM of the last KVRVOK.RCD record of `obec` and `okrsek`; 0 when none.
qint32 VoterCount(const QString& dir, const QString& obec, qint32 okrsek);

// Every entry of the error catalogue CISCHYB.RCD in file order.
QList<TChybaInfo> ReadErrorCatalogue(const QString& dir);

} // namespace kv
