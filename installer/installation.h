#pragma once
// A precinct installation of KVinstal, without any window. The installer's
// form and the unattended mode run the same steps in the same order:
//
//   PrecinctInstaller inst(context, services);
//   inst.CheckInstalledPrecincts();   // precinct panel shown
//   inst.PreparePackage();
//   inst.checkMunicipality(obec);     // ECisloObceExit
//   inst.checkPrecinct(okrsek);       // ECisloOkrskuExit
//   inst.BInstalovat();
//   inst.finish();                    // temporary folder away (not in log mode)
//
// Every step reports through Messages with the installer's Czech texts and
// returns how it ended; none lets an exception out. runPrecinctInstallation()
// runs the whole sequence for one request.

#include "installer/package.h"
#include "installer/startup.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/printers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

// How a step ended.
enum class StepResult {
    Ok,
    Refused, // an entry was refused or the user said No; the form stays open
    Stopped, // the installer stops: its message has been shown
};

// The installer's log: the lines of the log memo and of "setup.log".
class InstallLog {
public:
    void LogLine(const QString& text) {
        m_lines.append(text);
        if (onLine)
            onLine(text);
    }
    const QStringList& lines() const { return m_lines; }
    // Called for every new line (the window's log memo).
    std::function<void(const QString&)> onLine;

private:
    QStringList m_lines;
};

// Prints the installation protocol: plain text lines in `font` (size 12).
class ProtocolPrinter {
public:
    virtual ~ProtocolPrinter() = default;
    // False when the lines could not be handed to the printer.
    virtual bool print(const QStringList& lines, const QString& font, bool centralEuropean) = 0;
};

// What the installer's surroundings provide; the objects outlive the run.
struct InstallServices {
    platform::Messages* messages = nullptr;
    const platform::Clock* clock = nullptr;
    InstallLog* log = nullptr;
    // Used only when the setting Protokol is "A"; none gives a warning.
    ProtocolPrinter* protocolPrinter = nullptr;
};

// What start-up decided (settings, folders, font test, system code).
struct InstallContext {
    QString installerFile; // the running installer: copied as the uninstaller
    QString packageDir;    // the installer's folder: archive, settings, Registry files
    QString settingsFile;
    PackageSettings settings;
    QString InstallDir; // with a trailing '/'
    ShellFolders folders;
    QString printerFont = QStringLiteral("Courier New");
    QString FontSuffix;
    QString KodWindows = QStringLiteral("99");
    // The window caption, for the protocol's "Program" line.
    QString caption = QStringLiteral("Volby do Evropského parlamentu");

    bool demo() const;    // setting demo = "A"
    bool logMode() const; // setting Log = "A"
};

struct PrecinctProbes {
    platform::PrinterList* printers = nullptr;
    platform::FontResolver* fonts = nullptr;
};

// The start-up checks of every installer run, in their order: the system
// code (logged as "vw=" + code), the printer (no printer stops when
// `printerRequired`, else it is a warning) and the font test, which sets
// printerFont and FontSuffix. False when the installer stops; its message has
// been shown.
bool runStartupChecks(InstallContext& context, const PrecinctProbes& probes,
                      const InstallServices& services, bool printerRequired);

// The link name of a precinct's shortcuts: "KV-Pořízení 00999.desktop".
QString precinctLinkName(const QString& okrsek5);

class PrecinctInstaller {
public:
    PrecinctInstaller(InstallContext context, InstallServices services);

    // An earlier installation of a municipality in the program folder: fills
    // ECisloObce, LNazevObce and Obvod (true in `found`). A full package over
    // the demo removes the demo (found false); a demo package over a real
    // installation stops.
    StepResult CheckInstalledPrecincts(bool* found = nullptr);
    // The temporary folder InstallDir/temp with the unpacked, deciphered
    // package. A missing or damaged package stops; nothing is written before
    // the archive, its length, its entry names and the Registry files check.
    StepResult PreparePackage();
    // The municipality number: its record in "kvcoco.xml" gives LNazevObce.
    // "Nenalezen číselník obcí" stops; an unknown number is refused.
    StepResult checkMunicipality(const QString& obec);
    // The precinct number, padded to five digits in `okrsek`: valid within the
    // municipality's first range; then "coco.txt" in the temporary folder.
    // Special precincts (999997) are looked up as well.
    StepResult checkPrecinct(QString& okrsek);
    // The installation of the checked precinct. Reinstalling a precinct whose
    // data folder holds a results file asks first (default No; No = Refused,
    // nothing changed). Ends with "Konec instalace".
    StepResult BInstalovat();
    // The end of the run: the temporary folder is removed, except in log mode.
    void finish();

    const InstallContext& context() const { return m_ctx; }
    QString programName() const;   // "Tallydesk"
    QString programFolder() const; // InstallDir + program name + '/'
    QString tempFolder() const;    // InstallDir + "temp/"
    QString dataFolder() const;    // of the checked precinct, with '/'
    QString ECisloObce() const { return m_obec; }
    QString LNazevObce() const { return m_nazevObce; }
    QString ECisloOkrsku() const { return m_okrsek; }
    QString Obvod() const { return m_obvod; }

private:
    // The program folder's files and the precinct's records ("HLASO.RCD",
    // the station record) in `precinctDir`, the shortcuts with `argument`.
    void fillPrecinct(const QString& program, const QString& precinctDir, const QString& argument);
    StepResult stop(const QString& text);
    StepResult guarded(const std::function<StepResult()>& body);

    InstallContext m_ctx;
    InstallServices m_services;
    QString m_obec;
    QString m_nazevObce;
    QStringList m_cocoLines; // name=value lines of the municipality
    QString m_okrsek;
    QString m_obvod;
    bool m_precinctValid = false;
    QString m_specialName;    // 999997: the special precinct's name
    QString m_specialCountry; // and its country
};

// Shows `text` as the message that stops the installer, and logs it.
StepResult stopInstaller(const InstallServices& services, const QString& text);
// Runs one step of an installation: an error it raises stops the
// installation with the error's text, like stopInstaller.
StepResult guardedStep(const InstallServices& services, const std::function<StepResult()>& body);

// The package preparation every installation shares: the temporary folder
// InstallDir/temp with the unpacked, deciphered package of `kind`, and the
// uninstaller copies. A missing or damaged package stops (its message shown);
// an I/O failure throws KvError.
StepResult preparePackage(const InstallContext& context, const InstallServices& services,
                          PackageKind kind);

// Writes "setup.log" into `programFolder`: the log's lines, each ended by a
// line break, then one more line break.
void writeSetupLog(const QString& programFolder, const InstallLog& log);

// The lines of the printed installation protocol of a precinct, dated `at`.
QStringList installProtocolLines(const InstallContext& context, const QString& obec,
                                 const QString& nazevObce, const QString& okrsek,
                                 const QDateTime& at);

// One precinct installation without a window.
struct PrecinctRequest {
    QString installerFile; // the installer copied as the uninstaller
    QString packageDir;    // empty: the installer's folder
    QString settingsFile;  // empty: chosen as at start-up ("O" rule)
    QString installDir;    // empty: the earlier installation's, else ~/Volby
    QString obec;
    QString okrsek;
    bool printerRequired = false; // no printer: true stops, false warns
    ShellFolders folders;         // empty: ShellFolders::current()
};

// Start-up checks, then every step of the precinct installation; true only
// when the precinct was installed. Messages go through `services`.
bool runPrecinctInstallation(const PrecinctRequest& request, const PrecinctProbes& probes,
                             const InstallServices& services);

} // namespace kv
