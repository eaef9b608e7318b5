// Sections I and III of the entry form: choices and texts of the voting
// record, the refusal of texts the code page cannot hold, and the commission
// grid with its size and its onward field.

#include "entry/controls/commissiongrid.h"
#include "entry/entryform.h"
#include "testutil_entry.h"
#include "ui/sedit.h"

#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

void storeVoting(EntryFixture& fx, const std::function<void(THlasovani&)>& change) {
    THlasovani h;
    change(h);
    ZapisHlasovani(fx.dataDir, h);
}

TZColorStringGrid* grid(TR_Vstupni_Form& form) {
    return child<TZColorStringGrid>(form, "R_JmenaKomise_SG");
}

} // namespace

class TestVstupOddily : public QObject {
    Q_OBJECT
private slots:
    void storedChoicesAreShown_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("odrocChecked");
        QTest::addColumn<QString>("stiznChecked");
        QTest::addColumn<QString>("value");
        QTest::newRow("it was so") << "B"
                                   << "R_OdrocBRB"
                                   << "R_StiznBRB"
                                   << "B";
        QTest::newRow("it was not") << "N"
                                    << "R_OdrocNRB"
                                    << "R_StiznNRB"
                                    << "N";
        QTest::newRow("another letter") << "X"
                                        << "R_OdrocNRB"
                                        << "R_StiznNRB"
                                        << "N";
        QTest::newRow("not answered") << ""
                                      << "R_OdrocNRB"
                                      << "R_StiznNRB"
                                      << "N";
    }

    void storedChoicesAreShown() {
        QFETCH(QString, stored);
        QFETCH(QString, odrocChecked);
        QFETCH(QString, stiznChecked);
        QFETCH(QString, value);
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
        QCOMPARE(fx.hlasovani.Odroc.text(), value);
        QCOMPARE(fx.hlasovani.Stizn.text(), value);

        // The choice is one Tab stop; a typed character does not change it.
        form.findChild<QRadioButton*>(odrocChecked)->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(fx.hlasovani.Odroc.text(), value);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), u"R_SEDOdrocenoD"_s);
    }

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
        form.findChild<TSEdit*>(name)->setFocus();
        settle();
        field(typed);
        press(Qt::Key_PageDown); // stores the record
        form.hide();

        QVERIFY(fx.showForm());
        QCOMPARE(form.findChild<TSEdit*>(name)->text(), stored);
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
        type(u"Jana Δ"_s);
        press(save ? Qt::Key_F2 : Qt::Key_Return);

        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].text, u"Text v poli Jméno zapisovatele obsahuje znak, který "
                                            "nelze uložit v kódování Windows-1250"_s);
        QVERIFY(form.isVisible());
        QCOMPARE(form.aktualniStranka(), 3);
        QCOMPARE(focused(), zapisovatel);
        QCOMPARE(zapisovatel->text(), u"Jana Δ"_s);
        QCOMPARE(fx.hlasovani.Zapisovatel.text(), QString());
        QVERIFY(fx.vybranoPriKontrole.isEmpty()); // no check run
        QVERIFY(!fx.hasResults(ResultsKind::Confirmed));
    }

    void membersPresentSizeTheGrid_data() {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("names");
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
        storeVoting(fx, [](THlasovani& h) { h.ClenuOVKP = "3"; });
        ZapisKomisi(fx.dataDir, {TKomise{ShortString<50>(u"Eva Malá"_s)},
                                 TKomise{ShortString<50>(u"Karel Veselý"_s)}});
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(3));
        QCOMPARE(grid(form)->rowCount(), 3);
        QCOMPARE(grid(form)->cell(1, 2), u"Karel Veselý"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Backspace); // the stored "3", selected on entry
        field(present);

        QCOMPARE(grid(form)->rowCount(), labels.size() + 1);
        QStringList shownLabels, shownNames;
        for (int r = 1; r < grid(form)->rowCount(); ++r) {
            shownLabels << grid(form)->cell(0, r);
            shownNames << grid(form)->cell(1, r);
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownNames, names);
    }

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
        QCOMPARE(grid(form)->row(), 1);
    }
};

QTEST_MAIN(TestVstupOddily)
#include "tst_vstup_oddily.moc"
