#include "checks/ui/errordialog.h"
#include "support/accessiblenames.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

// A catalogue of three codes; others answer as the real lookup does.
QString catalogue(int code) {
    switch (code) {
    case 4:
        return u"Počet zapsaných voličů je nulový"_s;
    case 18:
        return u"Přednostní hlasy převyšují hlasy strany"_s;
    case 96:
        return u"Počet voličů se liší od seznamu, seznam:"_s;
    default:
        return u"Chyba nenalezena"_s;
    }
}

QString labelText(const THlaskaF& dialog, const char* name) {
    return dialog.findChild<QLabel*>(QLatin1String(name))->text();
}

QPushButton* button(const THlaskaF& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// Runs `act` once the modal dialog is up; closes it if `act` did not.
void whenShown(THlaskaF& dialog, std::function<void()> act) {
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        QVERIFY(dialog.isVisible());
        act();
        if (dialog.isVisible()) {
            dialog.done(QDialog::Rejected);
            QFAIL("the dialog stayed open");
        }
    });
}

} // namespace

class TestHlaskaF : public QObject {
    Q_OBJECT
private slots:
    void styles_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("info");
        QTest::addColumn<bool>("propust");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("warning") << 96 << true << false << "Upozornění (č. 96)"
                                 << "&Potvrdit" << QColor(0, 0, 255);
        QTest::newRow("passable") << 4 << false << true << "Chyba č. 4"
                                  << "&Potvrdit" << QColor(0xC0, 0x00, 0x00);
        QTest::newRow("blocking") << 18 << false << false << "Chyba č. 18"
                                  << "&Ignorovat" << QColor(0xC0, 0x00, 0x00);
    }
    void styles() {
        QFETCH(int, code);
        QFETCH(bool, info);
        QFETCH(bool, propust);
        QFETCH(QColor, colour);
        THlaskaF dialog(catalogue);
        dialog.NastavHlasku(code, {}, info, propust);
        QTEST(labelText(dialog, "ChybaL"), "title");
        QTEST(button(dialog, "IgnorovatBtn")->text(), "second");
        QCOMPARE(button(dialog, "OpravitBtn")->text(), u"&Opravit"_s);
        QCOMPARE(dialog.aktColor(), colour);
        const auto* title = dialog.findChild<QLabel*>(u"ChybaL"_s);
        QCOMPARE(title->palette().color(QPalette::WindowText), colour);
        QCOMPARE(dialog.windowTitle(), u"Pořízení dat"_s);
    }

    void message_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("expected");
        QTest::newRow("96 with parameter") << 96 << "812"
                                           << "Počet voličů se liší od seznamu, seznam: 812";
        QTest::newRow("other code with parameter") << 18 << "3"
                                                   << "Přednostní hlasy převyšují hlasy strany (3)";
        QTest::newRow("no parameter") << 4 << ""
                                      << "Počet zapsaných voličů je nulový";
        QTest::newRow("unknown code") << 77 << ""
                                      << "Chyba nenalezena";
    }
    void message() {
        QFETCH(int, code);
        QFETCH(QString, param);
        THlaskaF dialog(catalogue);
        dialog.NastavHlasku(code, param, false, false);
        QTEST(labelText(dialog, "HlaskaL"), "expected");
    }

    void answers_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("propust");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Esc") << "esc" << false << true;
        QTest::newRow("Enter right after opening") << "enter" << false << true;
        QTest::newRow("Opravit") << "opravit" << false << true;
        QTest::newRow("Ignorovat") << "second" << false << false;
        QTest::newRow("Potvrdit") << "second" << true << false;
    }
    void answers() {
        QFETCH(QString, action);
        QFETCH(bool, propust);
        THlaskaF dialog(catalogue);
        int beeps = 0;
        dialog.setBeeper([&] { ++beeps; });
        dialog.NastavHlasku(18, {}, false, propust);
        whenShown(dialog, [&] {
            if (action == "esc"_L1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (action == "enter"_L1)
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            else if (action == "opravit"_L1)
                QTest::mouseClick(button(dialog, "OpravitBtn"), Qt::LeftButton);
            else
                QTest::mouseClick(button(dialog, "IgnorovatBtn"), Qt::LeftButton);
        });
        QTEST(dialog.UkazHlasku(), "expected");
        QCOMPARE(beeps, 1);
    }

    void secondReportWhileOpenCountsAsOpravit() {
        THlaskaF dialog(catalogue);
        dialog.NastavHlasku(18, u"2"_s, false, false);
        bool second = false;
        whenShown(dialog, [&] {
            dialog.NastavHlasku(96, u"812"_s, true, false);
            second = dialog.UkazHlasku();
            // The user still answers the first report.
            QCOMPARE(labelText(dialog, "ChybaL"), u"Chyba č. 18"_s);
            QTest::mouseClick(button(dialog, "IgnorovatBtn"), Qt::LeftButton);
        });
        QCOMPARE(dialog.UkazHlasku(), false);
        QVERIFY(second);
    }

    // A reader announces the dialog by its heading and the message, and
    // says which field the message is about.
    void announcedWithTheField() {
        THlaskaF dialog(catalogue);
        dialog.setFieldName(u"Počet odevzdaných úředních obálek"_s);
        dialog.NastavHlasku(4, {}, false, false);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
        QCOMPARE(iface->text(QAccessible::Name), u"Chyba č. 4"_s);
        QCOMPARE(iface->text(QAccessible::Description),
                 u"Počet zapsaných voličů je nulový Pole: Počet odevzdaných úředních obálek."_s);
        auto* opravit = dialog.findChild<QPushButton*>(u"OpravitBtn"_s);
        QVERIFY(test::accessibleText(opravit, QAccessible::Description)
                    .startsWith(u"Chyba č. 4: Počet zapsaných"_s));
    }
};

QTEST_MAIN(TestHlaskaF)
#include "tst_errordialog.moc"
