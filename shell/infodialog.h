#pragma once
// The information dialog of the export: a title line, a body and OK. The
// counting sheet uses it, plainly, to tell the user what is about to print.

#include <QDialog>
#include <QString>

class QLabel;

namespace kv::shell {

inline constexpr QStringView kInfoDialogCaption{u"Export dat a tisk zápisu"};

class TZ_infoE_F : public QDialog {
    Q_OBJECT
public:
    explicit TZ_infoE_F(QWidget* parent = nullptr);

    // Sets the caption, the title line and the body ("\r" breaks a line).
    void setTexts(const QString& caption, const QString& title, const QString& body);
    // setTexts, then shows the dialog modally until OK.
    void showModal(const QString& caption, const QString& title, const QString& body);

    QString titleText() const;
    QString bodyText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_titulek2;
    QLabel* m_titulek3;
};

} // namespace kv::shell
