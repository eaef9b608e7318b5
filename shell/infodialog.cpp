#include "shell/infodialog.h"

#include "platform/drives.h"
#include "platform/messages.h"
#include "storage/kverror.h"
#include "ui/busycursor.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/guard.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

// The eject sign (a triangle over a bar), drawn so that no image file is
// needed where the desktop's icon theme has none.
QIcon ejectIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 51, 153));
    const QPointF triangle[] = {{10, 3}, {17, 11}, {3, 11}};
    p.drawPolygon(triangle, 3);
    p.drawRect(QRectF(3, 14, 14, 3));
    return QIcon(pixmap);
}

} // namespace

TZ_infoE_F::TZ_infoE_F(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_titulek2(new QLabel(this)), m_titulek3(new QLabel(this)),
      m_ok(new QPushButton(u"OK"_s, this)), m_odebrat(new QPushButton(this)) {
    setWindowTitle(kInfoDialogCaption.toString());
    setFixedSize(460, 315);
    ui::fitToScreen(this);

    m_titulek2->setObjectName(u"titulek2"_s);
    m_titulek2->setGeometry(10, 20, 440, 25);
    m_titulek2->setAlignment(Qt::AlignCenter);
    m_titulek2->setFont(ui::arial(16, true));

    m_titulek3->setObjectName(u"titulek3"_s);
    m_titulek3->setGeometry(10, 60, 440, 145);
    m_titulek3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titulek3->setWordWrap(true);
    m_titulek3->setFont(ui::arial(14));

    m_ok->setObjectName(u"OK_Btn"_s);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The safe removal is a step of its own, named in words and reached by
    // Tab or Alt+B; Enter on it removes the disk (it is auto-default), never
    // the OK that starts the print.
    m_odebrat->setObjectName(u"Odebrat_Btn"_s);
    m_odebrat->setText(u"&Bezpečně odebrat USB disk"_s);
    m_odebrat->setIcon(QIcon::fromTheme(u"media-eject"_s, ejectIcon()));
    m_odebrat->setToolTip(u"Bezpečně odebrat USB disk"_s);
    m_odebrat->setAccessibleName(m_odebrat->toolTip());
    m_odebrat->setAutoDefault(true);
    m_odebrat->hide();
    connect(m_odebrat, &QPushButton::clicked, this, &TZ_infoE_F::odebratClick);
    setTabOrder(m_odebrat, m_ok);
    placeButtons();
}

void TZ_infoE_F::placeButtons() {
    if (m_odebrat->isHidden()) {
        m_ok->setGeometry(192, 250, 75, 30);
        return;
    }
    m_odebrat->setGeometry(20, 250, 290, 30);
    m_ok->setGeometry(330, 250, 110, 30);
}

void TZ_infoE_F::setTexts(const QString& caption, const QString& title, const QString& body) {
    setWindowTitle(caption.isEmpty() ? kInfoDialogCaption.toString() : caption);
    m_titulek2->setText(title);
    QString lines = body;
    lines.replace(u'\r', u'\n');
    m_titulek3->setText(lines);
    // Announced with the dialog, as its text is only drawn in labels.
    setAccessibleDescription(title + u'\n' + lines);
}

void TZ_infoE_F::showModal(const QString& caption, const QString& title, const QString& body) {
    setTexts(caption, title, body);
    exec();
}

void TZ_infoE_F::showExportResult(const QString& title, const QString& body,
                                  platform::Drives& drives, platform::Messages& messages,
                                  const QString& mountPoint) {
    m_pendingRemoval.clear();
    if (!mountPoint.isEmpty())
        offerRemoval(drives, messages, mountPoint);
    showModal(kInfoDialogCaption.toString(), title, body);
    // A disk not removed now is offered again once the record has printed.
    if (!mountPoint.isEmpty() && !m_removed)
        m_pendingRemoval = mountPoint;
    withdrawRemoval();
}

void TZ_infoE_F::offerPendingRemoval(platform::Drives& drives, platform::Messages& messages) {
    const QString mountPoint = std::exchange(m_pendingRemoval, QString());
    if (mountPoint.isEmpty())
        return;
    bool stillIn = false;
    ui::runGuarded(messages, [&] {
        const ui::BusyCursor busy;
        for (const platform::TZarExp& d : platform::withMedium(drives.NactiZarizeni()))
            stillIn |= d.Pozice == mountPoint;
    });
    if (!stillIn)
        return; // taken out or removed meanwhile: nothing left to offer
    offerRemoval(drives, messages, mountPoint);
    showModal(kInfoDialogCaption.toString(), u"USB disk je stále připojen."_s,
              u"Export dat je uložen na USB disku v jednotce "_s + mountPoint +
                  u"/.\r\rPřed vytažením disk bezpečně odeberte tlačítkem\r"
                  u"„Bezpečně odebrat USB disk“."_s);
    withdrawRemoval();
}

void TZ_infoE_F::offerRemoval(platform::Drives& drives, platform::Messages& messages,
                              const QString& mountPoint) {
    m_drives = &drives;
    m_messages = &messages;
    m_mountPoint = mountPoint;
    m_removed = false;
    m_odebrat->show();
    placeButtons();
    // The removal is the step offered first: Enter removes the disk, and a
    // second Enter goes on with OK.
    m_odebrat->setFocus(Qt::OtherFocusReason);
}

void TZ_infoE_F::withdrawRemoval() {
    m_odebrat->hide();
    placeButtons();
    m_ok->setFocus(Qt::OtherFocusReason);
    m_drives = nullptr;
    m_messages = nullptr;
    m_mountPoint.clear();
}

QString TZ_infoE_F::titleText() const { return m_titulek2->text(); }
QString TZ_infoE_F::bodyText() const { return m_titulek3->text(); }

QString TZ_infoE_F::removedText(const QString& mountPoint) {
    return u"Odebrán vyjímatelný disk "_s + mountPoint + u".\rUSB disk nyní můžete vytáhnout."_s;
}

void TZ_infoE_F::odebratClick() {
    if (!m_drives || !m_messages)
        return; // the button is only visible while a drive is offered
    platform::Messages& messages = *m_messages;
    const QString mountPoint = m_mountPoint;
    ui::runGuarded(messages, [&] {
        platform::DriveRemovalResult result;
        {
            // The removal waits for a busy disk up to about ten seconds.
            const ui::BusyCursor busy;
            result = m_drives->OdeberZarizeni(mountPoint);
        }
        // Whatever came of it, Enter now goes on with OK; a disk that stays
        // in keeps its button for another try.
        m_ok->setFocus(Qt::OtherFocusReason);
        switch (result.outcome) {
        case platform::DriveRemovalResult::Outcome::Removed:
            m_removed = true;
            m_odebrat->hide();
            placeButtons();
            messages.plain(removedText(mountPoint));
            break;
        case platform::DriveRemovalResult::Outcome::NotRemoved:
            messages.plain(u"Odebrání se nepovedlo."_s);
            break;
        case platform::DriveRemovalResult::Outcome::Failed:
            // The system's message, as the general error handler shows it;
            // the export itself stays valid.
            throw KvError(result.error);
        }
    });
}

void TZ_infoE_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
}

} // namespace kv::shell
