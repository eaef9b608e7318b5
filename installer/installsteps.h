#pragma once
// What every installation of KVinstal works with, whichever kind: how a step
// ends, the log, the services and the context the start-up settles, and the
// steps both kinds share (the package, the guards, the shortcuts, the
// uninstaller copy, the record, the protocol, "setup.log"). Installation
// (installation.h) runs them in order.

#include "installer/package.h"
#include "installer/startup.h"
#include "installer/workfolder.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/users.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

struct TStaniceInfo;

// The caption of the installer's message boxes.
inline constexpr QLatin1StringView kInstallerCaption{"KV - instalace"};

// How a step ended.
enum class StepResult {
    Ok,
    Refused, // an entry was refused or the user said No; the form stays open
    Stopped, // the installer stops: its message has been shown
};

// The installer's log: the lines of the log memo and of "setup.log".
class InstallLog {
public:
    void add(const QString& text) {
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
    // The program folder (with '/') when it is not InstallDir + the program
    // name: a precinct laid out where its caller says (layOutPrecinct).
    QString programDir;
    // The folders made for InstallDir before the installer began (outermost
    // first): they go again, when empty, unless an installation completes.
    QStringList createdFolders;
    ShellFolders folders;
    QString printerFont = QStringLiteral("Courier New");
    QString FontSuffix;
    QString KodWindows = QStringLiteral("99");
    // Who runs the installation (0: the administrator, held back from
    // another user's folder).
    unsigned effectiveUser = platform::effectiveUserId();
    // The window caption, for the protocol's "Program" line.
    QString caption = QStringLiteral("Volby do Evropského parlamentu");

    bool demo() const;    // setting demo = "A"
    bool logMode() const; // setting Log = "A"
};

struct InstallProbes {
    platform::PrinterList* printers = nullptr;
    platform::FontResolver* fonts = nullptr;
};

// How a run goes on when the system knows no printer.
enum class NoPrinter { Stops, Warns };
// How the start of a run ended.
enum class StartupEnd {
    Ready,
    Stopped, // the installer stops: its message has been shown
    NoFont,  // the font test failed (told): nothing can be installed
};

// The start of every installer run, the window's and the unattended one's,
// in its order: the system code (logged as "vw=" + code); the printer (none
// stops with noPrinterMessage() and where to add one, or warns, as
// `noPrinter` says); the font test, which sets printerFont and FontSuffix;
// then the settings: `settingsFile` when given, else the file
// chooseSettingsFile() picks beside context.installerFile, read into
// context.settings, and the package folder beside it (with '/').
StartupEnd settleInstallContext(InstallContext& context, const QString& settingsFile,
                                const InstallProbes& probes, const InstallServices& services,
                                NoPrinter noPrinter);

// What keeps `folder` from taking an installation of `kind` run by
// `effectiveUser`: another user's folder (foreignOwnerProblem()) or a link
// under a name the installation writes (foreignLinkMessage()); empty when
// nothing does.
QString installFolderProblem(const QString& folder, PackageKind kind, unsigned effectiveUser);
// The installation folder settled: `folder` made with its missing parents
// (context.createdFolders: they go again when nothing gets installed) and
// context.InstallDir with a trailing '/'.
void takeInstallFolder(InstallContext& context, const QString& folder);

// The link name of a precinct's shortcuts: "KV-Pořízení 00999.desktop".
QString precinctLinkName(const QString& okrsek5);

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
// shortcut in the group; the folders are made when missing. Returns the
// desktop's shortcut.
QString createInstallationShortcuts(const InstallContext& context, const QString& target,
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

// The district `okres` in "cnumnuts.xml" of the temporary folder `temp`:
// the station record's Okres and NazevOkresu (the last match wins; none
// leaves both empty). A missing list is an error (KvError).
void lookUpDistrict(const QString& temp, const QString& okres, TStaniceInfo& station);

// The lines of a printed installation protocol: its heading, the program and
// what it is for (`purpose`), the kind's own lines (`details`), the folder
// and the time `at`, then `closing`.
QStringList protocolLines(const InstallContext& context, const QString& purpose,
                          const QStringList& details, const QDateTime& at,
                          const QStringList& closing = {});
} // namespace kv
