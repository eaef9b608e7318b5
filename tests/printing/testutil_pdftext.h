#pragma once
// The text of a document as a PDF reader sees it: written with writePdf and
// read back with pdftotext -layout (poppler-utils).

#include "printing/document.h"

#include <QString>
#include <QStringList>

namespace kv::test {

// The pages' text separated by form feeds; a null string when pdftotext is
// not installed, "<pdftotext failed: …>" when it fails.
QString pdfText(const printing::Document& document);

// The same text split into pages (no trailing empty page); empty when
// pdftotext is not installed.
QStringList pdfPages(const printing::Document& document);

} // namespace kv::test
