#pragma once
// Sending a built document to a printer. The printer is the same for every
// print of one run of the program: the system's default printer until the
// user picks another with "Výběr tiskárny".

#include "platform/printjobs.h"
#include "printing/document.h"

#include <QPrinter>
#include <QString>
#include <QStringView>
#include <memory>

class QPrintDialog;
class QWidget;

namespace kv::printing {

// What the user is told when the print system knows no printer at all.
inline constexpr QStringView NoPrinterText =
    u"Na tomto počítači není nainstalována žádná tiskárna.\rTisk není možný; dokument lze uložit "
    u"do souboru PDF.";

class PrinterSettings {
public:
    // The system's default printer (or the first one known) at high
    // resolution; none when the print system knows no printer. The print
    // system is asked when the printer is first needed, not here: creating
    // the settings at start-up contacts no service.
    PrinterSettings();
    ~PrinterSettings();
    PrinterSettings(const PrinterSettings&) = delete;
    PrinterSettings& operator=(const PrinterSettings&) = delete;

    bool hasPrinter() const;
    // The chosen printer's name ("" for none, or the output file when the
    // printer writes a PDF file).
    QString printerName() const;
    QPrinter& printer();

    // "Výběr tiskárny": the system's printer dialog on the chosen printer.
    // True when the user confirmed; the choice then holds for every later
    // print. Without any printer it throws KvError with NoPrinterText and
    // nothing opens.
    bool choose(QWidget* parent);

    // Makes the printer write PDF files to `path` instead (each job replaces
    // the file): for tests and for checking a layout without paper.
    void printToPdfFile(const QString& path);

private:
    void lookUp() const;

    mutable bool m_lookedUp = false;
    mutable std::unique_ptr<QPrinter> m_printer;
};

// The system's print dialog confirms with "Tisk" also where it only chooses
// (the printer, the range, the copies): its confirm button says `text`.
void setConfirmText(QPrintDialog& dialog, const QString& text);

// What the user is told once a document went to the printer:
// "Odesláno na tiskárnu PDF: 3 strany, 2 kopie".
QString sentNotice(const QString& printerName, int pages, int copies);

// Prints pages `from` … `to` (1-based, clamped to the document) on the
// settings' printer as `copies` separate jobs (fewer than 1 counts as 1),
// each titled with the document's title and in its orientation, and hands
// every job to `follower` when one is given (with printerName(): a follower
// of the print system ignores a PDF file's path). Throws KvError with
// NoPrinterText when there is no printer, and KvError when the printer
// cannot be opened. Returns the sentNotice() of what was sent (empty for a
// document without pages).
QString printDocument(const Document& document, PrinterSettings& settings, int copies, int from,
                      int to, platform::PrintJobFollower* follower = nullptr);

} // namespace kv::printing
