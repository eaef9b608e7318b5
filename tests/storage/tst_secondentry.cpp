// The second, independent entry: its comparison with the stored record, its
// file, and its life beside the results.

#include "storage/container.h"
#include "storage/eventlog.h"
#include "storage/exportfile.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"
#include "support/resultsrecord.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

using Kind = EntryDifference::Kind;

// A record of precinct 1 of 500011 with parties 2 and 5 ticked.
TVysledky record() {
    // The party votes below add up to the valid votes, 312 + 200 = 512. Candidate 3 of party 2 has
    // as many preferential votes as the party has votes.
    TVysledky v = test::resultsRecord({.obec = 500011,
                                       .okrsek = 1,
                                       .zapsOsoby = 812,
                                       .vydObalky = 520,
                                       .odevzdObalky = 518,
                                       .platneHlasy = 512});
    test::addParty(v, 2, 312, {{1, 40}, {3, 312}});
    test::addParty(v, 5, 200, {{1, 40}, {3, 7}});
    return v;
}

// The same numbers as typed by the second member (three candidates offered).
SecondEntry typedAgain(const TVysledky& v) {
    // The values are copied from the record, so an unchanged result compares as equal and each
    // test spoils just the numbers it is about.
    SecondEntry e;
    e.obec = 500011;
    e.okrsek = 1;
    e.made = QDateTime(QDate(2026, 6, 8), QTime(23, 10, 5));
    // Ties the entry to the numbers of this record. Once the digest no longer fits, the status
    // line calls the entry outdated even when the typed numbers agree.
    e.recordDigest = recordDigest(v);
    // The order matters because the tests change totals by index: 0 is ZapsOsoby, 1 VydObalky, 2
    // OdevzdObalky and 3 PlatneHlasy.
    e.totals = {v.T2.ZapsOsoby, v.T2.VydObalky, v.T2.OdevzdObalky, v.T2.PlatneHlasy};
    for (int k = 1; k <= kPocetStran; ++k) {
        // A party without a tick gets no sheet. Adding one with zero votes would itself be a
        // difference in the ticks.
        if (!stranaOznacena(v.T2, k))
            continue;
        SecondEntryParty p{k, v.Strana[k].PocHl, {}};
        // Candidate 2 is inserted as well, although record() gives him no votes. The row "equal"
        // thereby shows that a typed candidate without votes is not a difference.
        for (int r = 1; r <= 3; ++r)
            p.preferential.insert(r, v.Strana[k].PrefHl[r]);
        e.parties.append(p);
    }
    return e;
}

// Returns a reference into the entry's list, so it holds only until a party is appended or
// removed. A party that is not there is a mistake in the test itself and ends the run.
SecondEntryParty& party(SecondEntry& e, int k) {
    for (SecondEntryParty& p : e.parties) {
        if (p.number == k)
            return p;
    }
    // qFatal does not return, which is why no value follows the loop.
    qFatal("party %d not typed", k);
}

using Change = std::function<void(SecondEntry&)>;

// A second entry with every party number, every candidate and every number
// at its widest: the longest payload the format allows.
SecondEntry widest() {
    SecondEntry e;
    e.obec = 999999;
    e.okrsek = 99999;
    e.made = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    // The digest has to consist of hex digits to be read back, so the widest one is 64 times 'f'.
    e.recordDigest = QByteArray(64, 'f');
    e.totals = {99999, 9999, 9999, 9999};
    for (int k = 1; k <= kPocetStran; ++k) {
        // The highest number of votes depends on the party number, so it is asked for each party
        // instead of using one constant.
        SecondEntryParty p{k, secondEntryVotesMaximum(k), {}};
        for (int r = 1; r <= kPocetKandidatu; ++r)
            p.preferential.insert(r, kSecondEntryPrefMaximum);
        e.parties.append(p);
    }
    return e;
}

// What a damaged second entry may be (a file a user put there, a copy cut
// short, bad luck): each is refused, and none stops a save.
enum class Damage { Bomb, Fifo, LinkToZero, Garbage };

