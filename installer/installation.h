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
// returns how it ended; none lets an exception out. runInstallation()
// (unattendedinstallation.h) runs the whole sequence for one request. layOutPrecinct() runs a
// precinct's steps from plain XML code lists, for kvtool's demo and the benchmarks.
//
// The installation works in a temporary folder of its own, which goes when
// the Installation object goes, however the run ends. An installation that
// fails takes back the files and folders it created; one that completes adds
// what it created to the installation folder's record (installrecord.h),
// which the uninstaller goes by. The administrator's password of a
// collection point lives only in memory: it reaches disk solely as its
// digest in the access list, and no log line or message carries it.
//
// The class is written in three files: installation.cpp (what both kinds
// do), installation_precinct.cpp and installation_point.cpp (each kind's own
// steps).

#include "installer/installsteps.h"
#include "installer/pointentries.h"

#include <QString>
#include <QStringList>

namespace kv {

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

// The lines of the printed installation protocol of a precinct, dated `at`.
QStringList installProtocolLines(const InstallContext& context, const QString& obec,
                                 const QString& nazevObce, const QString& okrsek,
                                 const QDateTime& at);
// The lines of the printed installation protocol of a collection point.
QStringList pointProtocolLines(const InstallContext& context, const QString& okres,
                               const QString& cisloPM, const QString& nazevPM,
                               const QString& stanice, bool castecna, const QString& instaluje,
                               const QDateTime& at);

} // namespace kv
