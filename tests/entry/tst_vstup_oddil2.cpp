// Section II of the entry form: the totals checked as their fields are left,
// the report shown after the focus has moved and "Opravit" taking the user
// back, and values too large for the results file refused at the field.

#include "entry/entryform.h"
#include "testutil_entry.h"
#include "ui/sedit.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// Stores the four totals as a page change would.
void storeTotals(EntryFixture& fx, qint32 z, quint16 v, quint16 o, quint16 p) {
    // Written straight to disk before the form is shown, so a test can start from totals the form
    // would report on, such as 500 returned against 450 issued.
    TVysledky rec;
    VycistiVysledky(rec);
    // The header names the precinct, as every record the form stores does.
    rec.T2.Obec = fx.context().obec.toInt();
    rec.T2.Okrsek = fx.context().okrsek;
    rec.T2.ZapsOsoby = z;
    rec.T2.VydObalky = v;
    rec.T2.OdevzdObalky = o;
    rec.T2.PlatneHlasy = p;
    ZapisVysledky(fx.context(), ResultsKind::Saved, rec);
}

} // namespace

// Each slot builds its own EntryFixture and DialogHand, so no totals, messages or reports carry
// over between rows. The second DialogHand argument picks the answer to a report: true goes back
// to correct, false confirms.
class TestVstupOddil2 : public QObject {
    Q_OBJECT
private slots:
    // Each row expects its whole list of reports, so it also proves that no other check fired. The
    // later values in a row are chosen to stay quiet: with 800 envelopes for 712 voters, returned
    // and valid are also 800, and only č. 6 appears.
    void totalsAreCheckedOnLeaving_data() {
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QStringList>("values"); // Z, V, O, P typed in turn
        QTest::addColumn<QStringList>("reports");
        const auto row = [](const char* name, int okrsek, QStringList values, QStringList reports) {
            QTest::newRow(name) << okrsek << values << reports;
        };
        // Every ratio stays inside the limits: 450 of 712 is about 63 percent turnout, 2 envelopes
        // are missing and 8 votes are invalid.
        row("plausible record", 999, {u"712"_s, u"450"_s, u"448"_s, u"440"_s}, {});
        // All four fields are left empty and still only č. 4 is expected, so the zeros that follow
        // must not add č. 5, 7 or 9.
        row("empty voters count 04", 999, {u""_s, u""_s, u""_s, u""_s}, {u"Chyba č. 4"_s});
        row("no envelopes 05", 999, {u"712"_s, u"0"_s, u"0"_s, u"0"_s}, {u"Chyba č. 5"_s});
        row("more envelopes than voters 06", 999, {u"712"_s, u"800"_s, u"800"_s, u"800"_s},
            {u"Chyba č. 6"_s});
        row("none returned 07", 999, {u"712"_s, u"400"_s, u"0"_s, u"0"_s}, {u"Chyba č. 7"_s});
        row("more returned than issued 08", 999, {u"712"_s, u"400"_s, u"500"_s, u"500"_s},
            {u"Chyba č. 8"_s});
        row("no valid votes 09", 999, {u"712"_s, u"400"_s, u"400"_s, u"0"_s}, {u"Chyba č. 9"_s});
        row("more valid than returned 10", 999, {u"712"_s, u"400"_s, u"400"_s, u"450"_s},
            {u"Chyba č. 10"_s});
        // Equality counts as its own case: 712 of 712 is also over 80 percent, yet č. 91 comes
        // alone, without č. 97.
        row("all voters got one 91", 999, {u"712"_s, u"712"_s, u"700"_s, u"690"_s},
            {u"Upozornění (č. 91)"_s});
        // 600 of 712 is about 84 percent. The next row takes the other end, 70 of 712, which is
        // about 9.8 percent.
        row("over 80 percent 97", 999, {u"712"_s, u"600"_s, u"600"_s, u"600"_s},
            {u"Upozornění (č. 97)"_s});
        row("under 10 percent 94", 999, {u"712"_s, u"70"_s, u"70"_s, u"70"_s},
            {u"Upozornění (č. 94)"_s});
        // 100 of 400 envelopes are missing, exactly 25 percent, so the limit itself already brings
        // the warning.
        row("a quarter missing 92", 999, {u"712"_s, u"400"_s, u"300"_s, u"300"_s},
            {u"Upozornění (č. 92)"_s});
        row("many invalid 95", 999, {u"712"_s, u"400"_s, u"400"_s, u"350"_s},
            {u"Upozornění (č. 95)"_s});
        row("far from the voter list 96", 999, {u"500"_s, u"300"_s, u"300"_s, u"300"_s},
            {u"Upozornění (č. 96)"_s});
        // Turnout is 75 percent here, below the limit of č. 97, so only the size of the precinct
        // is reported.
        row("large without a voter list 93", 992, {u"2000"_s, u"1500"_s, u"1500"_s, u"1500"_s},
            {u"Upozornění (č. 93)"_s});
    }

