// "Kontrolní pořízení" through the real windows: the main window's command,
// the second entry typed by keyboard, the differences walked and opened in
// the entry form, a value typed again; equal entries in one line.

#include "entry/entryform.h"
#include "entry/priloha.h"
#include "entry/secondentrywindow.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "storage/eventlog.h"
#include "storage/precinctrecords.h"
#include "support/accessiblenames.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"
#include "support/typing.h"
#include "testutil_precinct.h"
#include "ui/guard.h"
#include "ui/sedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::test;

namespace {

// The program's wiring of the main window, the entry form and the second
// entry over a demo precinct whose clean record is confirmed: parties 1 and
// 2 with 300 and 190 votes, preferential votes 40, 25 and 12 for candidates
// 1, 2 and 5 of each.
struct Program {
    DemoPrecinct precinct;
    FakeMessages messages;
    FakeClock clock;
    FakeRandom random{7};
    std::unique_ptr<shell::TallySession> session;
    std::unique_ptr<EntryHost> entryHost;
    std::unique_ptr<TR_Vstupni_Form> entryForm;
    std::unique_ptr<TKontrolniPorizeni_F> secondEntry;
    std::unique_ptr<shell::TKV_menu> window;

    Program() {
        precinct.storeRecord(false);
        precinct.checkStored();
        shell::SessionCommands commands = notingCommands();
        commands.secondEntry = [this](shell::TallySession&, QWidget*) { secondEntry->spust(); };
        session = std::make_unique<shell::TallySession>(precinct.dirs(), messages, clock, random,
                                                        commands);
        shell::TallySession& s = *session;
        const auto guard = [this](const std::function<void()>& body) {
            return ui::runGuarded(messages, body);
        };
        entryHost = std::make_unique<EntryHost>(EntryHost{
            .vysledky = s.records().vysledky,
            .hlasovani = s.records().hlasovani,
            .komise = s.records().komise,
            .messages = messages,
            .programDir = precinct.dirs().programDir,
            .dataDir = precinct.dirs().dataDir,
            .station = [&s] { return s.station(); },
            .procDopoctiTS = [&s] { s.ProcDopoctiTS(); },
            .setStav = [&s](const QString& stav) { s.setStav(stav); },
            .kontroly =
                [&s](Vybrano vybrano) {
                    s.Kontroly(vybrano);
                    return s.KontrolyOK();
                },
            .exportTisk = [] {},
            .guard = guard,
            .textChyby = [](int) { return u"chyba"_s; },
            .mainCaption = u"Tallydesk"_s,
        });
        entryForm = std::make_unique<TR_Vstupni_Form>(*entryHost);
        entryForm->setBeeper([] {});
        secondEntry = std::make_unique<TKontrolniPorizeni_F>(SecondEntryHost{
            .messages = messages,
            .programDir = precinct.dirs().programDir,
            .context = [&s] { return s.context(); },
            .guard = guard,
            .now = [this] { return clock.now(); },
            .openEntryAt = [this](QWidget* parent,
                                  const EntryDifference& d) { entryForm->spustNaPoli(parent, d); },
        });
        window = std::make_unique<shell::TKV_menu>(s);
        window->setStartupDialog([] {});
    }
};

// Runs `step` once the next modal window is up, inside its loop.
void whenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QVERIFY(QTest::qWaitForWindowActive(modal));
        step(modal);
    });
}

// Enter, and the Tab it posts delivered: the focus has moved on after it.
void enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void typeAndEnter(const QString& value) {
    typeIntoFocus(value);
    enter();
}

// Section II and the ticks as on the paper: totals, then parties 1 and 2.
void typeSectionII(const TKontrolniPorizeni_F* w) {
    QCOMPARE(QApplication::focusWidget(), w->soucty[0]);
    for (const char* total : {"712", "501", "498", "490"})
        typeAndEnter(QString::fromLatin1(total));
    while (auto* box = qobject_cast<QCheckBox*>(QApplication::focusWidget())) {
        const int party = box->property("strana").toInt();
        if (party == 1 || party == 2)
            QTest::keyClick(box, Qt::Key_Space);
        enter();
    }
    QCOMPARE(QApplication::focusWidget(), w->pokracovatBtn);
    enter();
}

