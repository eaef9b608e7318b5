#pragma once
// What a page of the page model draws, read back by replaying it on a
// recording paint device: every text with its position and style, and every
// line, rectangle and ellipse with its pen width. Positions are layout
// units; a text's y is its baseline.

#include "printing/document.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace kv::test {

struct DrawnText {
    QPointF pos; // baseline start
    QString text;
    bool bold = false;
    bool strikeOut = false;
    int pixelSize = 0;
    qreal right = 0; // where the text's advance ends, in its font
    QString family;  // the family the font system gives for its font
    bool fixedPitch = false;
};

struct DrawnShape {
    enum Kind { Line, Rect, Ellipse } kind = Line;
    QLineF line;   // Line
    QRectF rect;   // Rect, Ellipse
    qreal pen = 0; // pen width
};

struct DrawnPage {
    QList<DrawnText> texts;
    QList<DrawnShape> shapes;

    // Texts equal to `text` (after trailing blanks are removed from both).
    QList<DrawnText> find(const QString& text) const;
    // The one text equal to `text`; fails the test's expectation by
    // returning an empty item when there is none or more than one.
    DrawnText one(const QString& text) const;
    // Texts that contain `part`.
    QList<DrawnText> containing(const QString& part) const;
    QList<DrawnShape> ellipses() const;
};

DrawnPage drawnPage(const printing::Document& document, qsizetype index);

} // namespace kv::test
