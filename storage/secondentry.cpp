/*
 * Keeps a second typing of a precinct's totals and party votes and compares it with the results
 * record. formatSecondEntry turns the entry into lines of text, which go through the container
 * code under the results key; parseSecondEntry checks them on the way back and throws KvError at
 * the first thing out of place. The entry carries the digest of a results record, and
 * secondEntryStatus compares the figures only while recordDigest of the current record gives the
 * same value. Writer, parser and secondEntryPayloadMaximum share key words, line order and limits,
 * so they must change together.
 */
#include "storage/secondentry.h"

#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// The parser takes the first word as the line's key and compares the other two as the version, so
// a change here needs one in parseSecondEntry.
constexpr QLatin1StringView kVersionLine{"KONTROLNI PORIZENI 1"};
// Fourteen digits without a blank: the parser splits lines at blanks, and the payload limit counts
// 14 bytes for the time.
constexpr QLatin1StringView kTimeFormat{"yyyyMMddHHmmss"};
// A precinct has at most 30 parties; the record reserves 60 numbers.
constexpr int kMaxLines = 6 + kPocetStran;

// Maps position i of SecondEntry::totals to the record's field. The enum's values thus fix the
// order of the totals in the digest, the comparison and the "oddil2" line; renumbering them would
// make stored entries read wrongly.
qint32 total(const TVetaT2& t2, int i) {
    switch (static_cast<SecondEntryTotal>(i)) {
    case SecondEntryTotal::ZapsOsoby:
        return t2.ZapsOsoby;
    case SecondEntryTotal::VydObalky:
        return t2.VydObalky;
    case SecondEntryTotal::OdevzdObalky:
        return t2.OdevzdObalky;
    case SecondEntryTotal::PlatneHlasy:
        return t2.PlatneHlasy;
    }
    return 0;
}

QString partyField(int party, const QString& what) {
    return u"Strana %1 – %2"_s.arg(party).arg(what);
}

QString yesNo(bool ticked) { return ticked ? u"zaškrtnuta"_s : u"nezaškrtnuta"_s; }

// Decimal digits of the largest value of a field.
constexpr qint64 digits(qint64 maximum) { return maximum < 10 ? 1 : 1 + digits(maximum / 10); }