// One party's sheet: its votes, then every offered candidate in turn.
void typeSheet(const TKontrolniPorizeni_F* w, const QString& votes) {
    QCOMPARE(QApplication::focusWidget(), w->hlasyEd);
    typeAndEnter(votes);
    // Enter leads through the offered candidates (a withdrawn one is passed
    // by) to the button.
    int previous = 0;
    while (QApplication::focusWidget() != w->dalsiBtn) {
        const auto* at =
            std::find(w->prednostni.begin(), w->prednostni.end(), QApplication::focusWidget());
        QVERIFY2(at != w->prednostni.end(), "Enter left the candidates");
        const int r = int(at - w->prednostni.begin()) + 1;
        QVERIFY(r > previous);
        previous = r;
        typeAndEnter(r == 1 ? u"40"_s : r == 2 ? u"25"_s : r == 5 ? u"12"_s : u"0"_s);
    }
    enter();
}

// One party's sheet up to candidate 5 (preferential votes 40, 25 and 12
// for candidates 1, 2 and 5), then Ctrl+Enter ends it.
void typeSheetShort(const TKontrolniPorizeni_F* w, const QString& votes) {
    QCOMPARE(QApplication::focusWidget(), w->hlasyEd);
    typeAndEnter(votes);
    for (;;) {
        const auto* at =
            std::find(w->prednostni.begin(), w->prednostni.end(), QApplication::focusWidget());
        QVERIFY2(at != w->prednostni.end(), "Enter left the candidates");
        const int r = int(at - w->prednostni.begin()) + 1;
        typeIntoFocus(r == 1 ? u"40"_s : r == 2 ? u"25"_s : r == 5 ? u"12"_s : u"0"_s);
        if (r == 5)
            break;
        enter();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), w->dalsiBtn);
}

QStringList rows(const QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return out;
}

QStringList logCodes(const Program& p) {
    QStringList codes;
    for (const TUdalost& u : CistLog(p.precinct.dirs().dataDir))
        codes << u.Kod.text() + u' ' + u.Text.text();
    return codes;
}

} // namespace

class TestSecondEntryWindow : public QObject {
    Q_OBJECT
private slots:
    void swappedPartyVotesCaught() {
        Program p;
        QVERIFY(p.precinct.isValid());
        QVERIFY(showActive(p.window.get()));
        TKontrolniPorizeni_F* w = p.secondEntry.get();
        bool walked = false;

        whenModal([&](QWidget* modal) {
            QCOMPARE(modal, w);
            typeSectionII(w);
            QCOMPARE(w->stranka(), int(TKontrolniPorizeni_F::kPriloha));
            typeSheet(w, u"190"_s); // the votes of parties 1 and 2 swapped
            typeSheet(w, u"300"_s);

            QCOMPARE(w->stranka(), int(TKontrolniPorizeni_F::kRozdily));
            // Each party by its number and its name.
            QCOMPARE(rows(w->rozdilyTw),
                     (QStringList{u"Strana 1 (Hnutí Lipový list) – počet hlasů|300|190"_s,
                                  u"Strana 2 (Strana poctivé práce) – počet hlasů|190|300"_s}));
            QCOMPARE(QApplication::focusWidget(), w->rozdilyTw);

            // Down to the second difference, Enter opens the entry form there.
            whenModal([&](QWidget* form) {
                QCOMPARE(form, p.entryForm.get());
                QCOMPARE(p.entryForm->aktualniStranka(), int(TR_Vstupni_Form::kPriloha));
                QCOMPARE(p.entryForm->priloha().stranaVyberu(), 2);
                QCOMPARE(QApplication::focusWidget(), p.entryForm->priloha().R_EdPocHl);
                QCOMPARE(p.entryForm->priloha().R_EdPocHl->text(), u"190"_s);
                // The record is right: saved as it is (F2), the export declined.
                p.messages.answers.enqueue(false);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            });
            QTest::keyClick(w->rozdilyTw, Qt::Key_Down);
            QTest::keyClick(w->rozdilyTw, Qt::Key_Return);
            QVERIFY(!p.entryForm->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(w));
            // Compared again with the record as saved: still the two, and
            // the member is told so.
            QCOMPARE(w->rozdily().size(), 2);
            QCOMPARE(p.messages.calls.last().text,
                     u"Po opravě zápisu se pořízení stále liší (rozdílů: 2)."_s);
            QCOMPARE(QApplication::activeWindow(), w);

            // The second member's values typed again, one by one.
            for (const char* value : {"300", "190"}) {
                QTest::keyClick(w, Qt::Key_P, Qt::AltModifier); // pressed with a short animation
                QTRY_COMPARE(QApplication::focusWidget(), w->novaHodnotaEd);
                typeAndEnter(QString::fromLatin1(value));
                QCOMPARE(QApplication::focusWidget(), w->ulozitHodnotuBtn);
                enter();
            }
            QCOMPARE(w->vysledekLbl->text(), u"Obě pořízení jsou shodná."_s);
            QVERIFY(w->rozdilyTw->isHidden());
            QCOMPARE(QApplication::focusWidget(), w->zavritBtn);
            walked = true;
            enter();
        });
        QTest::keyClick(p.window.get(), Qt::Key_F5);
        QVERIFY(walked);
        QVERIFY(!w->isVisible());

        // The outcome of every comparison in the log; the matching entry
        // beside the record, which stays confirmed.
        QCOMPARE(logCodes(p), (QStringList{u"72 rozdílů: 2"_s, u"72 rozdílů: 2"_s,
                                           u"72 rozdílů: 1"_s, u"71 shodné"_s}));
        TVysledky v;
        THlasovani h;
        TKomiseList komise;
        loadPrecinctRecords(p.precinct.context(), {v, h, komise});
        QCOMPARE(secondEntryStatus(p.precinct.context(), v).state,
                 SecondEntryStatus::State::Matches);
        QVERIFY(p.precinct.hasFile(u"OE999999.00999"_s));
        p.messages.answers.enqueue(true); // the close question
        p.window->close();
    }

