#include "installer/ui/installerwindow.h"

#include "installer/shortcuts.h"
#include "ui/application.h"
#include "ui/messageboxes.h"
#include "ui/translation.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {

InstallerStart currentInstallerStart() {
    return {QCoreApplication::applicationFilePath(), desktopFolder(), applicationsFolder(),
            QDir::homePath()};
}

int runInstallerWindow(ui::GuardedApplication& app, InstallActions& actions) {
    ui::installCzechQtTexts(app);
    ui::QtMessages messages(u"KV - instalace"_s);
    app.setMessages(&messages);

    TForm1 form(messages, actions);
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
