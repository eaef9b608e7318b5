/*
 * Turns a short name into a newly made window that the caller owns, by comparing the name with
 * each known one in turn. The drives, messages, clock and session are passed on just to the
 * windows that take them.
 */
#include "testutil_windows.h"

#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/mainwindow.h"
#include "shell/smalldialogs.h"

using namespace Qt::StringLiterals;

namespace kv::test {

std::unique_ptr<QWidget> makeShellWindow(const QString& name, shell::TallySession& session,
                                         platform::Drives& drives, platform::Messages& messages,
                                         const platform::Clock& clock) {
    if (name == "main"_L1) {
        auto menu = std::make_unique<shell::TKV_menu>(session);
        // An empty start-up dialog lets a test show the main window without another one opening
        // over it.
        menu->setStartupDialog([] {});
        return menu;
    }
    if (name == "export"_L1)
        return std::make_unique<shell::TZ_ExportDat_F>(drives, messages, session.dirs().programDir,
                                                       [](const shell::ExportReport&) {});
    if (name == "copies"_L1)
        return std::make_unique<shell::TZ_PocetKopii_F>();
    if (name == "info"_L1)
        return std::make_unique<shell::TZ_Info_F>(clock);
    if (name == "about"_L1)
        return std::make_unique<shell::TZ_OProgramu_F>();
    if (name == "result"_L1) {
        auto info = std::make_unique<shell::TZ_infoE_F>();
        // Sample texts stand in for a finished export, so the labels have something to show and to
        // be measured by.
        info->setTexts(u"Export dat"_s, u"Export proběhl úspěšně"_s, u"Data jsou na disku"_s);
        // With its labelled removal button, as after an export to a USB disk.
        info->offerRemoval(drives, messages, u"/media/komise/USB_KOMISE"_s);
        return info;
    }
    return nullptr;
}

} // namespace kv::test
