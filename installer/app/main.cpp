// KVinstal, the installer of Tallydesk.

#include "unattended.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    bool unattended = false;
    for (int i = 1; i < argc; ++i)
        unattended = unattended || qstrcmp(argv[i], "--bezobsluzne") == 0;

    if (!unattended) {
        QTextStream(stderr) << "Okno instalátoru není součástí tohoto sestavení; "
                               "použijte KVinstal --bezobsluzne --obec N --okrsek N.\n"_L1;
        return 2;
    }
    // The font test needs the font system, not a screen: without a display
    // the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"KVinstal"_s);
    return kv::runUnattended(QCoreApplication::arguments());
}
