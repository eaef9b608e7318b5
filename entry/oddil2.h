#pragma once
// Page "T/2 - odd. II": the four totals with control numbers 1 and 2, and a
// check box for every party of the party list. Each total is checked by the
// rules of the check run as soon as its field is left.

#include "entry/entryrecords.h"
#include "entry/spolecne.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace kv::vstup {

class TOddilII : public QWidget {
    Q_OBJECT
public:
    TOddilII(TR_Vstupni_Form& form, QWidget* parent);

    // One check box per party of the list (at most 30), in columns of 15.
    void vytvorZaskrtavatka(const QList<TStranaInfo>& strany);

    // KČ1 and KČ2 of the header line, computed and shown.
    void ProcDopoctiT2();
    // The totals, the control numbers and the ticks of the loaded record.
    void ukaz(const QString& nazevObce);
    // `Strany` rebuilt from the check boxes.
    void ProcDopoctiT2ZakrStrana();

    // Party numbers of the ticked boxes, in party-list order.
    QList<int> zaskrtnute() const;
    bool nejakaZaskrtnuta() const;
    QCheckBox* zaskrtavatko(int strana) const;

    Identifikace identifikace;
    TSEdit* R_EdZapsOsoby = nullptr;
    TSEdit* R_EdVydObalky = nullptr;
    TSEdit* R_EdOdevzdObalky = nullptr;
    TSEdit* R_EdPlatneHlasy = nullptr;
    TSEdit* R_EdT2KC_2 = nullptr;
    QWidget* PanVstupT2 = nullptr;
    QPushButton* R_Dalsi2_Btn = nullptr;
    QPushButton* zrusitBtn = nullptr;
    QPushButton* ulozitBtn = nullptr; // exists, never shown

private:
    TSEdit* soucet(int y, const char* name, const QString& popis, PoleT2 pole);
    void soucetOpusten(TSEdit* edit, PoleT2 pole);
    void kontrolaSouctu(TSEdit* edit, PoleT2 pole);
    void CheckBoxClick(QCheckBox* box, bool checked);

    TR_Vstupni_Form& m_form;
    QList<QCheckBox*> m_zaskrtavatka; // in party-list order; property "strana" = party number
};

} // namespace kv::vstup
