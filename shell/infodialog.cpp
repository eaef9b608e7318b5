#include "shell/infodialog.h"

#include "ui/centre.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv::shell {

TZ_infoE_F::TZ_infoE_F(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_titulek2(new QLabel(this)), m_titulek3(new QLabel(this)) {
    setWindowTitle(kInfoDialogCaption.toString());
    setFixedSize(460, 315);

    m_titulek2->setObjectName(u"titulek2"_s);
    m_titulek2->setGeometry(10, 20, 440, 25);
    m_titulek2->setAlignment(Qt::AlignCenter);
    m_titulek2->setFont(ui::arial(16, true));

    m_titulek3->setObjectName(u"titulek3"_s);
    m_titulek3->setGeometry(10, 60, 440, 145);
    m_titulek3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titulek3->setWordWrap(true);
    m_titulek3->setFont(ui::arial(14));

    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"OK_Btn"_s);
    ok->setGeometry(192, 250, 75, 30);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TZ_infoE_F::setTexts(const QString& caption, const QString& title, const QString& body) {
    setWindowTitle(caption.isEmpty() ? kInfoDialogCaption.toString() : caption);
    m_titulek2->setText(title);
    QString lines = body;
    lines.replace(u'\r', u'\n');
    m_titulek3->setText(lines);
}

void TZ_infoE_F::showModal(const QString& caption, const QString& title, const QString& body) {
    setTexts(caption, title, body);
    exec();
}

QString TZ_infoE_F::titleText() const { return m_titulek2->text(); }
QString TZ_infoE_F::bodyText() const { return m_titulek3->text(); }

void TZ_infoE_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
}

} // namespace kv::shell
