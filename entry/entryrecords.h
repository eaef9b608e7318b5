#pragma once
// The record work behind the entry form, without widgets: loading what the
// form shows, storing the working files at a page change, the derived values
// of the party lines, the party-list texts and the limits that keep typed
// values within the widths of the results file.

#include "codelists/lookups.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/secondentry.h"
#include "storage/vysledky.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

inline constexpr QLatin1StringView kVstupCaption{"Vstup dat za okrsek"};
inline constexpr QLatin1StringView kDatumVoleb{"07. - 08.06.2024"};

// --- the precinct ------------------------------------------------------------

struct OkrsekFormulare {
    quint16 okres = 0; // district number; 0 when the precinct list has none
    QString nazevObce; // empty when the municipality is not in the list
};

// The district and the municipality name of the station's precinct from the
// precinct list (for "999997" the special precinct's name).
OkrsekFormulare najdiOkrsekFormulare(const QString& programDir, const TStaniceInfo& stanice);

// --- the party list ------------------------------------------------------------

// Its number of candidates; 0 when it is not a number, at most 28.
int pocetKandidatu(const TStranaInfo& strana);
// The first entry with this party number, or null.
const TStranaInfo* najdiStranu(const QList<TStranaInfo>& strany, int cislo);
// Caption of a party check box: "NN: name" with the name trimmed.
QString popisZaskrtnuti(const TStranaInfo& strana);
// Item of the party selector: "NN: name", cut to 56 characters.
QString polozkaVyberu(const TStranaInfo& strana);
// The name of party k as the ballot shows it; empty when the list has none.
QString nazevStrany(const QList<TStranaInfo>& strany, int k);
// "Jan Novák": candidate r of party k; empty when the list has none.
QString jmenoKandidata(const CandidateTable& kandidati, int k, int r);
// A difference between the two entries as the commission reads it: the
// party's and the candidate's names after their numbers ("Strana 7 (name)
// – kandidát 3 (name), přednostní hlasy").
QString popisRozdilu(const EntryDifference& d, const QList<TStranaInfo>& strany,
                     const CandidateTable& kandidati);

// `iStr` padded on the left with `iChar` to `iLen` characters; a longer text
// stays as it is.
QString padl(const QString& iStr, int iLen, QChar iChar = QLatin1Char(' '));

// --- derived values --------------------------------------------------------------

// KČ1 and KČ2 of the header line.
void dopoctiT2(TVetaT2& t2);
// Ticking party k sets its flag and gives its line the header's identity;
// the votes stay. Unticking only clears the flag.
void zaskrtniStranu(TVysledky& v, int k, bool zaskrtnuta);
// Party flags exactly from the ticked party numbers (all others "0").
void nastavStrany(TVetaT2& t2, const QList<int>& zaskrtnute);
// The derived values of every ticked party's line, in party-list order.
void dopoctiOznaceneStrany(TVysledky& v, const QList<TStranaInfo>& strany);
// The number of candidates used for party k's line: from its list entry,
// 28 when the list does not hold it.
int kandidatuProVypocet(const QList<TStranaInfo>& strany, int k);

// --- typed values ------------------------------------------------------------------

// A number typed into an edit; text that is not a number counts as 0.
qint64 cisloZPole(const QString& text);
// An hour or minute of a postponement or extension: "0" (blanks aside) is
// stored as the empty text.
QString bezNuly(const QString& text);

// The times and dates of section I, kept as typed. A time of day is the
// hour alone or hours and two-digit minutes after ":", "." or ","
// ("14:00", "14.00", "8:00", "8"); a date is day and month with an optional
// year ("8.6.2024", "8. 6. 24", "8.6.") or the month's Czech name
// ("8. června 2024"). Empty texts are not written yet and pass. Each returns
// what the user is told about a text that cannot be one, or an empty text.
enum class TvarPole { Text, CasDne, Minuty, Datum };
QString chybaTvaru(TvarPole tvar, const QString& text, const QString& nazevPole);

// The largest value each section II total may take: its own width in the
// results file, and control number 2 (the four totals) within five digits.
enum class PoleT2 { ZapsOsoby, VydObalky, OdevzdObalky, PlatneHlasy };
qint64 nejvyssiHodnotaT2(const TVetaT2& t2, PoleT2 pole);
// The largest party vote count: four digits, and the party's control
// number 2 (party number + votes) within four digits too.
qint64 nejvyssiPocetHlasu(const TVetaT2P& strana);
// What the user is told when a typed value is too large to be stored.
QString zpravaPrilisVelka(qint64 hodnota, qint64 nejvyssi);

} // namespace kv
