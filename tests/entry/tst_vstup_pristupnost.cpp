// The entry form as a screen reader presents it: every control that takes
// the focus has a name (and the grid's cells theirs), and a walk with Tab
// through each page hears the fields in the order the paper form reads.

#include "entry/controls/commissiongrid.h"
#include "entry/entryform.h"
#include "testutil_entry.h"

#include "support/accessiblenames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// What a reader says on reaching the focused control: its name, its role
// and, where there is one, its description.
QString heard() {
    QWidget* w = focused();
    if (!w)
        return u"(nic)"_s;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return u"(bez rozhraní)"_s;
    return iface->text(QAccessible::Name);
}

// Tab from the page's first field until the focus comes back to it or
// leaves the page; the names heard on the way.
QStringList tabWalk(TR_Vstupni_Form& form, int page) {
    QStringList names;
    QWidget* first = focused();
    for (int i = 0; i < 80 && focused(); ++i) {
        names.append(heard());
        press(Qt::Key_Tab);
        if (focused() == first || form.aktualniStranka() != page)
            break;
    }
    return names;
}

} // namespace

class TestVstupPristupnost : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamed() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox1")->setChecked(true);
        for (int page = 0; page < 4; ++page) {
            QVERIFY(form.vyberStranku(page));
            settle();
            const QStringList unnamed = unnamedControls(&form);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
        }
    }

    void readOnlyFieldsAreNamed() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        QVERIFY(fx.showForm());
        for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            if (edit->isReadOnly())
                QVERIFY2(!accessibleText(edit).isEmpty(), qPrintable(edit->objectName()));
        }
    }

    // The order number of the paper and the name of the counting sheet.
    void candidatesAreNamedAfterTheirParty() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox3")->setChecked(true);
        QVERIFY(form.vyberStranku(2));
        settle();
        QCOMPARE(accessibleText(child(form, "R_EdPrefHl12")),
                 u"Strana 3, přednostní hlasy kandidáta 12, David Pešek"_s);
    }

    void gridCellsNameRowAndColumn() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        QVERIFY(fx.showForm());
        auto* grid = child<TZColorStringGrid>(form, "R_JmenaKomise_SG");
        grid->setRowCount(3);
        grid->setCell(0, 1, u"2."_s);
        grid->setCell(0, 2, u"3."_s);
        grid->setCell(1, 2, u"Jana Nováková"_s);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(grid);
        QStringList cells;
        for (int i = 0; i < view->childCount(); ++i) {
            if (view->child(i)->role() == QAccessible::Cell)
                cells.append(view->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(cells, QStringList({u"Člen komise 2, Jméno a příjmení: nevyplněno"_s,
                                     u"Člen komise 3, Jméno a příjmení: Jana Nováková"_s}));
    }

    // One pass with Tab through each page, as a reader hears it: the fields
    // in the order of the printed form, from the first to the page's last.
    // The answers "it was not" hold nothing more: the date, time and reason
    // of each are passed by.
    void tabPassReadsTheFields_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::newRow("I") << 0
                           << QStringList{u"Zahájení první den"_s,
                                          u"Ukončení první den"_s,
                                          u"Zahájení druhý den"_s,
                                          u"Ukončení druhý den"_s,
                                          u"Zahájení hlasování nebylo odročeno"_s,
                                          u"Doba hlasování nebyla prodloužena"_s,
                                          u"Hlasování nebylo přerušeno"_s,
                                          u"Při hlasování a zjišťování výsledků hlasování nebyly"_s,
                                          u"Počet listů se stížnostmi"_s,
                                          u"Ve volebním okrsku nebyla"_s}
                           << u"Pokračovat"_s << 11;
        // The four totals, a box for each party on the ballot, then
        // the buttons.
        QTest::newRow("II") << 1
                            << QStringList{u"Počet osob, zapsaných do výpisu ze seznamu voličů "
                                           "celkem"_s,
                                           u"Počet voličů, kterým byly vydány úřední obálky"_s,
                                           u"Počet odevzdaných úředních obálek"_s,
                                           u"Počet platných hlasů ve volebním okrsku celkem"_s,
                                           u" 1: Hnutí Lipový list"_s}
                            << u"Zrušit"_s << 31;
        QTest::newRow("příloha")
            << 2
            << QStringList{u" 1: Hnutí Lipový list"_s, u"Počet hlasů strany"_s,
                           u"Strana 1, přednostní hlasy kandidáta 1, Filip Mareš"_s,
                           u"Strana 1, přednostní hlasy kandidáta 2, Miroslav Holub"_s}
            << u"Poslední kandidát s přednostními hlasy"_s << 31;
        QTest::newRow("III") << 3
                             << QStringList{u"Celkový počet členů komise"_s,
                                            u"Počet přítomných členů komise"_s,
                                            u"Jméno zapisovatele"_s,
                                            u"Jména a příjmení ostatních členů komise"_s,
                                            u"Člen pověřený předáním zápisu"_s,
                                            u"Další přítomné osoby"_s}
                             << u"Uložit"_s << 7;
    }
    void tabPassReadsTheFields() {
        QFETCH(int, page);
        QFETCH(QStringList, first);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false); // warnings about empty totals are confirmed
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox1")->setChecked(true);
        QVERIFY(form.vyberStranku(page));
        settle();
        const QStringList walk = tabWalk(form, page);
        QVERIFY2(!walk.contains(QString()), qPrintable(walk.join(u" | "_s)));
        QCOMPARE(walk.mid(0, first.size()), first);
        QTEST(walk.last(), "last");
        QTEST(int(walk.size()), "count");
    }
};

QTEST_MAIN(TestVstupPristupnost)
#include "tst_vstup_pristupnost.moc"
