#include "printing/ui/previewwindow.h"

#include "printing/pdf.h"
#include "printing/ui/printpreview.h"
#include "ui/centre.h"
#include "ui/guard.h"
#include "ui/help.h"
#include "ui/keeponscreen.h"

#include <QAbstractPrintDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kPanelHeight = 29;
constexpr int kZavritRight = 20; // zavritBtn from the right edge
constexpr int kPrintGap = 30;    // printBtn left of zavritBtn
constexpr int kSetupGap = 15;    // printerSetupSB left of printBtn
constexpr int kPdfGap = 6;       // "Uložit PDF" left of printerSetupSB
constexpr int kLabelRoom = 8;    // free space kept after pageNL's text

// The zoom items in the order of zoomCBChange.
enum ZoomItem { Zoom50, Zoom100, ZoomWidth, ZoomPage, Zoom1000 };

QToolButton* speedButton(const char* name, const QString& hint, const QIcon& icon, const QRect& at,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(at);
    return button;
}

QPushButton* pushButton(const char* name, const QString& text, const QString& hint,
                        QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    // Enter on a button does what it says; elsewhere it closes the preview.
    button->setAutoDefault(true);
    return button;
}

// The desktop's printer icon; where the icon theme has none, a small
// printer drawn here (Qt's own styles have no printer pixmap).
QIcon printerIcon() {
    for (const QString& name : {u"document-print-setup"_s, u"document-print"_s, u"printer"_s}) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed;
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 7, 5); // paper going in
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(1, 6, 13, 6); // the printer's body
    painter.setBrush(Qt::white);
    painter.drawRect(4, 10, 7, 4); // paper coming out
    painter.setPen(QColor(0, 160, 0));
    painter.drawPoint(12, 8);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

