/*
 * Builds the program's fixed-size main window and turns its menu into calls on the session passed
 * to the constructor, which holds the data. The constructor makes the menu first, then the client
 * area with its drawn pictures and status labels, and last starts a one-second timer for the
 * start-up dialog. The first show event starts the session and fills the status line. Session
 * commands from the menu pass through one guarded helper that afterwards reads the precinct's
 * state again; help, the about box and closing bypass it.
 */
#include "shell/mainwindow.h"

#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/help.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

constexpr int kClientWidth = 714;
// Includes the status line at the bottom but not the menu bar, whose height the constructor adds.
constexpr int kClientHeight = 610;
constexpr int kStatusHeight = 20;
// Counted in characters, not pixels.
constexpr int kStatusTextLength = 55;
constexpr int kHelpContextMain = 1;

const auto kCaption =
    u"Volby do Evropského parlamentu - pořízení dat okrskovými volebními komisemi"_s;

// The two decorative pictures: a logo band and a ballot box, drawn so the
// program needs no image files.
class Picture : public QWidget {
public:
    enum class Kind { Logo, BallotBox };
    Picture(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue(0, 51, 153);
        const QColor gold(255, 204, 0);
        if (m_kind == Kind::Logo) {
            p.fillRect(rect(), blue);
            p.setPen(gold);
            p.setFont(ui::arial(16, true));
            p.drawText(rect(), Qt::AlignCenter, u"VOLBY 2024"_s);
            return;
        }
        // The box scales with the widget, while the ballot and its tick have fixed pixel sizes. At
        // 250 by 185 the box starts at x 50 and is 150 wide, so its slot is 75 wide.
        const QRectF box(width() * 0.2, height() * 0.35, width() * 0.6, height() * 0.6);
        p.setPen(QPen(blue, 3));
        p.setBrush(QColor(230, 236, 248));
        p.drawRect(box);
        p.setBrush(blue);
        p.drawRect(
            QRectF(box.center().x() - box.width() * 0.25, box.top() - 4, box.width() * 0.5, 8));
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::darkGray, 1));
        // The sheet ends 4 pixels below the box's top, level with the lower edge of the slot. It
        // is painted after the slot, so it covers the slot's middle and looks pushed in.
        const QRectF ballot(box.center().x() - 30, box.top() - 70, 60, 74);
        p.drawRect(ballot);
        p.setPen(QPen(blue, 3));
        // The two strokes of the tick meet at offset (26, 38) from the ballot's corner.
        p.drawLine(QPointF(ballot.left() + 14, ballot.top() + 24),
                   QPointF(ballot.left() + 26, ballot.top() + 38));
        p.drawLine(QPointF(ballot.left() + 26, ballot.top() + 38),
                   QPointF(ballot.left() + 46, ballot.top() + 12));
    }

private:
    Kind m_kind;
};

} // namespace

TKV_menu::TKV_menu(TallySession& session, QWidget* parent)
    : QMainWindow(parent), m_session(session) {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildMenu();
    buildClientArea();
    // The menu bar takes its height from the window, so it is added to keep the full client
    // height. The menus must already exist here, as the size hint depends on them.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // The footer is the status panel, reached as the parent of one of its labels; buildClientArea
    // must have run, or the label pointer would still be null.
    ui::fitToScreen(this)->setFooter(m_statusStav->parentWidget());

    // Only the default: setStartupDialog may replace it until the timer fires, and an empty
    // function shows nothing.
    m_showStartupDialog = [this] {
        TZ_Info_F dialog(m_session.clock(), this);
        dialog.exec();
    };
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        if (m_showStartupDialog)
            m_showStartupDialog();
    });
    // The second counts from construction, not from the first show, and the timeout needs a
    // running event loop.
    m_timer->start();
}

TKV_menu::~TKV_menu() = default;

void TKV_menu::buildMenu() {
    QMenu* okrsek = menuBar()->addMenu(u"Okrsek     "_s);
    PorizeniDat_MI = okrsek->addAction(u"&Pořízení a oprava dat"_s);
    PorizeniDat_MI->setShortcut(Qt::Key_F2);
    Kontroly_MI = okrsek->addAction(u"&Kontroly"_s);
    Kontroly_MI->setShortcut(Qt::Key_F3);
    ExportTisk_MI = okrsek->addAction(u"&Export dat a tisk zápisu"_s);
    ExportTisk_MI->setShortcut(Qt::Key_F4);
    KontrolniPorizeni_MI = okrsek->addAction(u"Kontro&lní pořízení"_s);
    KontrolniPorizeni_MI->setShortcut(Qt::Key_F5);
    okrsek->addSeparator();
    ScitaciArch_MI = okrsek->addAction(u"&Sčítací arch"_s);
    okrsek->addSeparator();
    ZrusitData_MI = okrsek->addAction(u"Zrušení pořízených dat"_s);
    okrsek->addSeparator();
    VyberTiskarny_MI = okrsek->addAction(u"Výběr tiskárny"_s);
    okrsek->addSeparator();
    Konec_MI = okrsek->addAction(u"K&onec"_s);

    QMenu* napoveda = menuBar()->addMenu(u"Nápověda"_s);
    NapovedaH_MI = napoveda->addAction(u"&Nápověda"_s);
    OProgramu_MI = napoveda->addAction(u"&O programu"_s);
    napoveda->addSeparator();
    ZkusebniTisk_MI = napoveda->addAction(u"&Zkušební tisk"_s);

    // F2 to F5 work only while this window is the active one, so a key pressed in a separate
    // dialog starts no command here.
    for (QAction* a : {PorizeniDat_MI, Kontroly_MI, ExportTisk_MI, KontrolniPorizeni_MI})
        a->setShortcutContext(Qt::WindowShortcut);

    connect(PorizeniDat_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandPorizeniDat(this); }); });
    connect(Kontroly_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandKontroly(); }); });
    connect(ExportTisk_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandExportTisk(this); }); });
    connect(KontrolniPorizeni_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandKontrolniPorizeni(this); }); });
    connect(ScitaciArch_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandScitaciArch(this); }); });
    connect(ZrusitData_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandZrusitData(); }); });
    connect(VyberTiskarny_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandVyberTiskarny(this); }); });
    connect(ZkusebniTisk_MI, &QAction::triggered, this,
            [this] { run([this] { m_session.commandZkusebniTisk(this); }); });
    // Goes through closeEvent, so the menu item asks the same question as the title bar's close
    // button.
    connect(Konec_MI, &QAction::triggered, this, &QWidget::close);
    connect(NapovedaH_MI, &QAction::triggered, this,
            [this] { ui::openHelp(m_session.dirs().programDir); });
    connect(OProgramu_MI, &QAction::triggered, this, [this] {
        TZ_OProgramu_F about(this);
        about.exec();
    });
}

