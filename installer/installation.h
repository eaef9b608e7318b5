#pragma once
// One installation of KVinstal, without any window: a precinct's Tallydesk
// or a collection point's Tallypm, the kind given by the package's settings
// (PackageSettings::kind()). The installer's form and the unattended mode
// run the same steps in the same order:
//
//   Installation inst(context, services);
//   inst.readInstalledPrecinct();   // precinct panel shown
//   inst.preparePackage();
//   inst.checkMunicipality(obec);     // municipality field left
//   inst.checkPrecinct(okrsek);       // precinct field left
//   inst.install();
//   inst.finish();                    // temporary folder away (not in log mode)
//
// and for a collection point:
//
//   inst.readCollectionPoint(&earlier); // panel shown; offers a partial one
//   inst.preparePackage();
//   inst.checkStation(stanice);             // pm.txt into the temporary folder
//   inst.install(entries);                  // full or partial installation
//   inst.finish();
//
// Every step reports through Messages with the installer's Czech texts and
// returns how it ended; none lets an exception out. runInstallation() runs
// the whole sequence for one request. layOutPrecinct() runs a precinct's
// steps from plain XML code lists, for kvtool's demo and the benchmarks.
//
// The installation works in a temporary folder of its own, which goes when
// the Installation object goes, however the run ends. An installation that
// fails takes back the files and folders it created; one that completes adds
// what it created to the installation folder's record (installrecord.h),
// which the uninstaller goes by. The administrator's password of a
// collection point lives only in memory: it reaches disk solely as its
// digest in the access list, and no log line or message carries it.

#include "installer/collectionpoint.h"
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

// The start-up checks of every installer run, in their order: the system
// code (logged as "vw=" + code), the printer (no printer stops when
// `printerRequired`, else it is a warning) and the font test, which sets
// printerFont and FontSuffix. False when the installer stops; its message has
// been shown.
bool runStartupChecks(InstallContext& context, const InstallProbes& probes,
                      const InstallServices& services, bool printerRequired);

// The link name of a precinct's shortcuts: "KV-Pořízení 00999.desktop".
QString precinctLinkName(const QString& okrsek5);

class Installation {
public:
    // The kind is the settings' (context.settings.kind()).
    Installation(InstallContext context, InstallServices services);
    // The temporary folder goes, and the folders made for InstallDir when
    // nothing was installed.
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    PackageKind kind() const { return m_kind; }

    // A precinct: an earlier installation of a municipality in the program
    // folder gives the municipality, its name and Obvod (true in `found`). A full
    // package over the demo removes the demo (found false); a demo package
    // over a real installation stops.
    StepResult readInstalledPrecinct(bool* found = nullptr);
    // A collection point: an earlier set-up, "pm.txt" in the program folder,
    // fills the station, the point's number and name, Okres and ObecPOU
    // (true in `found`).
    StepResult readCollectionPoint(bool* found = nullptr);
    // The temporary folder with the unpacked, deciphered package. A missing
    // or damaged package stops; nothing is written before the archive, its
    // length, its entry names and the Registry files check.
    StepResult preparePackage();

    // The municipality number: its record in "kvcoco.xml" gives its name.
    // "Nenalezen číselník obcí" stops; an unknown number is refused.
    StepResult checkMunicipality(const QString& obec);
    // The precinct number, padded to five digits in `okrsek`: valid within the
    // municipality's first range; then "coco.txt" in the temporary folder.
    // Special precincts (999997) are looked up as well.
    StepResult checkPrecinct(QString& okrsek);

    // The station number, padded in `stanice`: refused when empty or zero.
    // The point's number comes from the first "*.kxml" beside the installer,
    // its record from "cispm.xml"; "pm.txt" goes into the temporary folder.
    StepResult checkStation(QString& stanice);

    // The installation; ends with "Konec instalace". A precinct installs the
    // checked precinct: reinstalling one whose data folder holds a results
    // file asks first (default No; No = Refused, nothing changed). A
    // collection point installs fully or partly as `entries` say: a full
    // installation over an existing set-up ("pm.txt") asks first (default No;
    // No = Refused, nothing changed) unless it was confirmed, and keeps what
    // the point received: its data, its list of received precincts, its
    // event log and its users. A failure takes back what the installation
    // created (the shortcuts among them).
    StepResult install(const PointEntries& entries = {});
    // Precinct `okrsek` of municipality `obec` laid out from the XML code
    // lists in `sourceDir` (what an unpacked package holds), by the same
    // steps: the earlier installation, the two checks, then the program and
    // data folders. No package, no question about stored results, no
    // shortcut, uninstaller, log or record: kvtool's demo layout and the
    // benchmarks. A refusal returns as a step's does, its message shown; an
    // error is thrown (KvError, with its file), and what the layout created
    // goes again.
    StepResult layOutPrecinct(const QString& sourceDir, const QString& obec, QString okrsek);
    // Whether install() was refused because the question about a full
    // installation over an existing set-up was answered No.
    bool reinstallDeclined() const { return m_reinstallDeclined; }
    // The end of the run: the temporary folder is removed, except in log mode.
    void finish();

