#include "printdocs.h"

#include "codelists/lookups.h"
#include "codelists/station.h"
#include "platform/osfacts.h"
#include "printing/checksprotocol.h"
#include "printing/countingsheet.h"
#include "printing/fonts.h"
#include "printing/pdf.h"
#include "printing/record.h"
#include "printing/testpage.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace kv::printing;

namespace kvtool {

namespace {

// The preview window's client area as the program creates it; kvtool shows
// no window, so the test page reports that size.
constexpr int kPreviewWidth = 801;
constexpr int kPreviewHeight = 412;

Document checksProtocolOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const PrecinctCheck checked(dirs);
    PrintLayout layout(clock, checked.station.FontSuffix.text());
    return checksProtocol(checked.prot, protocolPrecinct(checked.v, checked.station), layout);
}

Document countingSheetOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
    const QList<kv::TStranaInfo> parties = kv::LoadParties(dirs.programDir);
    const kv::CandidateTable candidates = kv::LoadCandidates(dirs.programDir);
    PrintLayout layout(clock, station.FontSuffix.text());
    return countingSheet(parties, candidates, sheetPrecinct(station), layout);
}

// What the page reports of this computer. kvtool writes a file and never
// talks to a printer: the default printer stays empty (asking the print
// system would need Qt Print Support, which brings the widget library with
// it), and the fonts are those the font system offers for printing.
TestPageFacts testPageFacts(const kv::TStaniceInfo& station) {
    TestPageFacts facts;
    facts.os = kv::platform::currentOsFacts();
    facts.os.windowsCode = station.KodWindows.text();
    facts.printerFonts = kv::printing::printableFontFamilies();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        facts.screenDpi = qRound(screen->logicalDotsPerInch());
        facts.previewDpi = facts.screenDpi;
    }
    facts.previewWidth = kPreviewWidth;
    facts.previewHeight = kPreviewHeight;
    return facts;
}

Document testPageOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
    PrintLayout layout(clock, station.FontSuffix.text());
    return testPage(testPageFacts(station), layout);
}

// The record as the export-and-print command prints it after the check
// run: the stored records, the station's municipality name, the district
// of the code lists and the run's errors for the first footer.
Document recordOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock, RecordOutput output) {
    const PrecinctCheck checked(dirs);
    const kv::MunicipalityMatch municipality =
        kv::FindMunicipality(dirs.programDir, checked.station.Obec, checked.station.Okrsek);
    const RecordSources sources{.vysledky = checked.v,
                                .hlasovani = checked.h,
                                .komise = checked.komise,
                                .protokol = checked.prot,
                                .nazevObce = checked.station.Nazev.text(),
                                .nazevOkresu = municipality.info.NAZEVNUTS.text(),
                                .nazvyStran = partyNames(kv::LoadParties(dirs.programDir))};
    PrintLayout layout(clock, checked.station.FontSuffix.text());
    return recordT2(sources, output, layout);
}

Document build(PrintedDocument document, const PrecinctDirs& dirs, const kv::platform::Clock& clock,
               RecordOutput recordOutput) {
    switch (document) {
    case PrintedDocument::ChecksProtocol:
        return checksProtocolOf(dirs, clock);
    case PrintedDocument::CountingSheet:
        return countingSheetOf(dirs, clock);
    case PrintedDocument::TestPage:
        return testPageOf(dirs, clock);
    case PrintedDocument::Record:
        return recordOf(dirs, clock, recordOutput);
    }
    Q_UNREACHABLE();
}

} // namespace

int printToPdf(PrintedDocument document, const PrecinctDirs& dirs, const kv::platform::Clock& clock,
               const QString& pdfPath, RecordOutput recordOutput) {
    const Document built = build(document, dirs, clock, recordOutput);
    writePdf(built, pdfPath);
    return static_cast<int>(built.pages.size());
}

} // namespace kvtool
