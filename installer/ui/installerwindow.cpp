/*
 * Runs the installer's window from the command line to the exit code. runInstallerWindow() builds
 * the messages, the services, the actions and the form in that order, because each is handed what
 * came before it, and leaving the function destroys them in reverse. The settings file comes from
 * the command line or the dialog, or stays empty for the start-up to choose; Inicializace() then
 * runs before the event loop.
 */
#include "installer/ui/installerwindow.h"

#include "installer/startup.h"
#include "installer/ui/coreinstallactions.h"
#include "platform/clock.h"
#include "ui/application.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

InstallerStart currentInstallerStart(const QStringList& arguments) {
    InstallerStart start{QCoreApplication::applicationFilePath(), ShellFolders::current(),
                         QDir::homePath()};
    const qsizetype at = arguments.indexOf(u"--nastaveni"_s);
    // Index 0 is the program itself, so the option counts from 1 on. As the last argument it has
    // no value and is ignored, leaving settingsFile empty.
    if (at > 0 && at + 1 < arguments.size())
        start.settingsFile = arguments.at(at + 1);
    return start;
}

namespace {

// The installed installer (on the PATH, started from its launcher) has no
// package beside it: the user points at the package's settings file, on a
// stick or in a folder. Empty when the user cancels.
QString askForPackage() {
    // Desktops often mount a user's sticks under /media/<user>. Without that folder the dialog
    // opens in the home folder.
    QString root = u"/media/"_s + qEnvironmentVariable("USER");
    if (!QFileInfo(root).isDir())
        root = QDir::homePath();
    return QFileDialog::getOpenFileName(
        nullptr, u"Instalační balíček: soubor s nastavením instalace (KVinstal.ini)"_s, root,
        u"Nastavení instalace (*.ini *.INI)"_s);
}

} // namespace

int runInstallerWindow(ui::GuardedApplication& app, platform::PrinterList& printers,
                       platform::FontResolver& fonts, ProtocolPrinter* protocolPrinter,
                       std::function<bool()> interrupted) {
    ui::installCzechQtTexts(app);
    ui::QtMessages messages(u"KV - instalace"_s);
    // The application keeps a pointer to this local object, so both returns below reset it first.
    app.setMessages(&messages);

    const platform::SystemClock clock;
    InstallLog log;
    const InstallServices services{&messages, &clock, &log, protocolPrinter, interrupted};
    CoreInstallActions actions(printers, fonts, services);
    TForm1 form(messages, actions, log);
    QObject::connect(&form, &TForm1::ended, &app, [](int code) { QCoreApplication::exit(code); });
    InstallerStart start = currentInstallerStart(QCoreApplication::arguments());
    // The dialog is only for an installer with no file named and none beside it; the uninstaller
    // is never asked for a package.
    if (start.settingsFile.isEmpty() && !isUninstallerName(start.installerPath) &&
        !settingsBesideInstaller(start.installerPath)) {
        start.settingsFile = askForPackage();
        if (start.settingsFile.isEmpty()) {
            messages.information(u"KV - instalace"_s,
                                 u"Instalace nebyla provedena: nebyl zvolen soubor s nastavením "
                                 u"instalačního balíčku (KVinstal.ini)."_s);
            app.setMessages(nullptr);
            return 1;
        }
    }
    form.Inicializace(start);
    int code = form.exitCode();
    // QCoreApplication::exit() does nothing before the event loop runs. A form that ended during
    // Inicializace() would leave exec() waiting, so its code is taken from the form instead.
    if (!form.isEnded()) {
        form.show();
        code = QApplication::exec();
    }
    app.setMessages(nullptr);
    return code;
}

} // namespace kv
