#pragma once
// One installation without a window, as KVinstal's command line asks for it:
// the start-up checks, the installation folder, then every step of the kind
// in the window's order (installation.h).

#include "installer/installation.h"

#include <QString>

namespace kv {

// One installation without a window.
struct InstallRequest {
    // The kind the caller asks for; a package of the other kind is refused.
    PackageKind kind = PackageKind::Precinct;
    QString installerFile; // the installer copied as the uninstaller
    QString packageDir;    // empty: the folder of the settings file or installer
    // Empty: a precinct's is chosen as at start-up ("O" rule), a collection
    // point's is "KVinstalO.ini" beside the installer.
    QString settingsFile;
    QString installDir;           // empty: the earlier installation's, else ~/Volby
    bool printerRequired = false; // no printer: true stops, false warns
    ShellFolders folders;         // empty: ShellFolders::current()
    unsigned effectiveUser = platform::effectiveUserId(); // who runs it

    // A precinct.
    QString obec; // may stay empty when an earlier installation names it
    QString okrsek;

    // A collection point.
    QString stanice; // may stay empty when an earlier set-up names it
    QString heslo;   // the administrator's password (full installation)
    QString instaluje;
    bool castecna = false;
    bool preinstalovat = false; // a full installation over an existing set-up
};

// Start-up checks, then every step of the installation; true only when it
// was installed. Messages go through `services`.
bool runInstallation(const InstallRequest& request, const InstallProbes& probes,
                     const InstallServices& services);

} // namespace kv
