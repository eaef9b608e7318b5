#pragma once
// The error catalogue, the protocol of one check run, the three kinds of
// error and how a failed rule is recorded into the results record.

#include "codelists/records.h"
#include "storage/vysledky.h"

#include <QList>
#include <QString>

namespace kv {

// --- kinds of error ---------------------------------------------------------

enum class DruhChyby {
    Blokujici,     // forbids the export and the printing of the record
    Propustitelna, // 04..10: reasons are asked for at the collection point
    Upozorneni,    // 91..98: warnings
};

// The kind is decided by the code alone; the catalogue's letter is not used.
DruhChyby druhChyby(int chyba);

// The code as stored in `KodyChyb`: two digits ("04", "39").
QString kodChyby(int chyba);

// True when the two-digit `kod` stands in `seznam` on a code boundary (an
// odd 1-based position). Every aligned occurrence counts, so a code that
// also appears straddling two others ("14" inside "2142") is still found
// once it has been appended.
bool kodVSeznamu(const QByteArray& seznam, const QByteArray& kod);

// --- the catalogue ----------------------------------------------------------

class TCisChyb {
public:
    // Reads every record of CISCHYB.RCD in `ciselnikyDir`, in file order.
    // A missing or damaged file is a KvError.
    explicit TCisChyb(const QString& ciselnikyDir);
    // A catalogue from entries already in memory (file order).
    explicit TCisChyb(QList<TChybaInfo> zaznamy);

    // A copy of the first entry with this code; NenalezenaChyba() when none.
    TChybaInfo NajdiChybu(int iChyba) const;
    // Code -1, empty kind, "Chyba nenalezena".
    const TChybaInfo& NenalezenaChyba() const { return m_nenalezena; }
    const QList<TChybaInfo>& zaznamy() const { return m_zaznamy; }

private:
    QList<TChybaInfo> m_zaznamy;
    TChybaInfo m_nenalezena;
};

// --- the protocol -----------------------------------------------------------

inline constexpr int kDelkaParametru = 200;

struct TChyba {
    qint32 EStrana = 0; // party the error concerns; 0 for the record as a whole
    qint32 Chyba = 0;
    QString Param; // at most kDelkaParametru characters

    // Sort key: EStrana and Chyba right-aligned in 2 characters, then Param.
    QString AsString() const;

    bool operator==(const TChyba&) const = default;
};

// The errors of one run, kept sorted by AsString(): by party (0 first), by
// code, by parameter; among equal keys the item added last comes first.
class TChybProt {
public:
    // The catalogue is not owned and must outlive the protocol.
    explicit TChybProt(const TCisChyb& iCisChyb) : m_cisChyb(&iCisChyb) {}

    void PridejChybu(int iEStrana, int iChyba, const QString& iParam);
    void Clear();

    int pocet() const { return int(m_polozky.size()); }
    bool isEmpty() const { return m_polozky.isEmpty(); }
    // 0-based; an index outside the protocol is a KvError.
    const TChyba& VratChybu(int index) const;
    // The catalogue text of the item's code.
    QString VratHlasku(int index) const;
    // VratHlasku, a blank, then the item's parameter.
    QString VratHlaskuParam(int index) const;

    const TCisChyb& CisChyb() const { return *m_cisChyb; }

private:
    const TCisChyb* m_cisChyb;
    QList<TChyba> m_polozky;
    QList<QString> m_klice; // AsString() of each item, kept beside it for the ordered insert
};

// --- recording a failed rule ------------------------------------------------

// The summary of a check run: which kinds of error it found.
struct StavKontrol {
    bool JeBlokujiciChyba = false;
    bool JePropustitelnaChyba = false;
    bool JeUpozorneni = false;

    bool operator==(const StavKontrol&) const = default;
};

// Target lines of ZaznamenejChybu.
inline constexpr int kCilTS = -1;
inline constexpr int kCilT2 = 0;

// Appends the code to `KodyChyb` unless it is there already (at most 50
// characters; what does not fit is cut off), sets the run flag of its kind
// and, unless it is a warning, sets `ChybaVety` of the target line: kCilTS
// the summary line, kCilT2 the header, 1..60 the line of that party; any
// other target marks no line.
void ZaznamenejChybu(TVysledky& v, StavKontrol& stav, int chyba, int cil);

} // namespace kv
