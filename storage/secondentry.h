#pragma once
// The second, independent entry of the numbers of the paper record: another
// member types section II's four totals, the ticked parties, each party's
// votes and its candidates' preferential votes without seeing the first
// entry, and the two are compared. A digit typed wrong that keeps every sum
// consistent (two party votes swapped, 312 typed as 321 in both a party's
// votes and its preferential votes) passes every check rule; only a second
// entry finds it.
//
// The second entry is kept beside the results in its own encrypted file
// ("KONTROLA.POR", the results key, replaced atomically) until the record's
// numbers next change. It is never exported: the export copies the "OE"
// results file only.

#include "storage/vysledky.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace kv {

inline constexpr QLatin1StringView kSecondEntryFileName{"KONTROLA.POR"};

// Section II's totals in the order of the paper.
enum class SecondEntryTotal { ZapsOsoby, VydObalky, OdevzdObalky, PlatneHlasy };
inline constexpr int kSecondEntryTotals = 4;

// The label of a total as the entry form shows it (without the colon).
QString secondEntryTotalLabel(SecondEntryTotal total);
// The largest value a total can have in the results file.
qint32 secondEntryTotalMaximum(SecondEntryTotal total);
// The largest vote count of party `party` (its control number 2, the party
// number plus its votes, must fit four digits as in the entry form).
qint32 secondEntryVotesMaximum(int party);
inline constexpr qint32 kSecondEntryPrefMaximum = 9999;

struct SecondEntryParty {
    int number = 0; // party number 1..60
    qint32 votes = 0;
    // Candidate order number -> preferential votes, for every candidate the
    // member was offered (a withdrawn candidate and rows beyond the party's
    // candidates are not typed, and not compared).
    QMap<int, qint32> preferential;

    bool operator==(const SecondEntryParty&) const = default;
};

struct SecondEntry {
    qint32 obec = 0;
    qint32 okrsek = 0;
    QDateTime made;          // when the two entries were last compared
    QByteArray recordDigest; // recordDigest() of the first entry then
    std::array<qint32, kSecondEntryTotals> totals{};
    QList<SecondEntryParty> parties; // the ticked parties in the order of the party list

    const SecondEntryParty* party(int number) const;
    // Puts the typed sheet of a party in place of the one typed before, or
    // among the others in the order of `listOrder` (the party numbers of the
    // party list), whichever order the sheets were typed in. A party the
    // list does not name goes last.
    void putParty(SecondEntryParty typed, const QList<int>& listOrder);
    bool operator==(const SecondEntry&) const = default;
};

// What a second entry compares with, of the stored record: the totals, the
// party flags, the votes and the preferential votes of the ticked parties.
// The summary line (time, random draw, control total) does not enter, so a
// check run that stores the record again does not change it.
QByteArray recordDigest(const TVysledky& v);

// One field where the two entries differ.
struct EntryDifference {
    enum class Kind { Total, PartyTicked, PartyVotes, PreferentialVotes };
    Kind kind = Kind::Total;
    int total = 0;     // SecondEntryTotal, for Kind::Total
    int party = 0;     // for the party kinds
    int candidate = 0; // for Kind::PreferentialVotes
    QString field;     // Czech, as the entry form names it
    QString first;     // value of the stored record
    QString second;    // value of the second entry

    bool operator==(const EntryDifference&) const = default;
};

// Every difference between the stored record `first` and `second`, in the
// order of the paper: the totals, then the parties by number (a party
// ticked in one entry only is one difference; its numbers are not compared).
QList<EntryDifference> compareEntries(const TVysledky& first, const SecondEntry& second);

// The longest payload text the format allows: the four header lines, the
// totals and a line for each of the 60 party numbers with all 28
// candidates, every number at its widest. A file that unpacks to more is
// refused before its text is looked at.
qint64 secondEntryPayloadMaximum();

// The payload text and back. The reader treats the text as hostile: a text
// longer than secondEntryPayloadMaximum(), an unknown version, a value beyond its field, a party or
// candidate out of range or twice, a malformed line is a KvError naming `fileName`.
QByteArray formatSecondEntry(const SecondEntry& e);
SecondEntry parseSecondEntry(const QByteArray& text, const QString& fileName);

// The file in the precinct's data folder (name matched without regard to
// case); empty when there is none.
QString findSecondEntryFile(const PrecinctContext& ctx);
// Stores `e` encrypted with the results key, replacing the old file
// atomically.
void writeSecondEntry(const PrecinctContext& ctx, const SecondEntry& e);
// The stored second entry; nullopt when there is none. A damaged file or one
// of another precinct is a KvError naming it.
std::optional<SecondEntry> readSecondEntry(const PrecinctContext& ctx);
SecondEntry readSecondEntryFile(const QString& path);
void removeSecondEntry(const PrecinctContext& ctx);

// Called after the record has been stored: a second entry made for other
// numbers than `v`'s is removed (the record has changed since). One that
// cannot be read (or removed) is left for the user to see and to replace;
// this never throws, so a damaged second entry cannot fail a save.
void dropOutdatedSecondEntry(const PrecinctContext& ctx, const TVysledky& v);

// Where the second entry stands against the stored record `v`.
struct SecondEntryStatus {
    enum class State { None, Matches, Differs, Outdated, Unreadable };
    State state = State::None;
    int differences = 0;
    QDateTime made;
};
SecondEntryStatus secondEntryStatus(const PrecinctContext& ctx, const TVysledky& v);
// One line for the user ("Kontrolní pořízení: ...").
QString secondEntryStatusLine(const SecondEntryStatus& status);

// The outcome of a comparison in the event log "MONITOR.RCD" of the data
// folder (created with this first event when missing), dated `when`: code
// "71" with "shodné" when equal, "72" with the number of differences.
void logSecondEntryOutcome(const QString& dataDir, int differences, const QDateTime& when);

} // namespace kv
