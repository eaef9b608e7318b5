#pragma once
// TpreviewF: the preview window every printed document is
// shown in. The user pages through the document, zooms, picks the printer,
// page range and copies, prints with "Tisk", saves the pages as a PDF file
// or closes the window.

#include "platform/messages.h"
#include "platform/printjobs.h"
#include "printing/document.h"
#include "printing/ui/printout.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace kv::ui {
class KeepOnScreen;
}

namespace kv::printing {

class TPrintPreview;

class TpreviewF : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 20;
    static constexpr int MinimumWidth = 600;

    // What the print dialog was opened with and what the user confirmed.
    struct PrintChoice {
        int copies = 1;
        bool pageRange = false; // a range was chosen (otherwise all pages)
        int from = 1;
        int to = 0;
    };
    // Runs the print dialog on `printer` with pages 1 … `pages` allowed;
    // nothing when the user cancels. Replaceable for tests.
    using PrintDialogRun = std::function<std::optional<PrintChoice>(
        QPrinter& printer, int pages, const PrintChoice& current, QWidget* parent)>;
    // Asks for the PDF file to write, starting from `suggested`; an empty
    // name when the user cancels. Replaceable for tests.
    using PdfFileChooser = std::function<QString(const QString& suggested, QWidget* parent)>;
    // Opens the help on a context number. Replaceable for tests.
    using HelpOpener = std::function<void(int context)>;

    TpreviewF(PrinterSettings& printer, platform::Messages& messages,
              platform::PrintJobFollower* follower = nullptr, QWidget* parent = nullptr);
    ~TpreviewF() override;

    // Puts the document into the window (no showing): the page list,
    // PocetStran, odStrany = 1, doStrany = PocetStran, current page 1.
    void setDocument(Document document);
    // setDocument, then shows the window modally until it is closed, with
    // `notice` (what became of a print just made) in its status line.
    void showModal(Document document, const QString& notice = {});
    // The status line: what the last print, or printer set-up, came to.
    QString statusText() const;

    const Document& document() const;
    TPrintPreview* preview() const { return m_PrintPreview; }

    // Pages of the document, and the copies and page range the next "Tisk"
    // prints (set by the print dialog; all pages after setDocument).
    int PocetStran() const { return m_PocetStran; }
    int PocetKopii() const { return m_PocetKopii; }
    int odStrany() const { return m_odStrany; }
    int doStrany() const { return m_doStrany; }

    void setPrintDialogRun(PrintDialogRun run) { m_printDialogRun = std::move(run); }
    void setPdfFileChooser(PdfFileChooser chooser) { m_pdfFileChooser = std::move(chooser); }
    void setHelpOpener(HelpOpener opener) { m_helpOpener = std::move(opener); }

    // The platform's print dialog (the default PrintDialogRun).
    static std::optional<PrintChoice> runPrintDialog(QPrinter& printer, int pages,
                                                     const PrintChoice& current, QWidget* parent);
    // The save dialog for PDF files (the default PdfFileChooser).
    static QString choosePdfFile(const QString& suggested, QWidget* parent);
    // Where "Uložit PDF" offers to save a document of this title: the
    // documents folder (created when missing), the title with ".pdf" unless
    // it ends so already.
    static QString suggestedPdfPath(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FormResize();
    void growToReadable();
    void zoomCBChange(int index);
    void PrintPreviewChange();
    void firstSBClick();
    void priorSBClick();
    void nextSBClick();
    void lastSBClick();
    void aktBtn();
    void printerSetupSBClick();
    void TiskBtnClick();
    void zavritBtnClick();
    void ulozitPdfBtnClick();
    // The buttons of the panel's right-hand side, after FormResize's rule.
    void placeRightButtons();
    void run(const std::function<void()>& body);

    int m_PocetStran = 0;
    int m_PocetKopii = 1;
    int m_odStrany = 1;
    int m_doStrany = 0;

    PrinterSettings& m_printer;
    platform::Messages& m_messages;
    platform::PrintJobFollower* m_follower;
    PrintDialogRun m_printDialogRun = &TpreviewF::runPrintDialog;
    PdfFileChooser m_pdfFileChooser = &TpreviewF::choosePdfFile;
    HelpOpener m_helpOpener;

    QWidget* m_previewP;
    QLabel* m_LupaL;
    QComboBox* m_zoomCB;
    QToolButton* m_firstSB;
    QToolButton* m_priorSB;
    QToolButton* m_nextSB;
    QToolButton* m_lastSB;
    QLabel* m_pageNL;
    QPushButton* m_ulozitPdfBtn;
    QToolButton* m_printerSetupSB;
    QPushButton* m_printBtn;
    QPushButton* m_zavritBtn;
    QLabel* m_statusL = nullptr;
    TPrintPreview* m_PrintPreview;
    ui::KeepOnScreen* m_keepOnScreen = nullptr;
};

} // namespace kv::printing