TpreviewF::TpreviewF(PrinterSettings& printer, platform::Messages& messages,
                     platform::PrintJobFollower* follower, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_printer(printer), m_messages(messages), m_follower(follower), m_helpOpener([](int context) {
          ui::openHelp(QCoreApplication::applicationDirPath() + u'/', context);
      }),
      m_previewP(new QWidget(this)), m_LupaL(new QLabel(u"Lupa:"_s, m_previewP)),
      m_zoomCB(new QComboBox(m_previewP)), m_PrintPreview(new TPrintPreview(this)) {
    setObjectName(u"previewF"_s);
    setWindowTitle(u"Preview"_s);
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumWidth(MinimumWidth);
    resize(801, 412);
    m_keepOnScreen = new ui::KeepOnScreen(this);

    m_previewP->setObjectName(u"previewP"_s);
    m_previewP->setFixedHeight(kPanelHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_previewP);
    layout->addWidget(m_PrintPreview, 1);

    m_LupaL->setObjectName(u"LupaL"_s);
    m_LupaL->setBuddy(m_zoomCB);
    QFont bold = m_LupaL->font();
    bold.setBold(true);
    m_LupaL->setFont(bold);
    // "Lupa:" in a wider face than the one the places were measured for
    // takes its own width; the list follows it.
    const int lupaWidth = std::max(36, m_LupaL->sizeHint().width());
    m_LupaL->setGeometry(8, 4, lupaWidth, 22);
    m_LupaL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_zoomCB->setObjectName(u"zoomCB"_s);
    m_zoomCB->addItems({u"50%"_s, u"100%"_s, u"Celá šířka"_s, u"Celá strana"_s, u"1000%"_s});
    m_zoomCB->setToolTip(u"Změna náhledu"_s);
    m_zoomCB->setGeometry(8 + lupaWidth, 3, 117, 23);
    m_zoomCB->setCurrentIndex(ZoomWidth);
    connect(m_zoomCB, &QComboBox::activated, this, &TpreviewF::zoomCBChange);

    QStyle* st = style();
    m_firstSB =
        speedButton("firstSB", u"První strana"_s, st->standardIcon(QStyle::SP_MediaSkipBackward),
                    QRect(176, 3, 20, 23), m_previewP);
    m_priorSB = speedButton("priorSB", u"Předchozí strana"_s,
                            st->standardIcon(QStyle::SP_MediaSeekBackward), QRect(196, 3, 20, 23),
                            m_previewP);
    m_nextSB = speedButton("nextSB", u"Následující strana"_s,
                           st->standardIcon(QStyle::SP_MediaSeekForward), QRect(216, 3, 20, 23),
                           m_previewP);
    m_lastSB =
        speedButton("lastSB", u"Poslední strana"_s, st->standardIcon(QStyle::SP_MediaSkipForward),
                    QRect(236, 3, 20, 23), m_previewP);
    connect(m_firstSB, &QToolButton::clicked, this, [this] { run([this] { firstSBClick(); }); });
    connect(m_priorSB, &QToolButton::clicked, this, [this] { run([this] { priorSBClick(); }); });
    connect(m_nextSB, &QToolButton::clicked, this, [this] { run([this] { nextSBClick(); }); });
    connect(m_lastSB, &QToolButton::clicked, this, [this] { run([this] { lastSBClick(); }); });

    m_pageNL = new QLabel(u"Strana"_s, m_previewP);
    m_pageNL->setObjectName(u"pageNL"_s);
    m_pageNL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pageNL->setGeometry(267, 4, 100, 22);

    m_ulozitPdfBtn =
        pushButton("ulozitPdfBtn", u"Uložit PDF"_s, u"Uložit dokument jako PDF"_s, m_previewP);
    m_ulozitPdfBtn->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    m_printerSetupSB = speedButton("printerSetupSB", u"Nastavení tiskárny (Ctrl+P)"_s,
                                   printerIcon(), QRect(0, 3, 23, 23), m_previewP);
    // Range and copies are chosen by keyboard too.
    m_printerSetupSB->setFocusPolicy(Qt::StrongFocus);
    m_printerSetupSB->setAccessibleName(u"Nastavení tiskárny"_s);
    m_printerSetupSB->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_printBtn = pushButton("printBtn", u"Tisk"_s, u"Tisk dle nastavení"_s, m_previewP);
    m_zavritBtn = pushButton("zavritBtn", u"Zavřít"_s, u"Ukončení náhledu"_s, m_previewP);
    m_zavritBtn->setDefault(true);
    // Narrower than the usual 75 pixels: at the least width of 600 the
    // page label still has room beside "Uložit PDF".
    m_printBtn->resize(60, 25);
    m_zavritBtn->resize(60, 25);
    connect(m_ulozitPdfBtn, &QPushButton::clicked, this,
            [this] { run([this] { ulozitPdfBtnClick(); }); });
    connect(m_printerSetupSB, &QToolButton::clicked, this,
            [this] { run([this] { printerSetupSBClick(); }); });
    connect(m_printBtn, &QPushButton::clicked, this, [this] { run([this] { TiskBtnClick(); }); });
    connect(m_zavritBtn, &QPushButton::clicked, this, [this] { zavritBtnClick(); });

    // What became of the last print: one line below the pages.
    m_statusL = new QLabel(this);
    m_statusL->setObjectName(u"statusL"_s);
    m_statusL->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_statusL);

    m_PrintPreview->setObjectName(u"PrintPreview"_s);
    m_PrintPreview->setAccessibleName(u"Náhled stránky"_s);
    m_PrintPreview->setFont(QFont(u"Arial"_s));
    connect(m_PrintPreview, &TPrintPreview::changed, this, &TpreviewF::PrintPreviewChange);

    setDocument(Document{});
}

TpreviewF::~TpreviewF() = default;

const Document& TpreviewF::document() const { return m_PrintPreview->document(); }

void TpreviewF::run(const std::function<void()>& body) { ui::runGuarded(m_messages, body); }

void TpreviewF::setDocument(Document document) {
    m_PocetStran = int(document.pages.size());
    m_odStrany = 1;
    m_doStrany = m_PocetStran;
    m_ulozitPdfBtn->setEnabled(m_PocetStran > 0);
    m_statusL->clear();
    m_PrintPreview->setDocument(std::move(document));
}

void TpreviewF::showModal(Document document, const QString& notice) {
    setDocument(std::move(document));
    m_statusL->setText(notice);
    exec();
}

QString TpreviewF::statusText() const { return m_statusL->text(); }

// --- handlers ----------------------------------------------------------------

void TpreviewF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TpreviewF::FormShow() {
    m_PrintPreview->setZoomState(ZoomState::zsZoomToWidth);
    m_zoomCB->setCurrentIndex(ZoomWidth);
    // The print dialog opens with PocetKopii copies: 1 again.
    m_PocetKopii = 1;
    growToReadable();
    ui::centreOnScreen(this);
    // Centred on the screen, then wholly within its free area (a panel, the
    // frame); again once the window manager has framed it.
    m_keepOnScreen->keep();
    FormResize();
    m_PrintPreview->setFocus(Qt::OtherFocusReason);
}