    void equalEntriesSaySoInOneLine() {
        Program p;
        QVERIFY(showActive(p.window.get()));
        TKontrolniPorizeni_F* w = p.secondEntry.get();
        QString said;
        whenModal([&](QWidget*) {
            typeSectionII(w);
            typeSheet(w, u"300"_s);
            typeSheet(w, u"190"_s);
            said = w->vysledekLbl->text();
            QVERIFY(w->rozdilyTw->isHidden());
            enter();
        });
        p.window->KontrolniPorizeni_MI->trigger();
        QCOMPARE(said, u"Obě pořízení jsou shodná."_s);
        QCOMPARE(logCodes(p), QStringList{u"71 shodné"_s});
        p.messages.answers.enqueue(true);
        p.window->close();
    }

    // A sheet ends with Ctrl+Enter as in the entry form; PageUp goes back a
    // sheet and from the first to the totals, PageDown on; what was typed
    // stays. The label calls the party "strana" and the sheet "list".
    void sheetsEndWithCtrlEnterAndGoBack() {
        Program p;
        QVERIFY(showActive(p.window.get()));
        TKontrolniPorizeni_F* w = p.secondEntry.get();
        QString said;
        whenModal([&](QWidget*) {
            typeSectionII(w);
            QCOMPARE(w->stranaLbl->text(),
                     u"Strana 1: Hnutí Lipový list – list přílohy 1 z celkem 2"_s);
            typeSheetShort(w, u"300"_s);
            enter(); // "Další strana"
            QCOMPARE(w->stranaLbl->text(),
                     u"Strana 2: Strana poctivé práce – list přílohy 2 z celkem 2"_s);
            QCOMPARE(w->dalsiBtn->text(), u"Porovnat"_s);
            typeSheetShort(w, u"190"_s);

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            QVERIFY(w->stranaLbl->text().contains(u"list přílohy 1 z celkem 2"_s));
            QCOMPARE(QApplication::focusWidget(), w->hlasyEd);
            QCOMPARE(w->hlasyEd->text(), u"300"_s);
            QCOMPARE(w->prednostni[0]->text(), u"40"_s);
            QCOMPARE(w->prednostni[4]->text(), u"12"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            QCOMPARE(w->stranka(), int(TKontrolniPorizeni_F::kOddilII));
            QCOMPARE(QApplication::focusWidget(), w->soucty[0]);
            QCOMPARE(w->soucty[0]->text(), u"712"_s);

            // On again: the totals and the ticks as they were, both sheets kept.
            while (QApplication::focusWidget() != w->pokracovatBtn)
                enter();
            enter();
            QCOMPARE(w->hlasyEd->text(), u"300"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            QCOMPARE(w->hlasyEd->text(), u"190"_s);
            QCOMPARE(w->prednostni[1]->text(), u"25"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), w->dalsiBtn);
            enter(); // "Porovnat"
            said = w->vysledekLbl->text();
            enter();
        });
        p.window->KontrolniPorizeni_MI->trigger();
        QCOMPARE(said, u"Obě pořízení jsou shodná."_s);
        p.messages.answers.enqueue(true);
        p.window->close();
    }

    // F5 on a precinct whose second entry matches says so, with its time,
    // and a new one starts only on "Ano" (the default is "Ne").
    void matchingEntryIsToldFirst() {
        Program p;
        QVERIFY(showActive(p.window.get()));
        TKontrolniPorizeni_F* w = p.secondEntry.get();
        whenModal([&](QWidget*) {
            typeSectionII(w);
            typeSheet(w, u"300"_s);
            typeSheet(w, u"190"_s);
            enter();
        });
        p.window->KontrolniPorizeni_MI->trigger();
        QCOMPARE(logCodes(p), QStringList{u"71 shodné"_s});
        p.messages.calls.clear();

        p.messages.answers.enqueue(false);
        p.window->KontrolniPorizeni_MI->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(p.messages.calls.size(), 1);
        const FakeMessages::Call& call = p.messages.calls[0];
        QCOMPARE(call.kind, FakeMessages::Kind::Question);
        QCOMPARE(call.defaultButton, platform::DefaultButton::No);
        QCOMPARE(call.text, u"Kontrolní pořízení: shoduje se se zápisem (%1).\r\rChcete "
                            "přesto pořídit nové kontrolní pořízení?"_s.arg(
                                p.clock.now().toString(u"d. M. yyyy H:mm"_s)));

        bool opened = false;
        p.messages.answers.enqueue(true);
        whenModal([&](QWidget* modal) {
            opened = modal == w;
            QCOMPARE(QApplication::focusWidget(), w->soucty[0]);
            p.messages.answers.enqueue(true); // leave the unfinished entry
            QTest::keyClick(w, Qt::Key_Escape);
        });
        p.window->KontrolniPorizeni_MI->trigger();
        QVERIFY(opened);
        p.messages.answers.enqueue(true);
        p.window->close();
    }

    void refusedWithoutStoredResults() {
        DemoPrecinct precinct;
        FakeMessages messages;
        FakeClock clock;
        FakeRandom random;
        bool opened = false;
        shell::SessionCommands commands = notingCommands();
        commands.secondEntry = [&](shell::TallySession&, QWidget*) { opened = true; };
        shell::TallySession s(precinct.dirs(), messages, clock, random, commands);
        s.start();
        s.commandKontrolniPorizeni(nullptr);
        QVERIFY(!opened);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].caption, u"Kontrolní pořízení"_s);
        QVERIFY(messages.calls[0].text.startsWith(u"Data nejsou pořízena!"_s));
    }

    void deletingTheDataDeletesTheSecondEntry() {
        Program p;
        TVysledky v;
        THlasovani h;
        TKomiseList komise;
        loadPrecinctRecords(p.precinct.context(), {v, h, komise});
        SecondEntry e;
        e.obec = 999999;
        e.okrsek = 999;
        e.made = p.clock.now();
        e.recordDigest = recordDigest(v);
        writeSecondEntry(p.precinct.context(), e);
        p.session->start();
        p.messages.answers.enqueue(true);
        p.session->commandZrusitData();
        QVERIFY(findSecondEntryFile(p.precinct.context()).isEmpty());
        QCOMPARE(p.messages.calls.last().text, u"Data jsou zrušena."_s);
    }

    // Every page: each control named for a screen reader; leaving it
    // unfinished asks first.
    void everyControlNamed() {
        Program p;
        TKontrolniPorizeni_F* w = p.secondEntry.get();
        QVERIFY(w->priprav());
        QVERIFY(showActive(w));
        QStringList unnamed = unnamedControls(w);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
        QCOMPARE(accessibleText(w->soucty[0]),
                 u"Počet osob, zapsaných do výpisu ze seznamu voličů celkem"_s);
        QCOMPARE(accessibleText(w->prednostni[4]), u"Kandidát 5, přednostní hlasy"_s);
        p.messages.answers.enqueue(false);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        p.messages.answers.enqueue(true);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestSecondEntryWindow)
#include "tst_secondentrywindow.moc"
