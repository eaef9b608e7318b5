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
//
// The installer works in a temporary folder of its own, which goes when the
// installer object goes, however the run ends. An installation that fails
// takes back the files and folders it created; one that completes adds what
// it created to the installation folder's record (installrecord.h), which
// the uninstaller goes by.

#include "installer/package.h"
#include "installer/startup.h"
#include "installer/workfolder.h"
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
    InstallServices() = default;
    InstallServices(platform::Messages* messages, const platform::Clock* clock, InstallLog* log,
                    ProtocolPrinter* protocolPrinter = nullptr,
                    std::function<bool()> interrupted = {})
        : messages(messages), clock(clock), log(log), protocolPrinter(protocolPrinter),
          interrupted(std::move(interrupted)) {}

    platform::Messages* messages = nullptr;
    const platform::Clock* clock = nullptr;
    InstallLog* log = nullptr;
    // Used only when the setting Protokol is "A"; none gives a warning.
    ProtocolPrinter* protocolPrinter = nullptr;
    // Whether the user has asked the installer to end (Ctrl+C, SIGTERM):
    // the running step then stops as soon as it can and takes back what it
    // made. None: never.
    std::function<bool()> interrupted;
};

// What start-up decided (settings, folders, font test, system code).
struct InstallContext {
    QString installerFile; // the running installer: copied as the uninstaller
    QString packageDir;    // the installer's folder: archive, settings, Registry files
    QString settingsFile;
    PackageSettings settings;
    QString InstallDir; // with a trailing '/'
    // The folders made for InstallDir before the installer began (outermost
    // first): they go again, when empty, unless an installation completes.
    QStringList createdFolders;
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
    // The temporary folder goes, and the folders made for InstallDir when
    // nothing was installed.
    ~PrecinctInstaller();
    PrecinctInstaller(const PrecinctInstaller&) = delete;
    PrecinctInstaller& operator=(const PrecinctInstaller&) = delete;

    // An earlier installation of a municipality in the program folder: fills
    // ECisloObce, LNazevObce and Obvod (true in `found`). A full package over
    // the demo removes the demo (found false); a demo package over a real
    // installation stops.
    StepResult CheckInstalledPrecincts(bool* found = nullptr);
    // The temporary folder with the unpacked, deciphered package. A missing
    // or damaged package stops; nothing is written before the archive, its
    // length, its entry names and the Registry files check.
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
    // nothing changed). Ends with "Konec instalace". A failure takes back
    // what this installation created (the shortcuts among them).
    StepResult BInstalovat();
    // The end of the run: the temporary folder is removed, except in log mode.
    void finish();

    const InstallContext& context() const { return m_ctx; }
    QString programName() const;   // "Tallydesk"
    QString programFolder() const; // InstallDir + program name + '/'
    // The installation's own temporary folder (with '/'); empty before
    // PreparePackage.
    QString tempFolder() const { return m_work.path(); }
    WorkFolder& workFolder() { return m_work; }
    QString dataFolder() const; // of the checked precinct, with '/'
    QString ECisloObce() const { return m_obec; }
    QString LNazevObce() const { return m_nazevObce; }
    QString ECisloOkrsku() const { return m_okrsek; }
    QString Obvod() const { return m_obvod; }

private:
    // The program folder's files and the precinct's records ("HLASO.RCD",
    // the station record) in `precinctDir`.
    void fillPrecinct(const QString& program, const QString& precinctDir);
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
    WorkFolder m_work;
    QStringList m_createdFolders; // made for InstallDir
    bool m_installed = false;
};

// Shows `text` as the message that stops the installer, and logs it.
StepResult stopInstaller(const InstallServices& services, const QString& text);
// Runs one step of an installation: an error it raises stops the
// installation with the error's text, like stopInstaller; so does an
// interruption (services.interrupted) before the step begins.
StepResult guardedStep(const InstallServices& services, const std::function<StepResult()>& body);
// Throws KvError "Instalace byla přerušena" when the user asked the
// installer to end.
void checkInterrupted(const InstallServices& services);

// The package preparation every installation shares: a new temporary folder
// `work` in InstallDir with the unpacked, deciphered package of `kind`. A
// missing or damaged package (or settings file) stops, its message shown;
// an I/O failure throws KvError. Nothing is written into the package folder.
StepResult preparePackage(const InstallContext& context, const InstallServices& services,
                          PackageKind kind, WorkFolder& work);

// The names an installation of `programName` writes directly in the
// installation folder; none of them, nor anything inside them, may be a
// symbolic link the installer did not make.
QStringList installationNames(const QString& programName);
// Stops the installation when a symbolic link lies among the names of
// installationNames() in context.InstallDir.
StepResult refuseForeignLinks(const InstallContext& context, const InstallServices& services,
                              const QString& programName);

// The uninstaller copy "Odebrat2024" in InstallDir, written as the running
// installer (nothing when the installer is that copy).
void copyUninstaller(const InstallContext& context, CreatedPaths& created);

// The shortcuts of an installation: `linkName` on the desktop and in the
// group, starting `target` with `arguments`, and the uninstaller's own
// shortcut in the group; the folders are made when missing.
void createInstallationShortcuts(const InstallContext& context, const QString& target,
                                 const QString& arguments, const QString& linkName,
                                 CreatedPaths& created);

// Prints the installation protocol `lines` when the setting Protokol is
// "A"; a printer that fails gives a warning.
void printInstallProtocol(const InstallContext& context, const InstallServices& services,
                          const QStringList& lines);

// Adds what one completed installation made to the record of the
// installation folder: "./" when `installDirMade`, then `paths` (absolute,
// folders with a trailing '/'). A record file made here is noted in
// `created`.
void recordInstallation(const QString& installDir, bool installDirMade, const QStringList& paths,
                        CreatedPaths& created);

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
