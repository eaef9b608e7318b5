#pragma once
// Page "Příloha č. 1": one Appendix 1 sheet per ticked party, picked in the
// party selector: the party's votes, the preferential votes of its up to 28
// candidates, and the control numbers computed as the commission types.

#include "entry/entryrecords.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;

namespace kv {

class TR_Vstupni_Form;
class TSEdit;

namespace vstup {

class TPriloha : public QWidget {
    Q_OBJECT
public:
    TPriloha(TR_Vstupni_Form& form, QWidget* parent);

    // The selector gets the ticked parties in party-list order; the first
    // one's sheet is shown.
    void naplnVyber(const QList<int>& zaskrtnute);
    void vyprazdniVyber();
    bool vyberPrazdny() const;
    // The party of the selector's current item; 0 when there is none.
    int stranaVyberu() const;
    // Shows the sheet of party k when the selector holds it.
    bool vyberStranu(int k);

    // The sheet of party k: its fields and the candidate rows.
    void ProcNatahniT2P(int k);
    // CisStr, PocHl and the control numbers of party k in their edits.
    void ProcObnovT2P(int k);

    QComboBox* R_CBT2P_1 = nullptr;
    TSEdit* R_EdCisStr = nullptr;
    TSEdit* R_EdPocHl = nullptr;
    TSEdit* R_EdT2PKC2 = nullptr;
    TSEdit* R_EdT2PKC3 = nullptr;
    TSEdit* R_EdT2PKC4 = nullptr;
    TSEdit* R_EdT2PPoslKand = nullptr;
    QWidget* R_PanVstupT2P_1 = nullptr;
    // Candidate row r is index r - 1.
    std::array<QLabel*, kPocetKandidatu> poradi{};
    std::array<TSEdit*, kPocetKandidatu> hlasy{};
    std::array<QLabel*, kPocetKandidatu> nasobky{};
    // The name of the candidate whose row has the focus.
    QLabel* R_LabKandidat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void vytvorRadkyKandidatu();
    void R_CBT2P_1Change();
    void R_EdPocHlExit();
    void oznacRadek(int r, bool fokus);
    void kandidatOpusten(int r);
    void R_EdT2PPoslKandExit();
    void zobrazRadek(int r, bool aktivni);

    TR_Vstupni_Form& m_form;
    QList<int> m_stranyVyberu; // party number of each selector item
    int m_pocetKandidatu = 0;  // candidate rows enabled for the party shown
    bool R_T2PPoslKandjeEnter = false;
    std::array<QString, kPocetKandidatu> m_jmena; // of the party shown, by row
};

} // namespace vstup
} // namespace kv
