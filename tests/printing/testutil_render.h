#pragma once
// Rendering pages of the page model into images to see where ink lands.

#include "printing/document.h"

#include <QImage>
#include <QRect>

namespace kv::test {

// The bounding box of everything that is not white; null when blank.
QRect inkBox(const QImage& image);

// A page rendered at one pixel per layout unit, on an image that claims
// the given resolution (as a printer or a PDF writer would).
QImage renderAtUnits(const printing::Document& document, qsizetype index, int dpi = 96);

} // namespace kv::test
