#pragma once
// The printed documents of the program written to a PDF file: built by the
// same document functions, with the same layout and the station's font
// suffix, as the program's preview shows them. Needs a QGuiApplication (fonts
// and painting); only in a build with the print engine.

#include "precinctcheck.h"

#include "platform/clock.h"

#include <QString>

namespace kvtool {

enum class PrintedDocument { ChecksProtocol, CountingSheet, TestPage, Record, InstallProtocol };

// Builds `document` for the precinct of `dirs`, dated by `clock`, and writes
// it to `pdfPath`. Returns the number of pages. Throws KvError.
int printToPdf(PrintedDocument document, const PrecinctDirs& dirs, const kv::platform::Clock& clock,
               const QString& pdfPath);

} // namespace kvtool
