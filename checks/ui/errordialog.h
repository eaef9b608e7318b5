#pragma once
// THlaskaF: the small modal dialog through which the entry form reports a
// field check that failed. It shows the code, the catalogue text with an
// optional parameter and a frame whose colour tells the kind of error; the
// user either corrects the field ("Opravit") or accepts and goes on.

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;

namespace kv {

class THlaskaF : public QDialog {
    Q_OBJECT
public:
    // The catalogue text of a code; the caller answers "Chyba nenalezena" for
    // a code the catalogue does not hold.
    using Catalogue = std::function<QString(int code)>;

    explicit THlaskaF(Catalogue catalogue, QWidget* parent = nullptr);

    // Prepares the message without showing it: iInfo selects the warning
    // style, otherwise iPropust the passable error, otherwise blocking.
    void NastavHlasku(int iChyba, const QString& iParam, bool iInfo, bool iPropust);
    // The field the next message is about, by its accessible name: a screen
    // reader says it after the message (the dialog itself does not show it).
    void setFieldName(const QString& name) { m_fieldName = name; }
    // The field the next message is about, to be left in view: the dialog
    // stands clear of it (below it, or above when there is no room below).
    void setFieldToKeepInView(QWidget* field) { m_field = field; }

    // Shows the prepared message modally; true when the user wants to correct
    // the field. A report arriving while the dialog is open is not shown and
    // answers true.
    bool UkazHlasku();

    // The last answer; Esc and every way of closing other than the second
    // button leave it true.
    bool opravit() const { return m_opravit; }
    QColor aktColor() const { return m_aktColor; }

    // The message line: the catalogue text, then the parameter (after a blank
    // for code 96, in parentheses for every other code).
    static QString messageText(int code, const QString& catalogueText, const QString& param);

    // The sound made when the dialog appears; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void answer(bool opravit);
    void standClearOfField();

    Catalogue m_catalogue;
    std::function<void()> m_beep;
    QLabel* m_chybaL;
    QLabel* m_hlaskaL;
    QPushButton* m_opravitBtn;
    QPushButton* m_ignorovatBtn;
    QColor m_aktColor;
    bool m_opravit = true;
    QString m_fieldName;
    QPointer<QWidget> m_field;
};

} // namespace kv
