#pragma once
// The event log "MONITOR.RCD" of a collection point's program directory:
// 55-byte records, one per event, appended in time order.

#include "storage/shortstring.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kv {

inline constexpr QLatin1StringView kMonitorFileName{"MONITOR.RCD"};
inline constexpr int kUdalostRecordSize = 55;
// The most events the log is read with (5.5 MB): an election night writes a
// few dozen; a larger file is refused unread.
inline constexpr int kMaxUdalosti = 100000;

struct TUdalost {
    ShortString<2> Kod;       // event code, two digits
    ShortString<8> Datum;     // "yyyymmdd"
    ShortString<8> Cas;       // "hh:nn:ss"
    ShortString<15> Uzivatel; // who caused the event
    ShortString<17> Text;

    bool operator==(const TUdalost&) const = default;
};

// The fields in file order with their stored names, for the writer, the
// reader and kvtool's listing alike (see layoutHlasovani).
template <typename Io, typename Record>
void layoutUdalost(Io& io, Record& u) {
    io.text(u.Kod, "Kod");
    io.text(u.Datum, "Datum");
    io.text(u.Cas, "Cas");
    io.text(u.Uzivatel, "Uzivatel");
    io.text(u.Text, "Text");
}

// An event of `kod` at the moment `kdy`; values longer than their field are cut.
TUdalost novaUdalost(const QString& kod, const QString& uzivatel, const QString& text,
                     const QDateTime& kdy);

QByteArray udalostToRecord(const TUdalost& u);
TUdalost udalostFromRecord(const QByteArray& record, const QString& fileName);

// Creates or overwrites "MONITOR.RCD" in `dir` with `udalosti` (atomically).
void ZalozLog(const QString& dir, const QList<TUdalost>& udalosti);

// Appends one event dated `kdy` to the existing "MONITOR.RCD" in `dir`
// (name matched without regard to case). A missing file, or one that is not
// a whole number of records, is an error and nothing is written.
void ZapisUdalost(const QString& dir, const QString& kod, const QString& uzivatel,
                  const QString& text, const QDateTime& kdy);

// All events of "MONITOR.RCD" in `dir`; a damaged file is an error.
QList<TUdalost> CistLog(const QString& dir);

} // namespace kv