// A page is read at the width of the screen: the whole free area on a small
// screen, most of it on a large one; a larger window stays as it is, but
// never larger than the screen with the window manager's frame.
void TpreviewF::growToReadable() {
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    const QSize room = ui::clientRoom(this);
    const bool small = area.width() <= 1440 || area.height() <= 900;
    const QSize wanted = small ? room : QSize(room.width() * 85 / 100, room.height() * 9 / 10);
    resize(size().expandedTo(wanted).boundedTo(room).expandedTo(minimumSize()));
}

void TpreviewF::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TpreviewF::FormResize() {
    if (width() < MinimumWidth) {
        resize(MinimumWidth, height());
        return; // the resize comes back here
    }
    placeRightButtons();
}

void TpreviewF::placeRightButtons() {
    const int right = width();
    const int zavritX = right - kZavritRight - m_zavritBtn->width();
    m_zavritBtn->move(zavritX, 2);
    const int printX = zavritX - kPrintGap - m_printBtn->width();
    m_printBtn->move(printX, 2);
    const int setupX = printX - kSetupGap - m_printerSetupSB->width();
    m_printerSetupSB->move(setupX, 3);

    // "Uložit PDF" shows its text where that leaves pageNL's text readable,
    // otherwise only its icon (with the hint).
    const int labelEnd = m_pageNL->x() + m_pageNL->sizeHint().width() + kLabelRoom;
    m_ulozitPdfBtn->setText(u"Uložit PDF"_s);
    int pdfWidth = m_ulozitPdfBtn->sizeHint().width();
    if (setupX - kPdfGap - pdfWidth < labelEnd) {
        m_ulozitPdfBtn->setText(QString());
        pdfWidth = m_printerSetupSB->width();
    }
    const int pdfX = setupX - kPdfGap - pdfWidth;
    m_ulozitPdfBtn->setGeometry(pdfX, 2, pdfWidth, 25);
    m_pageNL->resize(std::max(0, pdfX - kLabelRoom / 2 - m_pageNL->x()), m_pageNL->height());
}

void TpreviewF::zoomCBChange(int index) {
    switch (index) {
    case Zoom50:
        m_PrintPreview->setZoom(50);
        break;
    case Zoom100:
        m_PrintPreview->setZoom(100);
        break;
    case ZoomWidth:
        m_PrintPreview->setZoomState(ZoomState::zsZoomToWidth);
        break;
    case ZoomPage:
        m_PrintPreview->setZoomState(ZoomState::zsZoomToFit);
        break;
    case Zoom1000:
        m_PrintPreview->setZoom(1000);
        break;
    default:
        break;
    }
    m_PrintPreview->setFocus(Qt::OtherFocusReason);
}

void TpreviewF::PrintPreviewChange() {
    const int current = m_PrintPreview->CurrentPage();
    if (current > 0) {
        m_pageNL->setText(u"Strana %1 z %2"_s.arg(current).arg(m_PrintPreview->TotalPages()));
    } else {
        m_pageNL->setText(u"Prázdný dokument"_s);
    }
    placeRightButtons();
    if (m_pageNL->isVisible())
        m_pageNL->repaint();
    aktBtn();
}

void TpreviewF::firstSBClick() {
    m_PrintPreview->setCurrentPage(1);
    aktBtn();
}

void TpreviewF::priorSBClick() {
    if (m_PrintPreview->CurrentPage() > 1)
        m_PrintPreview->setCurrentPage(m_PrintPreview->CurrentPage() - 1);
    aktBtn();
}

void TpreviewF::nextSBClick() {
    if (m_PrintPreview->CurrentPage() < m_PrintPreview->TotalPages())
        m_PrintPreview->setCurrentPage(m_PrintPreview->CurrentPage() + 1);
    aktBtn();
}

void TpreviewF::lastSBClick() {
    m_PrintPreview->setCurrentPage(m_PrintPreview->TotalPages());
    aktBtn();
}

void TpreviewF::aktBtn() {
    // An empty document is on its first and its last page at once.
    const int current = m_PrintPreview->CurrentPage();
    const bool last = current >= m_PrintPreview->TotalPages();
    const bool first = current <= 1;
    m_lastSB->setEnabled(!last);
    m_nextSB->setEnabled(!last);
    m_firstSB->setEnabled(!first);
    m_priorSB->setEnabled(!first);
}

