#pragma once
// A printed document as a list of pages, each page a recorded picture in
// layout units (tenths of a millimetre, origin at the sheet's top-left
// corner). The same pages feed the preview, the printer and a PDF file.

#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QSize>
#include <QString>

namespace kv::printing {

// A4 in layout units: 210 mm × 297 mm.
inline constexpr int PageWidthA4 = 2100;
inline constexpr int PageHeightA4 = 2970;

struct Document {
    QString title = QStringLiteral("VOLBY"); // the print job title
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<QPicture> pages;
};

// The sheet in layout units for an orientation (landscape swaps the sides).
QSize pageSizeUnits(QPageLayout::Orientation orientation);

// Replays page `index` (0-based) onto the painter so that the whole sheet
// fills `target` (in the painter's device coordinates). The painter's state
// is restored afterwards.
void renderPage(const Document& document, qsizetype index, QPainter& painter, const QRectF& target);
// The same, filling the painter's whole device.
void renderPage(const Document& document, qsizetype index, QPainter& painter);

// Builds a Document page by page. The first canvas begins the document,
// every further one starts a new page; the painter of the previous page is
// closed then. A canvas is a painter on the page in layout units.
class PrintJob {
public:
    explicit PrintJob(QString title = QStringLiteral("VOLBY"),
                      QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts a new, empty document.
    void ZacatekTisku();
    // The canvas of a new page (the first one begins the document).
    QPainter& VratCanvas();
    // Ends the document; its pages can then be taken with document().
    void KonecTisku();

    const Document& document() const { return m_document; }
    Document takeDocument();

    // Pages started in the current document and the page range that
    // printing from the preview uses (after a build: all pages).
    int PocetStran() const { return m_PocetStran; }
    int odStrany() const { return 1; }
    int doStrany() const { return m_PocetStran; }

private:
    void closePage();

    int m_PocetStran = 0;

    Document m_document;
    QPicture m_page;
    QPainter m_painter;
};

} // namespace kv::printing
