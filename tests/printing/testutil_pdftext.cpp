/*
 * Writes the document as a PDF into a temporary folder and reads its text back before that folder
 * is deleted on return.
 */
#include "testutil_pdftext.h"

#include "printing/pdf.h"
#include "support/pdftext.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kv::test {

QString pdfText(const printing::Document& document) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dokument.pdf"_s);
    printing::writePdf(document, path);
    return pdfFileText(path);
}

QStringList pdfPages(const printing::Document& document) {
    return splitPdfPages(pdfText(document));
}

} // namespace kv::test