void TKV_menu::buildClientArea() {
    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    client->setPalette(pal);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    auto* logo = new Picture(Picture::Kind::Logo, client);
    logo->setGeometry(kClientWidth - 150 - 8, 8, 150, 36);
    auto* picture = new Picture(Picture::Kind::BallotBox, client);
    // Keeps 8 pixels to the right edge and to the status line: the top is 610 - 20 - 185 - 8 =
    // 397, so the picture ends at 582 and the status line starts at 590.
    picture->setGeometry(kClientWidth - 250 - 8, kClientHeight - kStatusHeight - 185 - 8, 250, 185);

    auto* status = new QWidget(client);
    status->setObjectName(u"Z_StatusRadka_Pnl"_s);
    status->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    status->setAutoFillBackground(true);
    QPalette statusPal = status->palette();
    statusPal.setColor(QPalette::Window, QColor(240, 240, 240));
    status->setPalette(statusPal);
    m_statusObec = new QLabel(status);
    m_statusObec->setObjectName(u"Z_StatusObec_Lbl"_s);
    m_statusObec->setGeometry(8, 2, 306, kStatusHeight - 4);
    m_statusOkrsek = new QLabel(status);
    m_statusOkrsek->setObjectName(u"Z_StatusOkrsek_Lbl"_s);
    m_statusOkrsek->setGeometry(320, 2, 121, kStatusHeight - 4);
    m_statusStav = new QLabel(status);
    m_statusStav->setObjectName(u"Z_StatusStav_Lbl"_s);
    // Takes the rest of the row less a margin of 8: 714 - 445 - 8 = 261 pixels.
    m_statusStav->setGeometry(445, 2, kClientWidth - 445 - 8, kStatusHeight - 4);
}

void TKV_menu::run(const std::function<void()>& body) {
    ui::runGuarded(m_session.messages(), body);
    // Whatever the command came to (the entry form closed, an export, a
    // failure half-way), the state shown is the one on disk now.
    refreshStatusStav();
}

void TKV_menu::refreshStatusStav() {
    // Has a guard of its own because reading the state can fail too, and this method is also
    // callable outside run; after a failure the label keeps its previous text.
    ui::runGuarded(m_session.messages(), [this] {
        m_statusStav->setText(u"Stav: "_s + stavOkrskuText(m_session.stavOkrsku()));
    });
}

QString TKV_menu::statusStavText() const { return m_statusStav->text(); }

void TKV_menu::prepareSession() {
    if (m_prepared)
        return;
    // Set before the start, so a show event arriving meanwhile cannot start the session twice. A
    // failed start is therefore not repeated by a later show.
    m_prepared = true;
    run([this] { m_session.start(); });
    m_statusObec->setText(statusObecText());
    m_statusOkrsek->setText(statusOkrsekText());
}

QString TKV_menu::statusObecText() const {
    const auto& st = m_session.station();
    // The cut applies to the whole text, prefix included: with a six-character code, 6 + 6 + 3
    // characters are used up and 40 remain for the name.
    return (u"Obec: "_s + st.Obec.text() + u" - "_s + st.Nazev.text()).left(kStatusTextLength);
}

QString TKV_menu::statusOkrsekText() const {
    return u"Okrsek: "_s + QString::number(m_session.station().Okrsek);
}

void TKV_menu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ui::centreOnScreen(this);
    // Show events can come repeatedly, for instance after minimising; the window is centred each
    // time, but the session is prepared only once.
    prepareSession();
}

void TKV_menu::closeEvent(QCloseEvent* event) {
    if (m_session.messages().question(u"Ukončení programu"_s, u"Opravdu ukončit program?"_s))
        event->accept();
    else
        event->ignore();
}

void TKV_menu::keyPressEvent(QKeyEvent* event) {
    // F1 opens the help at the main window's context, whereas the menu item passes no context.
    if (event->key() == Qt::Key_F1) {
        ui::openHelp(m_session.dirs().programDir, kHelpContextMain);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace kv::shell
