#include "installer/ui/tform1.h"

#include "installer/ui/installrules.h"
#include "platform/messages.h"
#include "platform/osfacts.h"
#include "platform/printers.h"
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

constexpr int kClientWidth = 622;
constexpr int kLogClientWidth = 1000;
constexpr int kClientHeight = 330;
// Every panel fills the same place below the title strip.
const QRect kPanelPlace(0, 56, kClientWidth, kClientHeight - 56);
// Red help text with 5.9:1 against white (pure red has only 4:1), and the
// "Instaluji..." status in a dark blue of 9:1 against the window.
const QColor kHelpRed(0xC0, 0x00, 0x00);
const QColor kStatusBlue(0x0B, 0x3D, 0x91);
// The help built into the installer.
const QString kHelpFile = u":/help/KVinstal.html"_s;

QLabel* label(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

TSEdit* edit(QWidget* parent, const char* name, const QRect& place, TValueType type,
             int maxLength) {
    auto* e = new TSEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    e->setGeometry(place);
    e->setValueType(type);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1StringView(name));
    b->setGeometry(place);
    // Enter on the button does what it says, as Space does.
    b->setAutoDefault(true);
    return b;
}

QFrame* panel(QWidget* parent, const char* name) {
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1StringView(name));
    p->setGeometry(kPanelPlace);
    p->setFrameShape(QFrame::NoFrame);
    p->hide();
    return p;
}

// `asLines`: every piece is a line of its own; otherwise the pieces of a
// paragraph are joined and wrapped to the memo's width.
QPlainTextEdit* memo(QWidget* parent, const char* name, const QStringList& lines,
                     const QRect& place, bool asLines = false) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1StringView(name));
    m->setGeometry(place);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    // The pieces of a paragraph were broken for a narrower face; they are
    // joined here and the memo wraps them to its own width. An empty piece
    // separates paragraphs.
    QStringList paragraphs{QString()};
    for (const QString& piece : lines) {
        if (piece.isEmpty())
            paragraphs << QString() << QString();
        else
            paragraphs.last() += piece;
    }
    m->setPlainText(lines.isEmpty() ? QString()
                    : asLines       ? lines.join(u'\n')
                                    : paragraphs.join(u'\n'));
    return m;
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& root) {
    return QFileDialog::getExistingDirectory(parent, caption, root);
}

} // namespace

