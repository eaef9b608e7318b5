// Sections I and III of the entry form: choices and texts of the voting
// record, the refusal of texts the code page cannot hold, and the commission
// grid with its size and its onward field.

#include "entry/controls/commissiongrid.h"
#include "entry/entryform.h"
#include "testutil_entry.h"
#include "ui/focusstyle.h"
#include "ui/sedit.h"

#include <QApplication>
#include <QPushButton>

#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// Starts from a default record, lets the caller change just the fields the test is about, and
// writes it to the data directory. It has to run before the form is shown, or the form would not
// start from these values.
void storeVoting(EntryFixture& fx, const std::function<void(THlasovani&)>& change) {
    THlasovani h;
    change(h);
    ZapisHlasovani(fx.dataDir, h);
}

// The answer "it was so" that a date, time or reason field belongs to,
// chosen with the arrow key as the user chooses it.
void zvolAno(TR_Vstupni_Form& form, const QString& pole) {
    // The question is found from a part of the field name: R_SEDOdrocenoD contains "Odroc" and
    // leads to R_OdrocNRB. Fields that belong to no question, such as R_SEdZahajeno1, give nullptr
    // and the form is left as it is.
    const char* volba = pole.contains(u"Odroc"_s)    ? "R_OdrocNRB"
                        : pole.contains(u"Prodl"_s)  ? "R_ProdlNRB"
                        : pole.contains(u"Prerus"_s) ? "R_PrerusNRB"
                                                     : nullptr;
    if (!volba)
        return;
    // The focus goes to the "it was not" button, which is the checked one in a new record, and the
    // right arrow then moves the choice to its neighbour. This enables the detail fields, which
    // cannot take focus before.
    child<QRadioButton>(form, volba)->setFocus();
    settle();
    press(Qt::Key_Right);
}

// Cells are addressed as column, then row. Row 0 is the heading, column 0 holds the ordinal labels
// and column 1 the names, so members start at row 1.
TZColorStringGrid* grid(TR_Vstupni_Form& form) {
    return child<TZColorStringGrid>(form, "R_JmenaKomise_SG");
}

} // namespace

// Most slots store a record first, show the form, drive it by keys alone and then compare the
// focus, the messages and the record held by the fixture. The order matters, since the form takes
// its starting values when it is shown.
class TestVstupOddily : public QObject {
    Q_OBJECT
private slots:
    // The program's own style: the focus frame is part of it.
    void initTestCase() { QApplication::setStyle(new ui::FocusFrameStyle); }

