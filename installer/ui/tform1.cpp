#include "installer/ui/tform1.h"

#include "installer/ui/installrules.h"
#include "installer/ui/panels/diskpanel.h"
#include "installer/ui/panels/kolopanel.h"
#include "installer/ui/panels/pointpanel.h"
#include "installer/ui/panels/precinctpanel.h"
#include "installer/ui/panels/removalpanel.h"
#include "installer/ui/panels/testpanel.h"
#include "platform/messages.h"
#include "storage/kverror.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/help.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// The "Instaluji..." status in a dark blue of 9:1 against the window.
const QColor kStatusBlue(0x0B, 0x3D, 0x91);
// The help built into the installer.
const QString kHelpFile = u":/help/KVinstal.html"_s;

} // namespace

QString browseForFolder(QWidget* parent, const QString& caption, const QString& root) {
    // Qt's own dialog with Czech words on every control, whatever the
    // desktop's dialog or the machine's language would bring.
    QFileDialog dialog(parent, caption.isEmpty() ? u"Vyberte adresář pro instalaci"_s : caption,
                       root);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, u"Hledat v:"_s);
    dialog.setLabelText(QFileDialog::FileName, u"Adresář:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"Zobrazit:"_s);
    dialog.setLabelText(QFileDialog::Accept, u"Vybrat"_s);
    dialog.setLabelText(QFileDialog::Reject, u"Zrušit"_s);
    dialog.setNameFilter(u"Adresáře"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

TForm1::TForm1(platform::Messages& messages, InstallActions& actions, InstallLog& log,
               DiskSource disks, FolderDialog folderDialog, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_messages(messages), m_actions(actions), m_log(log), m_diskSource(std::move(disks)),
      m_folderDialog(std::move(folderDialog)), m_homeDir(QDir::homePath()) {
    setObjectName(u"Form1"_s);
    setFixedSize(kClientWidth, kClientHeight);
    ui::fitToScreen(this);
    setFont(ui::tahoma(11));
    buildTitle();
    m_disk = new DiskPanel(this);
    m_precinct = new PrecinctPanel(this);
    m_point = new PointPanel(this);
    m_kolo = new KoloPanel(this);
    m_test = new TestPanel(this);
    m_removal = new RemovalPanel(this);
    connectPanels();

    // The log lies right of the normal client area; log mode widens the window.
    MLog = new QPlainTextEdit(this);
    MLog->setObjectName(u"MLog"_s);
    MLog->setGeometry(kClientWidth + 4, 4, kLogClientWidth - kClientWidth - 8, kClientHeight - 8);
    MLog->setReadOnly(true);
    MLog->setAccessibleName(u"Protokol instalace"_s);
    MLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MLog->hide();
    m_log.onLine = [this](const QString& text) { MLog->appendPlainText(text); };
}

TForm1::~TForm1() { m_log.onLine = nullptr; }

void TForm1::buildTitle() {
    LInstaluji = new QLabel(this);
    LInstaluji->setObjectName(u"LInstaluji"_s);
    LInstaluji->setGeometry(8, 4, 300, 18);
    LInstaluji->setFont(ui::tahoma(11, true));
    QPalette highlight = LInstaluji->palette();
    highlight.setColor(QPalette::WindowText, kStatusBlue);
    LInstaluji->setPalette(highlight);

    auto* help = new QLabel(u"Nápověda: F1"_s, this);
    help->setObjectName(u"LNapoveda"_s);
    help->setGeometry(kClientWidth - 160, 4, 152, 18);
    help->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setGeometry(0, 24, kClientWidth, 28);
    Panel1->setFont(ui::arial(13, true));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setIndent(8);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The controls call the handlers, each under the error guard. The checks of
// a field run once the focus has moved on, so their messages and a return of
// the focus do not happen inside the focus change.
void TForm1::connectPanels() {
    m_disk->EInstalovatNaDisk->installEventFilter(this);
    connect(
        m_disk->EInstalovatNaDisk, &TSEdit::exited, this,
        [this] { guarded([this] { EInstalovatNaDiskExit(); }); }, Qt::QueuedConnection);
    connect(m_disk->BZmenitAdresar, &QPushButton::clicked, this,
            [this] { guarded([this] { ZmenitAdresar(); }); });
    connect(m_disk->BPokracovat, &QPushButton::clicked, this,
            [this] { guarded([this] { Pokracovat(); }); });
    connect(
        m_precinct->ECisloObce, &TSEdit::exited, this,
        [this] { guarded([this] { ECisloObceExit(); }); }, Qt::QueuedConnection);
    connect(
        m_precinct->ECisloOkrsku, &TSEdit::exited, this,
        [this] { guarded([this] { ECisloOkrskuExit(); }); }, Qt::QueuedConnection);
    connect(m_precinct->BInstalovaOkrsek, &QPushButton::clicked, this,
            [this] { guarded([this] { BInstalovat(); }); });
    m_point->CheckBox1->installEventFilter(this);
    connect(
        m_point->EStanice, &TSEdit::exited, this, [this] { guarded([this] { EStaniceExit(); }); },
        Qt::QueuedConnection);
    connect(
        m_point->EHesloSpravce, &TSEdit::exited, this,
        [this] { guarded([this] { EHesloSpravceExit(); }); }, Qt::QueuedConnection);
    connect(
        m_point->EOpakovaniHesla, &TSEdit::exited, this,
        [this] { guarded([this] { EOpakovaniHeslaExit(); }); }, Qt::QueuedConnection);
    connect(
        m_point->EInstaluje, &TSEdit::exited, this,
        [this] { guarded([this] { EInstalujeExit(); }); }, Qt::QueuedConnection);
    connect(m_point->BInstalovatPM, &QPushButton::clicked, this,
            [this] { guarded([this] { BInstalovat(); }); });
    connect(
        m_kolo->EKolo, &TSEdit::exited, this, [this] { guarded([this] { Kolo(); }); },
        Qt::QueuedConnection);
    connect(m_test->BTest, &QPushButton::clicked, this, [this] { Test(); });
    connect(m_removal->CheckBox2, &QCheckBox::clicked, this,
            [this] { guarded([this] { OdebratVse(); }); });
    connect(m_removal->BOdebrat, &QPushButton::clicked, this,
            [this] { guarded([this] { BOdebratClick(); }); });
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui::centreOnScreen(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_disk->EInstalovatNaDisk && event->type() == QEvent::MouseButtonRelease)
        guarded([this] { EInstalovatNaDiskClick(); });
    if (watched == m_point->CheckBox1 && event->type() == QEvent::KeyPress) {
        // Tab moves on as everywhere; every other key is the box's own.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            guarded([this, enter] { CastecnaInstalace(enter); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        event->accept();
        ui::showHelp(u"KVinstal"_s, kHelpFile, helpSection());
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TForm1::helpSection() const {
    for (const InstallerPanel* p : std::initializer_list<const InstallerPanel*>{
             m_disk, m_precinct, m_point, m_removal, m_test})
        if (p->isVisibleTo(this))
            return p->objectName();
    return {};
}

// --- running the handlers ---------------------------------------------------

void TForm1::guarded(const std::function<void()>& body) {
    if (m_ended)
        return; // the process is ending; nothing more happens in the window
    ui::runGuarded(m_messages, [&] {
        try {
            body();
        } catch (const InstallerStop& stop) {
            m_messages.plain(stop.message());
            endRun(1);
        }
    });
}

void TForm1::stop(const QString& message) { throw InstallerStop(message); }

void TForm1::endRun(int exitCode) {
    m_ended = true;
    m_exitCode = exitCode;
    emit ended(exitCode);
}

void TForm1::LogLine(const QString& text) { m_log.add(text); }

void TForm1::hidePanels() {
    for (InstallerPanel* p :
         std::initializer_list<InstallerPanel*>{m_disk, m_precinct, m_point, m_kolo, m_test})
        p->hide();
}

// After a check the focus goes where the check sends it: back into a field
// that failed, or on to the next control. The field the Tab had reached in
// the meantime was only passed through: it is left without its own check.
void TForm1::focusAfterCheck(QWidget* target) {
    if (auto* current = qobject_cast<TSEdit*>(focusWidget()); current && current != target)
        current->leaveSilently();
    target->setFocus(Qt::OtherFocusReason);
}

// The core has shown its message for a step that did not go on; a stop
// ends the installer.
bool TForm1::goesOn(StepResult result) {
    if (result == StepResult::Stopped)
        endRun(1);
    return result == StepResult::Ok;
}

// --- start-up ---------------------------------------------------------------

void TForm1::Inicializace(const InstallerStart& start) {
    guarded([&] { startUp(start); });
}

void TForm1::startUp(const InstallerStart& start) {
    m_ctx.folders = start.folders;
    if (!start.homeDir.isEmpty())
        m_homeDir = start.homeDir;

    const QFileInfo installer(start.installerPath);
    m_ctx.installerFile = installer.absoluteFilePath();
    if (isUninstallerName(installer.fileName())) {
        setWindowTitle(u"Volby"_s);
        Panel1->setText(u"Odebrání programu"_s);
        ShowRemovalPanel(start.folders);
        return;
    }

    switch (m_actions.settleContext(m_ctx, start.settingsFile)) {
    case StartupEnd::Ready:
        break;
    case StartupEnd::Stopped:
        endRun(1);
        return;
    case StartupEnd::NoFont:
        return; // no panel: the user can only close the window
    }

    if (m_ctx.logMode()) {
        setFixedSize(kLogClientWidth, kClientHeight);
        MLog->show();
    }
    if (m_ctx.demo())
        m_precinct->MDemoverze->show();

    m_ctx.InstallDir = earlierInstallDir(m_ctx.folders);

    setWindowTitle(m_ctx.caption);

    if (isCollectionPoint()) {
        Panel1->setText(u"Instalace programu pro pořízení okrskových výsledků"_s);
        if (!m_ctx.InstallDir.isEmpty()) {
            m_kolo->EKolo->setText(u"0"_s);
            startInstallation();
        } else {
            ShowDiskPanel();
            m_disk->show();
        }
        return;
    }
    QString title = u"Instalace programu pro okrskové volební komise"_s;
    if (m_ctx.demo())
        title += u" - demoverze"_s;
    Panel1->setText(title);
    if (!m_ctx.InstallDir.isEmpty()) {
        m_kolo->EKolo->setText(u"0"_s);
        startInstallation();
    } else {
        ShowDiskPanel();
        m_disk->show();
    }
}

bool TForm1::isCollectionPoint() const {
    return m_ctx.settings.kind() == PackageKind::CollectionPoint;
}

// The folder is known: the precinct or collection-point panel, then the
// package.
void TForm1::startInstallation() {
    m_actions.begin(m_ctx);
    if (isCollectionPoint())
        ShowCollectionPointPanel();
    else
        ShowPrecinctPanel();
    if (!m_ended)
        PreparePackage();
}

// --- disk panel ---------------------------------------------------------------

void TForm1::ShowDiskPanel() {
    m_disks = usableDisks(m_diskSource());
    m_disk->LDisky->setText(diskListText(m_disks));
    if (m_disks.isEmpty())
        stop(u"Málo místa pro instalaci"_s);
    // The folder is offered in the home folder when its disk has room,
    // else on the first disk listed.
    QString disk = diskHolding(m_homeDir, m_disks);
    if (disk.isEmpty())
        disk = m_disks.constFirst().mountPoint;
    m_disk->EInstalovatNaDisk->setDefaultValue(disk);
    m_disk->EInstalovatNaDisk->setText(disk);
    m_disk->EAdresar->setText(defaultFolderOn(disk, m_homeDir, m_disks));
    m_disk->BZmenitAdresar->setEnabled(true);
    m_disk->BPokracovat->setEnabled(true);
    m_disk->BPokracovat->setFocus();
}

void TForm1::EInstalovatNaDiskClick() {
    m_disk->EInstalovatNaDisk->clear();
    m_disk->EAdresar->clear();
    m_disk->EInstalovatNaDisk->setFocus();
}

void TForm1::EInstalovatNaDiskExit() {
    const QString disk = m_disk->EInstalovatNaDisk->text();
    for (const FixedDisk& d : std::as_const(m_disks)) {
        if (d.mountPoint == disk) {
            m_disk->EAdresar->setText(defaultFolderOn(disk, m_homeDir, m_disks));
            // Enter goes on to "Pokračovat"; Tab, Shift+Tab and a click go
            // where they went, so "Adresář" and "Změnit adresář" are reached.
            QWidget* now = focusWidget();
            if (m_disk->EInstalovatNaDisk->leftByEnter() || !now || !m_disk->isAncestorOf(now))
                focusAfterCheck(m_disk->BPokracovat);
            return;
        }
    }
    const QString fallback = m_disk->EInstalovatNaDisk->defaultValue();
    m_disk->EInstalovatNaDisk->setText(fallback);
    m_disk->EAdresar->setText(defaultFolderOn(fallback, m_homeDir, m_disks));
    focusAfterCheck(m_disk->EInstalovatNaDisk);
}

void TForm1::ZmenitAdresar() {
    const QString previous = m_disk->EAdresar->text();
    m_disk->EAdresar->clear();
    // The dialog opens in the home folder, where the folder is offered first.
    const QString chosen = m_folderDialog(this, QString(), m_homeDir);
    // A cancelled dialog leaves the folder as it was.
    m_disk->EAdresar->setText(chosen.isEmpty() ? previous : volbyFolderIn(chosen));
    m_disk->BPokracovat->setFocus();
}

void TForm1::Pokracovat() {
    const QString folder = QDir::cleanPath(QFileInfo(m_disk->EAdresar->text()).absoluteFilePath());
    // The user chooses another folder, or removes the link, or runs the
    // installer as the folder's owner.
    if (const QString problem =
            installFolderProblem(folder, m_ctx.settings.kind(), m_ctx.effectiveUser);
        !problem.isEmpty()) {
        m_messages.warning(windowTitle(), problem);
        return;
    }
    // What is made here goes again when nothing gets installed.
    takeInstallFolder(m_ctx, folder);
    m_disk->hide();
    m_kolo->EKolo->setText(u"0"_s);
    startInstallation();
}

// --- precinct panel -----------------------------------------------------------

void TForm1::ShowPrecinctPanel() {
    m_precinct->show();
    bool found = false;
    if (!CheckInstalledPrecincts(found))
        return;
    if (found)
        m_precinct->ECisloOkrsku->setFocus();
    else
        m_precinct->ECisloObce->setFocus();
}

bool TForm1::CheckInstalledPrecincts(bool& found) {
    if (!goesOn(m_actions.readInstalledPrecinct(&found)))
        return false;
    if (found) {
        m_precinct->ECisloObce->setText(m_actions.obec());
        m_precinct->LNazevObce->setText(m_actions.nazevObce());
    }
    return true;
}

void TForm1::PreparePackage() { goesOn(m_actions.preparePackage()); }

// Checks the municipality `obec` in the core, which keeps its fields for the
// precinct check; a refused number empties the field and sends the user back.
bool TForm1::checkMunicipalityOf(const QString& obec) {
    // Whatever was checked before no longer holds.
    m_checkedObec.clear();
    m_checkedPrecinct.reset();
    m_precinct->BInstalovaOkrsek->hide();
    const StepResult result = m_actions.checkMunicipality(obec);
    if (result == StepResult::Ok) {
        m_checkedObec = obec;
        m_precinct->LNazevObce->setText(m_actions.nazevObce());
        return true;
    }
    if (result == StepResult::Refused) {
        m_precinct->ECisloObce->clear();
        focusAfterCheck(m_precinct->ECisloObce);
    }
    goesOn(result);
    return false;
}

void TForm1::ECisloObceExit() { checkMunicipalityOf(m_precinct->ECisloObce->text()); }

void TForm1::ECisloOkrskuExit() {
    const QString obec = m_precinct->ECisloObce->text();
    // The municipality of an earlier installation is filled in without
    // passing its field: it is checked here, before its precinct.
    if (obec != m_checkedObec && !checkMunicipalityOf(obec))
        return;
    m_checkedPrecinct.reset();
    QString okrsek = m_precinct->ECisloOkrsku->text();
    const StepResult result = m_actions.checkPrecinct(okrsek);
    m_precinct->ECisloOkrsku->setText(okrsek);
    if (result == StepResult::Ok) {
        m_checkedPrecinct = qMakePair(obec, okrsek);
        m_precinct->BInstalovaOkrsek->show();
        focusAfterCheck(m_precinct->BInstalovaOkrsek);
        return;
    }
    m_precinct->BInstalovaOkrsek->hide();
    if (result == StepResult::Refused) {
        m_precinct->ECisloOkrsku->clear();
        focusAfterCheck(m_precinct->ECisloOkrsku);
    }
    goesOn(result);
}

void TForm1::BInstalovat() {
    if (isCollectionPoint()) {
        installCollectionPoint();
        return;
    }
    // The click may come before the check of a number just typed: only what
    // passed its checks is installed, and the pending check reports on the
    // rest.
    if (!m_checkedPrecinct || m_checkedPrecinct->first != m_precinct->ECisloObce->text() ||
        m_checkedPrecinct->second != m_precinct->ECisloOkrsku->text())
        return;
    runInstallation([this] { return m_actions.install({}); });
}

void TForm1::runInstallation(const std::function<StepResult()>& install) {
    LInstaluji->setText(u"Instaluji..."_s);
    LInstaluji->repaint();
    StepResult result = StepResult::Stopped;
    try {
        result = install();
    } catch (...) {
        LInstaluji->clear();
        throw;
    }
    LInstaluji->clear();
    LInstaluji->repaint();
    if (!goesOn(result))
        return;
    afterInstallation();
}

void TForm1::afterInstallation() {
    if (m_ctx.logMode()) {
        hidePanels();
        m_test->show();
        m_test->ETCase->setFocus();
        return;
    }
    m_actions.finish();
    endRun(0);
}

void TForm1::Kolo() {
    const QString kolo = m_kolo->EKolo->text();
    if (kolo != u"1"_s && kolo != u"2"_s) {
        m_kolo->EKolo->setText(u"0"_s);
        focusAfterCheck(m_kolo->EKolo);
        return;
    }
    m_kolo->hide();
    startInstallation();
}

void TForm1::Test() {}

} // namespace kv
