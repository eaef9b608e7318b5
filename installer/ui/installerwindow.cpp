#include "installer/ui/installerwindow.h"

#include "installer/ui/coreinstallactions.h"
#include "platform/clock.h"
#include "ui/application.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {

InstallerStart currentInstallerStart() {
    return {QCoreApplication::applicationFilePath(), ShellFolders::current(), QDir::homePath()};
}

int runInstallerWindow(ui::GuardedApplication& app, platform::PrinterList& printers,
                       platform::FontResolver& fonts, ProtocolPrinter* protocolPrinter,
                       std::function<bool()> interrupted) {
    ui::installCzechQtTexts(app);
    ui::QtMessages messages(u"KV - instalace"_s);
    app.setMessages(&messages);

    const platform::SystemClock clock;
    InstallLog log;
    const InstallServices services{&messages, &clock, &log, protocolPrinter, interrupted};
    CoreInstallActions actions(printers, fonts, services);
    TForm1 form(messages, actions, log);
    QObject::connect(&form, &TForm1::ended, &app, [](int code) { QCoreApplication::exit(code); });
    form.Inicializace(currentInstallerStart());
    int code = form.exitCode();
    if (!form.isEnded()) {
        form.show();
        code = QApplication::exec();
    }
    app.setMessages(nullptr);
    return code;
}

} // namespace kv
