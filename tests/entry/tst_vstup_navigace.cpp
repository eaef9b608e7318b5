// The entry form's pages: showing, navigation with its wrap and skip rules,
// the refusal of the appendix while no party is ticked, and the saving that
// every page change does.

#include "entry/entryform.h"
#include "testutil_entry.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>
#include <cmath>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// The ways a user can change the page: two keys, two buttons and a click on a tab. Each navigation
// row names one, and navigation() turns it into real input.
enum class Krok { PageDown, PageUp, Pokracovat, Dalsi2, Zalozka };

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    // Undoes the gamma curve of one colour channel, given as 0 to 1: a straight line for very dark
    // values, a power curve above them.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Lets Krok travel through the test table's columns. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Krok)

class TestVstupNavigace : public QObject {
    Q_OBJECT
private slots:
    // The first half looks at the form as constructed, before it is shown; the second half checks
    // what showing fills in from the installed precinct.
    void creationAndShowing() {
        EntryFixture fx;
        QVERIFY(fx.isValid());
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QCOMPARE(form.windowTitle(), u"Vstup dat za okrsek - Hlavní okno"_s);
        QCOMPARE(form.size(), QSize(714, 602));
        auto* tabs = child<QTabBar>(form, "R_TN_T2PR_Taby");
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, (QStringList{u"T/2 - odd. I"_s, u"T/2 - odd. II"_s, u"Příloha č. 1"_s,
                                        u"T/2 - odd. III"_s}));
        // isHidden() reports an explicit hide. isVisible() would be false for every child here,
        // because the form itself is not on the screen yet.
        QVERIFY(child<QPushButton>(form, "ulozitBtn")->isHidden());
        for (const char* name :
             {"R_EdT2KC_1", "R_EdT2KC_2", "R_EdT2PKC2", "R_EdT2PKC3", "R_EdT2PKC4"})
            QVERIFY2(child<TSEdit>(form, name)->isDisplayOnly(), name);
        auto* posl = child<TSEdit>(form, "R_EdT2PPoslKand");
        // Unlike the display-only fields above, this one stays enabled although it cannot be
        // edited; Ctrl+Enter moves the focus to it.
        QVERIFY(posl->isEnabled() && posl->isReadOnly());
        QCOMPARE(form.PageDownMI->text(), u"Další stránka"_s);
        QCOMPARE(form.UlozitMI->shortcut(), QKeySequence(Qt::Key_F2));

        // 25 demo parties: two columns, 15 in the first; the caption is the
        // number right-aligned in two, ": " and the name.
        auto* box1 = child<QCheckBox>(form, "CheckBox1");
        auto* box16 = child<QCheckBox>(form, "CheckBox16");
        QCOMPARE(box1->text(), u" 1: Hnutí Lipový list"_s);
        // Box 16 starts the second column, level with box 1.
        QCOMPARE(box16->y(), box1->y());
        // Rows are 18 pixels apart and start at 18, so the fifteenth is at 270.
        QCOMPARE(child<QCheckBox>(form, "CheckBox15")->y(), 18 + 18 * 14);
        // The second column starts at 8 + 357 - 8 = 357, half the form's width of 714.
        QCOMPARE(box16->x(), 8 + 714 / 2 - 8);

