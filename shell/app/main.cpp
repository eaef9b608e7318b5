// Tallydesk: the precinct program. Started by the shortcut of one precinct,
// whose data folder's name is the only argument.

#include "entry/entryhost.h"
#include "entry/rvstupniform.h"
#include "platform/clock.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "ui/application.h"
#include "ui/guard.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QApplication>
#include <QPointer>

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
    QPointer<kv::TR_Vstupni_Form> entryForm;
    session.entryForm = [&](QWidget* parent) {
        if (!entryForm)
            entryForm = new kv::TR_Vstupni_Form(entryHost, &window);
        entryForm->spust(parent);
    };

    window.show();
    return app.exec();
}