TForm1::TForm1(platform::Messages& messages, InstallActions& actions, InstallLog& log,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_messages(messages), m_actions(actions), m_log(log), m_diskSource(localFixedDisks),
      m_folderDialog(chooseFolder), m_homeDir(QDir::homePath()) {
    setObjectName(u"Form1"_s);
    setFixedSize(kClientWidth, kClientHeight);
    ui::fitToScreen(this);
    setFont(ui::tahoma(11));
    buildTitle();
    buildDiskPanel();
    buildPrecinctPanel();
    buildPointPanel();
    buildKoloPanel();
    buildTestPanel();
    buildRemovalPanel();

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

void TForm1::buildDiskPanel() {
    PDiskAdresar = panel(this, "PDiskAdresar");
    label(PDiskAdresar, u"Instalovat na disk"_s, QRect(16, 18, 110, 20));
    EInstalovatNaDisk =
        edit(PDiskAdresar, "EInstalovatNaDisk", QRect(130, 16, 150, 22), TValueType::vtString, 255);
    LDisky = label(PDiskAdresar, {}, QRect(290, 18, 316, 20));
    LDisky->setObjectName(u"LDisky"_s);
    label(PDiskAdresar, u"Adresář"_s, QRect(16, 50, 110, 20));
    EAdresar = edit(PDiskAdresar, "EAdresar", QRect(130, 48, 476, 22), TValueType::vtString, 255);
    EInstalovatNaDisk->setAccessibleName(u"Instalovat na disk"_s);
    EAdresar->setAccessibleName(u"Adresář"_s);

    MDiskAdresar =
        memo(PDiskAdresar, "MDiskAdresar",
             {u"Změna cílového disku: zadáním písmene "_s, u"označujícího "_s,
              u"příslušný disk v řádce instalovat na disk."_s, QString(),
              u"Program provede instalaci do adresáře uvedeného v "_s, u"řádce "_s, u"Adresář."_s,
              QString(), u"Volbou Změnit adresář můžete změnit cílový adresář, "_s, u"kam "_s,
              u"bude aplikace nainstalována."_s},
             QRect(16, 84, 360, 176));
    QPalette red = MDiskAdresar->palette();
    red.setColor(QPalette::Text, kHelpRed);
    MDiskAdresar->setPalette(red);
    // The panel's hint, read after the field's name.
    EInstalovatNaDisk->setAccessibleDescription(MDiskAdresar->toPlainText());

    BZmenitAdresar =
        button(PDiskAdresar, "BZmenitAdresar", u"Změnit adresář"_s, QRect(400, 100, 130, 28));
    BPokracovat = button(PDiskAdresar, "BPokracovat", u"Pokračovat"_s, QRect(400, 144, 130, 28));
    BZmenitAdresar->setEnabled(false);
    BPokracovat->setEnabled(false);

    EInstalovatNaDisk->installEventFilter(this);
    connect(
        EInstalovatNaDisk, &TSEdit::exited, this,
        [this] { guarded([this] { EInstalovatNaDiskExit(); }); }, Qt::QueuedConnection);
    connect(BZmenitAdresar, &QPushButton::clicked, this,
            [this] { guarded([this] { ZmenitAdresar(); }); });
    connect(BPokracovat, &QPushButton::clicked, this,
            [this] { guarded([this] { Pokracovat(); }); });
}

void TForm1::buildPrecinctPanel() {
    POkrsek = panel(this, "POkrsek");
    label(POkrsek, u"Číslo obce"_s, QRect(16, 22, 100, 20));
    ECisloObce = edit(POkrsek, "ECisloObce", QRect(130, 20, 70, 22), TValueType::vtNumber, 6);
    LNazevObce = label(POkrsek, {}, QRect(212, 22, 394, 20));
    LNazevObce->setObjectName(u"LNazevObce"_s);
    label(POkrsek, u"Číslo okrsku"_s, QRect(16, 58, 100, 20));
    ECisloOkrsku = edit(POkrsek, "ECisloOkrsku", QRect(130, 56, 70, 22), TValueType::vtNumber, 5);
    ECisloObce->setAccessibleName(u"Číslo obce"_s);
    ECisloOkrsku->setAccessibleName(u"Číslo okrsku"_s);
    BInstalovaOkrsek =
        button(POkrsek, "BInstalovaOkrsek", u"Instalovat"_s, QRect(130, 100, 100, 28));
    BInstalovaOkrsek->hide();
    MDemoverze = memo(POkrsek, "MDemoverze",
                      {u"Demoverze programu:"_s, u"Zadejte obec = 999999, okrsek = 999"_s},
                      QRect(330, 100, 270, 48), /*asLines=*/true);
    MDemoverze->hide();

    // The checks run once the focus has moved on, so their messages and a
    // return of the focus do not happen inside the focus change.
    connect(
        ECisloObce, &TSEdit::exited, this, [this] { guarded([this] { ECisloObceExit(); }); },
        Qt::QueuedConnection);
    connect(
        ECisloOkrsku, &TSEdit::exited, this, [this] { guarded([this] { ECisloOkrskuExit(); }); },
        Qt::QueuedConnection);
    connect(BInstalovaOkrsek, &QPushButton::clicked, this,
            [this] { guarded([this] { BInstalovat(); }); });
}

void TForm1::buildPointPanel() {
    PPrebiraciMisto = panel(this, "PPrebiraciMisto");
    QWidget* p = PPrebiraciMisto;
    label(p, u"Stanice"_s, QRect(16, 14, 120, 20));
    EStanice = edit(p, "EStanice", QRect(150, 12, 40, 22), TValueType::vtNumber, 2);
    label(p, u"Číslo PM"_s, QRect(16, 44, 120, 20));
    ECisloPM = edit(p, "ECisloPM", QRect(150, 42, 50, 22), TValueType::vtString, 3);
    ECisloPM->setReadOnly(true);
    ECisloPM->setFocusPolicy(Qt::NoFocus);
    LNazevPM = label(p, {}, QRect(212, 44, 394, 20));
    LNazevPM->setObjectName(u"LNazevPM"_s);
    CheckBox1 = new QCheckBox(u"Částečná instalace"_s, p);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(400, 12, 200, 22);
    CheckBox1->hide();
    label(p, u"Heslo pro uživatele"_s, QRect(16, 80, 130, 20));
    label(p, u"SPRAVCE"_s, QRect(16, 96, 130, 20));
    EHesloSpravce =
        edit(p, "EHesloSpravce", QRect(150, 84, 160, 22), TValueType::vtString, kPasswordMaxLength);
    label(p, u"Opakování hesla"_s, QRect(16, 124, 130, 20));
    EOpakovaniHesla = edit(p, "EOpakovaniHesla", QRect(150, 122, 160, 22), TValueType::vtString,
                           kPasswordMaxLength);
    EStanice->setAccessibleName(u"Stanice"_s);
    ECisloPM->setAccessibleName(u"Číslo PM"_s);
    EHesloSpravce->setAccessibleName(u"Heslo pro uživatele SPRAVCE"_s);
    EOpakovaniHesla->setAccessibleName(u"Opakování hesla"_s);
    for (TSEdit* e : {EHesloSpravce, EOpakovaniHesla}) {
        e->setEchoMode(QLineEdit::Password);
        // Every typed letter becomes upper case, as the field is defined.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            const QString upper = passwordFieldText(text);
            if (upper != text) {
                const int cursor = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(cursor);
            }
        });
    }
    label(p, u"Instaluje"_s, QRect(16, 160, 130, 20));
    EInstaluje = edit(p, "EInstaluje", QRect(150, 158, 160, 22), TValueType::vtString,
                      kInstallerNameMaxLength);
    EInstaluje->setAccessibleName(u"Instaluje"_s);
    BInstalovatPM = button(p, "BInstalovatPM", u"Instalovat"_s, QRect(150, 200, 100, 28));
    BInstalovatPM->hide();

    CheckBox1->installEventFilter(this);
    connect(
        EStanice, &TSEdit::exited, this, [this] { guarded([this] { EStaniceExit(); }); },
        Qt::QueuedConnection);
    connect(
        EHesloSpravce, &TSEdit::exited, this, [this] { guarded([this] { EHesloSpravceExit(); }); },
        Qt::QueuedConnection);
    connect(
        EOpakovaniHesla, &TSEdit::exited, this,
        [this] { guarded([this] { EOpakovaniHeslaExit(); }); }, Qt::QueuedConnection);
    connect(
        EInstaluje, &TSEdit::exited, this, [this] { guarded([this] { EInstalujeExit(); }); },
        Qt::QueuedConnection);
    connect(BInstalovatPM, &QPushButton::clicked, this,
            [this] { guarded([this] { BInstalovat(); }); });
}

