// Section II of the entry form: the totals checked as their fields are left,
// the report shown after the focus has moved and "Opravit" taking the user
// back, and values too large for the results file refused at the field.

#include "entry/controls/sedit.h"
#include "entry/rvstupniform.h"
#include "testutil_entry.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Stores the four totals as a page change would.
void storeTotals(EntryFixture& fx, qint32 z, quint16 v, quint16 o, quint16 p) {
    TVysledky rec;
    VycistiVysledky(rec);
    rec.T2.ZapsOsoby = z;
    rec.T2.VydObalky = v;
    rec.T2.OdevzdObalky = o;
    rec.T2.PlatneHlasy = p;
    ZapisVysledky(fx.context(), ResultsKind::Saved, rec);
}

} // namespace

class TestVstupOddil2 : public QObject {
    Q_OBJECT
private slots:
    void totalsAreCheckedOnLeaving_data() {
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QStringList>("values"); // Z, V, O, P typed in turn
        QTest::addColumn<QStringList>("reports");
        const auto row = [](const char* name, int okrsek, QStringList values, QStringList reports) {
            QTest::newRow(name) << okrsek << values << reports;
        };
        row("plausible record", 999, {"712", "450", "448", "440"}, {});
        row("empty voters count 04", 999, {"", "", "", ""}, {"Chyba č. 4"});
        row("no envelopes 05", 999, {"712", "0", "0", "0"}, {"Chyba č. 5"});
        row("more envelopes than voters 06", 999, {"712", "800", "800", "800"}, {"Chyba č. 6"});
        row("none returned 07", 999, {"712", "400", "0", "0"}, {"Chyba č. 7"});
        row("more returned than issued 08", 999, {"712", "400", "500", "500"}, {"Chyba č. 8"});
        row("no valid votes 09", 999, {"712", "400", "400", "0"}, {"Chyba č. 9"});
        row("more valid than returned 10", 999, {"712", "400", "400", "450"}, {"Chyba č. 10"});
        row("all voters got one 91", 999, {"712", "712", "700", "690"}, {"Upozornění (č. 91)"});
        row("over 80 percent 97", 999, {"712", "600", "600", "600"}, {"Upozornění (č. 97)"});
        row("under 10 percent 94", 999, {"712", "70", "70", "70"}, {"Upozornění (č. 94)"});
        row("a quarter missing 92", 999, {"712", "400", "300", "300"}, {"Upozornění (č. 92)"});
        row("many invalid 95", 999, {"712", "400", "400", "350"}, {"Upozornění (č. 95)"});
        row("far from the voter list 96", 999, {"500", "300", "300", "300"},
            {"Upozornění (č. 96)"});
        row("large without a voter list 93", 992, {"2000", "1500", "1500", "1500"},
            {"Upozornění (č. 93)"});
    }

    void totalsAreCheckedOnLeaving() {
        QFETCH(int, okrsek);
        QFETCH(QStringList, values);
        QFETCH(QStringList, reports);
        EntryFixture fx(QStringLiteral("999999"), okrsek);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        for (const QString& value : values)
            field(value);
        QCOMPARE(hand.titles(), reports);
        QCOMPARE(fx.vysledky.T2.KC2, fx.vysledky.T2.ZapsOsoby + fx.vysledky.T2.VydObalky +
                                         fx.vysledky.T2.OdevzdObalky + fx.vysledky.T2.PlatneHlasy);
        QCOMPARE(child<TSEdit>(form, "R_EdT2KC_2")->text(), QString::number(fx.vysledky.T2.KC2));
        if (!values[0].isEmpty())
            QCOMPARE(fx.vysledky.T2.ZapsOsoby, values[0].toInt());
        if (reports == QStringList{"Upozornění (č. 96)"})
            QVERIFY(hand.shown[0].text.endsWith(QStringLiteral(" 712")));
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
        storeTotals(fx, 712, 450, 500, 440);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, true);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        press(Qt::Key_Return); // 712 stays
        QCOMPARE(focusedName(), QStringLiteral("R_EdVydObalky"));
        type(QStringLiteral("0"));
        press(pageDown ? Qt::Key_PageDown : Qt::Key_Return);

        QCOMPARE(hand.titles(), QStringList{"Chyba č. 5"});
        QCOMPARE(form.aktualniStranka(), 1);
        QCOMPARE(focusedName(), QStringLiteral("R_EdVydObalky"));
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
        QCOMPARE(hand.titles(), QStringList{"Chyba č. 4"});
        QCOMPARE(child<TSEdit>(form, "R_EdZapsOsoby")->text(), QStringLiteral("0"));
        QCOMPARE(focusedName(), QStringLiteral("R_EdVydObalky"));
    }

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
        storeTotals(fx, 712, 9999, 9999, 9999);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(1));
        auto* edit = form.findChild<TSEdit*>(name);
        const QString before = edit->text();
        const TVetaT2 t2 = fx.vysledky.T2;
        edit->setFocus();
        settle();
        type(value);
        press(Qt::Key_Return);

        QCOMPARE(fx.messages.calls.size(), 1);
        QCOMPARE(fx.messages.calls[0].kind, FakeMessages::Kind::Warning);
        QCOMPARE(fx.messages.calls[0].caption, QStringLiteral("Vstup dat za okrsek"));
        QCOMPARE(
            fx.messages.calls[0].text,
            QStringLiteral("Hodnota %1 je příliš velká.\rDo tohoto pole lze zapsat nejvýše %2.")
                .arg(value)
                .arg(largest));
        QCOMPARE(focused(), edit);
        QCOMPARE(edit->text(), before);
        QVERIFY(fx.vysledky.T2 == t2);
        QVERIFY(hand.shown.isEmpty());
    }
};

QTEST_MAIN(TestVstupOddil2)
#include "tst_vstup_oddil2.moc"
