#pragma once
// The printer test page: margins (corner crosses, arrows at the right
// margin), both font families with Czech diacritics, proportional against
// fixed-pitch text, facts about the computer and a contact block the user
// fills in by hand when the test fails.

#include "platform/osfacts.h"
#include "printing/document.h"
#include "printing/layout.h"
#include "storage/kvconfig.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kv::printing {

// What the page reports and the caller finds out: the system, the default
// printer with the font families it prints, and the screen metrics.
struct TestPageFacts {
    platform::OsFacts os;
    QString defaultPrinter;
    QStringList printerFonts;
    int previewDpi = 96;
    int previewWidth = 0;
    int previewHeight = 0;
    int screenDpi = 96;
    // Where a failed test page is to be sent (a build setting).
    QString contactEmail = config::contactEmail();
};

// The Windows name the version rules give; empty when none applies.
QString windowsName(const platform::OsFacts& os);
// The value of the "Systém" row: the product name, else the rules' name, a
// blank and the service-pack text.
QString systemDescription(const platform::OsFacts& os);
// Which of "Arial", "Arial CE", "Courier New", "Courier New CE" the printer
// offers, as the row lists them ("Arial, Courier New, ").
QString fontsFound(const QStringList& printerFonts);

// Builds the page. Starts a print command on `layout` (InitPrintLayout).
Document testPage(const TestPageFacts& facts, PrintLayout& layout);

} // namespace kv::printing
