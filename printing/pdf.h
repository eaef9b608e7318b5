#pragma once
// Writes a document to a PDF file: A4 in the document's orientation, text as
// text with the fonts embedded, the job title as the PDF title.

#include "printing/document.h"

#include <QString>

namespace kv::printing {

// Throws KvError when the file cannot be written. The file is put in place
// whole (see platform/fileplace.h): a link under `path` is replaced itself.
void writePdf(const Document& document, const QString& path);

} // namespace kv::printing