// Walks the payload line by line, m_next being the index of the line to take next. A failed check
// throws with the file's name, so parseSecondEntry needs no error path of its own.
class Parser {
public:
    Parser(const QByteArray& text, const QString& fileName) : m_fileName(fileName) {
        // Checked before the text is split: a few kilobytes of packed data
        // can unpack to millions of empty lines.
        if (text.size() > secondEntryPayloadMaximum())
            fail(u"obsah má %1 bajtů, formát připouští nejvýše %2 bajtů"_s.arg(text.size())
                     .arg(secondEntryPayloadMaximum()));
        m_lines = text.split('\n');
        // The writer ends each line with a newline, so the split leaves an empty last item that is
        // not a line.
        while (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
            m_lines.removeLast();
        // Five header lines and one line for each possible party fit, with one to spare.
        if (m_lines.size() > kMaxLines)
            fail(u"Příliš mnoho řádků"_s);
    }

    // Because it never returns, code after a check may rely on the condition checked.
    [[noreturn]] void fail(const QString& why) const {
        throw KvError(u"Poškozený soubor kontrolního pořízení (%1)"_s.arg(why), m_fileName);
    }

    bool atEnd() const { return m_next >= m_lines.size(); }

    // The next line split at blanks; its first word must be `key`.
    QList<QByteArray> line(QLatin1StringView key) {
        if (atEnd())
            fail(u"chybí řádek %1"_s.arg(key));
        // split() gives at least one word even for an empty line, so constFirst() is valid. Two
        // blanks in a row give an empty word, which the later count and number checks refuse.
        QList<QByteArray> words = m_lines.at(m_next++).split(' ');
        // m_next has already moved on, so in the message it is the line's number counted from 1.
        if (words.constFirst() != QByteArrayView(key))
            fail(u"očekáván řádek %1 na řádku %2"_s.arg(key).arg(m_next));
        words.removeFirst();
        return words;
    }

    qint32 number(const QByteArray& word, qint64 maximum, const QString& what) const {
        // Digits only: no sign, no blank, nothing a lenient parser would skip.
        if (word.isEmpty() || word.size() > 9 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fail(u"%1 není číslo"_s.arg(what));
        // At most nine digits reach this point, so neither the conversion nor the cast to qint32
        // can overflow. Leading zeros are accepted: "007" reads as 7.
        const qint64 value = word.toLongLong();
        if (value > maximum)
            fail(u"%1 je větší než %2"_s.arg(what).arg(maximum));
        return static_cast<qint32>(value);
    }

    void expectWords(const QList<QByteArray>& words, qsizetype count, const QString& what) const {
        if (words.size() != count)
            fail(u"řádek %1 má %2 položek místo %3"_s.arg(what).arg(words.size()).arg(count));
    }

private:
    QString m_fileName;
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

} // namespace

// --- labels and limits ---------------------------------------------------------

QString secondEntryTotalLabel(SecondEntryTotal t) {
    switch (t) {
    case SecondEntryTotal::ZapsOsoby:
        return u"Počet osob, zapsaných do výpisu ze seznamu voličů celkem"_s;
    case SecondEntryTotal::VydObalky:
        return u"Počet voličů, kterým byly vydány úřední obálky"_s;
    case SecondEntryTotal::OdevzdObalky:
        return u"Počet odevzdaných úředních obálek"_s;
    case SecondEntryTotal::PlatneHlasy:
        return u"Počet platných hlasů ve volebním okrsku celkem"_s;
    }
    return {};
}

// The payload limit counts on these widths: five digits for ZapsOsoby and four for each of the
// other three.
qint32 secondEntryTotalMaximum(SecondEntryTotal t) {
    return t == SecondEntryTotal::ZapsOsoby ? 99999 : 9999;
}

// The bound falls as the party number rises: 9998 for party 1, 9939 for party 60. Numbers above
// 9999 give 0 rather than a negative bound.
qint32 secondEntryVotesMaximum(int party) { return std::max(0, 9999 - party); }

// Adds up the longest text formatSecondEntry gives for values within the parser's limits. Each
// constant is one line: key word, separators, widest values and newline. A new field or a wider
// limit must be added here too, or the parser refuses the longest valid entries.
qint64 secondEntryPayloadMaximum() {
    constexpr qint64 version = kVersionLine.size() + 1;
    // "okrsek " takes 7 bytes, then come 6 digits, a blank, 5 digits and the newline: 20 in all.
    constexpr qint64 precinct = 7 + digits(999999) + 1 + digits(99999) + 1;
    constexpr qint64 made = 9 + 14 + 1;
    constexpr qint64 digest = 7 + 64 + 1;
    // The key word takes 6 bytes, the first total 1 + 5, the other three 1 + 4 each, the newline
    // 1: 28 in all.
    constexpr qint64 totals = 6 + (1 + digits(99999)) + 3 * (1 + digits(9999)) + 1;
    // A blank, the candidate's number, '=' and the votes.
    constexpr qint64 candidate = 1 + digits(kPocetKandidatu) + 1 + digits(kSecondEntryPrefMaximum);
    constexpr qint64 party =
        7 + digits(kPocetStran) + 1 + digits(9999) + kPocetKandidatu * candidate + 1;
    return version + precinct + made + digest + totals + kPocetStran * party;
}

// The pointer leads into `parties` and is valid only until that list changes; nullptr means the
// second entry does not have the party.
const SecondEntryParty* SecondEntry::party(int number) const {
    for (const SecondEntryParty& p : parties) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

// Replaces the entry of the same party or adds a new one, keeping `parties` in the order of
// listOrder. With listOrder 5, 2, 9 and parties 5 and 9 present, party 2 has rank 1; the first
// party of a higher rank is 9, so 2 goes between them.
void SecondEntry::putParty(SecondEntryParty typed, const QList<int>& listOrder) {
    // `typed` is a copy: it may have been one of `parties`.
    parties.removeIf([&typed](const SecondEntryParty& p) { return p.number == typed.number; });
    // Where a party stands in the list; one it does not name after all.
    const auto rank = [&listOrder](int number) {
        const qsizetype i = listOrder.indexOf(number);
        return i < 0 ? listOrder.size() : i;
    };
    const qsizetype own = rank(typed.number);
    // The strict comparison puts an unlisted party behind unlisted ones already there, as they
    // share one rank.
    const auto after =
        std::find_if(parties.cbegin(), parties.cend(),
                     [&](const SecondEntryParty& p) { return rank(p.number) > own; });
    parties.insert(after - parties.cbegin(), std::move(typed));
}

// --- comparison ----------------------------------------------------------------

QByteArray recordDigest(const TVysledky& v) {
    // The hashed text is the totals, each followed by a blank, then one group for each ticked
    // party: party 3 with 120 votes and preferential votes 5, 0 and so on begins "|3:120,5,0". Any
    // change to this layout changes the digests, and entries already stored would then count as
    // outdated.
    QByteArray text;
    for (int i = 0; i < kSecondEntryTotals; ++i)
        text += QByteArray::number(total(v.T2, i)) + ' ';
    for (int k = 1; k <= kPocetStran; ++k) {
        // Figures left in the row of an unticked party do not affect the digest.
        if (!stranaOznacena(v.T2, k))
            continue;
        const TVetaT2P& p = v.Strana[k];
        text += '|' + QByteArray::number(k) + ':' + QByteArray::number(p.PocHl);
        for (int r = 1; r <= kPocetKandidatu; ++r)
            text += ',' + QByteArray::number(p.PrefHl[r]);
    }
    // Gives 64 lower-case hexadecimal characters, the only form besides "-" that parseSecondEntry
    // accepts.
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// Lists the differences in a fixed order: the totals, then for each party by number its tick,
// votes and preferential votes. The record's value comes first in each item, the second entry's
// after it. The digest is not looked at here; secondEntryStatus does that before calling.
QList<EntryDifference> compareEntries(const TVysledky& first, const SecondEntry& second) {
    using Kind = EntryDifference::Kind;
    QList<EntryDifference> out;
    for (int i = 0; i < kSecondEntryTotals; ++i) {
        const qint32 a = total(first.T2, i);
        const qint32 b = second.totals[size_t(i)];
        if (a != b)
            out.append({Kind::Total, i, 0, 0,
                        secondEntryTotalLabel(static_cast<SecondEntryTotal>(i)), QString::number(a),
                        QString::number(b)});
    }
    for (int k = 1; k <= kPocetStran; ++k) {
        const bool inFirst = stranaOznacena(first.T2, k);
        const SecondEntryParty* p = second.party(k);
        // A party ticked on one side only gives this single difference, as there are no figures on
        // the other side to compare.
        if (inFirst != (p != nullptr)) {
            out.append({Kind::PartyTicked, 0, k, 0, partyField(k, u"zaškrtnutí"_s), yesNo(inFirst),
                        yesNo(p != nullptr)});
            continue;
        }
        // Both sides agree by now, so a null p means that neither has the party.
        if (!p)
            continue;
        const TVetaT2P& line = first.Strana[k];
        if (line.PocHl != p->votes)
            out.append({Kind::PartyVotes, 0, k, 0, partyField(k, u"počet hlasů"_s),
                        QString::number(line.PocHl), QString::number(p->votes)});
        for (auto it = p->preferential.cbegin(); it != p->preferential.cend(); ++it) {
            const int r = it.key();
            // The range test keeps r within the candidate numbers before it is used as an index;
            // outside them the record's side counts as 0.
            const qint32 a = (r >= 1 && r <= kPocetKandidatu) ? line.PrefHl[r] : 0;
            if (a != it.value())
                out.append({Kind::PreferentialVotes, 0, k, r,
                            partyField(k, u"kandidát %1, přednostní hlasy"_s.arg(r)),
                            QString::number(a), QString::number(it.value())});
        }
    }
    return out;
}

// --- the payload ---------------------------------------------------------------

QByteArray formatSecondEntry(const SecondEntry& e) {
    // Lines follow in the order parseSecondEntry reads them. Party 7 with 120 votes, 15 of them
    // preferential for candidate 2, becomes "strana 7 120 2=15".
    QByteArray text = QByteArray(kVersionLine.data(), kVersionLine.size()) + '\n';
    text += "okrsek " + QByteArray::number(e.obec) + ' ' + QByteArray::number(e.okrsek) + '\n';
    text += "porizeno " + e.made.toString(kTimeFormat).toLatin1() + '\n';
    // "-" stands for a missing digest; an empty word would fail the parser's length check.
    text += "zaznam " + (e.recordDigest.isEmpty() ? QByteArray("-") : e.recordDigest) + '\n';
    text += "oddil2";
    for (const qint32 t : e.totals)
        text += ' ' + QByteArray::number(t);
    text += '\n';
    for (const SecondEntryParty& p : e.parties) {
        text += "strana " + QByteArray::number(p.number) + ' ' + QByteArray::number(p.votes);
        for (auto it = p.preferential.cbegin(); it != p.preferential.cend(); ++it)
            text += ' ' + QByteArray::number(it.key()) + '=' + QByteArray::number(it.value());
        text += '\n';
    }
    return text;
}

// Takes the header lines in fixed order, then party lines to the end of the text. An entry is
// returned only when every line has passed, so callers never see one half read.
SecondEntry parseSecondEntry(const QByteArray& text, const QString& fileName) {
    Parser in(text, fileName);
    if (in.atEnd())
        in.fail(u"prázdný soubor"_s);
    {
        // The version line is one "word" sequence of its own.
        const QList<QByteArray> version = in.line("KONTROLNI"_L1);
        if (version != QList<QByteArray>{"PORIZENI", "1"})
            in.fail(u"neznámá verze"_s);
    }
    SecondEntry e;
    const QList<QByteArray> precinct = in.line("okrsek"_L1);
    in.expectWords(precinct, 2, u"okrsek"_s);
    e.obec = in.number(precinct.at(0), 999999, u"obec"_s);
    e.okrsek = in.number(precinct.at(1), 99999, u"okrsek"_s);

    const QList<QByteArray> made = in.line("porizeno"_L1);
    in.expectWords(made, 1, u"porizeno"_s);
    e.made = QDateTime::fromString(QString::fromLatin1(made.constFirst()), kTimeFormat);
    // fromString gives an invalid time for text that does not fit the format, for instance with
    // month 13.
    if (!e.made.isValid())
        in.fail(u"neplatný čas pořízení"_s);

    const QList<QByteArray> digest = in.line("zaznam"_L1);
    in.expectWords(digest, 1, u"zaznam"_s);
    // With "-" recordDigest stays empty. That equals no result of recordDigest(), so such an entry
    // counts as outdated.
    if (digest.constFirst() != "-") {
        const QByteArray& d = digest.constFirst();
        // Upper-case letters are refused because digests are later compared byte by byte with
        // toHex output.
        if (d.size() != 64 || !std::all_of(d.begin(), d.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            in.fail(u"neplatný otisk záznamu"_s);
        e.recordDigest = d;
    }

    const QList<QByteArray> totals = in.line("oddil2"_L1);
    in.expectWords(totals, kSecondEntryTotals, u"oddil2"_s);
    for (int i = 0; i < kSecondEntryTotals; ++i) {
        const auto t = static_cast<SecondEntryTotal>(i);
        e.totals[size_t(i)] =
            in.number(totals.at(i), secondEntryTotalMaximum(t), secondEntryTotalLabel(t));
    }

    QSet<int> seen;
    while (!in.atEnd()) {
        const QList<QByteArray> words = in.line("strana"_L1);
        // The party's number and votes come first, then at most one pair for each candidate.
        if (words.size() < 2 || words.size() > 2 + kPocetKandidatu)
            in.fail(u"řádek strany má %1 položek"_s.arg(words.size()));
        SecondEntryParty p;
        p.number = in.number(words.at(0), kPocetStran, u"číslo strany"_s);
        // number() lets 0 through, so the lower bound is tested here. A second line for the same
        // party would stay hidden, since party() returns the first match.
        if (p.number < 1 || seen.contains(p.number))
            in.fail(u"strana %1 je neplatná nebo uvedena dvakrát"_s.arg(p.number));
        seen.insert(p.number);
        // Must follow the check of p.number, on which the maximum depends.
        p.votes = in.number(words.at(1), secondEntryVotesMaximum(p.number), u"počet hlasů"_s);
        for (qsizetype w = 2; w < words.size(); ++w) {
            const QList<QByteArray> pair = words.at(w).split('=');
            // "2=15" gives two parts; "2" and "2=1=5" are refused.
            if (pair.size() != 2)
                in.fail(u"přednostní hlasy strany %1"_s.arg(p.number));
            const int r = in.number(pair.at(0), kPocetKandidatu, u"pořadí kandidáta"_s);
            // Inserting the same candidate twice would silently replace the first value.
            if (r < 1 || p.preferential.contains(r))
                in.fail(u"kandidát %1 strany %2 je neplatný nebo uveden dvakrát"_s.arg(r).arg(
                    p.number));
            p.preferential.insert(
                r, in.number(pair.at(1), kSecondEntryPrefMaximum, u"přednostní hlasy"_s));
        }
        e.parties.append(p);
    }
    return e;
}

// --- the file ------------------------------------------------------------------

QString findSecondEntryFile(const PrecinctContext& ctx) {
    return platform::findFileNoCase(ctx.dataDir, kSecondEntryFileName);
}

void writeSecondEntry(const PrecinctContext& ctx, const SecondEntry& e) {
    storePayloadInMemory(platform::pathNoCase(ctx.dataDir, kSecondEntryFileName),
                         formatSecondEntry(e), config::resultsKey());
}

SecondEntry readSecondEntryFile(const QString& path) {
    // The limit goes to the container reader as well; Parser tests the length again before
    // splitting.
    return parseSecondEntry(
        readPayloadInMemory(path, config::resultsKey(), secondEntryPayloadMaximum()), path);
}

// A missing file is an ordinary result, nullopt; an unreadable one or one of another precinct
// throws.
std::optional<SecondEntry> readSecondEntry(const PrecinctContext& ctx) {
    const QString path = findSecondEntryFile(ctx);
    if (path.isEmpty())
        return std::nullopt;
    SecondEntry e = readSecondEntryFile(path);
    bool ok = false;
    const qint32 obec = ctx.obec.toInt(&ok);
    // The precinct number must match in any case; the municipality is compared only when ctx.obec
    // converts to a number.
    if (e.okrsek != ctx.okrsek || (ok && e.obec != obec))
        throw KvError(
            u"Kontrolní pořízení patří jinému okrsku (obec %1, okrsek %2)"_s.arg(e.obec).arg(
                e.okrsek),
            path);
    return e;
}

void removeSecondEntry(const PrecinctContext& ctx) {
    const QString path = findSecondEntryFile(ctx);
    if (!path.isEmpty())
        removeFileIfExists(path);
}

void dropOutdatedSecondEntry(const PrecinctContext& ctx, const TVysledky& v) {
    // The record is stored by now: nothing about its second entry may turn
    // the save into a failure. A file that cannot be read or removed stays;
    // its digest no longer matches, so it shows as outdated or unreadable.
    try {
        const QString path = findSecondEntryFile(ctx);
        if (path.isEmpty())
            return;
        // The digest alone decides, so saving unchanged figures again keeps the second entry.
        // Which precinct the file names is not tested here, unlike in readSecondEntry.
        if (readSecondEntryFile(path).recordDigest != recordDigest(v))
            removeFileIfExists(path);
    } catch (const std::exception&) {
    }
}

// Turns the outcome of readSecondEntry into a state for display and lets no exception from reading
// out; an entry of another precinct also ends as Unreadable. `made` is filled once an entry has
// been read, `differences` only when the digest fits.
SecondEntryStatus secondEntryStatus(const PrecinctContext& ctx, const TVysledky& v) {
    using State = SecondEntryStatus::State;
    SecondEntryStatus status;
    std::optional<SecondEntry> e;
    try {
        e = readSecondEntry(ctx);
    } catch (const std::exception&) {
        status.state = State::Unreadable;
        return status;
    }
    if (!e)
        return status;
    status.made = e->made;
    // Tested before comparing: once the record has changed, a count of differences would say
    // nothing about the typing.
    if (e->recordDigest != recordDigest(v)) {
        status.state = State::Outdated;
        return status;
    }
    status.differences = int(compareEntries(v, *e).size());
    status.state = status.differences == 0 ? State::Matches : State::Differs;
    return status;
}

// Only Matches shows `made` and only Differs shows the count, which secondEntryStatus has set by
// the time it gives these states.
QString secondEntryStatusLine(const SecondEntryStatus& status) {
    using State = SecondEntryStatus::State;
    switch (status.state) {
    case State::None:
        return u"Kontrolní pořízení: nebylo provedeno."_s;
    case State::Matches:
        return u"Kontrolní pořízení: shoduje se se zápisem (%1)."_s.arg(
            status.made.toString(u"d. M. yyyy H:mm"_s));
    case State::Differs:
        return u"Kontrolní pořízení: neshoduje se se zápisem (rozdílů: %1)."_s.arg(
            status.differences);
    case State::Outdated:
        return u"Kontrolní pořízení: zápis byl od té doby změněn, neplatí."_s;
    case State::Unreadable:
        return u"Kontrolní pořízení: soubor nelze přečíst."_s;
    }
    return {};
}

void logSecondEntryOutcome(const QString& dataDir, int differences, const QDateTime& when) {
    // Event code 71 records a match, 72 any number of differences.
    const QString kod = differences == 0 ? u"71"_s : u"72"_s;
    const QString text = differences == 0 ? u"shodné"_s : u"rozdílů: %1"_s.arg(differences);
    const QString user = u"kontrolní poř."_s;
    // When the monitor file is found in no spelling, the event is handed to ZalozLog as a list of
    // one; otherwise the same values go to ZapisUdalost.
    if (platform::findFileNoCase(dataDir, kMonitorFileName).isEmpty())
        ZalozLog(dataDir, {novaUdalost(kod, user, text, when)});
    else
        ZapisUdalost(dataDir, kod, user, text, when);
}

} // namespace kv
