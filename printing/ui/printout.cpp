/*
 * Finds a printer on first use, lets the user change it, and paints a document onto it as one
 * print job per copy. PrinterSettings holds a single QPrinter behind lookUp(), which its getters
 * and printer() call first; choose() and printDocument() go through printer(), so a confirmed
 * choice is still there for the next print. printToPdfFile() skips the lookup and turns the same
 * object into a PDF writer. printDocument() leaves its page settings in that shared printer.
 */
#include "printing/ui/printout.h"

#include "storage/kverror.h"

#include <QAbstractPrintDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

QPrinterInfo systemPrinter() {
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    if (!preferred.isNull())
        return preferred;
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    return all.isEmpty() ? QPrinterInfo() : all.first();
}

// Czech counts: 1 strana, 2–4 strany, 5 and more (and 0) stran.
QString counted(int n, const QString& one, const QString& few, const QString& many) {
    return QString::number(n) + u' ' + (n == 1 ? one : n >= 2 && n <= 4 ? few : many);
}

} // namespace

// Leaves the dialog as it is when it has no QDialogButtonBox child or no Ok button in it.
void setConfirmText(QPrintDialog& dialog, const QString& text) {
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(text);
}

QString sentNotice(const QString& printerName, int pages, int copies) {
    return u"Odesláno na tiskárnu %1: %2, %3"_s.arg(
        printerName, counted(pages, u"strana"_s, u"strany"_s, u"stran"_s),
        counted(copies, u"kopie"_s, u"kopie"_s, u"kopií"_s));
}

PrinterSettings::PrinterSettings() = default;

PrinterSettings::~PrinterSettings() = default;

void PrinterSettings::lookUp() const {
    if (m_lookedUp)
        return;
    // Set before the search, so a search that finds no printer is not repeated by later calls.
    m_lookedUp = true;
    const QPrinterInfo info = systemPrinter();
    if (!info.isNull())
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool PrinterSettings::hasPrinter() const {
    lookUp();
    return m_printer != nullptr;
}

QString PrinterSettings::printerName() const {
    lookUp();
    if (!m_printer)
        return {};
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_printer->outputFileName();
    return m_printer->printerName();
}

QPrinter& PrinterSettings::printer() {
    lookUp();
    if (!m_printer)
        throw KvError(NoPrinterText.toString());
    return *m_printer;
}

bool PrinterSettings::choose(QWidget* parent) {
    QPrinter& target = printer();
    // The dialog works on the shared printer itself, so a confirmed choice needs no copying back.
    QPrintDialog dialog(&target, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    setConfirmText(dialog, u"Vybrat"_s);
    return dialog.exec() == QDialog::Accepted;
}

void PrinterSettings::printToPdfFile(const QString& path) {
    // A file needs no printer of the print system.
    m_lookedUp = true;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
}

QString printDocument(const Document& document, PrinterSettings& settings, int copies, int from,
                      int to, platform::PrintJobFollower* follower) {
    QPrinter& printer = settings.printer();
    const int pages = int(document.pages.size());
    // Must come before the clamps: with no pages their bounds would be 1 and 0, which std::clamp
    // does not allow.
    if (pages == 0)
        return {};
    // Of 5 pages, 0 to 9 becomes 1 to 5, and 4 to 2 becomes page 4 alone, so at least one page is
    // printed.
    const int first = std::clamp(from, 1, pages);
    const int last = std::clamp(to, first, pages);

    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        // One job per copy: the printer's own copy count stays 1, so a
        // printer that ignores it cannot print a different number.
        printer.setDocName(document.title);
        printer.setCopyCount(1);
        // The page loop picks the pages itself, so a range left in the shared printer by a print
        // dialog is reset.
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(document.orientation);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

        // The print system stamps a job in whole seconds.
        QDateTime sentAt = QDateTime::currentDateTime();
        // A job sent at 10:15:30.700 may be stamped 10:15:30; without the cut it would seem older
        // than sentAt.
        sentAt.setTime(QTime(sentAt.time().hour(), sentAt.time().minute(), sentAt.time().second()));
        QPainter painter;
        if (!painter.begin(&printer))
            throw KvError(u"Tiskárnu nelze otevřít"_s, settings.printerName());
        for (int page = first; page <= last; ++page) {
            // begin() has already opened the first page, so newPage() is called only from the
            // second one on.
            if (page > first && !printer.newPage()) {
                painter.end();
                throw KvError(u"Tisk se nepodařilo dokončit"_s, settings.printerName());
            }
            renderPage(document, page - 1, painter);
        }
        if (!painter.end())
            throw KvError(u"Tisk se nepodařilo dokončit"_s, settings.printerName());
        // Reached only when the job ended without an error. If a later copy throws, the earlier
        // ones have already been sent and handed over.
        if (follower)
            follower->follow(settings.printerName(), document.title, sentAt);
    }
    return sentNotice(settings.printerName(), last - first + 1, std::max(copies, 1));
}

} // namespace kv::printing