    // Only "B" counts as yes. Any other content, be it "N", an unknown letter or nothing, is shown
    // as "it was not".
    void storedChoicesAreShown_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("odrocChecked");
        QTest::addColumn<QString>("stiznChecked");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("next"); // after Enter on the choice
        QTest::newRow("it was so") << "B"
                                   << "R_OdrocBRB"
                                   << "R_StiznBRB"
                                   << "B"
                                   << "R_SEDOdrocenoD";
        QTest::newRow("it was not") << "N"
                                    << "R_OdrocNRB"
                                    << "R_StiznNRB"
                                    << "N"
                                    << "R_ProdlNRB";
        QTest::newRow("another letter") << "X"
                                        << "R_OdrocNRB"
                                        << "R_StiznNRB"
                                        << "N"
                                        << "R_ProdlNRB";
        QTest::newRow("not answered") << ""
                                      << "R_OdrocNRB"
                                      << "R_StiznNRB"
                                      << "N"
                                      << "R_ProdlNRB";
    }

    void storedChoicesAreShown() {
        QFETCH(QString, stored);
        QFETCH(QString, odrocChecked);
        QFETCH(QString, stiznChecked);
        QFETCH(QString, value);
        QFETCH(QString, next);
        EntryFixture fx;
        storeVoting(fx, [&](THlasovani& h) {
            h.Odroc.setText(stored);
            h.Stizn.setText(stored);
        });
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.findChild<QRadioButton*>(odrocChecked)->isChecked());
        QVERIFY(form.findChild<QRadioButton*>(stiznChecked)->isChecked());
        // Showing the form already normalises the record: a stored "X" or an empty answer reads
        // "N" here, before the user has touched anything.
        QCOMPARE(fx.hlasovani.Odroc.text(), value);
        QCOMPARE(fx.hlasovani.Stizn.text(), value);

        // The choice is one Tab stop; a typed character does not change it.
        form.findChild<QRadioButton*>(odrocChecked)->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(fx.hlasovani.Odroc.text(), value);
        // The next stop depends on the answer. With "B" Enter goes to the date of the
        // postponement; with "N" its details are skipped and the focus lands on the next question.
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), next);
    }

    // A single "0" in an hour or minute field means nothing was entered and is stored as empty,
    // while "00" is kept. A count such as R_SEdStizListu keeps its "0", because zero sheets is a
    // real answer.
    void textsAreStoredAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero hour is nothing") << "R_SEdOdrocenoH"
                                              << "0"
                                              << "";
        QTest::newRow("two zeros stay") << "R_SEdOdrocenoH"
                                        << "00"
                                        << "00";
        QTest::newRow("zero minutes of an extension") << "R_SEdProdlouzM"
                                                      << "0"
                                                      << "";
        QTest::newRow("zero sheets stay") << "R_SEdStizListu"
                                          << "0"
                                          << "0";
        QTest::newRow("a whole date") << "R_SEDOdrocenoD"
                                      << "pondělí 8. června 2024!"
                                      << "pondělí 8. června 2024!";
        QTest::newRow("a time") << "R_SEdPrerusOd"
                                << "10:30"
                                << "10:30";
    }

    void textsAreStoredAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        // Must precede the focus change below: a detail field is disabled until its question is
        // answered yes, and typing would go elsewhere.
        zvolAno(form, name);
        form.findChild<TSEdit*>(name)->setFocus();
        settle();
        field(typed);
        press(Qt::Key_PageDown); // stores the record
        // Hiding and showing the form again makes the comparison cover the whole way through the
        // record, not just the text left standing in the field.
        form.hide();

        QVERIFY(fx.showForm());
        QCOMPARE(form.findChild<TSEdit*>(name)->text(), stored);
    }

    // Times and dates are kept as typed, but one that cannot be a time of
    // day or a day of the calendar is refused at its field, which keeps the
    // focus; nothing of it reaches the record.
    void impossibleTimesAndDatesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        const auto row = [](const char* tag, const char* name, const QString& typed, bool refused) {
            QTest::newRow(tag) << QString::fromLatin1(name) << typed << refused;
        };
        // The rows sit on both sides of each limit: 23:59 passes and 24:00 does not, 59 minutes
        // pass and minute 60 does not. Both colon and full stop separate hours from minutes, and
        // an hour alone is enough.
        row("14:00", "R_SEdUkonceno1", u"14:00"_s, false);
        row("14.00", "R_SEdUkonceno1", u"14.00"_s, false);
        row("8:00", "R_SEdZahajeno1", u"8:00"_s, false);
        row("the hour alone", "R_SEdZahajeno2", u"8"_s, false);
        row("23:59", "R_SEdUkonceno2", u"23:59"_s, false);
        row("25:99", "R_SEdUkonceno1", u"25:99"_s, true);
        row("24:00", "R_SEdUkonceno2", u"24:00"_s, true);
        row("minute 60", "R_SEdZahajeno1", u"7:60"_s, true);
        row("no digits", "R_SEdZahajeno2", u"ráno"_s, true);
        row("interrupted until 9:75", "R_SEdPrerusDo", u"9:75"_s, true);
        row("interrupted from 10:30", "R_SEdPrerusOd", u"10:30"_s, false);
        row("75 minutes", "R_SEdOdrocenoM", u"75"_s, true);
        row("59 minutes", "R_SEdProdlouzM", u"59"_s, false);
        // Dates may leave out the year or name the month in words. The day is checked against its
        // month, so 31 June and 30 February fail, while 29 February passes because 2024 is a leap
        // year.
        row("8.6.2024", "R_SEDOdrocenoD", u"8.6.2024"_s, false);
        row("8. 6.", "R_SEdPrerusD", u"8. 6."_s, false);
        row("29 February", "R_SEdProdlouzD", u"29.2.2024"_s, false);
        row("31 June", "R_SEDOdrocenoD", u"31.6.2024"_s, true);
        row("30 February", "R_SEdProdlouzD", u"30. února 2024"_s, true);
        row("month 13", "R_SEdPrerusD", u"8.13.2024"_s, true);
        row("no date", "R_SEdPrerusD", u"v sobotu"_s, true);
    }
    void impossibleTimesAndDatesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        zvolAno(form, name);
        auto* edit = form.findChild<TSEdit*>(name);
        edit->setFocus();
        settle();
        field(typed);

        if (!refused) {
            QVERIFY(fx.messages.calls.isEmpty());
            // An accepted value must let the focus go; without this a field that silently held the
            // user would pass as accepted.
            QVERIFY(focused() != edit);
            press(Qt::Key_PageDown); // stores the record
        } else {
            QCOMPARE(fx.messages.calls.size(), 1);
            const QString text = fx.messages.calls[0].text;
            // The message has to name the field by its accessible name in Czech quotation marks
            // and tell the user what to write, so a field without that name would fail here.
            QVERIFY2(text.contains(u"„"_s + edit->accessibleName() + u"“"_s), qPrintable(text));
            QVERIFY2(text.contains(u"Zapište"_s), qPrintable(text));
            QCOMPARE(focused(), edit);
            // The refused text stays for the user to correct. The totals of section II behave
            // differently: there the previous number is put back.
            QCOMPARE(edit->text(), typed);
            // Saving does not get past it either.
            press(Qt::Key_F2);
            QVERIFY(form.isVisible());
            // Saving stops at the field, before the checks of the record begin, so no check result
            // was ever offered for a choice.
            QVERIFY(fx.vybranoPriKontrole.isEmpty());
            QCOMPARE(focused(), edit);
        }
        form.hide();
        QVERIFY(fx.showForm());
        // The form has been shown anew, so a refused entry must come back empty: neither the first
        // attempt nor F2 let it into the record. An accepted one returns exactly as typed,
        // separators included.
        QCOMPARE(edit->text(), refused ? QString() : typed);
    }

    // The date, time and reason of a postponement, an extension or an
    // interruption belong to the answer that it was so: while the other
    // answer is chosen they take no typing and Enter passes them by.
    void detailsBelongToTheirAnswer_data() {
        // The columns are the "it was not" button, its detail fields in Enter order, and the stop
        // that follows them. That last stop is the same for both answers; only the way to it
        // differs.
        QTest::addColumn<QString>("nebylo");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("after");
        QTest::newRow("postponed") << u"R_OdrocNRB"_s
                                   << QStringList{u"R_SEDOdrocenoD"_s, u"R_SEdOdrocenoH"_s,
                                                  u"R_SEdOdrocenoM"_s, u"R_SEdDuvodOdroc"_s}
                                   << u"R_ProdlNRB"_s;
        QTest::newRow("extended") << u"R_ProdlNRB"_s
                                  << QStringList{u"R_SEdProdlouzD"_s, u"R_SEdProdlouzH"_s,
                                                 u"R_SEdProdlouzM"_s, u"R_SEdDuvodProdl"_s}
                                  << u"R_PrerusNRB"_s;
        QTest::newRow("interrupted") << u"R_PrerusNRB"_s
                                     << QStringList{u"R_SEdPrerusD"_s, u"R_SEdPrerusOd"_s,
                                                    u"R_SEdPrerusDo"_s, u"R_SEdDuvodPrer"_s}
                                     << u"R_StiznNRB"_s;
    }
    void detailsBelongToTheirAnswer() {
        QFETCH(QString, nebylo);
        QFETCH(QStringList, details);
        QFETCH(QString, after);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        auto* volba = form.findChild<QRadioButton*>(nebylo);
        volba->setFocus();
        settle();
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), after);
        for (const QString& name : details) {
            auto* edit = form.findChild<TSEdit*>(name);
            QVERIFY2(!edit->isEnabled(), qPrintable(name));
            // The click tries to force the focus into a disabled field, and the typed "1" then
            // goes to whatever has the focus. The field has to remain empty either way.
            QTest::mouseClick(edit, Qt::LeftButton);
            type(u"1"_s);
            QVERIFY2(edit->text().isEmpty(), qPrintable(name));
        }

        // "It was so": the details follow the answer on the Enter path.
        volba->setFocus();
        settle();
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        QStringList walked;
        // The name is noted before Enter is pressed, so the last Enter leaves the last detail and
        // the focus ends on the following question. It also shows that empty details are not
        // refused: each one lets the user pass.
        for (int i = 0; i < details.size(); ++i) {
            walked << focusedName();
            press(Qt::Key_Return);
        }
        QCOMPARE(walked, details);
        QCOMPARE(focusedName(), after);
        // Back to "it was not": they are off the path again, keeping their text.
        volba->setFocus();
        settle();
        press(Qt::Key_Left);
        QVERIFY(!form.findChild<TSEdit*>(details[0])->isEnabled());
    }

    // Every field of sections I and III shows where the keyboard is with the
    // same frame as the numbers of section II.
    void everyFieldShowsTheFocusFrame_data() {
        // These are page indexes for vyberStranku, not section numbers: section III is page 3.
        QTest::addColumn<int>("page");
        QTest::newRow("I") << 0;
        QTest::newRow("II") << 1;
        QTest::newRow("III") << 3;
    }
    void everyFieldShowsTheFocusFrame() {
        QFETCH(int, page);
        EntryFixture fx;
        // All three questions are answered yes so that their details are enabled and lie on the
        // Enter path. With "N" the walk would pass them by and their frames would go unchecked.
        storeVoting(fx, [](THlasovani& h) {
            h.Odroc = "B";
            h.Prodl = "B";
            h.Prerus = "B";
        });
        TR_Vstupni_Form& form = fx.form();
        // Walking through section II with empty totals brings up reports. They have to be
        // confirmed, because going back would keep the walk on the same field.
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(page));
        settle();
        const QColor frame = ui::FocusFrameStyle::editFrameColour();
        int edits = 0;
        QWidget* first = focused();
        // The walk ends when the page changes, the focus is lost, a push button is reached or the
        // first field comes round again. The limit of 60 steps keeps a focus that circles
        // elsewhere from looping forever.
        for (int i = 0; i < 60 && focused() && form.aktualniStranka() == page; ++i) {
            if (auto* edit = qobject_cast<TSEdit*>(focused())) {
                ++edits;
                const QImage image = edit->grab().toImage();
                const int y = image.height() / 2;
                // Sampled at half height, the frame must cover at least the two outermost pixels
                // on the left and the outermost one on the right.
                QVERIFY2(image.pixelColor(0, y) == frame && image.pixelColor(1, y) == frame &&
                             image.pixelColor(image.width() - 1, y) == frame,
                         qPrintable(edit->objectName()));
            }
            // Checked before Enter is pressed, so the walk does not set off a button. The first
            // field is compared from the second step on, since at i = 0 it would match itself.
            if (qobject_cast<QPushButton*>(focused()) || (i > 0 && focused() == first))
                break;
            press(Qt::Key_Return);
        }
        // Guards against a walk that ends early and passes without having looked at anything.
        // Section II has just its four totals, which sets the minimum.
        QVERIFY(edits >= 4);
    }

    void textsOutsideTheCodePageAreRefused_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("left with Enter") << false;
        // F2 saves: the refusal comes first and nothing is confirmed.
        QTest::newRow("left by saving") << true;
    }

    void textsOutsideTheCodePageAreRefused() {
        QFETCH(bool, save);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(3));
        auto* zapisovatel = child<TSEdit>(form, "R_SEdZapisovat");
        zapisovatel->setFocus();
        settle();
        // The Greek letter has no place in Windows-1250, while the Czech letters used elsewhere in
        // these tests do.
        type(u"Jana Δ"_s);
        press(save ? Qt::Key_F2 : Qt::Key_Return);

        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].text, u"Text v poli Jméno zapisovatele obsahuje znak, který "
                                            "nelze uložit v kódování Windows-1250"_s);
        QVERIFY(form.isVisible());
        QCOMPARE(form.aktualniStranka(), 3);
        QCOMPARE(focused(), zapisovatel);
        QCOMPARE(zapisovatel->text(), u"Jana Δ"_s);
        // The record keeps its empty name although the field still shows the typed text: nothing
        // is stored in part, not even the "Jana" that the code page could hold.
        QCOMPARE(fx.hlasovani.Zapisovatel.text(), QString());
        QVERIFY(fx.vybranoPriKontrole.isEmpty()); // no check run
        QVERIFY(!fx.hasResults(ResultsKind::Confirmed));
    }

    void membersPresentSizeTheGrid_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("names");
        // The grid leaves out the first member, so seven present give six rows labelled 2. to 7.
        // Counts of one, zero or nothing still leave a single row, without label or name, so the
        // grid is never reduced to its heading.
        QTest::newRow("seven") << u"7"_s
                               << QStringList{u"2."_s, u"3."_s, u"4."_s, u"5."_s, u"6."_s, u"7."_s}
                               << QStringList{u"Eva Malá"_s, u"Karel Veselý"_s, u""_s, u""_s, u""_s,
                                              u""_s};
        QTest::newRow("one") << u"1"_s << QStringList{u""_s} << QStringList{u""_s};
        QTest::newRow("none") << u"0"_s << QStringList{u""_s} << QStringList{u""_s};
        QTest::newRow("empty") << u""_s << QStringList{u""_s} << QStringList{u""_s};
    }

    void membersPresentSizeTheGrid() {
        QFETCH(QString, present);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, names);
        EntryFixture fx;
        // The count and the names are stored separately. Three present means two member rows,
        // which the two names written below fill exactly.
        storeVoting(fx, [](THlasovani& h) { h.ClenuOVKP = "3"; });
        ZapisKomisi(fx.dataDir, {TKomise{ShortString<50>(u"Eva Malá"_s)},
                                 TKomise{ShortString<50>(u"Karel Veselý"_s)}});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(3));
        // Heading plus two members. This confirms the starting size, so the later comparison shows
        // a real change made by typing.
        QCOMPARE(grid(form)->rowCount(), 3);
        QCOMPARE(grid(form)->cell(1, 2), u"Karel Veselý"_s);
        // Enter leads from the first field of the page to the number of members present, where the
        // new count is typed.
        press(Qt::Key_Return);
        press(Qt::Key_Backspace); // the stored "3", selected on entry
        field(present);

        // The labels cover member rows only, hence one more for the heading: six labels for seven
        // present make seven rows. Growing the grid keeps the two stored names in place and adds
        // empty rows after them.
        QCOMPARE(grid(form)->rowCount(), labels.size() + 1);
        QStringList shownLabels, shownNames;
        for (int r = 1; r < grid(form)->rowCount(); ++r) {
            shownLabels << grid(form)->cell(0, r);
            shownNames << grid(form)->cell(1, r);
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownNames, names);
    }

    // The same last row leads to different fields: in the special precinct, municipality 999997,
    // Enter goes to R_SEdOstatni and not to R_SEdPoverPred.
    void lastMemberRowLeadsOnward_data() {
        QTest::addColumn<QString>("obec");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QString>("onward");
        QTest::newRow("municipality") << "999999" << 999 << "R_SEdPoverPred";
        QTest::newRow("special precinct") << "999997" << 1 << "R_SEdOstatni";
    }

    void lastMemberRowLeadsOnward() {
        QFETCH(QString, obec);
        QFETCH(int, okrsek);
        QFETCH(QString, onward);
        EntryFixture fx(obec, okrsek);
        // Three present give two member rows, so the second Enter below is already pressed on the
        // last one.
        storeVoting(fx, [](THlasovani& h) { h.ClenuOVKP = "3"; });
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(3));
        grid(form)->setFocus();
        settle();
        press(Qt::Key_Return); // row 1 -> row 2, its editor opens
        press(Qt::Key_Return); // the last row: out of the grid
        QCOMPARE(focusedName(), onward);
        // On leaving, the grid returns to its first member row, so entering it again starts from
        // the top.
        QCOMPARE(grid(form)->row(), 1);
    }
};

// The application object is created here first and initTestCase runs before the other slots, so
// the style is in place when the first form is built.
QTEST_MAIN(TestVstupOddily)
#include "tst_vstup_oddily.moc"
