#pragma once
// The print-preview component of the preview window (TPrintPreview): the
// pages of one document, one at a time, on a white sheet with a
// shadow, zoomed by a percentage of the sheet's real size or to the width or
// the whole of the window, paged with PageUp, PageDown, Home and End.

#include "printing/document.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>

namespace kv::printing {

// How the scale is chosen: a fixed percentage (Zoom), the sheet's width
// across the window (zsZoomToWidth) or the whole sheet in it (zsZoomToFit).
// Width and fit follow every resize.
enum class ZoomState { zsCustom, zsZoomToWidth, zsZoomToFit };

class TPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget* parent = nullptr);

    // Takes the document's pages and shows the first one (none when it is
    // empty). Emits changed.
    void setDocument(Document document);
    const Document& document() const { return m_document; }

    int TotalPages() const { return int(m_document.pages.size()); }
    // The page shown, from 1; 0 when the document has no pages.
    int CurrentPage() const { return m_current; }
    // Shows page `page` (limited to the document); emits changed when the
    // page shown changes.
    void setCurrentPage(int page);

    // The scale in percent of the sheet's real size on this screen (its
    // logical DPI), also when the state fits the sheet to the window.
    int Zoom() const;
    // A fixed percentage (limited to 10 … 1000); the state becomes zsCustom.
    void setZoom(int percent);
    ZoomState zoomState() const { return m_zoomState; }
    void setZoomState(ZoomState state);

    // Where the sheet of the page shown lies in the viewport, in pixels.
    QRect sheetRect() const;

signals:
    // The page shown or the page list changed (OnChange).
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Screen pixels per layout unit at 100 %.
    double realSizeScale() const;
    QSize sheetPixels() const;
    void relayout();

    Document m_document;
    int m_current = 0;
    int m_zoom = 100;
    ZoomState m_zoomState = ZoomState::zsZoomToWidth;
    double m_scale = 1.0; // screen pixels per layout unit, set by relayout()
};

} // namespace kv::printing
