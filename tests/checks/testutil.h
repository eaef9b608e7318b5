#pragma once
// Fixtures of the checks tests: small code lists written into a folder, the
// demo package's error catalogue, and one complete, plausible precinct
// record that passes every rule.

#include "checks/kvchyby.h"
#include "checks/kvkontr.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvtest {

// The precinct of the fixture record: the training municipality.
inline constexpr qint32 kObec = 999999;
inline constexpr qint32 kOkrsek = 999;
inline constexpr quint16 kOkres = 9901;

// Party list entries in file order (number, candidates as stored text).
struct PartyEntry {
    int cislo;
    QString kandidatu;
};
// 2, 1, 3, 4, 5, 6, 7: deliberately not ascending; party 3 has 12
// candidates, party 5 seven, party 7 none.
QList<PartyEntry> partyList();
QList<int> partyOrder(); // the numbers of partyList(), in its order

// Voter-list rows of municipality kObec: precinct 999 has 712 voters, 1000
// has 1000, 1001 has 50, 1002 has 2490; precinct 1003 (in range) has no row.
// Also writes: the precinct list (999999 district 9901 precincts 990-1005,
// 999993 with a district that is not a number, 999997 district 9998), the
// special precincts 1-6 of 999997, and the demo error catalogue.
void writeCodeLists(const QString& dir);

// A temporary folder holding the code lists of writeCodeLists().
class CodeListsDir {
public:
    CodeListsDir() { writeCodeLists(m_dir.path()); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The entries of the demo package's error catalogue source.
QList<kv::TChybaInfo> demoCatalogue();

struct Record {
    kv::TVysledky v;
    kv::THlasovani h;
    kv::TKomiseList komise;
};

// Z 712, V 450, O 448, P 440; parties 1-5 ticked with 150, 120, 80, 60 and
// 30 votes and some preferential votes; commission of 9 with 7 present.
Record cleanRecord();

// Recomputes what the entry form derives before a save: the header's KC1
// and KC2, each ticked line's copies of the identity and its control
// numbers, and the summary line (fixed date, time and random draw).
void recompute(Record& r);

// Moves the record to another precinct (header and ticked lines), then
// recomputes it.
void setPrecinct(Record& r, qint32 obec, qint32 okrsek, quint16 okres);

// A full run or single rules over a record, with the demo catalogue.
struct CheckRun {
    CheckRun(Record& r, const QString& dir)
        : cis(demoCatalogue()), prot(cis), k(r.v, r.h, r.komise, dir, prot) {}

    // Protocol entries as "party|code|param", in protocol order; with
    // `kody` only those of the listed codes.
    QStringList entries(const QList<int>& kody = {}) const;

    kv::TCisChyb cis;
    kv::TChybProt prot;
    kv::TKontroly k;
};

// The codes of `kodyChyb` that are in `kody`, in their order ("9693").
QString codesAmong(const QString& kodyChyb, const QList<int>& kody);

// Lines whose ChybaVety is set: "T2", party numbers, "TS", space-separated.
QString flaggedLines(const kv::TVysledky& v);

} // namespace kvtest
