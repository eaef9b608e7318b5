#pragma once
// Page "T/2 - odd. III": the number of Appendix 1 sheets and the commission:
// total and present members, the recorder, the grid of the other members
// present, the member who delivers the record and other persons present.

#include "entry/spolecne.h"
#include "storage/komise.h"
#include "ui/sedit.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QPushButton;

namespace kv {

class TZColorStringGrid;

namespace vstup {

class TOddilIII : public QWidget {
    Q_OBJECT
public:
    TOddilIII(TR_Vstupni_Form& form, QWidget* parent);

    // Shows the voting record's section III (ProcNatahniHlasovani's part).
    void ProcNatahniHlasovani();
    // The grid at a showing: with two or more members present, one row per
    // member other than the recorder, named from the loaded member list.
    void ukazCleny(const TKomiseList& komise);
    // `PrilListu` and its field: one Appendix 1 sheet per ticked party 1..30.
    void nastavPrilListu(const QList<int>& zaskrtnute);
    // The names of the grid's member rows, row 1 first.
    QStringList jmenaClenu() const;

    TSEdit* R_SEdPrilListu = nullptr;
    TSEdit* R_SEdClenuOVKC = nullptr;
    TSEdit* R_SEdClenuOVKP = nullptr;
    TSEdit* R_SEdZapisovat = nullptr;
    TZColorStringGrid* R_JmenaKomise_SG = nullptr;
    TSEdit* R_SEdPoverPred = nullptr;
    TSEdit* R_SEdOstatni = nullptr;
    QPushButton* ulozitOkrBtn = nullptr;

private:
    template <int N>
    TSEdit* textovePole(const char* name, ShortString<N> THlasovani::*field, const QString& nazev,
                        const QRect& place, TValueType typ = TValueType::vtString);
    // The grid sized for `pritomno` members (header and p - 1 member rows).
    void velikostMrizky(int pritomno);
    void R_SEdClenuOVKPExit();
    void R_JmenaKomise_SGEnter();
    void R_JmenaKomise_SGExit();

    TR_Vstupni_Form& m_form;
    std::vector<TextovePole> m_pole;
};

} // namespace vstup
} // namespace kv