void TpreviewF::printerSetupSBClick() {
    const PrintChoice current{m_PocetKopii, m_odStrany != 1 || m_doStrany != m_PocetStran,
                              m_odStrany, m_doStrany};
    const std::optional<PrintChoice> chosen =
        m_printDialogRun(m_printer.printer(), m_PocetStran, current, this);
    if (!chosen) {
        m_statusL->setText(u"Nastavení tisku se nezměnilo."_s);
        return; // cancelled: range and copies stay
    }
    m_PocetKopii = chosen->copies;
    if (chosen->pageRange) {
        m_odStrany = chosen->from;
        m_doStrany = chosen->to;
    } else {
        m_odStrany = 1;
        m_doStrany = m_PocetStran;
    }
    if (m_PocetKopii <= 0)
        m_PocetKopii = 1;
    // Nothing is printed yet: the line says what "Tisk" will do.
    m_statusL->setText(
        u"Tisk vytiskne strany %1 až %2 na tiskárnu %3, počet kopií %4."_s.arg(m_odStrany)
            .arg(m_doStrany)
            .arg(m_printer.printerName())
            .arg(m_PocetKopii));
}

void TpreviewF::TiskBtnClick() {
    // The pages are stored, so the preview is never busy when asked.
    m_statusL->setText(
        printDocument(document(), m_printer, m_PocetKopii, m_odStrany, m_doStrany, m_follower));
    m_PrintPreview->setFocus(Qt::OtherFocusReason);
}

void TpreviewF::zavritBtnClick() { reject(); }

void TpreviewF::ulozitPdfBtnClick() {
    if (document().pages.isEmpty())
        return;
    const QString path = m_pdfFileChooser(suggestedPdfPath(document().title), this);
    if (path.isEmpty())
        return;
    writePdf(document(), path);
    m_messages.information(u"Uložit PDF"_s, u"Dokument byl uložen do souboru %1."_s.arg(
                                                QDir::toNativeSeparators(path)));
    m_PrintPreview->setFocus(Qt::OtherFocusReason);
}

void TpreviewF::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (m_helpOpener)
            m_helpOpener(HelpContext);
        event->accept();
        return;
    }
    // Esc ends the preview like "Zavřít" (QDialog's reject).
    QDialog::keyPressEvent(event);
}

// --- the platform's dialogs -----------------------------------------------------

std::optional<TpreviewF::PrintChoice> TpreviewF::runPrintDialog(QPrinter& printer, int pages,
                                                                const PrintChoice& current,
                                                                QWidget* parent) {
    printer.setCopyCount(std::max(current.copies, 1));
    QPrintDialog dialog(&printer, parent);
    // A PDF file is written by "Uložit PDF", with the document's own name.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages > 0);
    // The dialog only chooses: "Tisk" in the preview prints.
    setConfirmText(dialog, u"OK"_s);
    if (pages > 0) {
        dialog.setMinMax(1, pages);
        const int from = std::clamp(current.from, 1, pages);
        dialog.setFromTo(from, std::clamp(current.to, from, pages));
        dialog.setPrintRange(current.pageRange ? QAbstractPrintDialog::PageRange
                                               : QAbstractPrintDialog::AllPages);
    }
    // Qt 6.4's free "Pages" field leaves the selection to the print server
    // and then refuses every entry as malformed; the from–to range is the
    // one the preview works with.
    for (const char* name : {"pagesRadioButton", "pagesLineEdit"})
        if (QWidget* field = dialog.findChild<QWidget*>(QLatin1String(name)))
            field->hide();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice chosen;
    chosen.copies = printer.copyCount();
    chosen.pageRange = dialog.printRange() == QAbstractPrintDialog::PageRange;
    chosen.from = dialog.fromPage();
    chosen.to = dialog.toPage();
    return chosen;
}

QString TpreviewF::suggestedPdfPath(const QString& title) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    QString name = title.trimmed();
    name.replace(u'/', u'_');
    if (name.isEmpty())
        name = u"VOLBY"_s;
    if (!name.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        name += u".pdf"_s;
    return QDir(folder).filePath(name);
}

QString TpreviewF::choosePdfFile(const QString& suggested, QWidget* parent) {
    QFileDialog dialog(parent, u"Uložit dokument jako PDF"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(u"Dokument PDF (*.pdf)"_s);
    dialog.setDefaultSuffix(u"pdf"_s);
    // Overwriting an existing file is confirmed (the dialog's default).
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace kv::printing
