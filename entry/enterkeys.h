#pragma once
// Keyboard rules of the entry form's controls other than the edits: Enter
// moves to the next field everywhere, and a yes/no choice of two radio
// buttons is one stop of the Tab order that the arrow keys switch.

#include <QObject>
#include <QString>
#include <functional>

class QRadioButton;
class QWidget;

namespace kv::vstup {

enum class OstatniKlavesy {
    Zahodit,   // radio buttons and the party selector: typed characters do nothing
    Propustit, // check boxes: space still ticks
};

// Enter (without Ctrl, Alt or Meta) becomes a Tab posted to the control, so
// the focus moves on once this key is finished.
void enterJakoTab(QWidget* control, OstatniKlavesy ostatni);

// Two radio buttons for one choice field: "B" (it was so) and "N" (it was
// not). Only the checked button is a Tab stop; the arrow keys check and
// focus the other one. Every change of the choice is passed to `ulozit`.
class TVolba : public QObject {
    Q_OBJECT
public:
    // `prvni` and `druhe` in the order they stand on the page.
    TVolba(QRadioButton* prvni, const QString& hodnotaPrvni, QRadioButton* druhe,
           const QString& hodnotaDruhe, std::function<void(const QString&)> ulozit);

    // Shows a stored value: "B" or "N" check their button; anything else
    // checks the button that says it was not, and "N" is stored.
    void nastav(const QString& hodnota);
    QString hodnota() const;
    QRadioButton* tlacitko(const QString& hodnota) const;

signals:
    // The choice now stands at `hodnota`: chosen by the user or shown.
    void zvoleno(const QString& hodnota);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zmena(QRadioButton* button);

    QRadioButton* m_prvni;
    QRadioButton* m_druhe;
    QString m_hodnotaPrvni;
    QString m_hodnotaDruhe;
    std::function<void(const QString&)> m_ulozit;
};

} // namespace kv::vstup
