#include "printdocs.h"

#include "codelists/lookups.h"
#include "codelists/station.h"
#include "installer/installation.h"
#include "printing/checksprotocol.h"
#include "printing/countingsheet.h"
#include "printing/installprotocol.h"
#include "printing/pdf.h"
#include "printing/record.h"
#include "printing/testpage.h"
#include "printing/textutil.h"

#include <QDir>

using namespace Qt::StringLiterals;
using namespace kv::printing;

namespace kvtool {

namespace {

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

// kvtool writes a file and never talks to a printer: the page's default
// printer stays empty (asking the print system would need Qt Print Support,
// which brings the widget library with it), and there is no preview window.
Document testPageOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
    PrintLayout layout(clock, station.FontSuffix.text());
    return testPage(collectTestPageFacts(station.KodWindows.text(), QString()), layout);
}

// The record as the export-and-print command prints it after the check
// run.
Document recordOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const PrecinctCheck checked(dirs);
    const RecordSources sources = recordSources(checked.v, checked.h, checked.komise, checked.prot,
                                                checked.station, dirs.programDir);
    PrintLayout layout(clock, checked.station.FontSuffix.text());
    return recordT2(sources, layout);
}

// The protocol the installer printed for this precinct, dated by `clock`:
// the precinct as its station record and its folder name give it, the
// installation folder above the program folder, the font the installer
// chose (Courier New with the station's suffix).
Document installProtocolOf(const PrecinctDirs& dirs, const kv::platform::Clock& clock) {
    const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
    kv::InstallContext context;
    QDir programDir(dirs.programDir);
    programDir.cdUp();
    context.InstallDir = programDir.absolutePath() + u'/';
    const QString okrsek = QDir(dirs.dataDir).dirName().section(u'.', 0, 0);
    const QStringList lines =
        kv::installProtocolLines(context, station.Obec.text(),
                                 StripTrailingSpaces(station.Nazev.text()), okrsek, clock.now());
    return installProtocol(lines, u"Courier New"_s + station.FontSuffix.text());
}

Document build(PrintedDocument document, const PrecinctDirs& dirs,
               const kv::platform::Clock& clock) {
    switch (document) {
    case PrintedDocument::ChecksProtocol:
        return checksProtocolOf(dirs, clock);
    case PrintedDocument::CountingSheet:
        return countingSheetOf(dirs, clock);
    case PrintedDocument::TestPage:
        return testPageOf(dirs, clock);
    case PrintedDocument::Record:
        return recordOf(dirs, clock);
    case PrintedDocument::InstallProtocol:
        return installProtocolOf(dirs, clock);
    }
    Q_UNREACHABLE();
}

} // namespace

int printToPdf(PrintedDocument document, const PrecinctDirs& dirs, const kv::platform::Clock& clock,
               const QString& pdfPath) {
    const Document built = build(document, dirs, clock);
    writePdf(built, pdfPath);
    return static_cast<int>(built.pages.size());
}

} // namespace kvtool
