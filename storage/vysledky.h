#pragma once
// The precinct's results record: the header line of the official record T/2,
// one line per party of Appendix 1, the summary line and up to 99 remarks.
// It is stored as one fixed-width text line inside an encrypted container
// ("EE" saved, "OE" confirmed by a clean check run).

#include "storage/hlasovani.h"
#include "storage/onebased.h"
#include "storage/shortstring.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kv {

inline constexpr int kPocetStran = 60;     // party numbers the record reserves
inline constexpr int kPocetKandidatu = 28; // candidates per party
inline constexpr int kPocetPoznamek = 99;
inline constexpr int kStranyNaListech = 30; // parties that get an Appendix 1 sheet

// Lengths of the text lines.
inline constexpr int kDelkaVetyT2 = 101;
inline constexpr int kDelkaVetyT2P = 168;
inline constexpr int kDelkaVetyTS = 276;
inline constexpr int kDelkaVetyPozn = 214;
// The longest payload a results file is read with: the line of every party
// and every remark is 31,643 characters; the rest is room for fields another
// writer lengthened and a line break. A larger file is refused unread.
inline constexpr qint64 kMaxResultsPayload = 64 * 1024;

// Header line, record kind 1 (section II of T/2).
struct TVetaT2 {
    quint16 TypVety = 0;
    quint16 Opravy = 0;
    quint16 ChybaVety = 0;
    quint16 Okres = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    qint32 ZapsOsoby = 0;
    quint16 VydObalky = 0;
    quint16 OdevzdObalky = 0;
    quint16 PlatneHlasy = 0;
    qint32 KC2 = 0;
    ShortString<60> Strany; // character k: "1" when party k has a party line

    bool operator==(const TVetaT2&) const = default;
};

// Party line, record kind 2 (Appendix 1); meaningful where `Strany` has "1".
struct TVetaT2P {
    quint16 TypVety = 0;
    quint16 Opravy = 0;
    quint16 ChybaVety = 0;
    quint16 Okres = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    quint16 CisStr = 0;
    quint16 PocHl = 0;
    quint16 KC2 = 0;
    OneBasedArray<quint16, kPocetKandidatu> PrefHl;
    qint32 KC3 = 0;
    qint32 KC4 = 0;
    quint16 PoslKand = 0;
    qint32 Soucet = 0;

    bool operator==(const TVetaT2P&) const = default;
};

// Summary line, record kind 3.
struct TVetaTS {
    quint16 TypVety = 0;
    quint16 Opravy = 0;
    quint16 ChybaVety = 0;
    quint16 Okres = 0;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 KC1 = 0;
    ShortString<50> KodyChyb;
    ShortString<8> Datum;
    ShortString<6> Cas;
    double Rezerva = 0;
    quint16 Priznak = 0;
    quint16 VerzeWin = 0;
    ShortString<1> PM1A;
    quint16 PM1B = 0;
    ShortString<15> PM1C;
    ShortString<8> PM1D;
    ShortString<6> PM1E;
    double PM1F = 0;
    quint16 PM2B = 0;
    ShortString<15> PM2C;
    ShortString<8> PM2D;
    ShortString<6> PM2E;
    double PM2F = 0;
    quint16 SumaKC1 = 0;
    qint32 SumaKC2 = 0;
    double SumaKC3 = 0;
    double SumaKC4 = 0;
    qint32 Nahoda = 0;
    qint32 Rezerva2 = 0;
    qint32 Rezerva3 = 0;
    double SumaSouctu = 0;
    double KontrolniSoucet = 0;
    double KontrolniSoucet2 = 0;
    double Rezerva4 = 0;

    bool operator==(const TVetaTS&) const = default;
};

struct TVysledky {
    TVetaT2 T2;
    OneBasedArray<TVetaT2P, kPocetStran> Strana;
    TVetaTS TS;
    OneBasedArray<ShortString<200>, kPocetPoznamek> Poznamka; // record kind 6

    bool operator==(const TVysledky&) const = default;
};

// Where the precinct's files are and which precinct they belong to.
struct PrecinctContext {
    QString dataDir; // the precinct's data directory
    QString obec;    // the station record's `Obec` text, as stored
    qint32 okrsek = 0;
    // Where the container's temporary files go; empty: the data directory.
    QString workDir = {};
    // No temporary files at all: the container's layers are built in
    // memory. For a reader that must write nothing beside the data and
    // leave nothing behind when it is cut short (kvtool).
    bool inMemory = false;

    QString tempDir() const { return workDir.isEmpty() ? dataDir : workDir; }
};

// The kinds of results file, named by the first letter of the file name:
// "E" saved, "O" confirmed by a clean check run, "P" the collection point's
// copy (never written here, deleted by every store).
enum class ResultsKind { Saved, Confirmed, PointCopy };

// The letter that starts the file name of `kind`.
QChar resultsPrefix(ResultsKind kind);

