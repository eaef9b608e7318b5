/*
 * Installs a demo precinct in a temporary folder, plays the program around the entry form and
 * drives that form with simulated keys. The constructor wires the host with callbacks that look up
 * the fixture's members when called, then installs the files and fills in the folders. Results and
 * voting data exist both on disk and in the fixture's records; a check run reloads the records
 * from disk first. A test creates the form, attaches a hand to answer its error dialog, shows it
 * and sends input, and settle() lets queued events finish before anything is compared.
 */
#include "testutil_entry.h"

#include "checks/kvkontr.h"
#include "checks/ui/errordialog.h"
#include "codelists/lookups.h"
#include "codelists/station.h"
#include "installer/precinctsetup.h"
#include "storage/kverror.h"
#include "support/resultsrecord.h"
#include "support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kv::test {

// The callbacks capture this, not the folder names, because both folders are still empty while
// host is initialised. If the temporary folder cannot be created, the body stops early and
// isValid() stays false.
EntryFixture::EntryFixture(const QString& obec, qint32 okrsek)
    : host{
          .vysledky = vysledky,
          .hlasovani = hlasovani,
          .komise = komise,
          .messages = messages,
          .programDir = {},
          .dataDir = {},
          .station = [this] { return ReadStation(dataDir); },
          .procDopoctiTS =
              [this] {
                  // The parties keep the order in which LoadParties returns them. The time and the
                  // last number are constants, so the result does not depend on the clock.
                  QList<int> order;
                  for (const TStranaInfo& party : LoadParties(programDir))
                      order << party.cislo();
                  ProcDopoctiTS(vysledky, hlasovani, order, ReadStation(dataDir).KodWindows.text(),
                                QDateTime(QDate(2024, 6, 8), QTime(22, 15, 30)), 4242);
              },
          .setStav = [this](const QString& stav) { SetStationStav(dataDir, stav); },
          .kontroly = [this](Vybrano vybrano) { return kontroly(vybrano); },
          .exportTisk = [this] { ++exportu; },
          .guard =
              [this](const std::function<void()>& body) {
                  try {
                      body();
                      // True means the body ran to its end. A KvError ends in a warning and false;
                      // other exceptions pass through.
                      return true;
                  } catch (const KvError& e) {
                      messages.warning(u"Chyba"_s, e.text());
                  }
                  return false;
              },
          .textChyby = [this](int code) { return m_cisChyb->NajdiChybu(code).ZkrText.text(); },
          .mainCaption = u"Hlavní okno"_s,
      } {
    if (!m_tmp.isValid())
        return;
    programDir = m_tmp.filePath(u"Volby"_s) + u'/';
    PrecinctSetup setup;
    setup.obec = obec;
    setup.okrsek = okrsek;
    dataDir = installPrecinct(programDir, QStringLiteral(KV_DEMO_DATA "/demo"), setup);
    // Needs the installed program folder, and must exist before m_chybProt, which is built on it.
    m_cisChyb = std::make_unique<TCisChyb>(programDir);
    m_chybProt = std::make_unique<TChybProt>(*m_cisChyb);
    VycistiVysledky(vysledky);
    host.programDir = programDir;
    host.dataDir = dataDir;
    m_ok = true;
}

EntryFixture::~EntryFixture() {
    m_form.reset(); // before the records it points to
}

PrecinctContext EntryFixture::context() const { return host.context(); }

bool EntryFixture::hasResults(ResultsKind kind) const {
    return !findResultsFile(context(), kind).isEmpty();
}

QString EntryFixture::stav() const { return ReadStation(dataDir).Stav.text(); }

// As the main window runs it: the stored files reloaded, every rule, `Stav`.
bool EntryFixture::kontroly(Vybrano vybrano) {
    // Noted first, so a run that fails while loading is still recorded.
    vybranoPriKontrole << vybrano;
    loadPrecinctRecords(context(), host.records());
    TKontroly run(vysledky, hlasovani, komise, programDir, *m_chybProt);
    run.ProvedKontroly(vybrano);
    // Set whatever the rules found; only the return value tells whether an error blocks.
    SetStationStav(dataDir, u"N"_s);
    return !run.JeBlokujiciChyba();
}

