#pragma once
// The commission members present other than the recorder, kept as 51-byte
// records in "KOMISE.RCD" of the precinct's data directory. The section III
// grid shows entry j as member no. j + 2.

#include "storage/shortstring.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

inline constexpr QLatin1StringView kKomiseFileName{"KOMISE.RCD"};
inline constexpr int kKomiseRecordSize = 51;
// `ClenuOVKP` has two digits: at most 98 members besides the recorder.
inline constexpr int kMaxKomiseRecords = 99;

struct TKomise {
    ShortString<50> clen;

    bool operator==(const TKomise&) const = default;
};

using TKomiseList = QList<TKomise>;

// The record's one field with its stored name, for the writer, the reader
// and kvtool's listing alike (see layoutHlasovani).
template <typename Io, typename Record>
void layoutKomise(Io& io, Record& k) {
    io.text(k.clen, "clen");
}

// One 51-byte record; `fileName` names the file in errors.
TKomise komiseFromRecord(const QByteArray& record, const QString& fileName);

// Sets the length of the list to n (n < 0 counts as 0); new entries are empty,
// entries that stay keep their names.
void NastavPocetClenu(TKomiseList& komise, int n);

// Reads all records of "KOMISE.RCD" (name matched without regard to case);
// the list length becomes the number of records. A missing file, a size that
// is not a whole number of records or a damaged record is an error; the
// list is then left as it was.
void CistKomisi(const QString& dataDir, TKomiseList& komise);
// Writes "KOMISE.RCD" anew with all entries in order (atomic replacement).
void ZapisKomisi(const QString& dataDir, const TKomiseList& komise);

// The number of members present P from the text of `ClenuOVKP` when the
// list applies (a number of 2 or more), otherwise 0 (empty, "0", "1", text).
int pocetPritomnychClenu(const QString& clenuOVKP);

// Saving the members: when P >= 2 the list gets P - 1 entries, entry j taking
// `jmena`[j] (the grid's member row j + 1; missing rows give empty names)
// cut to 50 characters, and "KOMISE.RCD" is rewritten. Otherwise neither the
// list nor the file is touched.
void UlozClenyKomise(const QString& dataDir, const QString& clenuOVKP, const QStringList& jmena,
                     TKomiseList& komise);

// Loading the members: when P >= 2 the list first gets P entries; then, if
// "KOMISE.RCD" holds any record, the list is read from it (its length becomes
// the number of records). A missing file counts as an empty one. Otherwise
// the list is not touched.
void NactiClenyKomise(const QString& dataDir, const QString& clenuOVKP, TKomiseList& komise);

} // namespace kv