// --- clearing and party flags -------------------------------------------

// Header, summary and all 60 party lines to zero, `Strany` to sixty "0",
// the summary's texts empty. Remarks are not touched.
void VycistiVysledky(TVysledky& v);
// Empties all 99 remarks.
void VycistiPoznamky(TVysledky& v);

// True when party k (1..60) has "1" in `Strany`; false for any other k.
bool stranaOznacena(const TVetaT2& t2, int k);
// Sets the flag of party k (1..60) in `Strany`.
void oznacStranu(TVetaT2& t2, int k, bool oznacena);

// --- derived values -----------------------------------------------------

// Control number 1: (obec * 100000 + okrsek) mod 7.
quint16 KontrolniCislo1(qint32 obec, qint32 okrsek);

// Recomputes KC1, KC2, KC3, KC4, PoslKand and Soucet of a party line.
// `pocetKandidatu` is the party's number of candidates from the party list
// (the caller passes 28 when the party is not in the list).
void ProcDopoctiT2P(TVetaT2P& strana, int pocetKandidatu);

// Recomputes the summary line from the header and the flagged party lines,
// and sets the voting record's `PrilListu` to the number of Appendix 1
// sheets. `poradiStran` holds the party numbers of the party list in its
// order (only flagged parties of it enter the sums, each once); `kodWindows`
// is the station record's version code (must be a number 0..99); `ted` is
// the moment of computation and `nahoda` the random draw 0..999998.
// `KodyChyb` is left as it is.
void ProcDopoctiTS(TVysledky& v, THlasovani& h, const QList<int>& poradiStran,
                   const QString& kodWindows, const QDateTime& ted, qint32 nahoda);

// --- the text line --------------------------------------------------------

// The record as one line: header, the flagged party lines in increasing
// party number, the summary and, with `sPoznamkami`, a line per non-empty
// remark. A value that does not fit its field (too many digits, negative,
// not a finite number, a text with a control character, `Strany` not sixty
// "0"/"1") is refused with KvError naming the field and `fileName`.
QByteArray formatResultsLine(const TVysledky& v, bool sPoznamkami, const QString& fileName);

// Parses a line written by formatResultsLine. Remarks are taken only with
// `sPoznamkami` (the result's remarks are empty otherwise). A short line, a
// non-numeric field, a text with a control character (which the writer would
// refuse), a party flag other than "0"/"1" or a remark index outside 1..99 is
// refused with KvError naming `fileName`.
TVysledky parseResultsLine(const QByteArray& line, bool sPoznamkami, const QString& fileName);

// --- files ----------------------------------------------------------------

// prefix letter of `kind` + "E" + obec + "." + okrsek in five digits, e.g.
// "OE500011.00001". A precinct outside 0..99999 or an `obec` that could
// leave the directory is refused.
QString resultsFileName(ResultsKind kind, const QString& obec, qint32 okrsek);
// Path of the existing results file of `kind` in any spelling; empty when
// there is none.
QString findResultsFile(const PrecinctContext& ctx, ResultsKind kind);
// Deletes the results file of `kind` in every spelling.
void removeResultsFile(const PrecinctContext& ctx, ResultsKind kind);

// Clears the record, then loads the results file of `kind` (saved or
// confirmed) if it exists. A confirmed file's remarks replace the record's;
// with a saved one they stay as they are. A missing file leaves the record
// cleared; a damaged one is an error and leaves it cleared too (never half
// filled). The payload is one line: anything after a line break is ignored.
// "data.temp" and "data.comp" of the work folder are deleted at the end in
// every case.
void CistVysledky(const PrecinctContext& ctx, ResultsKind kind, TVysledky& v);

// Reads the bytes of a results file held in memory the way CistVysledky
// reads the file: the container opened with the results key and the first
// line of its payload parsed (remarks only with `sPoznamkami`). Any damage
// is a KvError naming `fileName`; nothing is written anywhere.
TVysledky readResultsContainer(const QByteArray& container, bool sPoznamkami,
                               const QString& fileName);

// Empty when the header line of `v` names precinct `okrsek` of the
// municipality `obec` (the station record's text; one that is no number
// stands for 0, as the entry form stores it). Otherwise the reason in
// Czech, naming both precincts (the caller adds the file): a results file
// of another precinct (a copied data folder, a renamed file) is never taken
// for this precinct's.
QString foreignResultsReason(const TVysledky& v, const QString& obec, qint32 okrsek);

// Stores the record as the results file of `kind` (saved or confirmed;
// remarks only when confirmed), then deletes the "PE" file and, for a
// confirmed store, the "EE" one. Values are checked before anything is
// written; the new file replaces the old one atomically, so a failure leaves
// the previous state. Prefer the stores of precinctrecords.h, which also
// remove the other kind.
void ZapisVysledky(const PrecinctContext& ctx, ResultsKind kind, const TVysledky& v);

} // namespace kv
