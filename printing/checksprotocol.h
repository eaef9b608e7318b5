#pragma once
// The checks protocol: every error of a check run, grouped by the party it
// concerns, in a fixed-pitch list with its own header and footer on every
// page. Pages break by the overflow watch of the layout.

#include "checks/kvchyby.h"
#include "codelists/station.h"
#include "printing/document.h"
#include "printing/layout.h"
#include "storage/vysledky.h"

#include <QString>

namespace kv::printing {

inline constexpr QLatin1StringView ChecksProtocolTitle{"KVKCH.pdf"};

// Which precinct the protocol is about.
struct ProtocolPrecinct {
    qint32 obec = 0;
    qint32 okrsek = 0;
    int kc1 = 0;
    QString nazevObce; // the station record's name, untrimmed
    double kontrolniSoucet = 0;
};

// The header line's identity and the summary line's control total of the
// record, and the station's municipality name.
ProtocolPrecinct protocolPrecinct(const TVysledky& vysledky, const TStaniceInfo& stanice);

// The footer: obec - okrsek - control total (12 characters) product code.
QString protocolFooter(const ProtocolPrecinct& precinct, QStringView productCode);

// Builds the protocol. Starts a print command on `layout` (InitPrintLayout).
Document checksProtocol(const TChybProt& protocol, const ProtocolPrecinct& precinct,
                        PrintLayout& layout);

} // namespace kv::printing
