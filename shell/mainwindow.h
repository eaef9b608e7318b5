#pragma once
// The main window: the precinct in the status line, the menu of the
// commission's commands, the start-up information dialog one second after
// start and the question before the program ends.

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QTimer;

namespace kv::platform {
class Messages;
}

namespace kv::shell {

class TallySession;

class TKV_menu : public QMainWindow {
    Q_OBJECT
public:
    // The window does not own the session; `session` outlives it.
    explicit TKV_menu(TallySession& session, QWidget* parent = nullptr);
    ~TKV_menu() override;

    // Reads the station record and the error catalogue, fills the status line.
    // Runs when the window is first shown; public for tests.
    void prepareSession();

    // The status line's two texts.
    QString statusObecText() const;
    QString statusOkrsekText() const;
    // The precinct's state ("Stav: Uloženo, nepotvrzeno"), as shown after
    // the last command.
    QString statusStavText() const;
    // Shows the precinct's state as it is now.
    void refreshStatusStav();

    // The actions of the menu, for tests and the entry form.
    QAction* PorizeniDat_MI = nullptr;
    QAction* Kontroly_MI = nullptr;
    QAction* ExportTisk_MI = nullptr;
    QAction* KontrolniPorizeni_MI = nullptr;
    QAction* ScitaciArch_MI = nullptr;
    QAction* ZrusitData_MI = nullptr;
    QAction* VyberTiskarny_MI = nullptr;
    QAction* Konec_MI = nullptr;
    QAction* NapovedaH_MI = nullptr;
    QAction* OProgramu_MI = nullptr;
    QAction* ZkusebniTisk_MI = nullptr;

    // The start-up timer (one second, fires once).
    QTimer* startupTimer() const { return m_timer; }

    // Replaces what the information dialog does at start (tests).
    void setStartupDialog(std::function<void()> show) { m_showStartupDialog = std::move(show); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void buildClientArea();
    // Runs a command body through the error guard.
    void run(const std::function<void()>& body);

    TallySession& m_session;
    QLabel* m_statusObec = nullptr;
    QLabel* m_statusOkrsek = nullptr;
    QLabel* m_statusStav = nullptr;
    QTimer* m_timer = nullptr;
    bool m_prepared = false;
    std::function<void()> m_showStartupDialog;
};

} // namespace kv::shell
