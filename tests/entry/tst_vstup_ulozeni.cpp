// Saving and cancelling the entry form: a whole record typed as a
// commission types it and confirmed by the check run, a record the check
// run refuses, and closing without saving.

#include "entry/entryform.h"
#include "testutil_entry.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

const QString kOtazkaExport = u"Chcete pokračovat exportem dat a tiskem zápisu?"_s;
const QString kOtazkaZruseni =
    u"Opravdu ukončit pořizování bez uložení změn na aktuální záložce?"_s;

// Stores a record on disk as a page change would, with party 1 ticked.
void storeRecord(EntryFixture& fx, quint16 platne, quint16 pocHl,
                 ResultsKind kind = ResultsKind::Saved) {
    TVysledky v;
    demoHeader(v);
    v.T2.PlatneHlasy = platne;
    oznacStranu(v.T2, 1, true);
    v.Strana[1].PocHl = pocHl;
    ZapisVysledky(fx.context(), kind, v);
}

} // namespace

class TestVstupUlozeni : public QObject {
    Q_OBJECT
private slots:
    void completeRecordTypedWithKeysOnly() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());

        // Section I: the two days, a choice kept, one changed with an arrow.
        for (const char* cas : {"07:00", "22:00", "08:00", "14:00"})
            field(QString::fromLatin1(cas));
        QCOMPARE(focusedName(), u"R_OdrocNRB"_s);
        press(Qt::Key_Return); // "nebylo odročeno": its date, time and reason are passed by
        QCOMPARE(focusedName(), u"R_ProdlNRB"_s);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        field(u"8. června 2024"_s);
        field(u"0"_s); // a zero hour is stored as nothing
        field(u"30"_s);
        field(u"fronta voličů"_s);
        QCOMPARE(focusedName(), u"R_PrerusNRB"_s);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), u"R_StiznNRB"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), u"R_SchrankaNRB"_s);
        press(Qt::Key_Left);
        press(Qt::Key_PageDown);

        // Section II and the parties: 1 and 3 (12 candidates).
        QCOMPARE(focusedName(), u"R_EdZapsOsoby"_s);
        for (const char* value : {"712", "450", "448", "440"})
            field(QString::fromLatin1(value));
        QCOMPARE(focusedName(), u"CheckBox1"_s);
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        press(Qt::Key_Space);
        press(Qt::Key_PageDown);

        // Appendix 1, party 1, then party 3 reached by Enter.
        QCOMPARE(focusedName(), u"R_CBT2P_1"_s);
        press(Qt::Key_Return);
        for (const char* value : {"300", "40", "25", "", "", "12"})
            field(QString::fromLatin1(value));
        press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(focusedName(), u"R_EdT2PPoslKand"_s);
        QCOMPARE(qobject_cast<TSEdit*>(focused())->text(), u"5"_s);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), u"R_CBT2P_1"_s);
        QCOMPARE(fx.form().findChild<TSEdit*>(u"R_EdCisStr"_s)->text(), u"3"_s);
        press(Qt::Key_Return);
        for (const char* value : {"140", "30", "9"})
            field(QString::fromLatin1(value));
        press(Qt::Key_Return, Qt::ControlModifier);
        press(Qt::Key_Return);

        // Section III: seven of nine present, the recorder and six more.
        QCOMPARE(form.aktualniStranka(), 3);
        QCOMPARE(focusedName(), u"R_SEdClenuOVKC"_s);
        QCOMPARE(child<TSEdit>(form, "R_SEdPrilListu")->text(), u"2"_s);
        field(u"9"_s);
        field(u"7"_s);
        field(u"Jana Nováková"_s);
        const QStringList members{u"Eva Malá"_s,   u"Karel Veselý"_s,  u"Lucie Černá"_s,
                                  u"Tomáš Král"_s, u"Petra Šťastná"_s, u"Jiří Dvořák"_s};
        for (const QString& name : members)
            field(name);
        QCOMPARE(focusedName(), u"R_SEdPoverPred"_s);
        field(u"Eva Malá"_s);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), u"ulozitOkrBtn"_s);
        fx.messages.answers.enqueue(true);
        press(Qt::Key_Return);

        QVERIFY(hand.shown.isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].caption, u"Vstup dat za okrsek"_s);
        QCOMPARE(fx.messages.calls[0].text, kOtazkaExport);
        QCOMPARE(fx.exportu, 1);
        QCOMPARE(fx.vybranoPriKontrole, QList<Vybrano>{Vybrano::Kontroly});

        // What the readers find on disk.
        QVERIFY(fx.hasResults(ResultsKind::Confirmed));
        QVERIFY(!fx.hasResults(ResultsKind::Saved));
        QCOMPARE(fx.stav(), u"N"_s);
        TVysledky v;
        CistVysledky(fx.context(), ResultsKind::Confirmed, v);
        QCOMPARE(v.T2.ZapsOsoby, 712);
        QCOMPARE(v.T2.VydObalky, quint16(450));
        QCOMPARE(v.T2.OdevzdObalky, quint16(448));
        QCOMPARE(v.T2.PlatneHlasy, quint16(440));
        QCOMPARE(v.T2.KC2, 712 + 450 + 448 + 440);
        QCOMPARE(v.T2.Strany.text(), u"101"_s + QString(57, u'0'));
        const TVetaT2P& p1 = v.Strana[1];
        QCOMPARE(p1.PocHl, quint16(300));
        QCOMPARE(p1.PrefHl[1], quint16(40));
        QCOMPARE(p1.PrefHl[2], quint16(25));
        QCOMPARE(p1.PrefHl[5], quint16(12));
        QCOMPARE(p1.KC2, quint16(301));
        QCOMPARE(p1.KC3, 40 + 2 * 25 + 5 * 12);
        QCOMPARE(p1.KC4, 301 + 150);
        QCOMPARE(p1.PoslKand, quint16(5));
        const TVetaT2P& p3 = v.Strana[3];
        QCOMPARE(p3.CisStr, quint16(3));
        QCOMPARE(p3.PocHl, quint16(140));
        QCOMPARE(p3.KC3, 30 + 2 * 9);
        QCOMPARE(p3.PoslKand, quint16(2));
        QCOMPARE(p3.Okres, quint16(9901));
        QCOMPARE(v.TS.TypVety, quint16(3));
        QCOMPARE(v.TS.KodyChyb.text().trimmed(), QString());

        THlasovani h;
        CistHlasovani(fx.dataDir, h);
        QCOMPARE(h.Zahajeno1.text(), u"07:00"_s);
        QCOMPARE(h.Ukonceno2.text(), u"14:00"_s);
        QCOMPARE(h.Odroc.text(), u"N"_s);
        QCOMPARE(h.Prodl.text(), u"B"_s);
        QCOMPARE(h.ProdlouzD.text(), u"8. června 2024"_s);
        QCOMPARE(h.ProdlouzH.text(), QString());
        QCOMPARE(h.ProdlouzM.text(), u"30"_s);
        QCOMPARE(h.DuvodProdl.text(), u"fronta voličů"_s);
        QCOMPARE(h.Prerus.text(), u"N"_s);
        QCOMPARE(h.Stizn.text(), u"N"_s);
        QCOMPARE(h.Schranka.text(), u"B"_s);
        QCOMPARE(h.PrilListu.text(), u"2"_s);
        QCOMPARE(h.ClenuOVKC.text(), u"9"_s);
        QCOMPARE(h.ClenuOVKP.text(), u"7"_s);
        QCOMPARE(h.Zapisovatel.text(), u"Jana Nováková"_s);
        QCOMPARE(h.PoverPred.text(), u"Eva Malá"_s);
        TKomiseList komise;
        CistKomisi(fx.dataDir, komise);
        QStringList stored;
        for (const TKomise& k : komise)
            stored << k.clen.text();
        QCOMPARE(stored, members);
    }

    void blockingErrorLeavesOnlyTheSavedFile() {
        EntryFixture fx;
        storeRecord(fx, 440, 300); // party votes do not add up: rule 16 blocks
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        press(Qt::Key_F2);

        QVERIFY(!form.isVisible());
        QVERIFY(fx.hasResults(ResultsKind::Saved));
        QVERIFY(!fx.hasResults(ResultsKind::Confirmed));
        QVERIFY(fx.messages.calls.isEmpty()); // no question about the export
        QCOMPARE(fx.exportu, 0);
        QCOMPARE(fx.vybranoPriKontrole, QList<Vybrano>{Vybrano::Kontroly});
        TVysledky v;
        CistVysledky(fx.context(), ResultsKind::Saved, v);
        QVERIFY(v.TS.KodyChyb.text().contains(u"16"_s));
    }

    // After a save that the check run confirms, the export is offered and
    // the form hands it to the program.
    void exportOfferedAfterSaving_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("exports");
        QTest::newRow("Yes") << true << 1;
        QTest::newRow("No") << false << 0;
    }
    void exportOfferedAfterSaving() {
        QFETCH(bool, answer);
        QFETCH(int, exports);
        EntryFixture fx;
        storeRecord(fx, 440, 440);
        storeCommission(fx);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        fx.messages.answers.enqueue(answer);
        press(Qt::Key_F2);

        QVERIFY(!form.isVisible());
        QVERIFY(fx.hasResults(ResultsKind::Confirmed));
        QCOMPARE(fx.exportu, exports);
        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].text, kOtazkaExport);
    }

    // The program hands the form its guard and its export command; a host
    // without them is refused when the form is made, not on election night.
    void hostWithoutItsCommandsIsRefused_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("guard") << u"guard"_s;
        QTest::newRow("export") << u"exportTisk"_s;
    }
    void hostWithoutItsCommandsIsRefused() {
        QFETCH(QString, missing);
        EntryFixture fx;
        if (missing == u"guard"_s)
            fx.host.guard = nullptr;
        else
            fx.host.exportTisk = nullptr;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TR_Vstupni_Form form(fx.host));
    }

    void cancelOnTheLastPageKeepsTheEarlierPages() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false); // the reports on the way are confirmed
        QVERIFY(fx.showForm());
        field(u"07:00"_s);
        press(Qt::Key_PageDown);
        field(u"712"_s);
        child<QCheckBox>(form, "CheckBox2")->setChecked(true);
        press(Qt::Key_PageDown);
        press(Qt::Key_Return);
        field(u"250"_s);
        press(Qt::Key_PageDown);
        QCOMPARE(form.aktualniStranka(), 3);
        field(u"9"_s);
        field(u"5"_s);
        fx.messages.answers.enqueue(true);
        form.close();
        settle();

        QVERIFY(!form.isVisible());
        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].text, kOtazkaZruseni);
        QCOMPARE(fx.messages.calls[0].defaultButton, platform::DefaultButton::No);
        TVysledky v;
        CistVysledky(fx.context(), ResultsKind::Saved, v);
        QCOMPARE(v.T2.ZapsOsoby, 712);
        QVERIFY(stranaOznacena(v.T2, 2));
        QCOMPARE(v.Strana[2].PocHl, quint16(250));
        THlasovani h;
        CistHlasovani(fx.dataDir, h);
        QCOMPARE(h.Zahajeno1.text(), u"07:00"_s);
        QCOMPARE(h.ClenuOVKC.text(), QString()); // typed on the page being cancelled
        QVERIFY(!QFile::exists(fx.dataDir + u"KOMISE.RCD"_s));
        QCOMPARE(hand.titles(), (QStringList{u"Chyba č. 5"_s, u"Chyba č. 15"_s}));
    }

    // The commission opens a confirmed and exported record to copy its
    // control numbers: paging through it and leaving keeps it as it was.
    void lookingThroughAConfirmedRecordKeepsIt() {
        EntryFixture fx;
        storeRecord(fx, 440, 440);
        storeCommission(fx);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        fx.messages.answers.enqueue(false); // no export now
        press(Qt::Key_F2);
        QVERIFY(fx.hasResults(ResultsKind::Confirmed));
        SetStationStav(fx.dataDir, u"A"_s); // exported
        const QString oe = storedResultsFile(fx.context());
        QFile soubor(oe);
        QVERIFY(soubor.open(QIODevice::ReadOnly));
        const QByteArray predtim = soubor.readAll();
        soubor.close();
        fx.messages.calls.clear();

        QVERIFY(fx.showForm());
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_PageDown);
        press(Qt::Key_PageUp);
        press(Qt::Key_Return); // through a field without typing
        form.close();
        settle();

        QVERIFY(!form.isVisible());
        QVERIFY(fx.messages.calls.isEmpty()); // nothing unsaved to ask about
        QVERIFY(!fx.hasResults(ResultsKind::Saved));
        QVERIFY(soubor.open(QIODevice::ReadOnly));
        QCOMPARE(soubor.readAll(), predtim);
        QCOMPARE(fx.stav(), u"A"_s);
        QVERIFY(hand.shown.isEmpty());
    }

    // A changed value is written at the next page change, and a value still
    // being typed counts as a change when leaving.
    void aChangeIsWrittenAndAskedAbout() {
        EntryFixture fx;
        storeRecord(fx, 440, 440, ResultsKind::Confirmed);
        storeCommission(fx);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        type(u"9"_s); // not left yet
        fx.messages.answers.enqueue(false);
        form.close();
        settle();
        QVERIFY(form.isVisible());
        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].text, kOtazkaZruseni);
        QCOMPARE(focusedName(), u"R_SEdZahajeno1"_s);
        QVERIFY(fx.hasResults(ResultsKind::Confirmed));

        press(Qt::Key_PageDown);
        QVERIFY(fx.hasResults(ResultsKind::Saved));
        QVERIFY(!fx.hasResults(ResultsKind::Confirmed));
        QCOMPARE(fx.stav(), u"N"_s);
        fx.messages.answers.enqueue(true);
        form.close();
        settle();
        QVERIFY(!form.isVisible());
    }

    void leavingTowardsZrusitReportsNothing() {
        EntryFixture fx;
        storeRecord(fx, 440, 440); // the "0" typed below is a change
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        child<TSEdit>(form, "R_EdZapsOsoby")->selectAll();
        type(u"0"_s); // rule 04 fails for this value
        fx.messages.answers.enqueue(false);
        QTest::mouseClick(child<QPushButton>(form, "zrusitBtn"), Qt::LeftButton);
        settle();
        QVERIFY(form.isVisible()); // "No": the form stays
        QCOMPARE(fx.messages.calls.size(), 1);
        QVERIFY(hand.shown.isEmpty());
        QCOMPARE(fx.vysledky.T2.ZapsOsoby, 0);
    }
};

QTEST_MAIN(TestVstupUlozeni)
#include "tst_vstup_ulozeni.moc"
