#pragma once
// TR_Vstupni_Form: the window in which the commission types the official
// record T/2 and its Appendix 1, on four pages. Every page change recomputes
// the record and stores it ("EE", "HLASO.RCD", "KOMISE.RCD"); "Uložit" runs
// the check run and confirms the record as "OE" when it finds no blocking
// error. A field whose check fails is reported after the focus has moved on,
// and the user can go back to it.

#include "checks/kvchyby.h"
#include "checks/kvkontr.h"
#include "codelists/lookups.h"
#include "entry/entryhost.h"
#include "storage/secondentry.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;

namespace kv {

class THlaskaF;
class TSEdit;

namespace vstup {
class TOddilI;
class TOddilII;
class TPriloha;
class TOddilIII;
} // namespace vstup

class TR_Vstupni_Form : public QDialog {
    Q_OBJECT
public:
    enum Stranka { kOddilI = 0, kOddilII = 1, kPriloha = 2, kOddilIII = 3, kPocetStranek = 4 };

    // Builds the window once: pages, the party check boxes and the candidate
    // rows from the code lists of `host.programDir` (their errors end the
    // creation). The host outlives the form.
    explicit TR_Vstupni_Form(EntryHost& host, QWidget* parent = nullptr);
    ~TR_Vstupni_Form() override;

    // The main window's command: reloads everything from disk and shows the
    // form modally. When loading fails the error is shown and the form stays
    // closed.
    void spust(QWidget* mainWindow);
    // The preparation of one showing (reload from disk, first page, first
    // field), without the modal loop; false when loading failed.
    bool FormShow(QWidget* mainWindow);
    // The command opened at one field, where a second entry differs from the
    // record: the page that holds it (for a party's numbers, its sheet of the
    // appendix) and the field focused; the form then saves and checks as
    // always.
    void spustNaPoli(QWidget* mainWindow, const EntryDifference& pole);
    // The page and focus of spustNaPoli() on a prepared form.
    void ukazPole(const EntryDifference& pole);

    int aktualniStranka() const;
    // A page change as a click on its tab makes it: saving, then the first
    // field of the page. False when the change is refused.
    bool vyberStranku(int stranka);

    // --- navigation -----------------------------------------------------------
    void PageDownMIClick();
    void PageUpMIClick();
    void PokracovatBBtnClick();
    void R_Dalsi2_BtnClick();
    void KCisloMI1Click();
    void UlozitMIClick();
    void ulozitBtnClick();

    // --- what the pages use ---------------------------------------------------
    EntryHost& host() { return m_host; }
    const QList<TStranaInfo>& strany() const { return m_strany; }
    const CandidateTable& kandidati() const { return m_kandidati; }
    vstup::TOddilII& oddilII() { return *m_oddilII; }
    vstup::TPriloha& priloha() { return *m_priloha; }
    vstup::TOddilIII& oddilIII() { return *m_oddilIII; }

    // Runs a handler through the program's guard.
    void run(const std::function<void()>& body);
    // The rules of the check run over the records, for single field checks
    // (silent: they record nothing).
    TKontroly kontroly();
    // Reports a failed field check once the focus has moved: `oprEdit` gets
    // the focus back when the user chooses "Opravit". `strana` is the party
    // whose sheet the field belongs to (0 for the other pages).
    void Hlaska(int iChyba, const QString& iParam, QWidget* oprEdit, bool iInfo, bool iPropust,
                int strana = 0);
    // Refuses a typed value: the message follows once the focus has moved,
    // then the focus goes back to the field.
    void odmitni(const QString& zprava, QWidget* pole, int strana = 0);
    // The first field of the current page (after every page change).
    void R_TN_T2PRClick();

    void beep() const;
    // The sound of a refused page change; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }
    // The error dialog (tests answer it).
    THlaskaF* hlaskaDialog() const { return m_hlaska; }

    // The hidden menu "Pohyb": its items exist for their shortcuts.
    QMenu* PohybMI = nullptr;
    QAction* PageDownMI = nullptr;
    QAction* PageUpMI = nullptr;
    QAction* KCisloMI1 = nullptr;
    QAction* UlozitMI = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void vytvorMenu();
    void nactiCiselniky();
    void nactiZaznam();
    // The page change: refused for the appendix while no party is ticked;
    // saves unless the user is cancelling.
    bool R_TN_T2PRChange(int newTab);
    void zobrazStranku(int stranka);
    void zaparkujFokus();
    void prepocitejVse();
    // The derived values of the record, without the summary line (which
    // takes the moment and a fresh random number every time).
    void prepocitejZaznam();
    // A page change's saving: the working files are written only when a
    // value differs from what they last received, so looking through a
    // confirmed record leaves it confirmed.
    void ulozZmeny();
    bool zmenenoOdZapisu();
    bool rozepsanePole() const;
    void ulozPracovniSoubory();
    void zmenenaData();
    bool FormCloseQuery();
    void UkazHlaskuMsg(QPointer<QWidget> oprEdit, int strana, const std::function<bool()>& ukaz);
    void vratNaPole(QWidget* pole, TSEdit* opousteny, int strana);
    void poOdchodu(QWidget* pole, int strana, bool odmitnuti, std::function<bool()> ukaz);
    int strankaPole(const QWidget* pole) const;
    void tabKliknuta(int index);

    EntryHost& m_host;
    QList<TStranaInfo> m_strany;
    CandidateTable m_kandidati;
    TCisChyb m_prazdnyKatalog;
    TChybProt m_tichyProtokol;                       // silent rules record nothing, but need one
    std::unique_ptr<KontrolniCiselniky> m_ciselniky; // read once per showing

    QTabBar* m_taby = nullptr;
    QStackedWidget* m_stranky = nullptr; // with the tab bar: the notebook R_TN_T2PR
    vstup::TOddilI* m_oddilI = nullptr;
    vstup::TOddilII* m_oddilII = nullptr;
    vstup::TPriloha* m_priloha = nullptr;
    vstup::TOddilIII* m_oddilIII = nullptr;
    THlaskaF* m_hlaska = nullptr;

    // The values the working files hold: as loaded, then as last written.
    struct ZapsaneHodnoty {
        TVetaT2 t2;
        OneBasedArray<TVetaT2P, kPocetStran> strany;
        THlasovani hlasovani;
        QStringList clenove;
        bool operator==(const ZapsaneHodnoty&) const = default;
    };
    ZapsaneHodnoty hodnoty() const;
    std::optional<ZapsaneHodnoty> m_zapsano;

    bool m_zrusit = false;         // the user confirmed closing without saving
    bool m_dotazNaZavreni = false; // FormCloseQuery attached
    int m_cekajiciOdmitnuti = 0;   // refused values whose message is still to come
    std::function<void()> m_beep;
};

} // namespace kv
