/*
 * Opens real message boxes through ui::QtMessages and checks what a user or a screen reader gets
 * from them. Such a call returns only once its box is answered, so each test first queues a zero
 * timer. The callback runs in the box's own event loop, copies what it needs and clicks a button;
 * then the call returns and the copies are compared.
 */
#include "ui/centre.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// Copies taken while the box is up, as the box itself can't be relied on after the call returns.
// The starting values of centred and role fail the checks, so a callback that never ran can't go
// unnoticed.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    bool centred = false;
    // What a screen reader announces.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
};

// Looks at the box once it is up and presses `answer` in it.
void inspectBox(Seen& seen, QMessageBox::StandardButton answer) {
    // Queued before the box exists: the timer can fire only once an event loop runs, and the next
    // one is the box's. The callback writes through a reference, so the caller's Seen must live
    // until the message call has returned.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.icon = box->icon();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        seen.role = iface->role();
        seen.name = iface->text(QAccessible::Name);
        seen.description = iface->text(QAccessible::Description);
        const QRect screen = box->screen()->geometry();
        // Both pos() and frameGeometry() include the title bar and borders, so it is the whole
        // window that must be centred, not just its contents.
        seen.centred = box->pos() == ui::centredPosition(screen, box->frameGeometry().size());
        // The click ends the modal loop and supplies the answer, so everything has to be read
        // before it.
        box->button(answer)->click();
    });
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void kinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("result");
        // Compared with the box's whole button set as one mask, so an extra button fails a row
        // just as a missing one does.
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("question yes") << "question" << int(QMessageBox::Yes)
                                      << int(QMessageBox::Question) << yesNo << "Dotaz" << true;
        QTest::newRow("question no") << "question" << int(QMessageBox::No)
                                     << int(QMessageBox::Question) << yesNo << "Dotaz" << false;
        // Only a question returns an answer; in the other rows result keeps its initial false.
        QTest::newRow("warning") << "warning" << int(QMessageBox::Ok) << int(QMessageBox::Warning)
                                 << int(QMessageBox::Ok) << "Dotaz" << false;
        QTest::newRow("information")
            << "information" << int(QMessageBox::Ok) << int(QMessageBox::Information)
            << int(QMessageBox::Ok) << "Dotaz" << false;
        // This kind is called without a caption, so the one given to the QtMessages constructor is
        // expected.
        QTest::newRow("plain") << "plain" << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
                               << int(QMessageBox::Ok) << "KV - okrskový program" << false;
    }
    void kinds() {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        ui::QtMessages messages(u"KV - okrskový program"_s);
        // Holds a lone CR and a CR LF pair. Each must become a single LF, so the three lines stay
        // three, with no blank one between the second and the third.
        const QString text = u"První řádek\rDruhý řádek\r\nTřetí"_s;
        Seen seen;
        inspectBox(seen, static_cast<QMessageBox::StandardButton>(answer));
        bool result = false;
        if (kind == "question"_L1)
            result = messages.question(u"Dotaz"_s, text);
        else if (kind == "warning"_L1)
            messages.warning(u"Dotaz"_s, text);
        else if (kind == "information"_L1)
            messages.information(u"Dotaz"_s, text);
        else
            messages.plain(text);
        QTEST(result, "result");
        QTEST(int(seen.icon), "icon");
        QTEST(int(seen.buttons), "buttons");
        QTEST(seen.caption, "caption");
        QCOMPARE(seen.text, u"První řádek\nDruhý řádek\nTřetí"_s);
        QVERIFY(seen.centred);
        QCOMPARE(seen.role, QAccessible::AlertMessage);
        QTEST(seen.name, "caption");
        QCOMPARE(seen.description, seen.text);
    }

    // Qt's own texts come from its Czech translation whatever the locale,
    // and a question that destroys data can make No the button Enter presses.
    void czechButtonsAndDefault_data() {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("default yes") << int(platform::DefaultButton::Yes) << u"&Ano"_s;
        QTest::newRow("default no") << int(platform::DefaultButton::No) << u"&Ne"_s;
    }
    void czechButtonsAndDefault() {
        QFETCH(int, defaultButton);
        // With English as the default locale, Czech labels can come only from the translation
        // installed on the next line.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(ui::installCzechQtTexts(*QCoreApplication::instance()));
        ui::QtMessages messages(u"KV - okrskový program"_s);
        QString yes, no, pressedByEnter;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            // Enter is not pressed here: the default button is only read, and No is clicked in
            // both rows just to close the box.
            pressedByEnter = box->defaultButton()->text();
            box->button(QMessageBox::No)->click();
        });
        messages.question(u"Dotaz"_s, u"Opravdu?"_s,
                          static_cast<platform::DefaultButton>(defaultButton));
        QCOMPARE(yes, u"&Ano"_s);
        QCOMPARE(no, u"&Ne"_s);
        QTEST(pressedByEnter, "defaultText");
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
