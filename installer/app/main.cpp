// KVinstal, the installer of Tallydesk and Tallypm: without arguments its
// window, with "--bezobsluzne" the unattended installation or removal
// (unattended.h, unattendedremoval.h), with "--help" its usage (usage.h).

#include "installer/ui/installerwindow.h"
#include "interruption.h"
#include "platform/cupsprinters.h"
#include "platform/gui/qtfonts.h"
#include "protocolprinter.h"
#include "ui/application.h"
#include "unattended.h"
#include "unattendedremoval.h"
#include "usage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    // The usage is answered first: no window opens, nothing is unpacked, and
    // no display is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (kv::asksForUsage(arguments)) {
        const QString program = QFileInfo(arguments.value(0, u"KVinstal"_s)).fileName();
        std::fputs(kv::usageText(program).toUtf8().constData(), stdout);
        return 0;
    }

    bool unattended = false;
    for (int i = 1; i < argc; ++i)
        unattended = unattended || qstrcmp(argv[i], "--bezobsluzne") == 0;

    if (!unattended) {
        kv::ui::GuardedApplication app(argc, argv);
        QGuiApplication::setApplicationName(u"KVinstal"_s);
        kv::platform::CupsPrinterList printers;
        kv::platform::QtFontResolver fonts;
        kv::QtProtocolPrinter protocol;
        // A signal ends every event loop, the message boxes' too, so the
        // window closes and the installer's objects clean up behind them.
        kv::interruption::install();
        QSocketNotifier wakeUp(kv::interruption::wakeUpDescriptor(), QSocketNotifier::Read);
        wakeUp.setEnabled(kv::interruption::wakeUpDescriptor() >= 0);
        QObject::connect(&wakeUp, &QSocketNotifier::activated, &app,
                         [] { QCoreApplication::exit(1); });
        return kv::runInstallerWindow(app, printers, fonts, &protocol, kv::interruption::requested);
    }
    // The font test needs the font system, not a screen: without a display
    // the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"KVinstal"_s);
    if (kv::isRemovalCommand(QCoreApplication::arguments()))
        return kv::runUnattendedRemoval(QCoreApplication::arguments());
    return kv::runUnattended(QCoreApplication::arguments());
}
