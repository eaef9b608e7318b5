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
#include <optional>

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

// The preview window's resolution and client area as the page reports them.
struct PreviewMetrics {
    int dpi = 96;
    int width = 801; // the client area the window is created with
    int height = 412;
};

// What the page reports of this computer: the system (with the station's
// Windows code), `defaultPrinter`, the font families offered for printing,
// the screen's resolution and the preview window's metrics. Without a
// preview window (kvtool shows none) the window's client area as it is
// created, at the screen's resolution. Needs a QGuiApplication.
TestPageFacts collectTestPageFacts(const QString& windowsCode, const QString& defaultPrinter,
                                   std::optional<PreviewMetrics> preview = std::nullopt);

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
