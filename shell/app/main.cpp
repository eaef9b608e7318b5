// Tallydesk: the precinct program. Started by the shortcut of one precinct,
// whose data folder's name is the only argument.

#include "entry/entryform.h"
#include "entry/entryhost.h"
#include "entry/secondentrywindow.h"
#include "platform/clock.h"
#include "platform/cupsjobs.h"
#include "platform/jobfollower.h"
#include "platform/singleinstance.h"
#include "platform/udisksdrives.h"
#include "printing/testpage.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "shell/busydrives.h"
#include "shell/exportcommand.h"
#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/mainwindow.h"
#include "shell/printcommands.h"
#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "shell/startup.h"
#include "ui/application.h"
#include "ui/guard.h"
#include "ui/help.h"
#include "ui/lazywindow.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QApplication>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    kv::ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(u"Tallydesk"_s);
    kv::ui::installCzechQtTexts(app);
    kv::ui::QtMessages messages(kv::shell::kAppTitle.toString());
    app.setMessages(&messages);

    kv::platform::SingleInstance instance(kv::shell::kAppTitle.toString());
    if (!instance.acquire()) {
        messages.plain(kv::shell::kAlreadyRunning.toString());
        // The commission looks for the window it already has: it comes to
        // the front.
        instance.requestRaise();
        return 0;
    }

    const auto dirs =
        kv::shell::resolveStartupDirs(QApplication::applicationDirPath(), app.arguments().mid(1));
    if (!dirs) {
        messages.warning(kv::shell::kStartCaption.toString(), kv::shell::kStartRefusal.toString());
        return 1;
    }

    kv::platform::SystemClock clock;
    kv::platform::SystemRandom random;
    kv::shell::TallySession session(*dirs, messages, clock, random);
    kv::shell::TKV_menu window(session);
    instance.onRaiseRequest([&window] { kv::ui::bringToFront(&window); });

    // The entry form knows the session only through what it is handed here,
    // so it stays below the shell. It is created on first use (its party
    // check boxes come from the code lists) and then reused; every showing
    // reloads the records from disk.
    kv::EntryHost entryHost{
        .vysledky = session.vysledky,
        .hlasovani = session.hlasovani,
        .komise = session.komise,
        .messages = messages,
        .programDir = dirs->programDir,
        .dataDir = dirs->dataDir,
        .station = [&session] { return session.station(); },
        .procDopoctiTS = [&session] { session.ProcDopoctiTS(); },
        .setStav = [&session](const QString& stav) { session.setStav(stav); },
        .kontroly =
            [&session](kv::Vybrano vybrano) {
                session.Kontroly(vybrano);
                return session.KontrolyOK;
            },
        .exportTisk =
            [&session, &window] {
                session.commandExportTisk(&window, kv::Vybrano::ExportZFormulare);
            },
        .guard =
            [&messages](const std::function<void()>& body) {
                return kv::ui::runGuarded(messages, body);
            },
        .textChyby =
            [&session](int code) {
                return session.cisChyb() ? session.cisChyb()->NajdiChybu(code).ZkrText.text()
                                         : u"Chyba nenalezena"_s;
            },
        .mainCaption = window.windowTitle(),
    };
    kv::ui::LazyWindow<kv::TR_Vstupni_Form> entryForm(
        [&] { return new kv::TR_Vstupni_Form(entryHost, &window); });
    session.entryForm = [&entryForm](QWidget* parent) { entryForm->spust(parent); };

    // The second entry, created on first use like the entry form, which it
    // opens at a field where the two entries differ.
    kv::ui::LazyWindow<kv::TKontrolniPorizeni_F> secondEntryWindow([&] {
        return new kv::TKontrolniPorizeni_F(
            {
                .messages = messages,
                .programDir = dirs->programDir,
                .context = [&session] { return session.context(); },
                .guard =
                    [&messages](const std::function<void()>& body) {
                        return kv::ui::runGuarded(messages, body);
                    },
                .now = [&clock] { return clock.now(); },
                .openEntryAt =
                    [&entryForm](QWidget* parent, const kv::EntryDifference& pole) {
                        entryForm->spustNaPoli(parent, pole);
                    },
            },
            &window);
    });
    session.secondEntry = [&secondEntryWindow](QWidget*) { secondEntryWindow->spust(); };

    // Printing: the printer of the run (the default one until the user picks
    // another; the print system is asked when a command first needs it), the
    // follower that watches every job to its end, and the preview window and
    // the notice, built when first shown and then reused (the start of the
    // program waits for none of the dialogs below).
    kv::printing::PrinterSettings printer;
    kv::platform::CupsPrintSystem printSystem;
    kv::platform::PrintSystemFollower follower(printSystem, messages, clock);
    kv::ui::LazyWindow<kv::printing::TpreviewF> preview([&] {
        auto* made = new kv::printing::TpreviewF(printer, messages, &follower, &window);
        made->setHelpOpener([programDir = dirs->programDir](int context) {
            kv::ui::openHelp(programDir, context);
        });
        return made;
    });
    // What the direct print of the record came to, shown in its preview.
    QString recordSent;
    kv::ui::LazyWindow<kv::shell::TZ_infoE_F> notice(
        [&window] { return new kv::shell::TZ_infoE_F(&window); });
    kv::shell::installPrintCommands(
        session,
        {
            .preview =
                [&preview](kv::printing::Document document) {
                    preview->showModal(std::move(document));
                },
            .inform = [&notice](QWidget*, const QString& caption, const QString& title,
                                const QString& body) { notice->showModal(caption, title, body); },
            .choosePrinter =
                [&printer](QWidget* parent) {
                    const bool chosen = printer.choose(parent);
                    return kv::shell::PrinterChoice{chosen, printer.printerName()};
                },
            .testPageFacts =
                [&printer, &preview, &session] {
                    return kv::printing::collectTestPageFacts(
                        session.station().KodWindows.text(), printer.printerName(),
                        kv::printing::PreviewMetrics{.dpi = preview->logicalDpiX(),
                                                     .width = preview->width(),
                                                     .height = preview->height()});
                },
        });

    // Export and print: the USB disks through UDisks2 (reached when the
    // export dialog first lists them), the export dialog and
    // its result dialog (which offers the disk's removal), the copies dialog,
    // then the record: one print job per copy on the printer of the run,
    // each followed to its end, and once more in the preview.
    kv::shell::BusyDrives drives([] { return std::make_unique<kv::platform::UDisksDrives>(); });
    kv::ui::LazyWindow<kv::shell::TZ_infoE_F> exportResult(
        [&window] { return new kv::shell::TZ_infoE_F(&window); });
    kv::ui::LazyWindow<kv::shell::TZ_ExportDat_F> exportDialog([&] {
        return new kv::shell::TZ_ExportDat_F(
            drives, messages, dirs->programDir,
            [&exportResult, &drives, &messages](const kv::shell::ExportReport& report) {
                exportResult->showExportResult(report.title, report.body, drives, messages,
                                               report.mountPoint);
            },
            &window);
    });
    kv::ui::LazyWindow<kv::shell::TZ_PocetKopii_F> copiesDialog(
        [&window] { return new kv::shell::TZ_PocetKopii_F(&window); });
    kv::shell::installExportCommand(
        session,
        {
            .inform = [&exportResult](
                          QWidget*, const QString& caption, const QString& title,
                          const QString& body) { exportResult->showModal(caption, title, body); },
            .exportData =
                [&exportDialog](QWidget*, const kv::PrecinctContext& ctx) {
                    return exportDialog->exportuj(ctx);
                },
            .askCopies =
                [&copiesDialog](QWidget*) {
                    copiesDialog->exec();
                    return copiesDialog->pocetKopii();
                },
            .printRecordDirect =
                [&session, &printer, &follower, &recordSent](int copies) {
                    const kv::printing::Document record = kv::shell::buildRecord(session);
                    recordSent = kv::printing::printDocument(record, printer, copies, 1,
                                                             int(record.pages.size()), &follower);
                },
            .previewRecord =
                [&session, &preview, &recordSent] {
                    preview->showModal(kv::shell::buildRecord(session), recordSent);
                    recordSent.clear();
                },
        });

    window.show();
    return app.exec();
}
