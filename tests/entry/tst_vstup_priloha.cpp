// Appendix 1 on the entry form: the sheets of the ticked parties, the
// candidate rows of parties of different sizes, the control numbers as they
// are typed, and the rules checked when a field is left.

#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "testutil_entry.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// A record with plausible totals and the given parties ticked, stored as a
// page change would store it.
void storeParties(EntryFixture& fx, const QList<int>& parties,
                  const std::function<void(TVysledky&)>& more = {}) {
    TVysledky v;
    demoHeader(v);
    for (const int k : parties)
        zaskrtniStranu(v, k, true);
    // Runs after the ticking, so values set here are not overwritten by what ticking a party fills
    // in.
    if (more)
        more(v);
    ZapisVysledky(fx.context(), ResultsKind::Saved, v);
}

// Shows the form and enters the appendix from section II.
bool openAppendix(EntryFixture& fx) {
    // Pages count from 0: section II is 1, the appendix 2. The step between them is made with
    // PageDown because the party selector is filled when the appendix is reached from section II;
    // selectorIsRebuiltOnlyFromSectionII below holds that rule.
    if (!fx.showForm() || !fx.form().vyberStranku(1))
        return false;
    press(Qt::Key_PageDown);
    return fx.form().aktualniStranka() == 2;
}

// Rows count from 1 to 28. An r outside that range finds no field and gives null, which the
// callers dereference unchecked.
TSEdit* candidate(TR_Vstupni_Form& form, int r) {
    return form.findChild<TSEdit*>(u"R_EdPrefHl%1"_s.arg(r));
}

// The candidate's order number beside its field (" 1." ... "28.").
QLabel* orderLabel(TR_Vstupni_Form& form, int r) {
    // Padded to two characters, so r = 6 looks for " 6." and r = 12 for "12."; the whole text must
    // match, spaces included.
    const QString text = u"%1."_s.arg(r, 2);
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

QComboBox* selector(TR_Vstupni_Form& form) { return child<QComboBox>(form, "R_CBT2P_1"); }

} // namespace

// Each case makes its own fixture, so the cases share no state and can run alone. The record has
// to be stored before openAppendix shows the form, and the DialogHand has to exist before the
// first key that may raise a report.
class TestVstupPriloha : public QObject {
    Q_OBJECT
private slots:
    void candidateRowsFollowTheParty() {
        EntryFixture fx;
        // Candidates 13 and 20 both lie beyond the 12 rows of party 3, so their votes show whether
        // rows that were disabled on the way come back intact.
        storeParties(fx, {1, 2, 3}, [](TVysledky& v) {
            v.Strana[1].PrefHl[13] = 1;
            v.Strana[1].PrefHl[20] = 7;
        });
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(openAppendix(fx));
        QCOMPARE(selector(form)->count(), 3);
        QCOMPARE(selector(form)->itemText(2), u" 3: Unie venkovských obcí a měst"_s);

        // True only if every row from the first to the last, both included, has the wanted state.
        const auto rows = [&](int from, int to, bool enabled) {
            for (int r = from; r <= to; ++r) {
                if (candidate(form, r)->isEnabled() != enabled)
                    return false;
            }
            return true;
        };
        // Party 1, 28 candidates.
        QVERIFY(rows(1, 28, true));
        QCOMPARE(candidate(form, 20)->text(), u"7"_s);
        // Party 2: candidate 6 has withdrawn.
        press(Qt::Key_Down);
        // The selector has the focus when the appendix opens, so the arrow goes straight to it and
        // picks the next party.
        QCOMPARE(selector(form)->currentIndex(), 1);
        QCOMPARE(candidate(form, 6)->text(), u"N"_s);
        QVERIFY(!candidate(form, 6)->isEnabled());
        // Row 6 is left out of both ranges because the withdrawn candidate's row is disabled.
        QVERIFY(rows(1, 5, true) && rows(7, 28, true));
        // Party 3, 12 candidates: the rest disabled and "0".
        press(Qt::Key_Down);
        QVERIFY(rows(1, 12, true) && rows(13, 28, false));
        // Party 1 has 7 votes in this same row; they must not stay on view under a party without a
        // candidate 20.
        QCOMPARE(candidate(form, 20)->text(), u"0"_s);
        // Back to party 1: the rows and their stored votes come back.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QVERIFY(rows(1, 28, true));
        // The "0" shown for party 3 was only for display and must not have been written over the
        // stored 7.
        QCOMPARE(candidate(form, 20)->text(), u"7"_s);
        QCOMPARE(candidate(form, 13)->text(), u"1"_s);
        QVERIFY(hand.shown.isEmpty());
    }

