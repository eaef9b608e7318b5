#pragma once
// TKontrolniPorizeni_F: the second, independent entry of the numbers. A
// second member types from the paper record section II's four totals, ticks
// the parties and types each party's votes and its candidates' preferential
// votes, in the order of the paper and with the keys of the entry form
// (Enter moves on, digits only, the fields' widths), never seeing the first
// entry or the control numbers. Then the two entries are compared: every
// difference is listed, and from one the user opens the entry form at that
// field or types the second value again.

#include "codelists/lookups.h"
#include "codelists/records.h"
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

    // --- controls (tests and the screen reader walk) ---------------------------
    std::array<TSEdit*, kSecondEntryTotals> soucty{};
    QList<QCheckBox*> zaskrtavatka; // in party-list order
    QPushButton* pokracovatBtn = nullptr;

    QLabel* stranaLbl = nullptr;
    TSEdit* hlasyEd = nullptr;
    std::array<QLabel*, kPocetKandidatu> poradi{};
    std::array<TSEdit*, kPocetKandidatu> prednostni{};
    QPushButton* dalsiBtn = nullptr;
    QPushButton* zpetBtn = nullptr; // the previous sheet, or back to the totals

    QLabel* vysledekLbl = nullptr;
    QTreeWidget* rozdilyTw = nullptr;
    QPushButton* opravitBtn = nullptr;
    QPushButton* prepsatBtn = nullptr;
    QLabel* novaHodnotaLbl = nullptr;
    TSEdit* novaHodnotaEd = nullptr;
    QPushButton* ulozitHodnotuBtn = nullptr;
    QPushButton* zavritBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void vytvorOddilII(QWidget* page);
    void vytvorPrilohu(QWidget* page);
    void vytvorRozdily(QWidget* page);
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
    void ukazRozdily();
    void opravitClick();
    void prepsatClick();
    void ulozitHodnotuClick();
    const EntryDifference* vybranyRozdil() const;
    bool refuseTooLarge(TSEdit* edit, qint64 maximum);

    SecondEntryHost m_host;
    QList<TStranaInfo> m_strany;
    CandidateTable m_kandidati;
    QStackedWidget* m_stranky = nullptr;

    SecondEntry m_porizeni;
    QList<int> m_frontaStran; // parties whose sheets are still to be typed
    int m_indexStrany = 0;
    QList<EntryDifference> m_rozdily;
    bool m_dokonceno = false; // compared at least once in this showing
};

} // namespace kv
