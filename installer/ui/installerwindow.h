#pragma once
// Starting the installer's window: the application's message boxes, Qt's
// texts in Czech, the installation core behind the window, the start-up of
// TForm1 and the event loop until the installation ends the process.

#include "installer/ui/tform1.h"

namespace kv::ui {
class GuardedApplication;
}

namespace kv {

// The running installer's file, the user's folders and the package's
// settings file named on the command line (--nastaveni FILE).
InstallerStart currentInstallerStart(const QStringList& arguments);

// Shows the installer's window and runs it; returns the process's exit code.
// `protocolPrinter` prints the installation protocol (none: a warning);
// `interrupted` tells the installation that the user asked it to end.
int runInstallerWindow(ui::GuardedApplication& app, platform::PrinterList& printers,
                       platform::FontResolver& fonts, ProtocolPrinter* protocolPrinter,
                       std::function<bool()> interrupted = {});

} // namespace kv