// Puts `damage` at "KONTROLA.POR" of `dir`.
void damage(Damage what, const QString& dir) {
    const QString path = dir + u"/KONTROLA.POR"_s;
    switch (what) {
    case Damage::Bomb:
        // A container of a few kilobytes that unpacks to a million empty lines.
        storePayloadInMemory(path, formatSecondEntry(widest()) + QByteArray(1 << 20, '\n'),
                             config::resultsKey());
        // The file must stay under 16384 bytes although its payload holds 1048576 line breaks. A
        // limit on the size of the file would therefore let it through, and the refusal has to
        // come while unpacking.
        QVERIFY(QFileInfo(path).size() < 16 * 1024);
        return;
    case Damage::Fifo:
        // Opening a FIFO for reading normally blocks until somebody writes to it. Nobody does
        // here, so a reader that opens it without looking first would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    case Damage::LinkToZero:
        // The device reports no size and never reaches an end, so neither a size check nor reading
        // to the end of the file would stop it.
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
        return;
    case Damage::Garbage:
        // The letters are expected to be refused for their number, not for what they say; the
        // table of reasons asks for "příliš velký".
        writeFileAtomic(path, QByteArray(100000, 'A'));
        return;
    }
}

} // namespace

// The tests first work in memory, on the comparison and the order of parties, then on the file and
// its refusals, and last on what saves, status, export and log do with it. Most start from
// record() and its retyped twin typedAgain() and spoil one or two values. Those that touch the
// disk have a temporary folder of their own, so they share no state and may run in any order.
class TestSecondEntry : public QObject {
    Q_OBJECT
private slots:
    void compare_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values"); // "first/second" of each difference

