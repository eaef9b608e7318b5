#pragma once
// TForm1: the installer's only window. A title strip, the "Instaluji..."
// status and panels in one place below it (installer/ui/panels), of which at
// most one shows: the disk panel (where to install), the precinct panel
// (which precinct), the collection-point panel (which station, its
// administrator's password), the ballot panel no flow shows, the test panel
// of log mode and, started as the uninstaller, the removal panel. The panels
// hold the controls; the window's handlers read like the installation flow,
// the work itself is done by the InstallActions they call, and every handler
// runs under the error guard.

#include "installer/removal.h"
#include "installer/ui/installactions.h"
#include "installer/ui/installrules.h"

#include <QWidget>

#include <memory>

#include <QPair>
#include <functional>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace kv {

class DiskPanel;
class KoloPanel;
class PointPanel;
class PrecinctPanel;
class RemovalPanel;
class TestPanel;

namespace platform {
class Messages;
}

// Where the installer runs: its own file and the user's folders.
struct InstallerStart {
    InstallerStart(QString installer, ShellFolders shellFolders, QString home,
                   QString settings = {})
        : installerPath(std::move(installer)), folders(std::move(shellFolders)),
          homeDir(std::move(home)), settingsFile(std::move(settings)) {}

    QString installerPath; // the running installer
    ShellFolders folders;  // for the shortcuts and the earlier installation
    QString homeDir;       // the installation folder is offered in it
    // The package's settings file when it does not lie beside the installer
    // (an installed KVinstal, a package on a stick): the package is its
    // folder. Empty: beside the installer, as start-up chooses it.
    QString settingsFile;
};

// The folder dialog of the desktop, rooted at `root`; empty when cancelled.
QString browseForFolder(QWidget* parent, const QString& caption, const QString& root);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The disks an installation may go to, before the free-space rule.
    using DiskSource = std::function<QList<FixedDisk>()>;
    // The folder-browse dialog: the chosen folder, empty when cancelled.
    using FolderDialog =
        std::function<QString(QWidget* parent, const QString& caption, const QString& root)>;

    // `log` collects the log lines (the log memo shows them) for "setup.log";
    // `disks` lists the disks on the disk panel, `folderDialog` lets the
    // user choose a folder.
    TForm1(platform::Messages& messages, InstallActions& actions, InstallLog& log,
           DiskSource disks = localFixedDisks, FolderDialog folderDialog = browseForFolder,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: the checks, the settings, the earlier installation and the
    // first panel. Afterwards isEnded() tells whether the installer stopped.
    void Inicializace(const InstallerStart& start);

    // The handlers of the window's controls; the controls call them too.
    void EInstalovatNaDiskClick();
    void EInstalovatNaDiskExit();
    void ZmenitAdresar();
    void Pokracovat();
    void ECisloObceExit();
    void ECisloOkrskuExit();
    void BInstalovat();
    // The ballot panel PKolo and the log-mode panel's button stay as the
    // window has always had them, though no flow shows PKolo (every flow
    // sets EKolo to "0", so Kolo() only runs should a two-ballot election
    // show it) and "Test" has no work of its own: the panels keep their
    // place and their names for the installer's testers.
    void Kolo();
    void Test();
    // The collection-point panel.
    void EStaniceExit();
    void CastecnaInstalace(bool enterKey);
    void EHesloSpravceExit();
    void EOpakovaniHeslaExit();
    void EInstalujeExit();
    // The removal panel of the uninstaller.
    void OdebratVse();
    void BOdebratClick();

    void LogLine(const QString& text);

    // The section of the help that F1 opens: the panel on show.
    QString helpSection() const;

    // What the start-up decided; InstallDir once the folder is known.
    const InstallContext& context() const { return m_ctx; }
    // The installer stopped or finished: the process is to end.
    bool isEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

signals:
    // The process is to end with `exitCode` (0 after an installation).
    void ended(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTitle();
    void connectPanels();
    void ShowCollectionPointPanel();
    // An earlier set-up fills the station, the point's number and name
    // (`found`); false when the installer stopped.
    bool LoadCollectionPointFile(bool& found);
    bool isCollectionPoint() const;
    void installCollectionPoint();
    void afterInstallation();
    // Runs an installation with "Instaluji..." shown, then what follows it.
    void runInstallation(const std::function<StepResult()>& install);
    void ShowRemovalPanel(const ShellFolders& folders);
    void FillRemovalList();
    void startUp(const InstallerStart& start);
    void ShowDiskPanel();
    void ShowPrecinctPanel();
    // An earlier installation fills ECisloObce and LNazevObce (`found`);
    // false when the installer stopped.
    bool CheckInstalledPrecincts(bool& found);
    void PreparePackage();
    void startInstallation();
    void hidePanels();
    void focusAfterCheck(QWidget* target);
    bool goesOn(StepResult result);
    bool checkMunicipalityOf(const QString& obec);
    void guarded(const std::function<void()>& body);
    void endRun(int exitCode);
    [[noreturn]] static void stop(const QString& message);

    platform::Messages& m_messages;
    InstallActions& m_actions;
    InstallLog& m_log;
    DiskSource m_diskSource;
    FolderDialog m_folderDialog;
    InstallContext m_ctx;
    QString m_homeDir;
    QList<FixedDisk> m_disks; // offered on the disk panel
    QString m_checkedObec;    // the municipality the core has checked
    // The municipality and precinct that passed their checks: what
    // Instalovat installs.
    std::optional<QPair<QString, QString>> m_checkedPrecinct;
    bool m_ended = false;
    int m_exitCode = 0;

    QLabel* Panel1;
    QLabel* LInstaluji;
    QPlainTextEdit* MLog;
    // The six panels in one place below the title strip; at most one shows.
    DiskPanel* m_disk;
    PrecinctPanel* m_precinct;
    PointPanel* m_point;
    KoloPanel* m_kolo;
    TestPanel* m_test;
    RemovalPanel* m_removal;
    // The removal work behind the removal panel.
    std::unique_ptr<Uninstaller> m_uninstaller;
};

} // namespace kv