    void controlNumbersAsTyped_data() {
        QTest::addColumn<QStringList>("typed"); // party votes, then candidates 1, 2, 3
        QTest::addColumn<QStringList>("shown"); // KČ2, KČ3, KČ4, last candidate
        QTest::addColumn<QString>("multiple1");
        QTest::addColumn<QString>("multiple3");
        // Typed for party 5: KČ2 is the party number plus its votes, 5 + 120 = 125. KČ3 weights
        // each candidate's votes by the order number, 1 * 10 + 3 * 7 = 31. KČ4 is their sum, 125 +
        // 31 = 156. Candidate 3 is the last with votes. The multiples are the single products 10
        // and 21, set right in seven characters.
        QTest::newRow("votes for 1 and 3")
            << QStringList{u"120"_s, u"10"_s, u""_s, u"7"_s}
            << QStringList{u"125"_s, u"31"_s, u"156"_s, u"3"_s} << u"     10"_s << "     21";
        // With no candidate votes KČ3 and the last candidate are 0, so KČ4 equals KČ2.
        QTest::newRow("no preferential votes")
            << QStringList{u"120"_s, u""_s, u""_s, u""_s}
            << QStringList{u"125"_s, u"0"_s, u"125"_s, u"0"_s} << u"      0"_s << "      0";
    }