    const InstallContext& context() const { return m_ctx; }
    QString programName() const;   // "Tallydesk" / "Tallypm"
    QString programFolder() const; // programDir, else InstallDir + program name + '/'
    // The installation's own temporary folder (with '/'); empty before
    // preparePackage.
    QString tempFolder() const { return m_work.path(); }
    WorkFolder& workFolder() { return m_work; }

    QString dataFolder() const; // of the checked precinct, with '/'
    // The closing message: what was installed where, and where its shortcut is.
    QString endText() const;
    QString obec() const { return m_obec; }
    QString nazevObce() const { return m_nazevObce; }
    QString okrsek() const { return m_okrsek; }
    QString obvod() const { return m_obvod; }

    QString stanice() const { return m_stanice; }
    QString cisloPM() const { return m_cisloPM; }
    QString nazevPM() const { return m_nazevPM; }
    QString okres() const { return m_okres; }
    QString obecPOU() const { return m_obecPOU; }

private:
    StepResult stop(const QString& text);
    StepResult guarded(const std::function<StepResult()>& body);
    // Whether what install() is to install has passed its checks; Refused
    // with the message shown when not.
    StepResult entriesComplete(const PointEntries& entries) const;
    // Whether what is there may be replaced; false when the user said No
    // (logged).
    bool mayReplace(const PointEntries& entries);
    // The kind's own part of the installation, between the common beginning
    // and the uninstaller, the log and the record; adds what the record is
    // to name besides the uninstaller to `made`.
    void installKind(const PointEntries& entries, const QDateTime& now, CreatedPaths& created,
                     QStringList& made);
    QStringList protocolLines(const PointEntries& entries, const QDateTime& now) const;

    StepResult precinctChecked() const;
    bool precinctMayBeReplaced();
    StepResult pointEntriesComplete(const PointEntries& entries) const;
    bool pointMayBeReplaced(const PointEntries& entries);
    // In place of preparePackage: the temporary folder, in the program
    // folder, with copies of the XML code lists of `sourceDir`.
    void takeCodeLists(const QString& sourceDir);
    // A precinct's program folder and its data folder.
    void writePrecinct(CreatedPaths& created);
    // writePrecinct(), then the precinct's shortcuts.
    void installPrecinct(CreatedPaths& created);
    // The program folder's files and the precinct's records ("HLASO.RCD",
    // the station record) in `precinctDir`.
    void fillPrecinct(const QString& program, const QString& precinctDir);
    void installPointFully(const PointEntries& entries, const QDateTime& now,
                           CreatedPaths& created);
    void installPointPartly(const PointEntries& entries, const QDateTime& now);

    InstallContext m_ctx;
    InstallServices m_services;
    PackageKind m_kind;
    WorkFolder m_work;
    QStringList m_createdFolders; // made for InstallDir
    bool m_installed = false;
    // The steps let an error out instead of showing it (layOutPrecinct).
    bool m_errorsThrown = false;
    QString m_shortcut; // the desktop's shortcut this installation made

    // A precinct.
    QString m_obec;
    QString m_nazevObce;
    QStringList m_cocoLines; // name=value lines of the municipality
    QString m_okrsek;
    QString m_obvod;
    bool m_precinctValid = false;
    QString m_specialName;    // 999997: the special precinct's name
    QString m_specialCountry; // and its country

    // A collection point.
    QString m_stanice;
    QString m_cisloPM;
    QString m_nazevPM;
    QString m_okres;
    QString m_obecPOU;
    bool m_reinstallDeclined = false;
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
// The lines of the printed installation protocol of a precinct, dated `at`.
QStringList installProtocolLines(const InstallContext& context, const QString& obec,
                                 const QString& nazevObce, const QString& okrsek,
                                 const QDateTime& at);
// The lines of the printed installation protocol of a collection point.
QStringList pointProtocolLines(const InstallContext& context, const QString& okres,
                               const QString& cisloPM, const QString& nazevPM,
                               const QString& stanice, bool castecna, const QString& instaluje,
                               const QDateTime& at);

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
