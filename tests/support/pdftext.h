#pragma once
// The text of a PDF file as a reader sees it, through pdftotext -layout
// (poppler-utils).

#include <QString>
#include <QStringList>

namespace kv::test {

// The pages' text separated by form feeds; a null string when pdftotext is
// not installed, "<pdftotext failed: …>" when it fails.
QString pdfFileText(const QString& path);

// pdftotext's output split into pages (no trailing empty page); empty for a
// null text.
QStringList splitPdfPages(const QString& text);

} // namespace kv::test