    void controlNumbersAsTyped() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, multiple1);
        QFETCH(QString, multiple3);
        EntryFixture fx;
        storeParties(fx, {5});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(openAppendix(fx));
        // Enter leaves the selector for the party's votes, where the first typed value belongs.
        press(Qt::Key_Return);
        for (const QString& value : typed)
            field(value);
        // The last Enter left the focus on candidate 4; Ctrl+Enter skips the remaining rows and
        // goes to the last candidate's field.
        press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(focusedName(), u"R_EdT2PPoslKand"_s);
        QCOMPARE((QStringList{child<TSEdit>(form, "R_EdT2PKC2")->text(),
                              child<TSEdit>(form, "R_EdT2PKC3")->text(),
                              child<TSEdit>(form, "R_EdT2PKC4")->text(),
                              qobject_cast<TSEdit*>(focused())->text()}),
                 shown);
        // The record in memory must agree with the fields already now, before any page change or
        // save.
        QCOMPARE(fx.vysledky.Strana[5].KC4, shown[2].toInt());
        QCOMPARE(fx.vysledky.Strana[5].PoslKand, quint16(shown[3].toInt()));
        QCOMPARE(form.findChild<QLabel*>(u"R_LabNasobek1"_s)->text(), multiple1);
        QCOMPARE(form.findChild<QLabel*>(u"R_LabNasobek3"_s)->text(), multiple3);
        QVERIFY(hand.shown.isEmpty());
    }

    void rulesWhenLeavingAField_data() {
        QTest::addColumn<QList<int>>("parties");
        // Typed from the party selector: a value and Enter, "^" Ctrl+Enter,
        // "" Enter alone.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("party"); // shown in the selector afterwards
        // The empty first step leaves the selector. Then 130 votes for candidate 1 exceed the
        // party's 120, and the focus returns to that candidate.
        QTest::newRow("18 candidate above the party")
            << QList<int>{5} << QStringList{u""_s, u"120"_s, u"130"_s} << u"Chyba č. 18"_s << 2
            << u"R_EdPrefHl1"_s << 5;
        QTest::newRow("15 party above the valid votes")
            << QList<int>{5} << QStringList{u""_s, u"500"_s} << u"Chyba č. 15"_s << 2
            << u"R_EdPocHl"_s << 5;
        // No candidate exceeds the party's 120, so error 18 stays away, but together they have 120
        // + 120 + 10 = 250, more than twice 120. The report comes as the party is left, and the
        // form returns from party 6 to party 5.
        QTest::newRow("19 back to the party just left")
            << QList<int>{5, 6}
            << QStringList{u""_s, u"120"_s, u"120"_s, u"120"_s, u"10"_s, u"^"_s, u""_s}
            << "Chyba č. 19" << 2 << "R_EdPrefHl1" << 5;
        // With no further party to go to, the party votes are checked against the valid votes.
        // They do not add up, so the form goes back to section II, while the selector still holds
        // party 5.
        QTest::newRow("16 after the last party")
            << QList<int>{5} << QStringList{u""_s, u"120"_s, u"^"_s, u""_s} << "Chyba č. 16" << 1
            << "R_EdPlatneHlasy" << 5;
    }

    void rulesWhenLeavingAField() {
        QFETCH(QList<int>, parties);
        QFETCH(QStringList, script);
        QFETCH(QString, report);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(int, party);
        EntryFixture fx;
        storeParties(fx, parties);
        TR_Vstupni_Form& form = fx.form();
        // The hand answers Opravit here, which sends the focus to the field to be corrected; with
        // false the report is confirmed instead.
        DialogHand hand(form, true);
        QVERIFY(openAppendix(fx));
        for (const QString& step : script) {
            if (step == "^"_L1)
                press(Qt::Key_Return, Qt::ControlModifier);
            else
                field(step);
        }
        // Compares the whole list, so a second report or a repeated one fails the case too.
        QCOMPARE(hand.titles(), QStringList{report});
        QCOMPARE(form.aktualniStranka(), page);
        QCOMPARE(focusedName(), focus);
        // An item begins with the party number in two characters, as in " 3: Unie venkovských obcí
        // a měst", which gives 3.
        QCOMPARE(selector(form)->currentText().left(2).trimmed().toInt(), party);
    }

    // A candidate's preferential votes above the party's: the report names
    // the candidate as the counting sheet does and leaves the field in view;
    // the row being typed shows the candidate's name.
    void candidateAboveThePartyIsNamedAndStaysInView() {
        EntryFixture fx;
        storeParties(fx, {5});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(openAppendix(fx));
        press(Qt::Key_Return);
        field(u"120"_s);
        // Five zeros pass candidates 1 to 5, so the next value lands on candidate 6.
        for (int r = 1; r < 6; ++r)
            field(u"0"_s);
        QCOMPARE(focused(), candidate(form, 6));
        QCOMPARE(child<QLabel>(form, "R_LabKandidat")->text(), u"Kandidát 6. Michal Kučera"_s);
        QCOMPARE(orderLabel(form, 6)->toolTip(), u"Michal Kučera"_s);
        field(u"130"_s);

        // Must stay ahead of first() below: a failed comparison ends the case, so the list is not
        // empty there.
        QCOMPARE(hand.titles(), QStringList{u"Chyba č. 18"_s});
        const DialogHand::Report& report = hand.shown.first();
        QVERIFY2(report.text.contains(u"kandidát 6 Michal Kučera: 130 přednostních hlasů, "
                                      "strana 120 hlasů"_s),
                 qPrintable(report.text));
        TSEdit* pole = candidate(form, 6);
        // The report's rectangle is in screen coordinates, so the field's must be converted before
        // the two are compared.
        const QRect napole(pole->mapToGlobal(QPoint(0, 0)), pole->size());
        QVERIFY2(!report.where.intersects(napole),
                 qPrintable(u"%1,%2 %3x%4 over %5,%6"_s.arg(report.where.x())
                                .arg(report.where.y())
                                .arg(report.where.width())
                                .arg(report.where.height())
                                .arg(napole.x())
                                .arg(napole.y())));
        // Keeping clear of the field must not push the report off the usable part of the screen.
        QVERIFY(form.screen()->availableGeometry().contains(report.where));
    }

    void tooManyPartyVotesAreRefused() {
        EntryFixture fx;
        storeParties(fx, {5});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(openAppendix(fx));
        press(Qt::Key_Return);
        field(u"9999"_s); // party 5: its control number 2 would need five digits
        QCOMPARE(fx.messages.calls.size(), 1);
        // The limit depends on the party number: 9999 - 5 = 9994 is the most that keeps KČ2 within
        // four digits.
        QCOMPARE(fx.messages.calls[0].text,
                 u"Hodnota 9999 je příliš velká.\rDo tohoto pole lze zapsat nejvýše 9994."_s);
        QCOMPARE(focusedName(), u"R_EdPocHl"_s);
        // A refused value never reaches the record, and the refusal is a plain message, not one of
        // the numbered reports.
        QCOMPARE(fx.vysledky.Strana[5].PocHl, quint16(0));
        QVERIFY(hand.shown.isEmpty());
    }

    // The row being typed into is blue and its text selected; once the
    // focus has gone, on whatever path, the row is plain again.
    void rowLookFollowsTheFocus_data() {
        QTest::addColumn<QStringList>("script"); // from the selector: values and Enter
        QTest::addColumn<QString>("focus");
        QTest::newRow("Opravit on a candidate")
            << QStringList{u""_s, u"120"_s, u"130"_s} << u"R_EdPrefHl1"_s;
        QTest::newRow("too many party votes") << QStringList{u""_s, u"9999"_s} << u"R_EdPocHl"_s;
        QTest::newRow("candidates typed on")
            << QStringList{u""_s, u"120"_s, u"10"_s, u"5"_s} << u"R_EdPrefHl3"_s;
    }
    void rowLookFollowsTheFocus() {
        QFETCH(QStringList, script);
        QFETCH(QString, focus);
        EntryFixture fx;
        storeParties(fx, {5});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, true);
        QVERIFY(openAppendix(fx));
        for (const QString& step : script)
            field(step);
        QCOMPARE(focusedName(), focus);
        // All the rows are checked, not just the one last left, so a row that stayed blue on any
        // path is found. After the refused party votes no candidate has the focus and all must be
        // black.
        for (int r = 1; r <= 28; ++r) {
            TSEdit* edit = candidate(form, r);
            const QColor expected = edit->hasFocus() ? QColor(Qt::blue) : QColor(Qt::black);
            QCOMPARE(edit->palette().color(QPalette::Text), expected);
            QCOMPARE(orderLabel(form, r)->palette().color(QPalette::WindowText), expected);
        }
        // Covers the edit fields of the whole form, those on the other pages included.
        for (const TSEdit* edit : form.findChildren<TSEdit*>())
            QVERIFY2(edit->hasFocus() || !edit->hasSelectedText(), qPrintable(edit->objectName()));
    }

    void selectorIsRebuiltOnlyFromSectionII() {
        EntryFixture fx;
        storeParties(fx, {5});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(openAppendix(fx));
        QCOMPARE(selector(form)->count(), 1);
        press(Qt::Key_PageUp);
        // Ticks a second party in section II, which the selector does not yet know about.
        child<QCheckBox>(form, "CheckBox6")->setChecked(true);
        // PageUp goes from section II to section I, wraps round to section III and then reaches
        // the appendix from behind.
        press(Qt::Key_PageUp);
        press(Qt::Key_PageUp);
        press(Qt::Key_PageUp);
        QCOMPARE(form.aktualniStranka(), 2);
        QCOMPARE(selector(form)->count(), 1); // reached from section III
        // One page back and forward again enters the appendix from section II, and only now does
        // the new party appear.
        press(Qt::Key_PageUp);
        press(Qt::Key_PageDown);
        QCOMPARE(form.aktualniStranka(), 2);
        QCOMPARE(selector(form)->count(), 2);
    }
};

QTEST_MAIN(TestVstupPriloha)
#include "tst_vstup_priloha.moc"
