/*
 * Decides from the results files and the session's check flags whether the data may be exported,
 * then drives the dialogs and the print through the callbacks in ExportServices. Each gate returns
 * early, so a later step can rely on the earlier ones: files first, then the checks, then the
 * export itself. Only a successful export changes the station's state and leads on to printing.
 * exportCommand binds a set of services to this sequence.
 */
#include "shell/exportcommand.h"

#include "storage/secondentry.h"
#include "storage/vysledky.h"

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

const QString kCaptionExport = u"Export dat"_s;
const QString kCaptionExportTisk = u"Export dat a tisk zápisu"_s;
// Ends in an open sentence: propustitelneText appends the word for one protocol or for two.
const QString kPricinaChyb =
    u"\r\rNa přebíracím místě budete vyzváni k uvedení možné příčiny zjištěných chyb a budete "
    u"podepisovat "_s;

// What the commission is told of the errors that do not stop the export;
// empty when there are none.
QString propustitelneText(const StavKontrol& stav) {
    // The combined case comes first, since either single test below would also match it and leave
    // half of the message out.
    if (stav.JePropustitelnaChyba && stav.JeUpozorneni)
        return u"Data obsahují PROPUSTITELNÉ CHYBY a UPOZORNĚNÍ."_s + kPricinaChyb +
               u"protokoly."_s;
    if (stav.JePropustitelnaChyba)
        return u"Data obsahují PROPUSTITELNÉ CHYBY."_s + kPricinaChyb + u"protokol."_s;
    if (stav.JeUpozorneni)
        return u"Data obsahují UPOZORNĚNÍ."_s + kPricinaChyb + u"protokol."_s;
    return {};
}

bool resultsFileExists(const PrecinctContext& ctx, ResultsKind kind) {
    return !findResultsFile(ctx, kind).isEmpty();
}

} // namespace

void exportTisk(TallySession& session, const ExportServices& services, QWidget* parent,
                Vybrano odkud) {
    platform::Messages& messages = session.messages();
    const PrecinctContext ctx = session.context();
    // A Saved file refuses the export even when a Confirmed one lies beside it, so this test has
    // to precede the other.
    if (resultsFileExists(ctx, ResultsKind::Saved)) {
        session.markNoData();
        messages.warning(kCaptionExport,
                         u"Data obsahují chyby, nebo nebyly po editaci dat spuštěny kontroly!\r"
                         u"Spusťte Okrsek – Kontroly (F3); nalezené chyby opravte v Pořízení "
                         u"a oprava dat (F2)."_s);
        return;
    }
    if (!resultsFileExists(ctx, ResultsKind::Confirmed)) {
        session.markNoData();
        messages.warning(kCaptionExport, u"Data nejsou pořízena!\rZápis nejdříve zapište: "
                                         u"Okrsek – Pořízení a oprava dat (F2)."_s);
        return;
    }

    // After the entry form's save its own check run has just ended.
    if (odkud != Vybrano::ExportZFormulare)
        session.Kontroly(Vybrano::ExportKontroly);
    // Ends the command without a message of its own, unlike the other refusals.
    if (!session.DataOK())
        return;
    if (!session.KontrolyOK()) {
        messages.warning(kCaptionExportTisk, u"CHYBY V DATECH.\r\rNELZE VYTVOŘIT EXPORT DAT ANI "
                                             u"VYTISKNOUT ZÁPIS!!!"_s);
        return;
    }
    const QString propustitelne = propustitelneText(session.stavKontrol());
    if (!propustitelne.isEmpty())
        messages.information(kCaptionExportTisk, propustitelne);

    // Whether a second entry matches the record is information only: it
    // never holds the export back.
    const QString kontrolniPorizeni =
        secondEntryStatusLine(secondEntryStatus(ctx, session.vysledky()));
    services.inform(parent, kCaptionExportTisk, u"TISK ZÁPISU I EXPORT DAT POVOLEN."_s,
                    u"Pro export na USB disk\rvložte (zapojte) technický nosič,\rna který chcete "
                    u"data exportovat.\r\rPokud žádný nevložíte,\rbude umožněn jen export dat na "
                    u"pevný disk.\r\r"_s +
                        kontrolniPorizeni);
    if (!services.exportData(parent, ctx))
        return; // cancelled or failed: nothing is printed, the flag stays

    // Set before the copies are asked for, so the state does not depend on how the print goes.
    session.setStav(u"A"_s);
    const int copies = services.askCopies(parent);
    // Has to precede the preview: main's callback stores what the print came to, and the preview
    // shows that text and clears it.
    services.printRecordDirect(session, copies);
    services.previewRecord(session);
    services.offerRemoval(parent);
}

std::function<void(TallySession&, QWidget*, Vybrano)> exportCommand(ExportServices services) {
    // std::function copies its callable; through the shared pointer the copies of the command use
    // one set of services.
    auto shared = std::make_shared<ExportServices>(std::move(services));
    return [shared](TallySession& session, QWidget* parent, Vybrano odkud) {
        exportTisk(session, *shared, parent, odkud);
    };
}

} // namespace kv::shell