void TForm1::buildKoloPanel() {
    PKolo = panel(this, "PKolo");
    label(PKolo, u"Kolo"_s, QRect(16, 22, 100, 20));
    EKolo = edit(PKolo, "EKolo", QRect(130, 20, 24, 22), TValueType::vtNumber, 1);
    EKolo->setAccessibleName(u"Kolo"_s);
    EKolo->setReadOnly(true);
    connect(
        EKolo, &TSEdit::exited, this, [this] { guarded([this] { Kolo(); }); },
        Qt::QueuedConnection);
}

void TForm1::buildTestPanel() {
    PTest = panel(this, "PTest");
    label(PTest, u"CASE"_s, QRect(16, 18, 60, 20));
    ETCase = edit(PTest, "ETCase", QRect(80, 16, 60, 22), TValueType::vtNumber, 10);
    ETCase->setAccessibleName(u"CASE"_s);
    ETCase->setText(u"0"_s);
    for (int i = 1; i <= 4; ++i) {
        label(PTest, u"LETP%1"_s.arg(i), QRect(16, 18 + 32 * i, 60, 20));
        const QByteArray name = "ETP" + QByteArray::number(i);
        edit(PTest, name.constData(), QRect(80, 16 + 32 * i, 160, 22), TValueType::vtString, 255)
            ->setAccessibleName(u"LETP%1"_s.arg(i));
    }
    QPlainTextEdit* vysledek = memo(PTest, "MTest", {}, QRect(260, 16, 346, 200));
    vysledek->setFocusPolicy(Qt::ClickFocus);
    vysledek->setAccessibleName(u"Výsledek testu"_s);
    BTest = button(PTest, "BTest", u"Test"_s, QRect(80, 180, 100, 28));
    connect(BTest, &QPushButton::clicked, this, [this] { Test(); });
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui::centreOnScreen(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EInstalovatNaDisk && event->type() == QEvent::MouseButtonRelease)
        guarded([this] { EInstalovatNaDiskClick(); });
    if (watched == CheckBox1 && event->type() == QEvent::KeyPress) {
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
    for (const QFrame* p : {PDiskAdresar, POkrsek, PPrebiraciMisto, POdinstalace, PTest})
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

void TForm1::LogLine(const QString& text) { m_log.LogLine(text); }

void TForm1::hidePanels() {
    for (QFrame* p : {PDiskAdresar, POkrsek, PPrebiraciMisto, PKolo, PTest})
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

void TForm1::notBuiltYet(const QString& title) {
    platform::notAvailable(m_messages, title);
    endRun(1);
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

    m_ctx.KodWindows = platform::currentOsFacts().windowsCode;
    LogLine(u"vw="_s + m_ctx.KodWindows);

    if (!m_actions.printerInstalled())
        stop(noPrinterMessage() + u"\r\r"_s + platform::kAddPrinterHint.toString());

    const FontChoice font = m_actions.testPrinterFont();
    if (!font.ok) {
        m_messages.plain(fontFailureMessage());
        return; // no panel: the user can only close the window
    }
    m_ctx.printerFont = font.printerFont;
    m_ctx.FontSuffix = font.FontSuffix;

    // The folder keeps its spelling: file names here depend on letter case.
    m_ctx.packageDir = installer.absolutePath() + u'/';
    m_ctx.settingsFile = chooseSettingsFile(m_ctx.installerFile, m_messages);
    m_ctx.settings = readPackageSettings(m_ctx.settingsFile);

    if (m_ctx.logMode()) {
        setFixedSize(kLogClientWidth, kClientHeight);
        MLog->show();
    }
    if (m_ctx.demo())
        MDemoverze->show();

    m_ctx.InstallDir = earlierInstallDir(m_ctx.folders);

    setWindowTitle(m_ctx.caption);

    if (isCollectionPoint()) {
        Panel1->setText(u"Instalace programu pro pořízení okrskových výsledků"_s);
        if (!m_point) {
            notBuiltYet(u"Instalace přebíracího místa"_s);
            return;
        }
        if (!m_ctx.InstallDir.isEmpty()) {
            EKolo->setText(u"0"_s);
            startInstallation();
        } else {
            ShowDiskPanel();
            PDiskAdresar->show();
        }
        return;
    }
    QString title = u"Instalace programu pro okrskové volební komise"_s;
    if (m_ctx.demo())
        title += u" - demoverze"_s;
    Panel1->setText(title);
    if (!m_ctx.InstallDir.isEmpty()) {
        EKolo->setText(u"0"_s);
        startInstallation();
    } else {
        ShowDiskPanel();
        PDiskAdresar->show();
    }
}

bool TForm1::isCollectionPoint() const {
    return m_ctx.settings.instalace(u"Misto"_s) == u"PrebiraciMisto"_s;
}

// The folder is known: the precinct or collection-point panel, then the
// package.
void TForm1::startInstallation() {
    if (isCollectionPoint()) {
        m_point->begin(m_ctx);
        ShowCollectionPointPanel();
        if (!m_ended)
            goesOn(m_point->PreparePackage());
        return;
    }
    m_actions.begin(m_ctx);
    ShowPrecinctPanel();
    if (!m_ended)
        PreparePackage();
}

// --- disk panel ---------------------------------------------------------------

void TForm1::ShowDiskPanel() {
    m_disks = usableDisks(m_diskSource());
    LDisky->setText(diskListText(m_disks));
    if (m_disks.isEmpty())
        stop(u"Málo místa pro instalaci"_s);
    // The folder is offered in the home folder when its disk has room,
    // else on the first disk listed.
    QString disk = diskHolding(m_homeDir, m_disks);
    if (disk.isEmpty())
        disk = m_disks.constFirst().mountPoint;
    EInstalovatNaDisk->setDefaultValue(disk);
    EInstalovatNaDisk->setText(disk);
    EAdresar->setText(defaultFolderOn(disk, m_homeDir, m_disks));
    BZmenitAdresar->setEnabled(true);
    BPokracovat->setEnabled(true);
    BPokracovat->setFocus();
}

void TForm1::EInstalovatNaDiskClick() {
    EInstalovatNaDisk->clear();
    EAdresar->clear();
    EInstalovatNaDisk->setFocus();
}

void TForm1::EInstalovatNaDiskExit() {
    const QString disk = EInstalovatNaDisk->text();
    for (const FixedDisk& d : std::as_const(m_disks)) {
        if (d.mountPoint == disk) {
            EAdresar->setText(defaultFolderOn(disk, m_homeDir, m_disks));
            focusAfterCheck(BPokracovat);
            return;
        }
    }
    const QString fallback = EInstalovatNaDisk->defaultValue();
    EInstalovatNaDisk->setText(fallback);
    EAdresar->setText(defaultFolderOn(fallback, m_homeDir, m_disks));
    focusAfterCheck(EInstalovatNaDisk);
}

void TForm1::ZmenitAdresar() {
    const QString previous = EAdresar->text();
    EAdresar->clear();
    const QString chosen = m_folderDialog(this, QString(), EInstalovatNaDisk->text());
    // A cancelled dialog leaves the folder as it was.
    EAdresar->setText(chosen.isEmpty() ? previous : volbyFolderIn(chosen));
    BPokracovat->setFocus();
}

void TForm1::Pokracovat() {
    const QString folder = QDir::cleanPath(QFileInfo(EAdresar->text()).absoluteFilePath());
    // A link under a name the installation writes would carry its files
    // elsewhere: the user chooses another folder or removes the link.
    const QString link = foreignLink(
        folder, installationNames(packageProgramName(
                    isCollectionPoint() ? PackageKind::CollectionPoint : PackageKind::Precinct)));
    if (!link.isEmpty()) {
        m_messages.warning(windowTitle(), foreignLinkMessage(link));
        return;
    }
    // What is made here goes again when nothing gets installed.
    m_ctx.createdFolders = makeInstallFolder(folder);
    m_ctx.InstallDir = folder.endsWith(u'/') ? folder : folder + u'/';
    PDiskAdresar->hide();
    EKolo->setText(u"0"_s);
    startInstallation();
}

// --- precinct panel -----------------------------------------------------------

void TForm1::ShowPrecinctPanel() {
    POkrsek->show();
    bool found = false;
    if (!goesOn(m_actions.CheckInstalledPrecincts(&found)))
        return;
    if (found) {
        ECisloObce->setText(m_actions.ECisloObce());
        LNazevObce->setText(m_actions.LNazevObce());
        ECisloOkrsku->setFocus();
    } else {
        ECisloObce->setFocus();
    }
}

void TForm1::PreparePackage() { goesOn(m_actions.PreparePackage()); }

// Checks the municipality `obec` in the core, which keeps its fields for the
// precinct check; a refused number empties the field and sends the user back.
bool TForm1::checkMunicipalityOf(const QString& obec) {
    // Whatever was checked before no longer holds.
    m_checkedObec.clear();
    m_checkedPrecinct.reset();
    BInstalovaOkrsek->hide();
    const StepResult result = m_actions.checkMunicipality(obec);
    if (result == StepResult::Ok) {
        m_checkedObec = obec;
        LNazevObce->setText(m_actions.LNazevObce());
        return true;
    }
    if (result == StepResult::Refused) {
        ECisloObce->clear();
        focusAfterCheck(ECisloObce);
    }
    goesOn(result);
    return false;
}

void TForm1::ECisloObceExit() { checkMunicipalityOf(ECisloObce->text()); }

void TForm1::ECisloOkrskuExit() {
    const QString obec = ECisloObce->text();
    // The municipality of an earlier installation is filled in without
    // passing its field: it is checked here, before its precinct.
    if (obec != m_checkedObec && !checkMunicipalityOf(obec))
        return;
    m_checkedPrecinct.reset();
    QString okrsek = ECisloOkrsku->text();
    const StepResult result = m_actions.checkPrecinct(okrsek);
    ECisloOkrsku->setText(okrsek);
    if (result == StepResult::Ok) {
        m_checkedPrecinct = qMakePair(obec, okrsek);
        BInstalovaOkrsek->show();
        focusAfterCheck(BInstalovaOkrsek);
        return;
    }
    BInstalovaOkrsek->hide();
    if (result == StepResult::Refused) {
        ECisloOkrsku->clear();
        focusAfterCheck(ECisloOkrsku);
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
    if (!m_checkedPrecinct || m_checkedPrecinct->first != ECisloObce->text() ||
        m_checkedPrecinct->second != ECisloOkrsku->text())
        return;
    runInstallation([this] { return m_actions.BInstalovat(); });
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
        PTest->show();
        ETCase->setFocus();
        return;
    }
    if (isCollectionPoint())
        m_point->finish();
    else
        m_actions.finish();
    endRun(0);
}

// --- collection-point panel ----------------------------------------------------

void TForm1::ShowCollectionPointPanel() {
    PPrebiraciMisto->show();
    bool found = false;
    if (!goesOn(m_point->LoadCollectionPointFile(&found)))
        return;
    if (found) {
        EStanice->setText(m_point->EStanice());
        ECisloPM->setText(m_point->ECisloPM());
        LNazevPM->setText(m_point->LNazevPM());
        CheckBox1->show();
        CheckBox1->setChecked(true);
        CheckBox1->setFocus();
    } else {
        EStanice->setFocus();
    }
}

void TForm1::EStaniceExit() {
    QString stanice = EStanice->text();
    const StepResult result = m_point->EStaniceExit(stanice);
    if (result == StepResult::Refused) {
        focusAfterCheck(EStanice);
        return;
    }
    if (!goesOn(result))
        return;
    EStanice->setText(stanice);
    ECisloPM->setText(m_point->ECisloPM());
    LNazevPM->setText(m_point->LNazevPM());
    focusAfterCheck(EHesloSpravce);
}

void TForm1::CastecnaInstalace(bool enterKey) {
    switch (partialBoxKey(enterKey, CheckBox1->isChecked())) {
    case PartialBoxFocus::EInstaluje:
        focusAfterCheck(EInstaluje);
        break;
    case PartialBoxFocus::EHesloSpravce:
        focusAfterCheck(EHesloSpravce);
        break;
    case PartialBoxFocus::Box:
        CheckBox1->setChecked(true);
        break;
    }
}

void TForm1::EHesloSpravceExit() {
    if (!passwordAccepted(EHesloSpravce->text())) {
        EHesloSpravce->clear();
        focusAfterCheck(EHesloSpravce);
        return;
    }
    focusAfterCheck(EOpakovaniHesla);
}

void TForm1::EOpakovaniHeslaExit() {
    if (repetitionAccepted(EHesloSpravce->text(), EOpakovaniHesla->text())) {
        focusAfterCheck(EInstaluje);
        return;
    }
    EHesloSpravce->clear();
    EOpakovaniHesla->clear();
    focusAfterCheck(EHesloSpravce);
}

void TForm1::EInstalujeExit() {
    if (!installerNameAccepted(EInstaluje->text())) {
        EInstaluje->clear();
        focusAfterCheck(EInstaluje);
        return;
    }
    BInstalovatPM->show();
    focusAfterCheck(BInstalovatPM);
}

void TForm1::installCollectionPoint() {
    const PointEntries entries{EHesloSpravce->text(), EOpakovaniHesla->text(), EInstaluje->text(),
                               CheckBox1->isVisible() && CheckBox1->isChecked()};
    runInstallation([this, &entries] { return m_point->BInstalovat(entries); });
}

void TForm1::Kolo() {
    const QString kolo = EKolo->text();
    if (kolo != u"1"_s && kolo != u"2"_s) {
        EKolo->setText(u"0"_s);
        focusAfterCheck(EKolo);
        return;
    }
    PKolo->hide();
    startInstallation();
}

void TForm1::Test() {
    // The test panel's button has no work of its own.
}

} // namespace kv