        QVERIFY(fx.showForm());
        QCOMPARE(form.aktualniStranka(), 0);
        QCOMPARE(focusedName(), u"R_SEdZahajeno1"_s);
        QCOMPARE(child<TSEdit>(form, "R_SEdDatumVoleb")->text(), u"07. - 08.06.2024"_s);
        QCOMPARE(child<TSEdit>(form, "R_EdObec_Z")->text(), u"999999"_s);
        QCOMPARE(child<TSEdit>(form, "R_EdOkrsek")->text(), u"999"_s);
        // 999999 is divisible by 7, so only the precinct counts: 999 % 7 = 5. The LL suffix keeps
        // the product from overflowing an int.
        QCOMPARE(child<TSEdit>(form, "R_EdT2KC_1")->text(),
                 QString::number((999999LL * 100000 + 999) % 7));
        QCOMPARE(child<QLabel>(form, "R_LabNazevObce")->text(), u"Cvičná obec Javorová Lhota"_s);
        // The district is not typed; showing the form puts it into the record.
        QCOMPARE(fx.vysledky.T2.Okres, quint16(9901));
        QVERIFY(form.UlozitMI->isEnabled());
        // Showing alone writes nothing.
        QVERIFY(!fx.hasResults(ResultsKind::Saved));
    }

    // What the program computes or knows is copied onto paper at night: it
    // must read well, and the user can neither type into it nor land in it.
    void computedFieldsAreLegibleAndPassedBy_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        // Each row names a page and a field on it; the test opens that page before looking for the
        // field.
        QTest::newRow("date of the election") << 0 << "R_SEdDatumVoleb";
        QTest::newRow("municipality, section I") << 0 << "R_EdObec_Z";
        QTest::newRow("KČ 1, section I") << 0 << "R_EdT2KC_1_Z";
        QTest::newRow("precinct") << 1 << "R_EdOkrsek";
        QTest::newRow("KČ 1") << 1 << "R_EdT2KC_1";
        QTest::newRow("KČ 2") << 1 << "R_EdT2KC_2";
        QTest::newRow("party number") << 2 << "R_EdCisStr";
        QTest::newRow("party KČ 2") << 2 << "R_EdT2PKC2";
        QTest::newRow("party KČ 3") << 2 << "R_EdT2PKC3";
        QTest::newRow("party KČ 4") << 2 << "R_EdT2PKC4";
        QTest::newRow("appendix sheets") << 3 << "R_SEdPrilListu";
    }
    void computedFieldsAreLegibleAndPassedBy() {
        QFETCH(int, page);
        QFETCH(QString, name);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        // The appendix, page 2, opens only while a party is ticked, and its rows would fail
        // without this. The other pages do not need it.
        child<QCheckBox>(form, "CheckBox5")->setChecked(true);
        QVERIFY(form.vyberStranku(page));
        settle();
        auto* edit = form.findChild<TSEdit*>(name);
        QVERIFY(edit && edit->isVisible());
        // An empty field would pass the contrast check without showing anything to read.
        QVERIFY(!edit->text().isEmpty());

        // The colours it is drawn with: an enabled edit uses the active or
        // the inactive group, a disabled one the disabled group.
        const QPalette& pal = edit->palette();
        const QList<QPalette::ColorGroup> groups = edit->isEnabled()
                                                       ? QList{QPalette::Active, QPalette::Inactive}
                                                       : QList{QPalette::Disabled};
        for (const QPalette::ColorGroup group : groups) {
            const double ratio =
                contrast(pal.color(group, QPalette::Text), pal.color(group, QPalette::Base));
            // 4.5:1 is the WCAG minimum for text of normal size.
            QVERIFY2(ratio >= 4.5, qPrintable(u"contrast %1:1"_s.arg(ratio)));
        }

        QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        // Remembered so that the click can be shown to leave the focus exactly where it was, not
        // merely outside this field.
        QWidget* before = focused();
        QTest::mouseClick(edit, Qt::LeftButton);
        settle();
        QCOMPARE(focused(), before);

        const QString shown = edit->text();
        // Gives Ctrl+V something to paste; with an empty clipboard the paste would change nothing
        // and prove nothing.
        QGuiApplication::clipboard()->setText(u"42"_s);
        // The keys go straight to the field, past the focus, so the field itself has to refuse
        // them.
        QTest::keyClicks(edit, u"7"_s);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), shown);
        // The refusal is silent: no message box may appear.
        QVERIFY(fx.messages.calls.isEmpty());
    }

    // Pages are numbered 0 to 3 in tab order: section I, section II, appendix, section III. Rows
    // marked "none ticked" show that stepping in either direction jumps over the appendix, 1 to 3
    // or 3 to 1, and the steps wrap between 3 and 0. The target column matters only for a tab
    // click and is 0 elsewhere.
    void navigation_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<Krok>("krok");
        QTest::addColumn<int>("target"); // tab clicked
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("beep");
        // The control that must have the focus after arriving on each page.
        const QString i = u"R_SEdZahajeno1"_s, ii = u"R_EdZapsOsoby"_s, p = u"R_CBT2P_1"_s,
                      iii = u"R_SEdClenuOVKC"_s;
        QTest::newRow("PageDown 0 -> 1") << 0 << false << Krok::PageDown << 0 << 1 << ii << false;
        QTest::newRow("PageDown 1 -> 2") << 1 << true << Krok::PageDown << 0 << 2 << p << false;
        QTest::newRow("PageDown 1 -> 3, none ticked")
            << 1 << false << Krok::PageDown << 0 << 3 << iii << false;
        QTest::newRow("PageDown 2 -> 3") << 2 << true << Krok::PageDown << 0 << 3 << iii << false;
        QTest::newRow("PageDown 3 -> 0") << 3 << false << Krok::PageDown << 0 << 0 << i << false;
        QTest::newRow("PageUp 0 -> 3") << 0 << false << Krok::PageUp << 0 << 3 << iii << false;
        QTest::newRow("PageUp 3 -> 2") << 3 << true << Krok::PageUp << 0 << 2 << p << false;
        QTest::newRow("PageUp 3 -> 1, none ticked")
            << 3 << false << Krok::PageUp << 0 << 1 << ii << false;
        QTest::newRow("PageUp 2 -> 1") << 2 << true << Krok::PageUp << 0 << 1 << ii << false;
        QTest::newRow("Pokračovat 0 -> 1")
            << 0 << false << Krok::Pokracovat << 0 << 1 << ii << false;
        QTest::newRow("Pokračovat 1 -> 2") << 1 << true << Krok::Dalsi2 << 0 << 2 << p << false;
        QTest::newRow("Pokračovat 1 -> 3, none ticked")
            << 1 << false << Krok::Dalsi2 << 0 << 3 << iii << false;
        QTest::newRow("tab 1 -> 3") << 1 << false << Krok::Zalozka << 3 << 3 << iii << false;
        QTest::newRow("tab 0 -> 2") << 0 << true << Krok::Zalozka << 2 << 2 << p << false;
        // Stepping skips the appendix quietly, but asking for it directly is refused: the page
        // stays at 1 and the form beeps once.
        QTest::newRow("tab 1 -> 2, none ticked")
            << 1 << false << Krok::Zalozka << 2 << 1 << ii << true;
    }

    void navigation() {
        QFETCH(int, start);
        QFETCH(bool, ticked);
        QFETCH(Krok, krok);
        QFETCH(int, target);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(bool, beep);

        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false); // the empty totals are confirmed as they are
        int beeps = 0;
        // Replaces the silent beeper of the fixture before showing, so a stray beep during showing
        // or on the way to the start page is counted too.
        form.setBeeper([&beeps] { ++beeps; });
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox3")->setChecked(ticked);
        // The start page is set by a direct call, so the step under test is the only simulated
        // input.
        QVERIFY(form.vyberStranku(start));
        settle();

        switch (krok) {
        case Krok::PageDown:
            press(Qt::Key_PageDown);
            break;
        case Krok::PageUp:
            press(Qt::Key_PageUp);
            break;
        case Krok::Pokracovat:
            // Clicking the button itself, not calling its handler, also proves that it can be
            // reached on this page.
            QTest::mouseClick(child<QPushButton>(form, "PokracovatBBtn"), Qt::LeftButton);
            break;
        case Krok::Dalsi2:
            QTest::mouseClick(child<QPushButton>(form, "R_Dalsi2_Btn"), Qt::LeftButton);
            break;
        case Krok::Zalozka: {
            auto* tabs = child<QTabBar>(form, "R_TN_T2PR_Taby");
            // The tabs share one widget, so the position of the click decides which is chosen; the
            // centre of its rectangle hits the target.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(target).center());
            break;
        }
        }
        settle();
        QCOMPARE(form.aktualniStranka(), page);
        // The tab bar must agree with the page shown. After a refused click it has to be back on
        // the old tab.
        QCOMPARE(child<QTabBar>(form, "R_TN_T2PR_Taby")->currentIndex(), page);
        QCOMPARE(focusedName(), focus);
        QCOMPARE(beeps, beep ? 1 : 0);
        // Even the refusal is a beep alone, without a message box.
        QVERIFY(fx.messages.calls.isEmpty());
    }

    void pageChangeStoresTheRecord() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        // Starts from a different state, so the "N" found later must have been written by the page
        // changes.
        SetStationStav(fx.dataDir, u"A"_s);
        field(u"07:00"_s);
        QVERIFY(form.vyberStranku(1));
        field(u"712"_s);
        type(u"450"_s); // still in its field when the page changes
        // No party is ticked, so this goes from page 1 past the appendix to page 3.
        press(Qt::Key_PageDown);
        QCOMPARE(form.aktualniStranka(), 3);

        QVERIFY(fx.hasResults(ResultsKind::Saved));
        // A page change saves the work in progress; it must not count as confirming the results.
        QVERIFY(!fx.hasResults(ResultsKind::Confirmed));
        QCOMPARE(fx.stav(), u"N"_s);
        // Read into a fresh record, so the values compared come from the file and not from what
        // the form holds in memory.
        TVysledky stored;
        CistVysledky(fx.context(), ResultsKind::Saved, stored);
        QCOMPARE(stored.T2.ZapsOsoby, 712);
        QCOMPARE(stored.T2.VydObalky, quint16(450));
        QCOMPARE(stored.T2.TypVety, quint16(1));
        QCOMPARE(stored.T2.Okres, quint16(9901));
        QCOMPARE(stored.TS.TypVety, quint16(3));
        THlasovani h;
        CistHlasovani(fx.dataDir, h);
        QCOMPARE(h.Zahajeno1.text(), u"07:00"_s);
    }

    void ctrlEnterGoesToTheLastCandidateOnTheAppendixOnly() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(focusedName(), u"R_SEdZahajeno1"_s);
        // Needed for page 2 to open at all.
        child<QCheckBox>(form, "CheckBox1")->setChecked(true);
        QVERIFY(form.vyberStranku(2));
        press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(focusedName(), u"R_EdT2PPoslKand"_s);
    }

    void showingReloadsFromDisk() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox2")->setChecked(true);
        QVERIFY(form.vyberStranku(1)); // stores party 2 as ticked

        // A confirmed record on disk wins over the saved one.
        TVysledky confirmed;
        // Starts from the record just saved and changes only what the checks below look at: the
        // voters and two ticks.
        CistVysledky(fx.context(), ResultsKind::Saved, confirmed);
        confirmed.T2.ZapsOsoby = 321;
        oznacStranu(confirmed.T2, 2, false);
        oznacStranu(confirmed.T2, 5, true);
        ZapisVysledky(fx.context(), ResultsKind::Confirmed, confirmed);
        // Writing the confirmed record also removes the saved one, so only the confirmed values
        // are left to load.
        QVERIFY(!fx.hasResults(ResultsKind::Saved));
        form.hide();

        // The fixture hands out the same form object again, so its widgets still hold the old
        // entries and showing has to overwrite them.
        QVERIFY(fx.showForm());
        // Showing returns to the first page although the form was hidden on page 1.
        QCOMPARE(form.aktualniStranka(), 0);
        QCOMPARE(child<TSEdit>(form, "R_EdZapsOsoby")->text(), u"321"_s);
        // Ticks must be cleared as well as set; otherwise party 2 would survive from the first
        // showing.
        QVERIFY(!child<QCheckBox>(form, "CheckBox2")->isChecked());
        QVERIFY(child<QCheckBox>(form, "CheckBox5")->isChecked());
        QVERIFY(form.vyberStranku(2));
        // The appendix offers just the ticked parties, so party 5 is the single entry and party 2
        // is gone from the list.
        QCOMPARE(child<QComboBox>(form, "R_CBT2P_1")->count(), 1);
        QCOMPARE(child<QComboBox>(form, "R_CBT2P_1")->currentText(),
                 u" 5: Sdružení přátel lokálek"_s);
    }
};

QTEST_MAIN(TestVstupNavigace)
#include "tst_vstup_navigace.moc"