        QTest::newRow("equal") << Change([](SecondEntry&) {}) << QStringList() << QStringList();
        // The swap keeps the sum at 512, so comparing totals would miss it. It has to show as one
        // difference for each party.
        QTest::newRow("two party votes swapped") << Change([](SecondEntry& e) {
            party(e, 2).votes = 200;
            party(e, 5).votes = 312;
        }) << QStringList{u"Strana 2 – počet hlasů"_s, u"Strana 5 – počet hlasů"_s}
                                                 << QStringList{u"312/200"_s, u"200/312"_s};
        // One slip made in two places gives two differences, the votes of the party before those
        // of its candidate.
        QTest::newRow("312 typed as 321 in the votes and the preferential votes")
            << Change([](SecondEntry& e) {
                   party(e, 2).votes = 321;
                   party(e, 2).preferential[3] = 321;
               })
            << QStringList{u"Strana 2 – počet hlasů"_s,
                           u"Strana 2 – kandidát 3, přednostní hlasy"_s}
            << QStringList{u"312/321"_s, u"312/321"_s};
        QTest::newRow("other party ticked")
            << Change([](SecondEntry& e) {
                   // Party 7 takes over the 200 votes of party 5. A party ticked on one side only
                   // gives a single difference about the tick, and its votes and candidates are
                   // not listed on top of that.
                   e.parties.removeLast();
                   e.parties.append({7, 200, {{1, 40}}});
               })
            << QStringList{u"Strana 5 – zaškrtnutí"_s, u"Strana 7 – zaškrtnutí"_s}
            << QStringList{u"zaškrtnuta/nezaškrtnuta"_s, u"nezaškrtnuta/zaškrtnuta"_s};
        QTest::newRow("totals")
            << Change([](SecondEntry& e) {
                   // Index 0 goes from 812 to 821 and index 3 from 512 to 521. The expected names
                   // are the full wording shown to the user, so rewording a label breaks this row.
                   e.totals[0] = 821;
                   e.totals[3] = 521;
               })
            << QStringList{u"Počet osob, zapsaných do výpisu ze seznamu voličů celkem"_s,
                           u"Počet platných hlasů ve volebním okrsku celkem"_s}
            << QStringList{u"812/821"_s, u"512/521"_s};
    }

    void compare() {
        QFETCH(Change, change);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        const TVysledky v = record();
        SecondEntry e = typedAgain(v);
        change(e);
        QStringList gotFields;
        QStringList gotValues;
        // The order of the differences is part of what is tested, because both lists are compared
        // position by position with the expected ones.
        for (const EntryDifference& d : compareEntries(v, e)) {
            gotFields << d.field;
            gotValues << d.first + u'/' + d.second;
        }
        QCOMPARE(gotFields, fields);
        QCOMPARE(gotValues, values);
    }

    // Where each difference leads the entry form back to.
    void differenceNamesItsField() {
        const TVysledky v = record();
        SecondEntry e = typedAgain(v);
        // The record has 520 here and 7 preferential votes for candidate 3 of party 5, so exactly
        // two numbers differ.
        e.totals[1] = 502;
        party(e, 5).preferential[3] = 70;
        const QList<EntryDifference> d = compareEntries(v, e);
        // A wrong count ends the test at this point, which keeps the indexing of d[0] and d[1]
        // below within the list.
        QCOMPARE(d.size(), 2);
        QCOMPARE(d[0].kind, Kind::Total);
        QCOMPARE(d[0].total, int(SecondEntryTotal::VydObalky));
        QCOMPARE(d[1].kind, Kind::PreferentialVotes);
        QCOMPARE(d[1].party, 5);
        QCOMPARE(d[1].candidate, 3);
    }

    // A sheet finds its place by the party list, however the member went
    // through the sheets: here the list orders the parties 3, 1, 7, 2.
    void partyPutInListOrder_data() {
        QTest::addColumn<QList<int>>("typed");
        QTest::addColumn<int>("put");
        QTest::addColumn<QList<int>>("order");

        QTest::newRow("into an empty entry") << QList<int>{} << 7 << QList<int>{7};
        QTest::newRow("first") << QList<int>{1, 2} << 3 << QList<int>{3, 1, 2};
        QTest::newRow("middle") << QList<int>{3, 1, 2} << 7 << QList<int>{3, 1, 7, 2};
        QTest::newRow("last") << QList<int>{3, 1} << 2 << QList<int>{3, 1, 2};
        // A party that is already typed is replaced where it stands. Appending it would leave
        // party 1 in the entry twice.
        QTest::newRow("typed again keeps its place")
            << QList<int>{3, 1, 2} << 1 << QList<int>{3, 1, 2};
        // Party 9 does not occur in the list 3, 1, 7, 2, so it has no place to be sorted to. It
        // must still be kept, behind the others.
        QTest::newRow("not in the list goes last") << QList<int>{3, 2} << 9 << QList<int>{3, 2, 9};
    }

    void partyPutInListOrder() {
        QFETCH(QList<int>, typed);
        QFETCH(int, put);
        QFETCH(QList<int>, order);
        SecondEntry e;
        // The parties start with 10 votes and one candidate, values unlike those put later, so a
        // sheet that was not replaced would be noticed.
        for (int k : typed)
            e.parties.append({k, 10, {{1, 1}}});
        // With 3, 1, 2 typed, party 7 stands before party 2 in the list and is inserted in front
        // of it, giving 3, 1, 7, 2.
        e.putParty({put, 99, {{1, 5}, {2, 6}}}, {3, 1, 7, 2});
        QList<int> got;
        for (const SecondEntryParty& p : e.parties)
            got << p.number;
        QCOMPARE(got, order);
        // The sheet has to be taken over whole. For party 1 typed again, the old 10 votes and the
        // single vote of candidate 1 must be gone.
        QCOMPARE(*e.party(put), (SecondEntryParty{put, 99, {{1, 5}, {2, 6}}}));
    }

    void fileRoundTrip() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        // A missing file is an ordinary state and gives an empty result, unlike a damaged file,
        // which throws.
        QVERIFY(!readSecondEntry(ctx));
        const SecondEntry e = typedAgain(record());
        writeSecondEntry(ctx, e);
        QCOMPARE(readSecondEntry(ctx), e);
        // Kept as protected as the results: a container with the results key.
        const QString path = findSecondEntryFile(ctx);
        QCOMPARE(QFileInfo(path).fileName(), u"KONTROLA.POR"_s);
        // The word must not be readable in the raw bytes, while unpacking with the results key has
        // to give the formatted text back exactly.
        QVERIFY(!readWholeFile(path, kv::kMaxAnyFileSize).contains("KONTROLNI"));
        QCOMPARE(readPayloadInMemory(path, config::resultsKey()), formatSecondEntry(e));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"KONTROLA.POR"_s});
    }

    void damagedFileRefused_data() {
        QTest::addColumn<QByteArray>("payload");
        // The rows change this valid text in one place each. They depend on its wording, such as
        // "oddil2 812" from ZapsOsoby; if a replace no longer finds its text, the payload stays
        // valid and the row fails at QFAIL.
        const QByteArray good = formatSecondEntry(typedAgain(record()));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown version") << QByteArray(good).replace("PORIZENI 1", "PORIZENI 2");
        // 100000 is the first value with six digits; widest() shows that 99999 is still accepted.
        QTest::newRow("total too large") << QByteArray(good).replace("oddil2 812", "oddil2 100000");
        QTest::newRow("negative") << QByteArray(good).replace("oddil2 812", "oddil2 -812");
        // The text already has a line for party 2. A repeated party is refused, so neither line
        // can silently win over the other.
        QTest::newRow("party twice") << good + "strana 2 1\n";
        QTest::newRow("party 61") << good + "strana 61 1\n";
        // Party 9 is not ticked in record(), so this line does not repeat a party and is refused
        // for its candidate alone. The same holds for the two rows below.
        QTest::newRow("candidate 29") << good + "strana 9 1 29=1\n";
        QTest::newRow("candidate twice") << good + "strana 9 1 3=1 3=2\n";
        // 9991 has four digits by itself, but with the party number added it is 9 + 9991 = 10000,
        // the first sum with five.
        QTest::newRow("votes beyond the party's control number") << good + "strana 9 9991\n";
        QTest::newRow("digest not hex") << QByteArray(good).replace("zaznam ", "zaznam x");
        QTest::newRow("line missing") << good.left(good.indexOf("oddil2"));
    }

    void damagedFileRefused() {
        QFETCH(QByteArray, payload);
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        const QString path = dir.filePath(u"KONTROLA.POR"_s);
        // The container is sound and has the right key, so what is refused is the text inside it
        // and not the packing.
        storePayloadInMemory(path, payload, config::resultsKey());
        try {
            readSecondEntry(ctx);
            QFAIL("a damaged second entry was read");
        } catch (const KvError& e) {
            QVERIFY2(e.message().startsWith(u"Poškozený soubor kontrolního pořízení"_s),
                     qPrintable(e.message()));
            QCOMPARE(e.fileName(), path);
        }
        // The status turns the error that readSecondEntry throws into a state, so a screen that
        // shows it need not catch anything.
        QCOMPARE(secondEntryStatus(ctx, record()).state, SecondEntryStatus::State::Unreadable);
    }

    // The longest entry the format allows is read; one byte more is refused
    // before the text is split into lines.
    void payloadBoundedByTheFormat() {
        const QByteArray longest = formatSecondEntry(widest());
        // Guards the bound from the other side: were it smaller than the longest valid text, a
        // correct entry could not be read back.
        QVERIFY(longest.size() <= secondEntryPayloadMaximum());
        // Room to the bound is taken (trailing line breaks), a byte more is not.
        const QByteArray full =
            longest + QByteArray(secondEntryPayloadMaximum() - longest.size(), '\n');
        // The filling line breaks are ignored, so the result equals the entry without them.
        QCOMPARE(parseSecondEntry(full, u"KONTROLA.POR"_s), widest());
        QTemporaryDir dir;
        // The context has to name the same municipality and precinct as widest(), otherwise the
        // file would be refused as belonging to another precinct.
        const PrecinctContext ctx{dir.path(), u"999999"_s, 99999};
        // Goes through the real file as well, because the limits on reading and unpacking a
        // container must also leave room for the longest entry.
        writeSecondEntry(ctx, widest());
        QCOMPARE(readSecondEntry(ctx), widest());
        try {
            parseSecondEntry(full + '\n', u"KONTROLA.POR"_s);
            QFAIL("a payload beyond the format's size was taken");
        } catch (const KvError& e) {
            QVERIFY2(e.message().contains(u"formát připouští nejvýše"_s), qPrintable(e.message()));
        }
    }

    // Whatever stands at "KONTROLA.POR" is refused with a Czech reason at
    // once: never a wait on a FIFO, never memory by the gigabyte.
    void damagedFileNeverHangsOrFloods_data() {
        // The damage travels as an int and is cast back in the test. The test of saves uses this
        // table too and ignores the reason.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a packed million empty lines")
            << int(Damage::Bomb) << u"Obsah souboru je příliš velký"_s;
        QTest::newRow("a FIFO") << int(Damage::Fifo) << u"roura (FIFO)"_s;
        QTest::newRow("a link to /dev/zero") << int(Damage::LinkToZero) << u"zařízení"_s;
        QTest::newRow("a long text") << int(Damage::Garbage) << u"příliš velký"_s;
    }
    void damagedFileNeverHangsOrFloods() {
        QFETCH(int, what);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        damage(Damage(what), dir.path());
        try {
            readSecondEntry(ctx);
            QFAIL("a damaged second entry was read");
        } catch (const KvError& e) {
            // The text shown to the user has to give both the cause and the file, so that he can
            // find and remove it.
            QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
            QVERIFY(e.text().contains(u"KONTROLA.POR"_s));
        }
        // Asking for the status meets the same damage and must also come back at once, with a
        // state instead of an exception.
        QCOMPARE(secondEntryStatus(ctx, record()).state, SecondEntryStatus::State::Unreadable);
    }

    // A save of the entry form stores the results, "HLASO.RCD" and
    // "KOMISE.RCD" whatever stands at "KONTROLA.POR"; what cannot be read is
    // left for the user to see.
    void damagedFileNeverStopsASave_data() { damagedFileNeverHangsOrFloods_data(); }
    void damagedFileNeverStopsASave() {
        QFETCH(int, what);
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        damage(Damage(what), dir.path());
        TVysledky v = record();
        THlasovani h;
        h.ClenuOVKP.setText(u"3"_s);
        TKomiseList komise;
        // This call must not throw. An unreadable second entry cannot be compared with the new
        // numbers, and that must not cost the user his results.
        storeWorkingFiles(ctx, {v, h, komise}, {u"Jana Nováková"_s, u"Petr Dvořák"_s});

        TVysledky readV;
        THlasovani readH;
        TKomiseList readK;
        // Loading everything back proves that all three files were written in full, not just that
        // the save reported no error.
        loadPrecinctRecords(ctx, {readV, readH, readK});
        QCOMPARE(readV.Strana[2].PrefHl[3], 312);
        QCOMPARE(readH.ClenuOVKP.text(), u"3"_s);
        QCOMPARE(readK.size(), 2);
        QCOMPARE(readK[0].clen.text(), u"Jana Nováková"_s);
        // exists() follows a link to its target, so isSymLink() is asked too and the link itself
        // counts as still being there.
        QCOMPARE(QFileInfo(dir.filePath(u"KONTROLA.POR"_s)).exists() ||
                     QFileInfo(dir.filePath(u"KONTROLA.POR"_s)).isSymLink(),
                 true);
    }

    void notAContainerRefused() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        // The content resembles a line of the entry's text, but outside a container it is not
        // accepted.
        writeFileAtomic(dir.filePath(u"KONTROLA.POR"_s), "strana 2 312\n");
        QVERIFY_THROWS_EXCEPTION(KvError, readSecondEntry(ctx));
    }

    void otherPrecinctRefused() {
        QTemporaryDir dir;
        SecondEntry e = typedAgain(record());
        e.okrsek = 2;
        // The entry says precinct 2 but is written under the name for precinct 1. Writing lets
        // this pass; the comparison with the context is made on reading.
        writeSecondEntry({dir.path(), u"500011"_s, 1}, e);
        QVERIFY_THROWS_EXCEPTION(KvError, readSecondEntry({dir.path(), u"500011"_s, 1}));
    }

    // Kept while the stores only repeat the same numbers (page changes, a
    // check run), removed by the first store that changes one of them.
    void removedOnTheNextChangeOfTheRecord() {
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        TVysledky v = record();
        // The results are stored before the second entry, which therefore starts beside a record
        // with the same numbers.
        storeSavedResults(ctx, v);
        writeSecondEntry(ctx, typedAgain(v));

        v.TS.Nahoda = 4711; // a new summary line changes no number of the paper
        v.TS.KodyChyb = "91";
        storeSavedResults(ctx, v);
        storeCheckedResults(ctx, v, false);
        QVERIFY(!findSecondEntryFile(ctx).isEmpty());
        // The status still says Matches, so the digest does not cover the random number and the
        // error codes of the summary line.
        QCOMPARE(secondEntryStatus(ctx, v).state, SecondEntryStatus::State::Matches);

        // One preferential vote more, 8 instead of 7, is enough for the next store to delete the
        // entry.
        v.Strana[5].PrefHl[3] = 8;
        storeSavedResults(ctx, v);
        QVERIFY(findSecondEntryFile(ctx).isEmpty());
        QCOMPARE(secondEntryStatus(ctx, v).state, SecondEntryStatus::State::None);
    }

    void statusLine_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<QString>("line");
        QTest::newRow("matches") << Change([](SecondEntry&) {
        }) << false << u"Kontrolní pořízení: shoduje se se zápisem (8. 6. 2026 23:10)."_s;
        QTest::newRow("differs") << Change([](SecondEntry& e) { party(e, 2).votes = 200; }) << false
                                 << u"Kontrolní pořízení: neshoduje se se zápisem (rozdílů: 1)."_s;
        // The typed numbers still agree with the record here. The digest is judged first, so an
        // outdated entry is not reported as matching.
        QTest::newRow("made before the last change")
            << Change([](SecondEntry&) {}) << true
            << u"Kontrolní pořízení: zápis byl od té doby změněn, neplatí."_s;
    }

    void statusLine() {
        QFETCH(Change, change);
        QFETCH(bool, outdated);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const PrecinctContext ctx{dir.path(), u"500011"_s, 1};
        // Asked before anything is written, so the missing file must give its own sentence and not
        // an error.
        QCOMPARE(secondEntryStatusLine(secondEntryStatus(ctx, record())),
                 u"Kontrolní pořízení: nebylo provedeno."_s);
        SecondEntry e = typedAgain(record());
        change(e);
        if (outdated)
            e.recordDigest = QByteArray(64, 'a');
        writeSecondEntry(ctx, e);
        QCOMPARE(secondEntryStatusLine(secondEntryStatus(ctx, record())), line);
    }

    void neverExported() {
        QTemporaryDir data;
        QTemporaryDir target;
        const PrecinctContext ctx{data.path(), u"500011"_s, 1};
        storeConfirmedResults(ctx, record());
        writeSecondEntry(ctx, typedAgain(record()));
        // The source folder now holds both files. The export has to pick the results by name
        // instead of copying whatever it finds there.
        QVERIFY(KopirujVysledky(data.path() + u'/', target.path() + u'/', u"500011"_s,
                                ResultsKind::Confirmed, 1)
                    .ok());
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{u"OE500011.00001"_s});
    }

    void outcomeLogged() {
        QTemporaryDir dir;
        const QDateTime first(QDate(2026, 6, 8), QTime(23, 10, 5));
        // The number of differences selects the event: 2 gives code 72 with the count in the text,
        // 0 gives code 71 with "shodné".
        logSecondEntryOutcome(dir.path(), 2, first);
        logSecondEntryOutcome(dir.path(), 0, first.addSecs(60));
        const QList<TUdalost> log = CistLog(dir.path());
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].Kod.text(), u"72"_s);
        QCOMPARE(log[0].Text.text(), u"rozdílů: 2"_s);
        QCOMPARE(log[0].Datum.text(), u"20260608"_s);
        QCOMPARE(log[0].Cas.text(), u"23:10:05"_s);
        QCOMPARE(log[1].Kod.text(), u"71"_s);
        QCOMPARE(log[1].Text.text(), u"shodné"_s);
        // The time comes from the argument and not from the clock: 23:10:05 and 60 seconds make
        // 23:11:05.
        QCOMPARE(log[1].Cas.text(), u"23:11:05"_s);
    }
};

QTEST_GUILESS_MAIN(TestSecondEntry)
#include "tst_secondentry.moc"
