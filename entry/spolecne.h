#pragma once
// Parts that several pages of the entry form share: the read-only precinct
// identification row and the text fields of the voting record.

#include "entry/entryrecords.h"
#include "storage/hlasovani.h"
#include "storage/textfield.h"
#include "storage/vysledky.h"

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace kv {

class TR_Vstupni_Form;
class TSEdit;

namespace vstup {

// "Identifikace okrsku:" with the municipality, the precinct, KČ1 and the
// municipality's name; `pripona` ends the control names ("" or "_Z").
struct Identifikace {
    TSEdit* obec = nullptr;
    TSEdit* okrsek = nullptr;
    TSEdit* kc1 = nullptr;
    QLabel* nazev = nullptr;

    void vytvor(QWidget* page, int x, int y, const QString& pripona);
    void ukaz(const TVetaT2& t2, const QString& nazevObce);
};

// A text of the voting record edited in one field: shown from the record,
// stored when the field is left (cut to its length; a character that
// Windows-1250 cannot hold, or a time or date that cannot be one, is refused
// and the focus goes back).
class TextovePole {
public:
    template <int N>
    TextovePole(TSEdit* edit, ShortString<N> THlasovani::*field, QString nazev,
                bool nulaPrazdna = false, TvarPole tvar = TvarPole::Text)
        : m_edit(edit), m_nazev(std::move(nazev)), m_nulaPrazdna(nulaPrazdna), m_tvar(tvar),
          m_cti([field](const THlasovani& h) { return (h.*field).text(); }),
          m_zapis([field](THlasovani& h, const QString& text, const QString& nazevPole) {
              setFieldText(h.*field, text, nazevPole);
          }) {}

    TSEdit* edit() const { return m_edit; }
    void ukaz(const THlasovani& h) const;
    // The exit handler's work; a refused text is reported through the form.
    void uloz(TR_Vstupni_Form& form) const;
    // Connects the edit's exit to uloz().
    void pripoj(TR_Vstupni_Form& form) const;

private:
    TSEdit* m_edit;
    QString m_nazev;
    bool m_nulaPrazdna; // an hour or minute: "0" is stored as nothing
    TvarPole m_tvar;
    std::function<QString(const THlasovani&)> m_cti;
    std::function<void(THlasovani&, const QString&, const QString&)> m_zapis;
};

} // namespace vstup
} // namespace kv
