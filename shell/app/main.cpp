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
#include "usage.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    // The usage needs no display and takes no lock.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (kv::shell::asksForUsage(arguments)) {
        std::fputs(kv::shell::usageText().toUtf8().constData(), stdout);
        return 0;
    }
    kv::ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(u"Tallydesk"_s);
    kv::ui::installCzechQtTexts(app);
    kv::ui::QtMessages messages(kv::shell::kAppTitle.toString());
    app.setMessages(&messages);

    kv::platform::SingleInstance instance(kv::shell::kAppTitle.toString());
    if (!instance.acquire()) {
        // A lock that cannot be taken is not a running copy: say why.
        if (!instance.failure().isEmpty()) {
            messages.warning(kv::shell::kStartCaption.toString(),
                             u"Program nelze spustit, zámek proti druhému spuštění nelze "
                             u"vytvořit ("_s +
                                 instance.failure() + u")."_s);
            return 1;
        }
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
    kv::shell::makeDataPrivate(*dirs);
    // A copy started from another session has another runtime folder: the
    // precinct's own lock still keeps it from running beside this one.
    if (!instance.acquireFolder(dirs->dataDir)) {
        messages.plain(kv::shell::kAlreadyRunning.toString());
        return 0;
    }

    kv::platform::SystemClock clock;
    kv::platform::SystemRandom random;

    // Everything the session's commands use is made before the session and
    // the main window and outlives them. The dialogs are built when a command
    // first shows them (the start of the program waits for none of them) and
    // then reused; they are children of the main window, for centring and
    // modality, and go with it.
    QPointer<QWidget> mainWindow;

    // Printing: the printer of the run (the default one until the user picks
    // another; the print system is asked when a command first needs it), the
    // follower that watches every job to its end, and the preview window and
    // the notice.
    kv::printing::PrinterSettings printer;
    kv::platform::CupsPrintSystem printSystem;
    kv::platform::PrintSystemFollower follower(printSystem, messages, clock);
    kv::ui::LazyWindow<kv::printing::TpreviewF> preview([&] {
        auto* made = new kv::printing::TpreviewF(printer, messages, &follower, mainWindow);
        made->setHelpOpener([programDir = dirs->programDir](int context) {
            kv::ui::openHelp(programDir, context);
        });
        return made;
    });
    kv::ui::LazyWindow<kv::shell::TZ_infoE_F> notice(
        [&mainWindow] { return new kv::shell::TZ_infoE_F(mainWindow); });

    // Export and print: the USB disks through UDisks2 (reached when the
    // export dialog first lists them), the export dialog and its result
    // dialog (which offers the disk's removal), the copies dialog.
    kv::shell::BusyDrives drives([] { return std::make_unique<kv::platform::UDisksDrives>(); });
    kv::ui::LazyWindow<kv::shell::TZ_infoE_F> exportResult(
        [&mainWindow] { return new kv::shell::TZ_infoE_F(mainWindow); });
    kv::ui::LazyWindow<kv::shell::TZ_ExportDat_F> exportDialog([&] {
        return new kv::shell::TZ_ExportDat_F(
            drives, messages, dirs->programDir,
            [&exportResult, &drives, &messages](const kv::shell::ExportReport& report) {
                exportResult->showExportResult(report.title, report.body, drives, messages,
                                               report.mountPoint);
            },
            mainWindow);
    });
    kv::ui::LazyWindow<kv::shell::TZ_PocetKopii_F> copiesDialog(
        [&mainWindow] { return new kv::shell::TZ_PocetKopii_F(mainWindow); });
    // What the direct print of the record came to, shown in its preview.
    QString recordSent;

    // The entry form knows the session only through the host it is handed,
    // so it stays below the shell. Both are made on first use (the form's
    // party check boxes come from the code lists) and then reused; every
    // showing reloads the records from disk. The form is a child of the main
    // window; its host outlives the window.
    std::unique_ptr<kv::EntryHost> entryHost;
    QPointer<kv::TR_Vstupni_Form> entryForm;
    const auto entryFormOf = [&](kv::shell::TallySession& session,
                                 QWidget* parent) -> kv::TR_Vstupni_Form& {
        if (!entryForm) {
            const kv::PrecinctRecords records = session.records();
            entryHost.reset(new kv::EntryHost{
                .vysledky = records.vysledky,
                .hlasovani = records.hlasovani,
                .komise = records.komise,
                .messages = messages,
                .programDir = dirs->programDir,
                .dataDir = dirs->dataDir,
                .station = [&session] { return session.station(); },
                .procDopoctiTS = [&session] { session.ProcDopoctiTS(); },
                .setStav = [&session](const QString& stav) { session.setStav(stav); },
                .kontroly =
                    [&session](kv::Vybrano vybrano) {
                        session.Kontroly(vybrano);
                        return session.KontrolyOK();
                    },
                .exportTisk =
                    [&session, &mainWindow] {
                        session.commandExportTisk(mainWindow, kv::Vybrano::ExportZFormulare);
                    },
                .guard =
                    [&messages](const std::function<void()>& body) {
                        return kv::ui::runGuarded(messages, body);
                    },
                .textChyby =
                    [&session](int code) {
                        return session.cisChyb()
                                   ? session.cisChyb()->NajdiChybu(code).ZkrText.text()
                                   : u"Chyba nenalezena"_s;
                    },
                .mainCaption = parent->window()->windowTitle(),
            });
            entryForm = new kv::TR_Vstupni_Form(*entryHost, mainWindow);
        }
        return *entryForm;
    };

    // The second entry, made on first use like the entry form, which it
    // opens at a field where the two entries differ.
    QPointer<kv::TKontrolniPorizeni_F> secondEntryWindow;
    const auto showSecondEntry = [&](kv::shell::TallySession& session, QWidget*) {
        if (!secondEntryWindow)
            secondEntryWindow = new kv::TKontrolniPorizeni_F(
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
                        [&session, &entryFormOf](QWidget* parent, const kv::EntryDifference& pole) {
                            entryFormOf(session, parent).spustNaPoli(parent, pole);
                        },
                },
                mainWindow);
        secondEntryWindow->spust();
    };

    kv::shell::TallySession session(
        *dirs, messages, clock, random,
        {
            .entryForm =
                [&entryFormOf](kv::shell::TallySession& session, QWidget* parent) {
                    entryFormOf(session, parent).spust(parent);
                },
            // The record: one print job per copy on the printer of the run,
            // each followed to its end, and once more in the preview.
            .exportAndPrint = kv::shell::exportCommand({
                .inform =
                    [&exportResult](QWidget*, const QString& caption, const QString& title,
                                    const QString& body) {
                        exportResult->showModal(caption, title, body);
                    },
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
                    [&printer, &follower, &recordSent](const kv::shell::TallySession& session,
                                                       int copies) {
                        const kv::printing::Document record = kv::shell::buildRecord(session);
                        recordSent = kv::printing::printDocument(
                            record, printer, copies, 1, int(record.pages.size()), &follower);
                    },
                .previewRecord =
                    [&preview, &recordSent](const kv::shell::TallySession& session) {
                        preview->showModal(kv::shell::buildRecord(session), recordSent);
                        recordSent.clear();
                    },
                .offerRemoval =
                    [&exportResult, &drives, &messages](QWidget*) {
                        exportResult->offerPendingRemoval(drives, messages);
                    },
            }),
            .print = kv::shell::printCommands({
                .preview =
                    [&preview](kv::printing::Document document) {
                        preview->showModal(std::move(document));
                    },
                .inform =
                    [&notice](QWidget*, const QString& caption, const QString& title,
                              const QString& body) { notice->showModal(caption, title, body); },
                .choosePrinter =
                    [&printer](QWidget* parent) {
                        const bool chosen = printer.choose(parent);
                        return kv::shell::PrinterChoice{chosen, printer.printerName()};
                    },
                .testPageFacts =
                    [&printer, &preview](const kv::shell::TallySession& session) {
                        return kv::printing::collectTestPageFacts(
                            session.station().KodWindows.text(), printer.printerName(),
                            kv::printing::PreviewMetrics{.dpi = preview->logicalDpiX(),
                                                         .width = preview->width(),
                                                         .height = preview->height()});
                    },
            }),
            .secondEntry = showSecondEntry,
        });
    kv::shell::TKV_menu window(session);
    mainWindow = &window;
    instance.onRaiseRequest([&window] { kv::ui::bringToFront(&window); });

    window.show();
    return app.exec();
}
