#pragma once
// The installation of a collection point's program Tallypm, without any
// window. The installer's form and the unattended mode run the same steps:
//
//   CollectionPointInstaller inst(context, services);
//   bool earlier = false;
//   inst.LoadCollectionPointFile(&earlier); // panel shown; offers a partial one
//   inst.PreparePackage();
//   inst.EStaniceExit(stanice);             // pm.txt into the temporary folder
//   inst.BInstalovat(entries);              // full or partial installation
//   inst.finish();
//
// The administrator's password lives only in memory: it reaches disk solely
// as its digest in the access list, and no log line or message carries it.

#include "installer/installation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

inline constexpr QLatin1StringView kPointFileName{"pm.txt"};
inline constexpr QLatin1StringView kSeznamFile{"Seznam.T"};
inline constexpr QLatin1StringView kAdministratorName{"SPRAVCE"};
inline constexpr int kPasswordMaxLength = 15;
inline constexpr int kPasswordMinLength = 7;
inline constexpr int kInstallerNameMaxLength = 15;
inline constexpr int kInstallerNameMinLength = 3;

// ---- Field rules of the collection-point panel ----------------------------

// EStanice on leaving: digits only, at most two, not zero; a single digit
// gets a leading "0". No value means the field keeps the focus.
std::optional<QString> acceptStation(const QString& text);

// What the password fields hold for typed `text`: upper case, at most 15.
QString passwordFieldText(const QString& text);

// EHesloSpravce on leaving: at least 7 characters.
bool passwordAccepted(const QString& password);

// EOpakovaniHesla on leaving: not empty and equal to the password.
bool repetitionAccepted(const QString& password, const QString& repetition);

// EInstaluje on leaving: at least 3 characters.
bool installerNameAccepted(const QString& name);

// Where a key pressed on the partial-installation box leaves the focus.
enum class PartialBoxFocus { EInstaluje, EHesloSpravce, Box };
// Enter moves on (to the installer's name when the box is ticked, else to
// the password); any other key ticks the box again and keeps the focus.
PartialBoxFocus partialBoxKey(bool enterKey, bool ticked);

// ---- The installation ------------------------------------------------------

// What the panel holds when "Instalovat" is pressed.
struct PointEntries {
    QString heslo;     // EHesloSpravce (full installation only)
    QString opakovani; // EOpakovaniHesla
    QString instaluje; // EInstaluje
    bool castecna = false;
    // A full installation over an existing set-up was confirmed beforehand
    // (without a window: "--preinstalovat"); otherwise it is asked.
    bool preinstalovat = false;
};

class CollectionPointInstaller {
public:
    CollectionPointInstaller(InstallContext context, InstallServices services);
    // The temporary folder goes, and the folders made for InstallDir when
    // nothing was installed.
    ~CollectionPointInstaller();
    CollectionPointInstaller(const CollectionPointInstaller&) = delete;
    CollectionPointInstaller& operator=(const CollectionPointInstaller&) = delete;

    // An earlier set-up: "pm.txt" in the program folder fills the station,
    // the point's number and name, Okres and ObecPOU (true in `found`).
    StepResult LoadCollectionPointFile(bool* found = nullptr);
    StepResult PreparePackage();
    // The station number, padded in `stanice`: refused when empty or zero.
    // The point's number comes from the first "*.kxml" beside the installer,
    // its record from "cispm.xml"; "pm.txt" goes into the temporary folder.
    StepResult EStaniceExit(QString& stanice);
    // The full or the partial installation; ends with "Konec instalace".
    // A full installation over an existing set-up ("pm.txt") asks first
    // (default No; No = Refused, nothing changed) unless it was confirmed,
    // and keeps what the point received: its data, its list of received
    // precincts, its event log and its users. A failure takes back what the
    // installation created.
    StepResult BInstalovat(const PointEntries& entries);
    // Whether BInstalovat was refused because the question about a full
    // installation over an existing set-up was answered No.
    bool reinstallDeclined() const { return m_reinstallDeclined; }
    // The end of the run: the temporary folder is removed, except in log mode.
    void finish();

    const InstallContext& context() const { return m_ctx; }
    QString programName() const;   // "Tallypm"
    QString programFolder() const; // InstallDir + "Tallypm/"
    // The installation's own temporary folder (with '/'); empty before
    // PreparePackage.
    QString tempFolder() const { return m_work.path(); }
    QString EStanice() const { return m_stanice; }
    QString ECisloPM() const { return m_cisloPM; }
    QString LNazevPM() const { return m_nazevPM; }
    QString Okres() const { return m_okres; }
    QString ObecPOU() const { return m_obecPOU; }

private:
    StepResult stop(const QString& text);
    StepResult guarded(const std::function<StepResult()>& body);
    void fullInstallation(const PointEntries& entries, const QDateTime& now, CreatedPaths& created);
    void partialInstallation(const PointEntries& entries, const QDateTime& now);

    InstallContext m_ctx;
    InstallServices m_services;
    QString m_stanice;
    QString m_cisloPM;
    QString m_nazevPM;
    QString m_okres;
    QString m_obecPOU;
    WorkFolder m_work;
    QStringList m_createdFolders; // made for InstallDir
    bool m_installed = false;
    bool m_reinstallDeclined = false;
};

// The lines of the printed installation protocol of a collection point.
QStringList pointProtocolLines(const InstallContext& context, const QString& okres,
                               const QString& cisloPM, const QString& nazevPM,
                               const QString& stanice, bool castecna, const QString& instaluje,
                               const QDateTime& at);

// One collection-point installation without a window.
struct PointRequest {
    QString installerFile;
    QString packageDir;   // empty: the folder of the settings file or installer
    QString settingsFile; // empty: "KVinstalO.ini" beside the installer
    QString installDir;   // empty: the earlier installation's, else ~/Volby
    QString stanice;      // may stay empty when an earlier set-up names it
    QString heslo;        // the administrator's password (full installation)
    QString instaluje;
    bool castecna = false;
    bool preinstalovat = false; // a full installation over an existing set-up
    bool printerRequired = false;
    ShellFolders folders; // empty: ShellFolders::current()
};

// Start-up checks, then every step; true only when the point was installed.
bool runPointInstallation(const PointRequest& request, const PrecinctProbes& probes,
                          const InstallServices& services);

} // namespace kv
