#pragma once
// Page "T/2 - odd. I": the course of the vote. Every text is stored in the
// voting record as typed when its field is left; each choice when clicked.

#include "entry/spolecne.h"

#include <QList>
#include <QWidget>
#include <utility>
#include <vector>

class QPushButton;

namespace kv::vstup {

class Radek;
class TVolba;

class TOddilI : public QWidget {
    Q_OBJECT
public:
    TOddilI(TR_Vstupni_Form& form, QWidget* parent);

    // Shows the voting record's section I (ProcNatahniHlasovani's part);
    // a choice that is neither "B" nor "N" becomes "N".
    void ProcNatahniHlasovani();

    Identifikace identifikace;
    TSEdit* R_SEdDatumVoleb = nullptr;
    TSEdit* R_SEdZahajeno1 = nullptr;
    QPushButton* PokracovatBBtn = nullptr;

private:
    using Volba = ShortString<1> THlasovani::*;

    template <int N>
    TSEdit* textovePole(Radek& radek, const char* name, ShortString<N> THlasovani::*field,
                        const QString& nazev, int width, bool nulaPrazdna = false,
                        TvarPole tvar = TvarPole::Text);
    TVolba* volba(Radek& radek, const char* jmenoPrvni, const QString& textPrvni,
                  const char* hodnotaPrvni, const char* jmenoDruhe, const QString& textDruhe,
                  const char* hodnotaDruhe, Volba field);

    // The fields of `pole` can be typed into only while `odpoved` says
    // "it was so".
    void patriKOdpovedi(TVolba* odpoved, const QList<QWidget*>& pole);

    TR_Vstupni_Form& m_form;
    std::vector<TextovePole> m_pole;
    std::vector<std::pair<TVolba*, Volba>> m_volby;
};

} // namespace kv::vstup