TR_Vstupni_Form& EntryFixture::form() {
    // Both beepers are silenced before anyone gets the form; a test that counts beeps sets its own
    // afterwards.
    if (!m_form) {
        m_form = std::make_unique<TR_Vstupni_Form>(host);
        m_form->setBeeper([] {});
        m_form->hlaskaDialog()->setBeeper([] {});
    }
    return *m_form;
}

bool EntryFixture::showForm() {
    if (!form().FormShow(nullptr))
        return false;
    if (!showActive(&form()))
        return false;
    settle();
    return true;
}

DialogHand::DialogHand(TR_Vstupni_Form& form, bool otherwise)
    : otherwise(otherwise), m_form(form), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &DialogHand::poll);
    // The timer needs a running event loop, and the form must outlive this object.
    m_timer->start(5);
}

QStringList DialogHand::titles() const {
    QStringList result;
    for (const Report& r : shown)
        result << r.title;
    return result;
}

void DialogHand::poll() {
    THlaskaF* dialog = m_form.hlaskaDialog();
    if (!dialog->isVisible())
        return;
    // Read before the click, while the dialog is still open with this report.
    shown.append({dialog->findChild<QLabel*>(u"ChybaL"_s)->text(),
                  dialog->findChild<QLabel*>(u"HlaskaL"_s)->text(), dialog->frameGeometry()});
    const bool opravit = answers.isEmpty() ? otherwise : answers.dequeue();
    dialog->findChild<QPushButton*>(opravit ? u"OpravitBtn"_s : u"IgnorovatBtn"_s)->click();
}

void storeCommission(EntryFixture& fx) {
    // Goes straight to the files, so the fixture's records do not change until something reloads
    // them.
    THlasovani h;
    h.ClenuOVKC.setText(u"7"_s);
    h.ClenuOVKP.setText(u"5"_s);
    h.Zapisovatel.setText(u"Jana Nováková"_s);
    h.PoverPred.setText(u"Petr Dvořák"_s);
    ZapisHlasovani(fx.dataDir, h);
    TKomiseList komise;
    for (const char* name : {"Eva Malá", "Karel Veselý", "Lucie Černá", "Tomáš Král"})
        komise.append(TKomise{ShortString<50>(QString::fromUtf8(name))});
    ZapisKomisi(fx.dataDir, komise);
}

void demoHeader(TVysledky& v) {
    v = test::resultsRecord({.obec = 999999,
                             .okrsek = 999,
                             .okres = 9901,
                             .zapsOsoby = 712,
                             .vydObalky = 450,
                             .odevzdObalky = 448,
                             .platneHlasy = 440});
}

void settle() {
    // Handling one event may post another, hence several rounds; the fixed number keeps this from
    // looping forever.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // An answered error dialog hands the focus back to the form once the
    // form is the active window again.
    (void)QTest::qWaitFor(
        [] {
            // No focus at all also ends the wait. A timeout is ignored here and shows up in the
            // caller's own comparison.
            const QWidget* f = QApplication::focusWidget();
            return !(f && qobject_cast<const THlaskaF*>(f->window()));
        },
        5000);
    QCoreApplication::processEvents();
}

QWidget* focused() { return QApplication::focusWidget(); }

// The placeholder keeps a comparison readable when nothing has the focus.
QString focusedName() { return focused() ? focused()->objectName() : u"(none)"_s; }

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The focus is looked up anew for each key, so a key lands where the previous one moved it;
    // something must have the focus.
    QTest::keyClick(focused(), key, modifiers);
    settle();
}

void type(const QString& text) { typeIntoFocus(text); }

void field(const QString& text) {
    type(text);
    press(Qt::Key_Return);
}

} // namespace kv::test
