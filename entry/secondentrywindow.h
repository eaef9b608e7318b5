#pragma once
// TKontrolniPorizeni_F: the second, independent entry of the numbers. A
// second member types from the paper record section II's four totals, ticks
// the parties and types each party's votes and its candidates' preferential
// votes, in the order of the paper and with the keys of the entry form
// (Enter moves on, digits only, the fields' widths), never seeing the first
// entry or the control numbers. Then the two entries are compared: every
// difference is listed, and from one the user opens the entry form at that
// field or types the second value again.
//
// Each page is a class of its own (secondentrytotals, secondentrysheet,
// secondentrydifferences); the window leads from one to the next, keeps the
// parties whose sheets are still to be typed, compares and asks the program
// around it.

#include "codelists/lookups.h"
#include "codelists/records.h"
#include "entry/secondentrydifferences.h"
#include "entry/secondentrysheet.h"
#include "entry/secondentrytotals.h"
#include "platform/messages.h"
#include "storage/secondentry.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace kv {

class TSEdit;

// What the window needs of the program around it.
struct SecondEntryHost {
    platform::Messages& messages;
    QString programDir; // code lists
    // The precinct's data folder and identity.
    std::function<PrecinctContext()> context;
    // Runs a handler so that an error ends it with a message; false then.
    std::function<bool(const std::function<void()>&)> guard;
    // The moment of a comparison (the event log, the file).
    std::function<QDateTime()> now;
    // Opens the entry form at the field of the difference, modally; the
    // form saves and checks as always.
    std::function<void(QWidget*, const EntryDifference&)> openEntryAt;
};

class TKontrolniPorizeni_F : public QDialog {
    Q_OBJECT

    // Made first: the controls named below belong to the pages.
    SecondEntryHost m_host;
    QStackedWidget* const m_stranky;
    SecondEntryTotalsPage* const m_oddilII;
    SecondEntrySheetPage* const m_priloha;
    SecondEntryDifferencesPage* const m_rozdilyPage;

public:
    enum Stranka { kOddilII = 0, kPriloha = 1, kRozdily = 2 };

    explicit TKontrolniPorizeni_F(SecondEntryHost host, QWidget* parent = nullptr);
    ~TKontrolniPorizeni_F() override;

    // The main window's command: empty fields, the first total focused,
    // shown modally. When a second entry already matches the record, the
    // user is told so (with its time) and asked before a new one starts.
    void spust();
    // The preparation of spust() without the modal loop; false when the
    // code lists could not be read.
    bool priprav();

    int stranka() const;
    // The comparison shown on the last page.
    const QList<EntryDifference>& rozdily() const { return m_rozdily; }
    const SecondEntry& kontrolniPorizeni() const { return m_porizeni; }

    // --- the pages' controls (tests and the screen reader walk) -----------------
    const std::array<TSEdit*, kSecondEntryTotals>& soucty = m_oddilII->soucty;
    const QList<QCheckBox*>& zaskrtavatka = m_oddilII->zaskrtavatka; // in party-list order
    QPushButton* const pokracovatBtn = m_oddilII->pokracovatBtn;

    QLabel* const stranaLbl = m_priloha->stranaLbl;
    TSEdit* const hlasyEd = m_priloha->hlasyEd;
    const std::array<QLabel*, kPocetKandidatu>& poradi = m_priloha->poradi;
    const std::array<TSEdit*, kPocetKandidatu>& prednostni = m_priloha->prednostni;
    QPushButton* const dalsiBtn = m_priloha->dalsiBtn;
    QPushButton* const zpetBtn = m_priloha->zpetBtn;

    QLabel* const vysledekLbl = m_rozdilyPage->vysledekLbl;
    QTreeWidget* const rozdilyTw = m_rozdilyPage->rozdilyTw;
    QPushButton* const opravitBtn = m_rozdilyPage->opravitBtn;
    QPushButton* const prepsatBtn = m_rozdilyPage->prepsatBtn;
    QLabel* const novaHodnotaLbl = m_rozdilyPage->novaHodnotaLbl;
    TSEdit* const novaHodnotaEd = m_rozdilyPage->novaHodnotaEd;
    QPushButton* const ulozitHodnotuBtn = m_rozdilyPage->ulozitHodnotuBtn;
    QPushButton* const zavritBtn = m_rozdilyPage->zavritBtn;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window itself: its caption, size and font; returns the stack the
    // pages go into.
    QStackedWidget* vytvorOkno();
    void pripojTlacitka();
    void pripojKlavesyListu();
    void run(const std::function<void()>& body);

    void pokracovatClick();
    void ukazStranu(int index);
    void dalsiClick();
    // Back one sheet (PageUp); from the first one back to the totals.
    void zpetClick();
    // Ctrl+Enter: the sheet is finished, the button that goes on has the focus.
    void konecListu();
    // The typed sheet into the second entry; false when a value is refused.
    bool ulozList();
    bool nabidnoutNove();
    // Stores the second entry with the stored record's fingerprint, logs the
    // outcome and shows the differences.
    void porovnej();
    void opravitClick();
    void prepsatClick();
    void ulozitHodnotuClick();
    const EntryDifference* vybranyRozdil() const;
    bool refuseTooLarge(TSEdit* edit, qint64 maximum);

    QList<TStranaInfo> m_strany;
    CandidateTable m_kandidati;

    SecondEntry m_porizeni;
    QList<int> m_frontaStran; // parties whose sheets are still to be typed
    int m_indexStrany = 0;
    QList<EntryDifference> m_rozdily;
    bool m_dokonceno = false; // compared at least once in this showing
};

} // namespace kv
