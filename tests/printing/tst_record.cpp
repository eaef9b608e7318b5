#include "printing/layout.h"
#include "printing/record.h"
#include "printing/textutil.h"
#include "support/fakeclock.h"
#include "support/resultsrecord.h"
#include "testutil_drawn.h"
#include "testutil_pdftext.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::printing;
using kv::test::DrawnPage;
using kv::test::DrawnText;
using kv::test::FakeClock;

namespace {

constexpr int L = 200;

// A precinct's records as the entry form leaves them: parties with votes,
// section I answered, the commission present.
class Record {
public:
    Record() {
        v = kv::test::resultsRecord({.obec = 554782,
                                     .okrsek = 12,
                                     .zapsOsoby = 712,
                                     .vydObalky = 501,
                                     .odevzdObalky = 498,
                                     .platneHlasy = 490});
        v.TS.KontrolniSoucet = 8062024;
        h.Zahajeno1 = "14:00";
        h.Ukonceno1 = "22:00";
        h.Zahajeno2 = "08:00";
        h.Ukonceno2 = "14:00";
        setFlags(u"N"_s);
        h.ClenuOVKC = "7";
        h.ClenuOVKP = "5";
        h.Zapisovatel.setText(u"Jana Nováková"_s);
        h.PoverPred.setText(u"Petr Dvořák"_s);
        setMembers(4);
        names = {{1, u"Strana zelených lesů"_s}, {7, u"Hnutí za lepší okrsek"_s}};
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    void setFlags(const QString& flag) {
        for (ShortString<1>* f : {&h.Odroc, &h.Prodl, &h.Prerus, &h.Stizn, &h.Schranka})
            *f = ShortString<1>(flag);
        if (flag == u"B") {
            h.OdrocenoD = "7.6.2024";
            h.OdrocenoH = "09";
            h.OdrocenoM = "30";
            h.DuvodOdroc.setText(u"povodeň"_s);
            h.ProdlouzD = "8.6.2024";
            h.ProdlouzH = "14";
            h.ProdlouzM = "15";
            h.DuvodProdl.setText(u"fronta voličů"_s);
            h.PrerusD = "07.06.";
            h.PrerusOd = "18:00";
            h.PrerusDo = "19:00";
            h.DuvodPrer.setText(u"výpadek proudu"_s);
            h.StizListu = "3";
        }
    }
    void setMembers(int n) {
        komise.clear();
        for (int i = 1; i <= n; ++i)
            komise.append(TKomise{ShortString<50>(u"Člen Komise %1"_s.arg(i))});
    }
    void tick(int party, int votes, const QList<std::pair<int, int>>& preferential = {}) {
        kv::test::addParty(v, party, votes, preferential);
    }

    Document build(const QString& fontSuffix = {}) const {
        const RecordSources sources{.vysledky = v,
                                    .hlasovani = h,
                                    .komise = komise,
                                    .protokol = protokol,
                                    .nazevObce = u"Horní Dolní                    "_s,
                                    .nazevOkresu = u"Praha-západ         "_s,
                                    .nazvyStran = names};
        PrintLayout layout(clock, fontSuffix);
        return recordT2(sources, layout);
    }

    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    TCisChyb catalogue{QList<TChybaInfo>{}};
    TChybProt protokol{catalogue};
    QHash<int, QString> names;
    FakeClock clock{QDateTime(QDate(2024, 6, 8), QTime(22, 30, 15, 123))};
};

// The alternatives of section I in the order they are drawn, with their
// strike-out.
QList<std::pair<QString, bool>> alternatives(const DrawnPage& page) {
    const QStringList words{u"nebylo"_s, u"bylo"_s, u"nebyla"_s, u"byla"_s, u"nebyly"_s, u"byly"_s};
    QList<std::pair<QString, bool>> found;
    for (const DrawnText& t : page.texts)
        if (words.contains(t.text))
            found.append({t.text, t.strikeOut});
    return found;
}

const QString kStamp = u"08.06.2024 22:30:15,123"_s;

// The footer as pdftotext reads it: the bold total ends close to "Strana",
// and may be read as one word with it.
QRegularExpression footer(int page, int total) {
    return QRegularExpression(
        QRegularExpression::escape(u"554782 - 12 - 8 062 024"_s) + u" ?"_s +
        QRegularExpression::escape(u"Strana: %1/%2 KV "_s.arg(page).arg(total) + kStamp));
}

} // namespace

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    // Of each pair the word that does not apply is struck out; an empty
    // complaints flag strikes out neither, and prints no sheet count.
    void sectionOneAlternatives_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("struck"); // per word in drawing order
        QTest::addColumn<QString>("sheets"); // over the complaints' dots; empty: nothing
        QTest::newRow("all N") << u"N"_s << u"0101010101"_s << u"---"_s;
        QTest::newRow("all B") << u"B"_s << u"1010101010"_s << u"3"_s;
        QTest::newRow("not answered") << QString() << u"0101010001"_s << QString();
    }
    void sectionOneAlternatives() {
        QFETCH(QString, flag);
        QFETCH(QString, struck);
        QFETCH(QString, sheets);
        Record record;
        record.setFlags(flag);
        const DrawnPage page = kv::test::drawnPage(record.build(), 0);
        const QList<std::pair<QString, bool>> found = alternatives(page);
        const QStringList order{u"nebylo"_s, u"bylo"_s,   u"nebyla"_s, u"byla"_s,   u"nebylo"_s,
                                u"bylo"_s,   u"nebyly"_s, u"byly"_s,   u"nebyla"_s, u"byla"_s};
        QCOMPARE(found.size(), order.size());
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(found.at(i).first, order.at(i));
            QVERIFY2(found.at(i).second == (struck.at(i) == u'1'), qPrintable(order.at(i)));
        }
        const QList<DrawnText> atSheets = [&] {
            QList<DrawnText> atX;
            for (const DrawnText& t : page.texts)
                if (qRound(t.pos.x()) == L + 50)
                    atX.append(t);
            return atX;
        }();
        QCOMPARE(atSheets.size(), sheets.isEmpty() ? 0 : 1);
        if (!sheets.isEmpty()) {
            QCOMPARE(atSheets.front().text, sheets);
            QCOMPARE(atSheets.front().bold, sheets == u"---");
        }
        // Without "B" no value of the three events is printed.
        QCOMPARE(page.find(u"povodeň"_s).size(), flag == u"B" ? 1 : 0);
        QCOMPARE(page.find(u"18:00"_s).size(), flag == u"B" ? 1 : 0);
    }

    // A reason is printed in size 20 up to 160 characters and in size 16
    // from 161; one that does not fit goes on at L on the dotted line
    // below. A date over 12 characters is printed in size 16.
    void longValues_data() {
        QTest::addColumn<int>("reasonLength");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("reasonPixels"); // size 20 is 27 units, 16 is 21
        QTest::addColumn<int>("datePixels");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << 20 << u"6.6."_s << 27 << 32 << false;
        QTest::newRow("160 characters") << 160 << u"08.06.2024 sob"_s << 27 << 21 << true;
        QTest::newRow("161 characters") << 161 << u"sobota 8. června 2024 x"_s << 21 << 21 << true;
        QTest::newRow("12-character date") << 20 << u"sobota 8.6.2"_s << 27 << 32 << false;
    }
    void longValues() {
        QFETCH(int, reasonLength);
        QFETCH(QString, date);
        QFETCH(int, reasonPixels);
        QFETCH(int, datePixels);
        QFETCH(bool, wraps);
        Record record;
        record.setFlags(u"B"_s);
        QString reason;
        while (reason.size() < reasonLength)
            reason += u"slovo "_s;
        reason = reason.left(reasonLength - 1) + u'x';
        record.h.DuvodOdroc.setText(reason);
        record.h.OdrocenoD.setText(date);
        const DrawnPage page = kv::test::drawnPage(record.build(), 0);
        const DrawnText shownDate = page.one(date);
        QCOMPARE(shownDate.pixelSize, datePixels);
        const QList<DrawnText> parts = page.containing(u"slov"_s);
        QCOMPARE(parts.size(), wraps ? 2 : 1);
        QString joined;
        for (const DrawnText& part : parts) {
            QCOMPARE(part.pixelSize, reasonPixels);
            joined += part.text;
        }
        QCOMPARE(joined, reason);
        if (wraps) {
            // The continuation sits at L, one line below the first part.
            QCOMPARE(qRound(parts.at(1).pos.x()), L);
            QCOMPARE(qRound(parts.at(1).pos.y() - parts.at(0).pos.y()), 50);
            QVERIFY(parts.at(0).pos.x() > 1000);
        }
    }

    // Up to 31 names section III keeps to page 2; from 32 it goes on on
    // page 3 under "III. - pokračování". A sheet holds 13 names; with 14
    // its list goes on on a page headed "pokračování".
    void memberListPages_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("continued"); // heading at the top of each page
        const QString none;
        const QString sectionThree = u"III. - pokračování"_s;
        const QString sheet = u"pokračování"_s;
        QTest::newRow("13 names") << 13 << 3 << QStringList{none, none, none};
        QTest::newRow("14 names") << 14 << 4 << QStringList{none, none, none, sheet};
        QTest::newRow("31 names") << 31 << 4 << QStringList{none, none, none, sheet};
        QTest::newRow("32 names") << 32 << 5 << QStringList{none, none, sectionThree, none, sheet};
    }
    void memberListPages() {
        QFETCH(int, members);
        QFETCH(int, pages);
        QFETCH(QStringList, continued);
        Record record;
        record.tick(7, 120);
        record.setMembers(members);
        QCOMPARE(predictedRecordPages(members, 1), pages);
        const Document document = record.build();
        QCOMPARE(document.title, u"KVT2.pdf"_s);
        QCOMPARE(document.orientation, QPageLayout::Portrait);
        QCOMPARE(document.pages.size(), pages);
        QStringList names;
        for (int p = 0; p < pages; ++p) {
            const DrawnPage page = kv::test::drawnPage(document, p);
            const QString& heading = continued.at(p);
            QCOMPARE(page.find(u"III. - pokračování"_s).size(), heading == u"III. - pokračování");
            QCOMPARE(page.find(u"pokračování"_s).size(), heading == u"pokračování");
            if (!heading.isEmpty()) // the page's first text
                QCOMPARE(page.texts.front().text, heading);
            // Page 2 and its continuation list the names bold over their
            // leaders, the sheet plain.
            for (const DrawnText& t : page.texts)
                if (t.text.startsWith(u"Člen Komise"_s))
                    names.append(t.text + (t.bold ? u" B"_s : u""_s));
            QCOMPARE(page.containing(u" Strana: %1/%2 KV"_s.arg(p + 1).arg(pages)).size(), 1);
        }
        QCOMPARE(names.size(), 2 * members);
        for (int i = 1; i <= members; ++i) {
            QCOMPARE(names.at(i - 1), u"Člen Komise %1 B"_s.arg(i));
            QCOMPARE(names.at(members + i - 1), u"Člen Komise %1"_s.arg(i));
        }
    }

    // Long values push section III down, and a list of many names needs
    // more continuation pages than foreseen: the footers then show the
    // pages there are, and the sheet keeps its number.
    void footerTotalFollowsTheRealPages_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("longValues");
        QTest::addColumn<int>("predicted");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("sheetPage"); // index of the sheet's first page
        QTest::newRow("31 names, long values") << 31 << true << 4 << 5 << 3;
        QTest::newRow("98 names") << 98 << false << 5 << 7 << 4;
    }
    void footerTotalFollowsTheRealPages() {
        QFETCH(int, members);
        QFETCH(bool, longValues);
        QFETCH(int, predicted);
        QFETCH(int, pages);
        QFETCH(int, sheetPage);
        Record record;
        record.tick(1, 10);
        record.setMembers(members);
        if (longValues) {
            record.h.Ostatni.setText(QString(u"pozorovatel Jan Novák, "_s).repeated(8));
            record.h.PoverPred.setText(QString(u"Petr Dvořák, "_s).repeated(12));
        }
        QCOMPARE(predictedRecordPages(members, 1), predicted);
        const Document document = record.build();
        QCOMPARE(document.pages.size(), pages);
        for (int p = 0; p < pages; ++p)
            QCOMPARE(kv::test::drawnPage(document, p)
                         .containing(u" Strana: %1/%2 KV"_s.arg(p + 1).arg(pages))
                         .size(),
                     1);
        QCOMPARE(kv::test::drawnPage(document, 2).texts.front().text, u"III. - pokračování"_s);
        const DrawnPage sheet = kv::test::drawnPage(document, sheetPage);
        QCOMPARE(sheet.containing(u"list č.   1"_s).size(), 1);
        int listed = 0;
        for (int p = 0; p < pages; ++p)
            listed += int(kv::test::drawnPage(document, p).containing(u"Člen Komise"_s).size());
        QCOMPARE(listed, 2 * members);
    }

    // A value of 200 characters stays on the sheet: what does not fit on
    // its line and the dotted line below goes on over further dotted lines.
    void longestValuesStayOnTheSheet_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("lines");
        QTest::newRow("others present") << u"Ostatni"_s << 2;
        QTest::newRow("delivering member") << u"PoverPred"_s << 3;
    }
    void longestValuesStayOnTheSheet() {
        QFETCH(QString, field);
        QFETCH(int, lines);
        Record record;
        const QString value = QString(u"Wolfgang Amadeus Mozartová, "_s).repeated(8).left(200);
        (field == u"Ostatni" ? record.h.Ostatni : record.h.PoverPred).setText(value);
        const DrawnPage page = kv::test::drawnPage(record.build(), 1);
        FakeClock clock;
        PrintLayout layout(clock);
        layout.SetFontSize(20);
        layout.SetStyle(u"B");
        const QList<DrawnText> parts = page.containing(u"Mozart"_s);
        QCOMPARE(parts.size(), lines);
        QString joined;
        for (const DrawnText& part : parts) {
            QVERIFY(part.bold);
            QVERIFY2(part.pos.x() + layout.MeasureText(part.text) < PageWidthA4 - 50,
                     qPrintable(part.text));
            joined += part.text;
        }
        QCOMPARE(joined, value);
        for (qsizetype i = 1; i < parts.size(); ++i)
            QCOMPARE(qRound(parts.at(i).pos.x()), L);
    }

    // Numbers 1–20 on the first row, 21–30 on the second; circles exactly
    // around those of parties with votes, each of which gets a sheet.
    void circledParties_data() {
        QTest::addColumn<QList<int>>("parties");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("row ends") << QList<int>{1, 20, 21, 30};
        QList<int> all;
        for (int k = 1; k <= 30; ++k)
            all.append(k);
        QTest::newRow("all thirty") << all;
    }
    void circledParties() {
        QFETCH(QList<int>, parties);
        Record record;
        for (int k : parties)
            record.tick(k, 10 + k);
        // A flag past the thirtieth party gets neither circle nor sheet.
        oznacStranu(record.v.T2, 31, true);
        const Document document = record.build();
        QCOMPARE(document.pages.size(), 2 + parties.size());
        const DrawnPage page = kv::test::drawnPage(document, 0);
        const DrawnText first = page.one(u"01"_s);
        QVERIFY(!first.text.isEmpty());
        QCOMPARE(qRound(first.pos.x()), L);
        const auto plain = [&](const QString& text) {
            for (const DrawnText& t : page.find(text))
                if (!t.bold)
                    return t;
            return DrawnText{};
        };
        const DrawnText last = plain(u"30"_s);
        QCOMPARE(qRound(last.pos.x()), L + 9 * 87);
        QCOMPARE(qRound(last.pos.y() - first.pos.y()), 100);
        QCOMPARE(qRound(plain(u"20"_s).pos.x()), L + 19 * 87);
        QList<int> circled;
        for (const auto& ellipse : page.ellipses()) {
            QCOMPARE(ellipse.rect.size(), QSizeF(60, 60));
            QCOMPARE(ellipse.pen, 3.0);
            const int column = (qRound(ellipse.rect.left()) + 10 - L) / 87;
            const bool second = ellipse.rect.top() > first.pos.y();
            circled.append(column + 1 + (second ? 20 : 0));
        }
        std::sort(circled.begin(), circled.end());
        QCOMPARE(circled, parties);
        // The sheets in party order, numbered 1, 2, 3 … in three places.
        for (qsizetype s = 0; s < parties.size(); ++s) {
            const DrawnPage sheet = kv::test::drawnPage(document, 2 + s);
            QCOMPARE(sheet.containing(u"list č. "_s + PadSpaces(s + 1, 3)).size(), 1);
            QCOMPARE(sheet.find(PadSpaces(parties.at(s), 2)).size(), 1);
        }
    }

    // The errors line names the passable errors and warnings of the check
    // run on the first footer only; blocking errors are not named.
    void errorsLine_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QList<int>{} << QString();
        QTest::newRow("blocking only") << QList<int>{3, 11, 90, 99} << QString();
        QTest::newRow("mixed") << QList<int>{3, 4, 10, 11, 91, 98, 99}
                               << u"Chyby č.: 4, 10, 91, 98"_s;
    }
    void errorsLine() {
        QFETCH(QList<int>, codes);
        QFETCH(QString, line);
        Record record;
        record.tick(1, 10);
        for (int code : codes)
            record.protokol.PridejChybu(0, code, QString());
        const Document document = record.build();
        QCOMPARE(document.pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const QList<DrawnText> found =
                kv::test::drawnPage(document, p).containing(u"Chyby č.:"_s);
            QCOMPARE(found.size(), !line.isEmpty() && p == 0 ? 1 : 0);
            if (!found.isEmpty()) {
                QCOMPARE(found.front().text, line);
                QCOMPARE(qRound(found.front().pos.x()), L);
            }
        }
    }

    void controlTotal_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nine digits") << 123456789.0 << u"123 456 789"_s;
        QTest::newRow("seven digits") << 8062024.0 << u"  8 062 024"_s;
        QTest::newRow("zero") << 0.0 << u"        0"_s.rightJustified(11, u' ');
        QTest::newRow("ten digits keep the first") << 1234567890.0 << u"  1 234 567 890"_s;
    }
    void controlTotal() {
        QFETCH(double, total);
        QTEST(footerControlTotal(total), "shown");
    }

    // Every leader and full dotted line ends at its line's end, R, or
    // short of it, never more than a millimetre past: the record is laid
    // out once for paper and preview.
    void leadersEndAtR_data() {
        QTest::addColumn<QString>("flag");
        QTest::newRow("nothing happened") << u"N"_s;
        QTest::newRow("all happened, long values") << u"B"_s;
    }
    void leadersEndAtR() {
        QFETCH(QString, flag);
        Record record;
        record.setFlags(flag);
        if (flag == u"B") {
            record.h.DuvodPrer.setText(QString(u"výpadek proudu v celé obci, "_s).repeated(6));
            record.h.Ostatni.setText(QString(u"pozorovatel Jan Novák, "_s).repeated(8));
        }
        record.tick(1, 10);
        const Document document = record.build();
        QFont arial(u"Arial"_s);
        arial.setPixelSize(32);
        const qreal dotBearing = QFontMetricsF(arial).rightBearing(u'.');
        int fullLines = 0;
        for (qsizetype p = 0; p < document.pages.size(); ++p) {
            for (const DrawnText& t : kv::test::drawnPage(document, p).texts) {
                if (t.text.isEmpty() || t.text.count(u'.') != t.text.size())
                    continue;
                // The last dot's ink, not its advance, is what ends there.
                QVERIFY2(t.right - dotBearing <= 1900 + 10,
                         qPrintable(u"page %1: %2 dots at %3 end at %4"_s.arg(p + 1)
                                        .arg(t.text.size())
                                        .arg(t.pos.x())
                                        .arg(t.right)));
                if (qRound(t.pos.x()) == L && t.right > 1900 - 60) {
                    ++fullLines;
                    QVERIFY2(t.right >= 1900 - 10, qPrintable(QString::number(t.right)));
                }
            }
        }
        QVERIFY(fullLines >= 3);
    }

    // What the commission typed is all on the record and on the sheet: long
    // reasons and lists of names wrap over as many dotted lines as they
    // need, names too long for their column are printed smaller; nothing
    // runs past the sheet's printable width.
    void nothingOffTheSheetNothingLost_data() {
        QTest::addColumn<QString>("word"); // the values are made of it
        QTest::newRow("capitals") << u"ZAJISTILA VOLEBNÍ KOMISE "_s;
        QTest::newRow("long words") << u"Wolfgang-Amadeus Mozartová, "_s;
        QTest::newRow("no blanks") << u"ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ"_s;
    }
    void nothingOffTheSheetNothingLost() {
        QFETCH(QString, word);
        const auto value = [&](int length) {
            return word.repeated(length / word.size() + 1).left(length);
        };
        Record record;
        record.setFlags(u"B"_s);
        QStringList typed;
        for (auto* reason : {&record.h.DuvodOdroc, &record.h.DuvodProdl, &record.h.DuvodPrer})
            reason->setText(value(160));
        record.h.DuvodPrer.setText(value(200));
        record.h.Ostatni.setText(value(200));
        record.h.PoverPred.setText(value(200));
        record.h.Zapisovatel.setText(value(35));
        record.komise.clear();
        for (int i = 0; i < 4; ++i)
            record.komise.append(TKomise{ShortString<50>(QString::number(i) + value(49))});
        record.tick(1, 10);
        for (const QString& text :
             {record.h.DuvodOdroc.text(), record.h.DuvodProdl.text(), record.h.DuvodPrer.text(),
              record.h.Ostatni.text(), record.h.PoverPred.text(), record.h.Zapisovatel.text()})
            typed.append(text.trimmed());
        const Document document = record.build();
        QString all;
        for (qsizetype p = 0; p < document.pages.size(); ++p) {
            const DrawnPage page = kv::test::drawnPage(document, p);
            for (const DrawnText& t : page.texts) {
                QVERIFY2(t.right <= PageWidthA4 - 50,
                         qPrintable(
                             u"page %1: \"%2\" ends at %3"_s.arg(p + 1).arg(t.text).arg(t.right)));
                if (t.text.count(u'.') != t.text.size()) // the pieces of a value, not its dots
                    all += t.text;
            }
            // Every page tells the real total.
            QCOMPARE(page.containing(u" Strana: %1/%2 KV"_s.arg(p + 1).arg(document.pages.size()))
                         .size(),
                     1);
        }
        for (const QString& text : std::as_const(typed))
            QVERIFY2(all.contains(text), qPrintable(text));
        // Section III lists the names whole (the sheet may cut them).
        const DrawnPage sectionThree = kv::test::drawnPage(document, 1);
        for (const TKomise& member : std::as_const(record.komise))
            QVERIFY2(!sectionThree.find(member.clen.text().trimmed()).isEmpty(),
                     qPrintable(member.clen.text()));
    }

    // Names keep to their columns: section III's two, the sheet's three.
    void namesKeepToTheirColumns() {
        Record record;
        record.komise.clear();
        for (int i = 0; i < 5; ++i)
            record.komise.append(TKomise{
                ShortString<50>(u"MARIE-KATEŘINA ŠVARCENBERGOVÁ-HOHENLOHEOVÁ %1"_s.arg(i))});
        record.tick(1, 10);
        const Document document = record.build();
        // Section III: two columns, names whole; the sheet: three, names
        // smaller and cut with a mark where needed.
        for (const auto& [page, columns] : {std::pair{1, 2}, std::pair{2, 3}}) {
            const int width = (1900 - L) / columns;
            const QList<DrawnText> names =
                kv::test::drawnPage(document, page).containing(u"MARIE"_s);
            QCOMPARE(names.size(), 5);
            for (const DrawnText& t : names) {
                const int column = (qRound(t.pos.x()) - L) / width;
                QVERIFY2(
                    t.right <= L + (column + 1) * width,
                    qPrintable(u"%1 at %2 ends at %3"_s.arg(t.text).arg(t.pos.x()).arg(t.right)));
                if (columns == 2)
                    QVERIFY(!t.text.endsWith(u"…"_s));
                else
                    QVERIFY(t.pixelSize < 32);
            }
        }
    }

    // The footer's control total stands where its plain digits put it, 26
    // units before the page number, and the precinct 10 units before it; a
    // short total with its leading blanks ends where "Strana" begins.
    void footerPlaces_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("byDigits");
        QTest::newRow("nine digits") << 123456789.0 << true;
        QTest::newRow("eight digits") << 20240608.0 << true;
        QTest::newRow("seven digits") << 8062024.0 << false;
    }
    void footerPlaces() {
        QFETCH(double, total);
        QFETCH(bool, byDigits);
        Record record;
        record.v.TS.KontrolniSoucet = total;
        const DrawnPage page = kv::test::drawnPage(record.build(), 0);
        const QList<DrawnText> t1 = page.containing(u" Strana: 1/2 KV"_s);
        QCOMPARE(t1.size(), 1);
        const DrawnText shown = page.one(footerControlTotal(total));
        QVERIFY(shown.bold);
        FakeClock clock;
        PrintLayout layout(clock);
        layout.SetFontSize(25);
        const int x1 = qRound(t1.front().pos.x());
        const int pageWord = x1 + layout.MeasureText(u" ");
        layout.SetStyle(u"B");
        const int digits = layout.MeasureText(footerControlDigits(total));
        const int width = layout.MeasureText(footerControlTotal(total));
        const int expected = byDigits ? x1 - digits - 26 : pageWord - width;
        QCOMPARE(qRound(shown.pos.x()), expected);
        QVERIFY(qRound(shown.pos.x()) + width <= pageWord);
        layout.SetStyle({});
        const DrawnText precinct = page.one(u"554782 - 12 - "_s);
        QCOMPARE(qRound(precinct.pos.x()), expected - layout.MeasureText(u"554782 - 12 - "_s) - 10);
    }

    // A station whose fonts are to be the " CE" faces, on a machine without
    // them, prints in Arial's face and not in a monospace fallback.
    void centralEuropeanFontsFallBack() {
        Record record;
        record.tick(1, 10);
        const Document document = record.build(u" CE"_s);
        const DrawnPage page = kv::test::drawnPage(document, 0);
        const DrawnText heading =
            page.one(u"ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU"_s);
        QCOMPARE(heading.family, u"Liberation Sans"_s);
        for (const DrawnText& t : page.texts)
            QVERIFY2(!t.fixedPitch, qPrintable(t.text + u" in "_s + t.family));
        // The same layout as without the suffix.
        const DrawnPage plain = kv::test::drawnPage(record.build(), 0);
        QCOMPARE(page.texts.size(), plain.texts.size());
        for (qsizetype i = 0; i < page.texts.size(); ++i)
            QCOMPARE(page.texts.at(i).right, plain.texts.at(i).right);
    }

    // Through a PDF: the heading, the values over their dots, the sheet
    // with its candidate table and the footers.
    void pdfText() {
        Record record;
        record.setFlags(u"B"_s);
        record.tick(1, 300, {{1, 40}, {2, 25}});
        record.tick(7, 190, {{7, 12}});
        record.v.Strana[7].KC3 = 999; // printed as stored
        const Document document = record.build();
        const QStringList pages = kv::test::pdfPages(document);
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 4);
        const QString one = pages.at(0).simplified();
        for (const QString& text :
             {u"ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU"_s, u"T/2"_s,
              u"Horní Dolní"_s, u"Praha-západ"_s, u"07. - 08.06.2024"_s,
              u"EVROPSKÉHO PARLAMENTU."_s, u"povodeň"_s, u"fronta voličů"_s, u"výpadek proudu"_s,
              u"Obec Okrsek KČ1"_s,
              u"Identifikace volebního okrsku 554782 12 "_s + QString::number(record.v.T2.KC1),
              u"Počet odevzdaných úředních obálek 498"_s, u"Kontrolní číslo 2 2201"_s,
              u"01 02 03"_s, u"21 22 23"_s})
            QVERIFY2(one.contains(text), qPrintable(text + u"\n"_s + one));
        QVERIFY2(one.contains(footer(1, 4)), qPrintable(one.right(200)));
        const QString two = pages.at(1).simplified();
        for (const QString& text :
             {u"III."_s, u"Jana Nováková"_s, u"Petr Dvořák"_s, u"22:30 hod., 08.06.2024"_s,
              u"Člen Komise 1"_s, u"Člen Komise 4"_s, u"Zápis odmítl podepsat"_s})
            QVERIFY2(two.contains(text), qPrintable(text + u"\n"_s + two));
        QVERIFY2(two.contains(footer(2, 4)), qPrintable(two.right(200)));
        const QString sheet = pages.at(3).simplified();
        for (const QString& text : {u"VÝSLEDKY HLASOVÁNÍ PRO POLITICKÉ STRANY"_s, u"list č. 2"_s,
                                    u"Hnutí za lepší okrsek"_s, u"sl.1 x sl. 2"_s,
                                    u"sl.7 x sl. 8"_s, u"7. 12 84"_s, u"28."_s,
                                    u"Kontrolní číslo 3 (součet všech násobků ve sloupcích "
                                    u"3, 6 a 9) 999"_s})
            QVERIFY2(sheet.contains(text), qPrintable(text + u"\n"_s + sheet));
        QVERIFY2(sheet.contains(footer(4, 4)), qPrintable(sheet.right(200)));
        QVERIFY(!sheet.contains(u"Strana zelených lesů"_s));
    }
};

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