    void totalsAreCheckedOnLeaving() {
        QFETCH(int, okrsek);
        QFETCH(QStringList, values);
        QFETCH(QStringList, reports);
        EntryFixture fx(u"999999"_s, okrsek);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        // The values rely on Enter order: each field() call leaves one total and lands on the
        // next. That holds only because the hand confirms reports; going back would put the next
        // value into the wrong field.
        for (const QString& value : values)
            field(value);
        QCOMPARE(hand.titles(), reports);
        // Control number 2 is the plain sum of the four totals and must follow each of them, even
        // when a report was shown. The plausible row gives 712 + 450 + 448 + 440 = 2050.
        QCOMPARE(fx.vysledky.T2.KC2, fx.vysledky.T2.ZapsOsoby + fx.vysledky.T2.VydObalky +
                                         fx.vysledky.T2.OdevzdObalky + fx.vysledky.T2.PlatneHlasy);
        QCOMPARE(child<TSEdit>(form, "R_EdT2KC_2")->text(), QString::number(fx.vysledky.T2.KC2));
        if (!values[0].isEmpty())
            QCOMPARE(fx.vysledky.T2.ZapsOsoby, values[0].toInt());
        // The voter count typed in this row is 500, so the 712 closing the text has to come from
        // the voter list and not from the field.
        if (reports == QStringList{u"Upozornění (č. 96)"_s})
            QVERIFY(hand.shown[0].text.endsWith(u" 712"_s));
    }

    void opravitGoesBackToTheField_data() {
        QTest::addColumn<bool>("pageDown");
        // With Enter the focus has moved to the next total, whose own check
        // (returned > issued) would fail if it ran again.
        QTest::newRow("same page") << false;
        // PageDown has moved on to section III (nothing ticked).
        QTest::newRow("other page") << true;
    }

    void opravitGoesBackToTheField() {
        QFETCH(bool, pageDown);
        EntryFixture fx;
        // Returned 500 exceeds issued 450 on purpose: if the check of the returned field ran while
        // the focus is taken back, č. 8 would join the expected č. 5.
        storeTotals(fx, 712, 450, 500, 440);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, true);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        press(Qt::Key_Return); // 712 stays
        QCOMPARE(focusedName(), u"R_EdVydObalky"_s);
        // The 0 replaces the stored 450 instead of being added to it. The field is left by the
        // next key press, which differs between the rows.
        type(u"0"_s);
        press(pageDown ? Qt::Key_PageDown : Qt::Key_Return);

        QCOMPARE(hand.titles(), QStringList{u"Chyba č. 5"_s});
        QCOMPARE(form.aktualniStranka(), 1);
        QCOMPARE(focusedName(), u"R_EdVydObalky"_s);
        QCOMPARE(fx.vysledky.T2.VydObalky, quint16(0)); // the value stays stored
        if (pageDown)
            QVERIFY(fx.hasResults(ResultsKind::Saved)); // both page changes saved
    }

    void potvrditLetsTheFocusMoveOn() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        field(QString()); // an empty total becomes "0" and is stored as 0
        QCOMPARE(hand.titles(), QStringList{u"Chyba č. 4"_s});
        QCOMPARE(child<TSEdit>(form, "R_EdZapsOsoby")->text(), u"0"_s);
        QCOMPARE(focusedName(), u"R_EdVydObalky"_s);
    }

    // The three envelope and vote totals stop at four digits although their quint16 could hold
    // more: 12345 fits the type and is still refused, and 10000 is the first value over the limit.
    void tooLargeValuesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("largest");
        QTest::newRow("envelopes") << "R_EdVydObalky"
                                   << "12345" << 9999;
        QTest::newRow("returned") << "R_EdOdevzdObalky"
                                  << "10000" << 9999;
        QTest::newRow("valid votes") << "R_EdPlatneHlasy"
                                     << "99999" << 9999;
        // Control number 2 must stay within five digits.
        QTest::newRow("voters with the rest") << "R_EdZapsOsoby"
                                              << "99000" << 99999 - 9999 * 3;
    }

    void tooLargeValuesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, largest);
        EntryFixture fx;
        // The other totals stand at their maximum, which leaves the voters 99999 - 29997 = 70002.
        // The typed 99000 would make control number 2 equal to 128997, six digits.
        storeTotals(fx, 712, 9999, 9999, 9999);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        auto* edit = form.findChild<TSEdit*>(name);
        // Text and record are both copied before typing, because a refusal has to restore the
        // first and leave the second untouched, control number included.
        const QString before = edit->text();
        const TVetaT2 t2 = fx.vysledky.T2;
        edit->setFocus();
        settle();
        type(value);
        press(Qt::Key_Return);

        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].kind, FakeMessages::Kind::Warning);
        QCOMPARE(fx.messages.calls[0].caption, u"Vstup dat za okrsek"_s);
        QCOMPARE(
            fx.messages.calls[0].text,
            u"Hodnota %1 je příliš velká.\rDo tohoto pole lze zapsat nejvýše %2."_s.arg(value).arg(
                largest));
        QCOMPARE(focused(), edit);
        QCOMPARE(edit->text(), before);
        QVERIFY(fx.vysledky.T2 == t2);
        // The refusal comes before the plausibility checks, so a value that was never stored
        // brings up no report.
        QVERIFY(hand.shown.isEmpty());
    }
};

// QTEST_MAIN creates the application object before the slots run, which widgets need. The moc file
// is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestVstupOddil2)
#include "tst_vstup_oddil2.moc"
